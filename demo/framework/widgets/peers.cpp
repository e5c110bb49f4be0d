#include "peers.h"

#include "framework/core/image.h"
#include "framework/core/stdctrls.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcutEvent>

WidgetPeer::WidgetPeer(QWidget* widget) : widget_(widget) {}

WidgetPeer::~WidgetPeer() {
    delete widget_.data();
}

void WidgetPeer::BoundsChanged(TControl& control) {
    if (widget_)
        widget_->setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
}

void WidgetPeer::VisibleChanged(TControl& control) {
    // A control without a parent has nowhere to show.
    if (widget_) widget_->setVisible(control.Visible() && control.Parent() != nullptr);
}

void WidgetPeer::ParentChanged(TControl& control) {
    if (!widget_) return;
    QWidget* parent = PeerWidget(control.Parent());
    widget_->setParent(parent);
    if (parent) {
        BoundsChanged(control);
        VisibleChanged(control);
    } else {
        widget_->hide();
    }
}

void WidgetPeer::Invalidate(TControl& /*control*/) {
    if (widget_) widget_->update();
}

QWidget* PeerWidget(const TControl* control) {
    auto* peer = control ? dynamic_cast<WidgetPeer*>(control->Peer()) : nullptr;
    return peer ? peer->Widget() : nullptr;
}

namespace {

// A push button whose accelerator clicks at once, every time. Qt's own answer to the
// accelerator is an animated click that shows the button pressed for a moment and ignores
// further presses until it ends, so quick presses would be lost; each press must run the
// handler once, in order, as a mouse click does.
class PushButton : public QPushButton {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            click(); // does nothing while the button is disabled
            return true;
        }
        return QPushButton::event(event);
    }
};

class ButtonPeer : public WidgetPeer {
public:
    ButtonPeer(TButton& button, TExceptionReporter* reporter) : WidgetPeer(new PushButton) {
        auto* widget = static_cast<QPushButton*>(widget_.data());
        widget->setFocusPolicy(Qt::StrongFocus);
        // Qt marks the accelerator with '&' as our captions do, so the caption passes as is.
        widget->setText(QString::fromStdString(button.Caption()));
        QObject::connect(widget, &QPushButton::clicked, [&button, reporter] {
            RunEventHandler(reporter, &button, [&button] { button.Click(); });
        });
    }

    void CaptionChanged(TControl& control) override {
        if (widget_)
            static_cast<QPushButton*>(widget_.data())
                ->setText(QString::fromStdString(control.Caption()));
    }
};

// Shows an image control's picture, unscaled from its top-left corner.
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(TImage& image) : image_(image) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        const TSurface* picture = image_.Picture();
        if (!picture || picture->Width() == 0 || picture->Height() == 0) return;
        // The surface's 0xAARRGGBB words are what QImage calls RGB32 (alpha ignored).
        const QImage pixels(reinterpret_cast<const uchar*>(picture->Pixels()), picture->Width(),
                            picture->Height(), picture->Width() * 4, QImage::Format_RGB32);
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawImage(0, 0, pixels);
    }

private:
    TImage& image_;
};

class ImagePeer : public WidgetPeer {
public:
    explicit ImagePeer(TImage& image) : WidgetPeer(new PictureWidget(image)) {}
};

std::unique_ptr<WidgetPeer> MakePeer(TControl& control, TExceptionReporter* reporter) {
    if (auto* button = dynamic_cast<TButton*>(&control))
        return std::make_unique<ButtonPeer>(*button, reporter);
    if (auto* image = dynamic_cast<TImage*>(&control)) return std::make_unique<ImagePeer>(*image);
    return std::make_unique<WidgetPeer>(new QWidget);
}

} // namespace

void AttachPeers(TWinControl& parent, TExceptionReporter* reporter) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        if (!control->Peer()) {
            std::unique_ptr<WidgetPeer> peer = MakePeer(*control, reporter);
            WidgetPeer* raw = peer.get();
            control->SetPeer(std::move(peer));
            raw->ParentChanged(*control);
        }
        if (auto* container = dynamic_cast<TWinControl*>(control))
            AttachPeers(*container, reporter);
    }
}
