// Linked into a copy of the program that tests run as a child process: every message box is
// written to standard output ("box: <title> | <text> | icon <n>") and answered with OK, and the
// main window is closed as soon as it shows, so the process always ends by itself. Both answers
// wait for the window's own event loop, which runs them first.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

class BoxAnswerer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow()) return false;
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(widget)] {
            if (!window || !window->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(window.data())) {
                std::printf("box: %s | %s | icon %d\n", qPrintable(box->windowTitle()),
                            qPrintable(box->text()), static_cast<int>(box->icon()));
                std::fflush(stdout);
                box->button(QMessageBox::Ok)->click();
            } else {
                window->close();
            }
        });
        return false;
    }
};

void AnswerBoxes() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new BoxAnswerer(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AnswerBoxes)
