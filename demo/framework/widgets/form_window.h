// The Qt window of a form and the peer that keeps it in step with the form's model.
#pragma once

#include "framework/widgets/form.h"
#include "framework/widgets/peers.h"

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    TForm& form_;
};

class FormPeer : public WidgetPeer {
public:
    explicit FormPeer(TForm& form);

    void BoundsChanged(TControl& control) override;
    void VisibleChanged(TControl& control) override;
    void CaptionChanged(TControl& control) override;
    void ParentChanged(TControl& control) override;
    // Border, colour and font.
    void AppearanceChanged(TControl& control) override;

    // Window flags and size policy from BorderStyle and BorderIcons.
    void ApplyBorder(TForm& form);
    void ApplyColor(TForm& form);
    void ApplyFont(TForm& form);

    // True while the window reports its own move to the model.
    bool syncing = false;

private:
    // Moves the window where Position puts it, before it shows.
    void Place(TForm& form);
    // Gives the focus to the first windowed control in tab order.
    void FocusFirstControl(TForm& form);
};
