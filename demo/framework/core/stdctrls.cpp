/*
 * Gives buttons their starting bounds and passes presses on to OnClick.
 */
#include "framework/core/stdctrls.h"

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 75, 25);
    SetTabOrder(0);
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}
