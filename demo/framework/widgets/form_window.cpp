/*
 * Carries changes both ways between a form and its top-level Qt window. Notifications from the
 * model reach FormPeer, which reads the form afresh and sets flags, size, palette, font and title;
 * window moves and closes enter through FormWindow and go to the form. The peer's syncing flag
 * stops one direction from setting off the other. Showing attaches child peers, places, shows and
 * activates the window, then sets focus and tab order.
 */
#include "form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The low byte is red, then green, then blue: 0x000080FF gives red 255, green 128, blue 0. A top
// byte of 0xFF marks a system colour; apart from clWindowText, these take the palette's Button
// colour.
QColor ToQColor(TColor color, const QWidget& widget) {
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        // System colours come from the style, so that the window matches the desktop's look.
        const QPalette palette = QApplication::palette(&widget);
        if (color == clWindowText) return palette.color(QPalette::WindowText);
        return palette.color(QPalette::Button);
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

FormPeer* PeerOf(TForm& form) {
    return dynamic_cast<FormPeer*>(form.Peer());
}

} // namespace

FormWindow::FormWindow(TForm& form) : QWidget(nullptr), form_(form) {}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.Close();
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FormPeer* peer = PeerOf(form_);
    if (!peer || peer->syncing || !isVisible()) return;
    // While the flag is up BoundsChanged returns at once, so a notification from SetBounds cannot
    // move and resize the window in the middle of its own move.
    peer->syncing = true;
    const QPoint p = frameGeometry().topLeft();
    form_.SetBounds(p.x(), p.y(), form_.Width(), form_.Height());
    peer->syncing = false;
}

FormPeer::FormPeer(TForm& form) : WidgetPeer(new FormWindow(form)) {
    // Closing this window must not count towards Qt ending the application when its last window
    // closes.
    widget_->setAttribute(Qt::WA_QuitOnClose, false);
    AppearanceChanged(form);
    CaptionChanged(form);
    BoundsChanged(form);
}

void FormPeer::AppearanceChanged(TControl& control) {
    auto& form = static_cast<TForm&>(control);
    ApplyBorder(form);
    ApplyColor(form);
    ApplyFont(form);
}

void FormPeer::BoundsChanged(TControl& control) {
    if (!widget_ || syncing) return;
    auto& form = static_cast<TForm&>(control);
    widget_->move(form.Left(), form.Top());
    ApplyBorder(form);
}

void FormPeer::ApplyBorder(TForm& form) {
    if (!widget_) return;
    const TFormBorderStyle style = form.BorderStyle();
    const TBorderIcons icons = form.BorderIcons();
    Qt::WindowFlags flags = Qt::Window;
    if (style == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons.Contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        const bool dialog = style == bsDialog || style == bsToolWindow || style == bsSizeToolWin;
        if (!dialog && icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
        if (!dialog && icons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
        if (style == bsToolWindow || style == bsSizeToolWin) flags |= Qt::Tool;
    }
    // Skipped for equal flags, since BoundsChanged also comes through here and would otherwise
    // make a visible window hide and reappear.
    if (widget_->windowFlags() != flags) {
        const bool visible = widget_->isVisible();
        widget_->setWindowFlags(flags); // hides the window
        if (visible) widget_->show();
    }
    const QSize size(form.ClientWidth(), form.ClientHeight());
    const bool sizeable = style == bsSizeable || style == bsSizeToolWin;
    // An earlier fixed style leaves equal minimum and maximum sizes behind; they must be lifted
    // before resize, which would be clamped to them.
    if (sizeable) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(size);
    } else {
        widget_->setFixedSize(size);
    }
}

void FormPeer::ApplyColor(TForm& form) {
    if (!widget_) return;
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(form.Color(), *widget_));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

// Only the two text roles change in the palette read back, so the Window colour from ApplyColor
// stays. Qt rejects a pixel size of zero, hence the lower bound: a Height of 0 gives 1, and -11
// gives 11.
void FormPeer::ApplyFont(TForm& form) {
    if (!widget_) return;
    TFont& f = *form.Font();
    QFont font(QString::fromStdString(f.Name()));
    // A negative height is the character height in pixels, a positive one the cell height.
    font.setPixelSize(std::max(1, std::abs(f.Height())));
    font.setBold(f.Style().Contains(TFontStyle::fsBold));
    font.setItalic(f.Style().Contains(TFontStyle::fsItalic));
    font.setUnderline(f.Style().Contains(TFontStyle::fsUnderline));
    font.setStrikeOut(f.Style().Contains(TFontStyle::fsStrikeOut));
    widget_->setFont(font);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(f.Color(), *widget_));
    palette.setColor(QPalette::ButtonText, ToQColor(f.Color(), *widget_));
    widget_->setPalette(palette);
}

void FormPeer::CaptionChanged(TControl& control) {
    if (widget_) widget_->setWindowTitle(QString::fromStdString(control.Caption()));
}

void FormPeer::ParentChanged(TControl& /*control*/) {
    // A form stays a top-level window whatever control it is placed in.
}

void FormPeer::VisibleChanged(TControl& control) {
    if (!widget_) return;
    auto& form = static_cast<TForm&>(control);
    if (!form.Visible()) {
        widget_->hide();
        return;
    }
    // Controls added since the last showing get their widgets here, before the window appears;
    // those that have a peer keep it.
    AttachPeers(form, form.ExceptionReporter());
    Place(form);
    widget_->show();
    widget_->activateWindow();
    FocusFirstControl(form);
}

void FormPeer::Place(TForm& form) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area;
    switch (form.Position()) {
    case poDesktopCenter:
        area = screen->virtualGeometry();
        break;
    case poScreenCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
        area = screen->geometry();
        break;
    default:
        return;
    }
    // Before the window is first shown its frame is not known; the client size stands in.
    QSize outer = widget_->frameGeometry().size();
    if (!widget_->testAttribute(Qt::WA_WState_Created) || outer.isEmpty()) outer = widget_->size();
    // An outer size of 800 by 600 on a 1920 by 1080 area at the origin gives left 560 and top 240.
    const int left = area.x() + (area.width() - outer.width()) / 2;
    const int top = area.y() + (area.height() - outer.height()) / 2;
    // With the flag up BoundsChanged ignores the new position, so the widget is moved directly,
    // and moveEvent does not report that move back.
    syncing = true;
    form.SetBounds(left, top, form.Width(), form.Height());
    widget_->move(left, top);
    syncing = false;
}

void FormPeer::FocusFirstControl(TForm& form) {
    std::vector<TWinControl*> order;
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(form.Controls(i)); c && c->Visible())
            order.push_back(c);
    // Stable, so controls with the same TabOrder keep their order in the form.
    std::stable_sort(order.begin(), order.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    // Each widget is chained after the one before it, and the first gets the focus. Only the
    // form's direct children take part.
    QWidget* previous = nullptr;
    for (TWinControl* c : order) {
        QWidget* w = PeerWidget(c);
        if (!w) continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        else
            w->setFocus(Qt::TabFocusReason);
        previous = w;
    }
}
