// A push button as a plain model: its caption (an ampersand marks the accelerator key) and the
// handler that a press runs.
#pragma once

#include "framework/core/controls.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    std::string ClassName() const override { return "TButton"; }

    // Runs OnClick with the button as sender; the window peer calls it on a press.
    virtual void Click();

    TNotifyEvent OnClick;
};
