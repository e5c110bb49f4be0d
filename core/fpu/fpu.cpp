/*
 * Sets the rounding and precision, and turns sticky fault flags into C++ exceptions.
 */
#include "fpu.h"

#include "exceptions.h"

#include <cfenv>

#if OVANTRA_X87_EXTENDED
#include <fpu_control.h>
#endif

void SetFpuEnvironment() {
#if OVANTRA_X87_EXTENDED
    fpu_control_t cw;
    _FPU_GETCW(cw);
    // _FPU_EXTENDED and _FPU_RC_ZERO have both bits of their fields set, so they serve as masks;
    // the exception masks stay unchanged.
    cw = static_cast<fpu_control_t>((cw & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_EXTENDED |
                                    _FPU_RC_NEAREST);
    _FPU_SETCW(cw);
#endif
    // Round to nearest for the doubles of the trace's shadow as well.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    // feclearexcept does not reach the software arithmetic's own flags.
    ClearFpuFaults();
}

void RaiseFpuFault() {
    const int pending = PendingFpuFaults();
    if (pending == 0) return;
    // Cleared before the throw, or the next checkpoint would report the same fault again.
    ClearFpuFaults();
    if (pending & FpuInvalid) throw EInvalidOp();
    if (pending & FpuDivideByZero) throw EZeroDivide();
    throw EOverflow();
}
