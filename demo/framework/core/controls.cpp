/*
 * Stores the state of controls and passes each real change on to the peer, if there is one.
 * Setters return early when nothing differs, so a peer that sets the same value back causes no
 * endless round. SetParent is the one place that edits a parent's controls_ list, and both
 * destructors go through it.
 */
#include "framework/core/controls.h"

#include <algorithm>
#include <utility>

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    // The peer goes first: it must not hear of a control that is half destroyed.
    peer_.reset();
    SetParent(nullptr);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamped before the comparison, so asking for width -5 on a control of width 0 counts as no
    // change.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (peer_) peer_->BoundsChanged(*this);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (peer_) peer_->VisibleChanged(*this);
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (peer_) peer_->CaptionChanged(*this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) std::erase(parent_->controls_, this);
    parent_ = parent;
    // Appended at the end, so a control that leaves and comes back becomes the last in Controls.
    if (parent_ != nullptr) parent_->controls_.push_back(this);
    if (peer_) peer_->ParentChanged(*this);
}

void TControl::SetPeer(std::unique_ptr<TControlPeer> peer) {
    // The new peer gets no notice of the present state; it has to read the control for that.
    peer_ = std::move(peer);
}

void TControl::Invalidate() {
    if (peer_) peer_->Invalidate(*this);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Each SetParent(nullptr) erases the control from controls_, which is what ends the loop; the
// control's peer hears ParentChanged.
TWinControl::~TWinControl() {
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(index) + ")");
    return controls_[static_cast<std::size_t>(index)];
}
