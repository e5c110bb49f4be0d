// Controls as plain models: position, size, visibility, caption and parent, with no window of
// their own. A window layer gives a control a peer, which follows the model's changes.
#pragma once

#include "framework/core/classes.h"

#include <memory>
#include <string>
#include <vector>

class TControl;

// The window side of a control, installed by a window layer. Each notice comes after the
// model has changed.
class TControlPeer {
public:
    virtual ~TControlPeer() = default;
    virtual void BoundsChanged(TControl& /*control*/) {}
    virtual void VisibleChanged(TControl& /*control*/) {}
    virtual void CaptionChanged(TControl& /*control*/) {}
    virtual void ParentChanged(TControl& /*control*/) {}
    // The control's picture changed (an image's canvas was drawn on); repaint.
    virtual void Invalidate(TControl& /*control*/) {}
    // Something of the control's look that the model keeps beyond bounds, visibility and
    // caption changed (a form's border, colour or font).
    virtual void AppearanceChanged(TControl& /*control*/) {}
};

class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    // Destroys its peer, then leaves its parent.
    ~TControl() override;

    std::string ClassName() const override { return "TControl"; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    // Negative sizes are taken as 0. Notifies BoundsChanged when anything changed.
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    TWinControl* Parent() const { return parent_; }
    // Moves the control into parent's list of controls (null: into none).
    void SetParent(TWinControl* parent);

    // The peer, owned by the control; installing one replaces (destroys) the previous one.
    TControlPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<TControlPeer> peer);

protected:
    // Asks the peer to repaint.
    void Invalidate();

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    std::string caption_;
    TWinControl* parent_ = nullptr;
    std::unique_ptr<TControlPeer> peer_;
};

// A control that contains controls. It does not own them (their owner does); when it goes away
// first, its controls are left without a parent.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    std::string ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // Throws EListError outside 0 ... ControlCount() - 1.
    TControl* Controls(int index) const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
};
