// The application object: it starts Qt, makes forms from their descriptions, runs the message
// loop, and shows the exceptions that event handlers let out in an error box.
#pragma once

#include "platform/core/classes.h"
#include "platform/widgets/form.h"

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

class QApplication;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    // Frees the forms that are left.
    ~TApplication() override;

    std::string ClassName() const override { return "TApplication"; }

    // Makes the Qt application unless one exists already, and installs the hosts that show
    // ShowMessage's box and TOpenDialog's dialog. The forms are freed before Qt goes away.
    void Initialize();

    // Makes a form of class F owned by the application, with reference set before F's
    // constructor runs; reads its description and runs its OnCreate. The first form made
    // becomes the main form. If the form cannot be made or its description read, the form is
    // freed, reference is null and the exception passes on.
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
    void HandleException(TObject* sender);
    // Runs action, as Qt's event handling runs a control's handler: an exception it lets out
    // is shown by HandleException(sender) and does not leave this call.
    void Invoke(TObject* sender, const std::function<void()>& action);

    TForm* MainForm() const { return mainForm_; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // The window that boxes and dialogs belong to: the active window, else the main form's.
    QWidget* DialogParent() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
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
        form->AfterConstruction();
    } catch (...) {
        reference = nullptr;
        delete form;
        throw;
    }
    AddForm(form);
}
