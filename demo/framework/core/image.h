// An image control: a picture of its own that its canvas draws on and that its window peer
// shows.
#pragma once

#include "framework/core/controls.h"
#include "framework/core/graphics.h"

#include <memory>

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    std::string ClassName() const override { return "TImage"; }

    // The first call makes the picture with the control's size at that moment (later size
    // changes leave it as it is) and a canvas that draws on it. Drawing on the canvas asks the
    // peer to repaint.
    TCanvas* Canvas();

    // The picture; null until Canvas() is first called.
    TSurface* Picture() const { return picture_.get(); }

private:
    std::unique_ptr<TSurface> picture_;
    std::unique_ptr<TCanvas> canvas_;
};
