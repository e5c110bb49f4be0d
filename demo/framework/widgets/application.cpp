#include "application.h"

#include "fpu/fpu.h"
#include "framework/core/standard_classes.h"
#include "framework/widgets/application_title.h"
#include "framework/widgets/dialog_hosts.h"
#include "framework/widgets/form_window.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

// Qt keeps references to these for the application's lifetime.
int qtArgc = 1;
char qtProgram[] = "ovantra";
char* qtArgv[] = {qtProgram, nullptr};

TApplication theApplication(nullptr);

} // namespace

TApplication* Application = &theApplication;

// Forms hold widgets, which must go before Qt does: Qt calls this first thing when its
// application object is destroyed, whoever made it.
void FreeApplicationForms() {
    theApplication.DestroyForms();
}

TApplication::TApplication(TComponent* owner) : TComponent(owner), title_(ExecutableTitle()) {
    // The program's floating-point environment holds from start-up on.
    SetFpuEnvironment();
}

TApplication::~TApplication() {
    // Normally Run or Qt's own teardown has freed the forms by now. A Qt application that
    // Initialize made and Run did not end (start-up failed) stays until the process is gone.
    DestroyForms();
}

void TApplication::Initialize() {
    if (!QApplication::instance()) ownQt_ = new QApplication(qtArgc, qtArgv);
    static const bool hooked = (qAddPostRoutine(&FreeApplicationForms), true);
    (void)hooked;
    RegisterStandardClasses();
    InstallDialogHosts([this] { return title_; }, [this] { return DialogParent(); });
    terminated_ = false;
}

void TApplication::PrepareForm(TForm& form) {
    form.SetExceptionReporter(this);
    form.SetPeer(std::make_unique<FormPeer>(form));
}

void TApplication::DestroyForms() {
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    mainForm_ = nullptr;
}

void TApplication::AddForm(TForm* form) {
    if (mainForm_) return;
    mainForm_ = form;
    form->OnClosed = [this](TForm&) { Terminate(); };
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (!mainForm_ || terminated_) return;
    mainForm_->Show();
    QApplication::exec();
    // The forms go while Qt is still whole, and then Qt itself if it is ours: once the process
    // has begun to exit, some of Qt's own objects are gone and it cannot be taken down.
    DestroyForms();
    delete std::exchange(ownQt_, nullptr);
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

QWidget* TApplication::DialogParent() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return mainForm_ ? mainForm_->Window() : nullptr;
}

void TApplication::ShowException(const std::exception& exception) {
    const QString text = QString::fromStdString(exception.what()) + '.';
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_), text, QMessageBox::Ok,
                    DialogParent());
    box.exec();
    SetFpuEnvironment();
}

void TApplication::HandleException(TObject* /*sender*/) {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    }
}
