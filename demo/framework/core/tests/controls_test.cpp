/*
 * Checks what controls tell their peers and how containers, buttons and images keep their state. A
 * peer is attached that turns each notice into a line of text, and a test then compares the whole
 * list, so a missing, doubled or misordered notice fails as clearly as a wrong one. The log is
 * declared before the controls in each test because the peer's destructor still writes to it.
 */
#include "framework/core/controls.h"
#include "framework/core/image.h"
#include "framework/core/stdctrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Logs every notice it gets; the log outlives the peer.
class LoggingPeer : public TControlPeer {
public:
    explicit LoggingPeer(std::vector<std::string>* log) : log_(log) {}
    ~LoggingPeer() override { log_->push_back("gone"); }
    void BoundsChanged(TControl& c) override {
        // All four numbers go into one line, so the log shows the state after the change and not
        // just which setter ran.
        log_->push_back("bounds " + std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " +
                        std::to_string(c.Width()) + "x" + std::to_string(c.Height()));
    }
    void VisibleChanged(TControl& c) override { log_->push_back(c.Visible() ? "shown" : "hidden"); }
    void CaptionChanged(TControl& c) override { log_->push_back("caption " + c.Caption()); }
    void ParentChanged(TControl& c) override {
        log_->push_back(c.Parent() ? "parent " + c.Parent()->Name() : "no parent");
    }
    void Invalidate(TControl&) override { log_->push_back("repaint"); }

private:
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

TEST(Control, PeerFollowsEveryChangeOnce) {
    Log log;
    TWinControl form(nullptr);
    form.SetName("Form1");
    {
        TControl control(nullptr);
        control.SetPeer(std::make_unique<LoggingPeer>(&log));
        control.SetLeft(8);
        control.SetTop(8);
        control.SetBounds(8, 8, 0, 0); // unchanged: no notice
        control.SetHeight(400);
        control.SetWidth(-5); // taken as 0, which it already is
        control.SetVisible(false);
        control.SetVisible(false);
        control.SetCaption("&Test");
        control.SetParent(&form);
        control.SetParent(&form);
        EXPECT_EQ(form.ControlCount(), 1);
    }
    // Destroying the control takes it out of the form's list. The expected log goes straight from
    // the parent line to "gone", so this way out gives the peer no "no parent" notice.
    EXPECT_EQ(form.ControlCount(), 0);
    EXPECT_EQ(log, (Log{"bounds 8,0 0x0", "bounds 8,8 0x0", "bounds 8,8 0x400", "hidden",
                        "caption &Test", "parent Form1", "gone"}));
}

TEST(Control, ContainerGoingFirstLeavesItsControlsWithoutParent) {
    Log log;
    TComponent owner(nullptr);
    auto* button = new TButton(&owner);
    {
        // The panel lives in the inner block and the button belongs to owner, so the container
        // dies first while its control lives on.
        TWinControl panel(nullptr);
        button->SetParent(&panel);
        // Attached after SetParent, so the log holds nothing but the loss of the parent.
        button->SetPeer(std::make_unique<LoggingPeer>(&log));
        EXPECT_EQ(panel.Controls(0), button);
        // One control means index 0 is the last valid one.
        EXPECT_THROW(panel.Controls(1), EListError);
    }
    EXPECT_EQ(button->Parent(), nullptr);
    EXPECT_EQ(log, (Log{"no parent"}));
}

TEST(Button, ClickRunsItsHandlerWithTheButtonAsSender) {
    TButton button(nullptr);
    TObject* sender = nullptr;
    button.Click(); // no handler: nothing happens
    button.OnClick = [&](TObject* s) { sender = s; };
    button.Click();
    EXPECT_EQ(sender, &button);
}

TEST(Image, CanvasPictureTakesTheSizeAtFirstUse) {
    Log log;
    TImage image(nullptr);
    image.SetPeer(std::make_unique<LoggingPeer>(&log));
    EXPECT_EQ(image.Picture(), nullptr);
    image.SetHeight(400);
    image.SetWidth(400);
    TCanvas* canvas = image.Canvas();
    EXPECT_EQ(image.Canvas(), canvas);
    ASSERT_NE(image.Picture(), nullptr);
    EXPECT_EQ(canvas->Surface(), image.Picture());
    EXPECT_EQ(image.Picture()->Width(), 400);
    EXPECT_EQ(image.Picture()->Height(), 400);

    // Canvas made a 400x400 picture above; narrowing the control now must not cut what has been
    // drawn.
    image.SetWidth(200); // the picture keeps its size
    EXPECT_EQ(image.Picture()->Width(), 400);

    TBitmap bmp;
    bmp.SetSize(4, 4);
    // Drops the bounds notices from the size changes, leaving just what Draw causes.
    log.clear();
    canvas->Draw(0, 0, &bmp);
    EXPECT_EQ(log, (Log{"repaint"}));
}

} // namespace
