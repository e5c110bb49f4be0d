// Linked into a copy of the program that tests run as a child process: every message box is
// written to standard output ("box: <title> | <text>") and answered with OK, and a main window
// still open after 1.5 seconds is closed, so the process always ends by itself.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void AnswerBoxes() {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        std::printf("box: %s | %s | icon %d\n", qPrintable(box->windowTitle()),
                    qPrintable(box->text()), static_cast<int>(box->icon()));
        std::fflush(stdout);
        box->button(QMessageBox::Ok)->click();
    });
    poll->start(10);
    QTimer::singleShot(1500, QCoreApplication::instance(), [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AnswerBoxes)
