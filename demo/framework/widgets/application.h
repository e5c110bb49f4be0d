// The application object: it starts Qt, makes forms from their descriptions, runs the message
// loop, and shows the exceptions that event handlers let out in an error box. It hands its forms
// what they need of it: itself as their exception reporter, their windows, and (to its main
// form) the end of the message loop; message boxes and dialogs get its title and their parent
// window from it.
#pragma once

#include "framework/core/classes.h"
#include "framework/core/exception_reporter.h"
#include "framework/widgets/form.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

class QApplication;

class TApplication : public TComponent, public TExceptionReporter {
public:
    explicit TApplication(TComponent* owner);
    // Frees the forms that are left.
    ~TApplication() override;

    std::string ClassName() const override { return "TApplication"; }

    // Makes the Qt application unless one exists already, registers the framework's own
    // control classes for form descriptions, and installs the hosts that show ShowMessage's box
    // and TOpenDialog's dialog. The forms are freed before Qt goes away.
    void Initialize();

    // Makes a form of class F owned by the application, with reference set before F's
    // constructor runs; gives it its window and this application as its exception reporter,
    // reads its description and runs its OnCreate. The first form made becomes the main form.
    // If the form cannot be made or its description read, the form is freed, reference is null
    // and the exception passes on.
    template <class F> void CreateForm(F*& reference);

    // Shows the main form and runs the message loop until the main form is closed; then frees
    // the forms and, if Initialize made it, the Qt application.
    void Run();
    // Ends the message loop.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // An error box: stop icon, OK, Title as caption, the message followed by a full stop.
    // Afterwards the floating-point unit is set back to the program's environment.
    void ShowException(const std::exception& exception);
    // Shows the exception being handled (call it inside a catch block); exceptions that are not
    // std::exception pass on.
    void HandleException(TObject* sender) override;

    TForm* MainForm() const { return mainForm_; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // The window that boxes and dialogs belong to: the active window, else the main form's.
    QWidget* DialogParent() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Before the form reads its description: its window and its exception reporter.
    void PrepareForm(TForm& form);
    void AddForm(TForm* form);
    void DestroyForms();
    friend void FreeApplicationForms();

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    QApplication* ownQt_ = nullptr; // made by Initialize, ended by Run
};

// The one application object.
extern TApplication* Application;

template <class F> void TApplication::CreateForm(F*& reference) {
    static_assert(std::is_base_of_v<TForm, F>, "CreateForm makes forms");
    // The reference is visible to the program before the form's constructor runs.
    void* memory = ::operator new(sizeof(F));
    reference = static_cast<F*>(memory);
    F* form = nullptr;
    try {
        form = ::new (memory) F(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    try {
        PrepareForm(*form);
        form->AfterConstruction();
    } catch (...) {
        reference = nullptr;
        delete form;
        throw;
    }
    AddForm(form);
}
