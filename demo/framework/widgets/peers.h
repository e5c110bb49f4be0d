// Qt peers of the framework's controls: each control on a form gets a widget that follows the
// model's bounds, visibility and caption, inside its parent control's widget.
#pragma once

#include "framework/core/controls.h"
#include "framework/core/exception_reporter.h"

#include <QPointer>
#include <QWidget>

class WidgetPeer : public TControlPeer {
public:
    // Takes widget over; it is deleted with the peer unless Qt deleted it first (with its
    // parent's widget).
    explicit WidgetPeer(QWidget* widget);
    ~WidgetPeer() override;

    QWidget* Widget() const { return widget_; }

    void BoundsChanged(TControl& control) override;
    void VisibleChanged(TControl& control) override;
    void ParentChanged(TControl& control) override;
    void Invalidate(TControl& control) override;

protected:
    QPointer<QWidget> widget_;
};

// The widget of a control's peer; null when it has none (yet).
QWidget* PeerWidget(const TControl* control);

// Gives every control inside parent, at any depth, that has no peer yet a widget of its kind
// (a push button for TButton, a picture for TImage, a plain widget otherwise), placed in its
// parent's widget with the control's bounds, visibility and caption. Exceptions from the
// handlers that the widgets run go to reporter (null: they pass on).
void AttachPeers(TWinControl& parent, TExceptionReporter* reporter);
