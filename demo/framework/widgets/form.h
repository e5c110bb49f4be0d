// A top-level window: the model of a form (size, border, position, caption, colour, font). Its
// Qt window is a peer that whoever makes the form gives it (the application's CreateForm). A
// form class reads its description from the text resource named after the class in capitals
// (TFORM1 for TForm1) and offers its fields and handlers to it.
#pragma once

#include "framework/core/controls.h"
#include "framework/core/exception_reporter.h"
#include "framework/core/graphics.h"
#include "framework/widgets/form/published.h"

#include <functional>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class QWidget;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

class TBorderIcons {
public:
    constexpr TBorderIcons() = default;
    constexpr TBorderIcons(std::initializer_list<TBorderIcon> icons) {
        for (TBorderIcon i : icons) bits_ |= Bit(i);
    }
    static constexpr TBorderIcons FromBits(std::uint32_t bits) {
        TBorderIcons icons;
        icons.bits_ = static_cast<std::uint8_t>(bits & 0xF);
        return icons;
    }
    constexpr bool Contains(TBorderIcon i) const { return (bits_ & Bit(i)) != 0; }
    friend constexpr bool operator==(TBorderIcons, TBorderIcons) = default;

private:
    static constexpr std::uint8_t Bit(TBorderIcon i) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(i));
    }
    std::uint8_t bits_ = 0;
};

// The Qt resource folder that holds form descriptions.
inline constexpr const char* FormResourceFolder = ":/forms/";

class TForm : public TWinControl {
public:
    // Starts hidden; needs the application's Initialize first. Reads no description: CreateForm
    // does that once the whole constructor chain has run and the form has its window.
    explicit TForm(TComponent* owner);
    // Frees the owned components while the window still exists, then the window.
    ~TForm() override;

    std::string ClassName() const override { return "TForm"; }

    // Reads the description resource of this form's class, makes the window peers of the
    // controls, then runs OnCreate; an exception from OnCreate goes to the exception reporter
    // and creation goes on. Description errors throw (EFormError, EResNotFound).
    void AfterConstruction();

    // Where exceptions from OnCreate and from the handlers of the form's controls go (not
    // owned; null lets them pass on). Set before AfterConstruction.
    TExceptionReporter* ExceptionReporter() const { return exceptionReporter_; }
    void SetExceptionReporter(TExceptionReporter* reporter) { exceptionReporter_ = reporter; }

    // The client area; the window frame belongs to the window manager and is not counted.
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont* Font() { return font_.get(); }

    // Kept as described; OnCreate always runs after the whole constructor chain.
    bool OldCreateOrder = false;
    int PixelsPerInch = ScreenPixelsPerInch;
    int TextHeight = 13;

    TNotifyEvent OnCreate;

    // Shows the window (placed as Position says) and activates it.
    void Show();
    // Hides the window, then tells OnClosed.
    void Close();
    // Told after Close; the application sets it on its main form to end its message loop.
    std::function<void(TForm& form)> OnClosed;

    // The Qt window.
    QWidget* Window() const;

protected:
    // The fields, handlers and classes that this form class offers its description; a form
    // class with a description overrides it.
    virtual const PublishedMembers& Published() const;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void AppearanceChanged();

    TExceptionReporter* exceptionReporter_ = nullptr;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;
};

// A description resource that is not there.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};
