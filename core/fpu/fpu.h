// The floating-point environment the raster computes in: the extended format with a 64-bit
// significand, round to nearest even (see number_formats.h for which arithmetic provides it).
// Invalid operation, division by zero and overflow count as faults. Neither the x87 unit nor
// the software arithmetic offers a trap a program can use safely, so code that must fault
// checks the sticky fault flags at its own checkpoints and calls RaiseFpuFault.
//
// The flags are those of the arithmetic in use: the x87 status word, or the software
// arithmetic's own, kept per thread.
#pragma once

#include "number_formats.h"

#if OVANTRA_X87_EXTENDED
#include <cfenv>
#else
#include "soft_extended.h"
#endif

// The faults, as flags of the arithmetic in use. Precision, underflow and denormal results
// pass silently.
#if OVANTRA_X87_EXTENDED
inline constexpr int FpuInvalid = FE_INVALID, FpuDivideByZero = FE_DIVBYZERO,
                     FpuOverflow = FE_OVERFLOW;
#else
inline constexpr int FpuInvalid = SoftInvalid, FpuDivideByZero = SoftDivideByZero,
                     FpuOverflow = SoftOverflow;
#endif
inline constexpr int FpuFaultFlags = FpuInvalid | FpuDivideByZero | FpuOverflow;

// The pending faults among FpuFaultFlags.
inline int PendingFpuFaults() {
#if OVANTRA_X87_EXTENDED
    return std::fetestexcept(FpuFaultFlags);
#else
    return SoftFaultFlags() & FpuFaultFlags;
#endif
}

inline bool FpuFaultPending() {
    return PendingFpuFaults() != 0;
}

inline void ClearFpuFaults() {
#if OVANTRA_X87_EXTENDED
    std::feclearexcept(FpuFaultFlags);
#else
    ClearSoftFaultFlags(FpuFaultFlags);
#endif
}

// Sets faults pending, as operations that met them would: the set-up's own refusal of an
// invalid operand, and tests that check that a caller's faults are not taken for ours.
inline void RaiseFpuFaults(int faults) {
#if OVANTRA_X87_EXTENDED
    std::feraiseexcept(faults);
#else
    RaiseSoftFaultFlags(faults);
#endif
}

// Puts the FPU into the program's environment and clears every pending flag. Called at start-up
// and after a fault has been reported.
void SetFpuEnvironment();

// Clears the fault flags and throws the exception matching the highest-priority pending one
// (invalid operation, then division by zero, then overflow). Returns if none is pending.
void RaiseFpuFault();
