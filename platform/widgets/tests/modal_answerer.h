// Answers every modal box or dialog that code under test opens, so that no test waits on a
// window nobody will close: a timer looks for the active modal widget, records what it shows and
// closes it (OK for message boxes, reject for anything else unless a custom answer is set).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

class ModalAnswerer {
public:
    ModalAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

    // Runs for the next dialog that is not a message box, in place of rejecting it.
    std::function<void(QDialog&)> onDialog;

    std::vector<SeenBox> seen;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == answering_) return;
        answering_ = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            SeenBox s{box->windowTitle(), box->text(), box->icon(), {}};
            for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
            seen.push_back(s);
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seen.push_back({dialog->windowTitle(), {}, QMessageBox::NoIcon, {}});
            if (onDialog) {
                auto answer = std::exchange(onDialog, nullptr);
                answer(*dialog);
            } else {
                dialog->reject();
            }
        } else {
            modal->close();
        }
        answering_ = nullptr;
    }

    QTimer timer_;
    QWidget* answering_ = nullptr;
};
