#include "fpu.h"

#include "exceptions.h"

#include <fpu_control.h>

void SetFpuEnvironment() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    cw = static_cast<fpu_control_t>((cw & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_EXTENDED |
                                    _FPU_RC_NEAREST);
    _FPU_SETCW(cw);
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

void RaiseFpuFault() {
    const int pending = std::fetestexcept(FpuFaultFlags);
    if (pending == 0) return;
    std::feclearexcept(FpuFaultFlags);
    if (pending & FE_INVALID) throw EInvalidOp();
    if (pending & FE_DIVBYZERO) throw EZeroDivide();
    throw EOverflow();
}
