/*
 * Builds an image's picture on the first request for its canvas, the surface first because the
 * canvas draws through a pointer to it.
 */
#include "framework/core/image.h"

TImage::TImage(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
    if (!canvas_) {
        picture_ = std::make_unique<TSurface>(Width(), Height());
        canvas_ = std::make_unique<TCanvas>(picture_.get());
        picture_->OnChanged = [this] { Invalidate(); };
    }
    return canvas_.get();
}
