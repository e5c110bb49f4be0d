// Answers every modal box or dialog that code under test opens, so that no test waits on a
// window nobody will close. It watches the application's events: when a modal window shows, it
// answers it as soon as the window's own event loop runs, recording what it showed (OK for
// message boxes, reject for anything else unless a custom answer is set).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

class ModalAnswerer : public QObject {
public:
    ModalAnswerer() { QApplication::instance()->installEventFilter(this); }
    ~ModalAnswerer() override { QApplication::instance()->removeEventFilter(this); }

    // Runs for the next dialog that is not a message box, in place of rejecting it.
    std::function<void(QDialog&)> onDialog;

    std::vector<SeenBox> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Shown before its loop starts: the answer waits for the loop, which runs it first.
            if (widget && widget->isWindow() && widget->isModal())
                QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] {
                    if (window && window->isVisible()) Answer(*window);
                });
        }
        return false;
    }

private:
    void Answer(QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            SeenBox s{box->windowTitle(), box->text(), box->icon(), {}};
            for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
            seen.push_back(s);
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
            seen.push_back({dialog->windowTitle(), {}, QMessageBox::NoIcon, {}});
            if (onDialog) {
                auto answer = std::exchange(onDialog, nullptr);
                answer(*dialog);
            } else {
                dialog->reject();
            }
        } else {
            modal.close();
        }
    }
};
