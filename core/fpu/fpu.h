// The floating-point environment the program runs in: x87 extended precision (64-bit
// significand), round to nearest even. Invalid operation, division by zero and overflow count
// as faults. x86-64 offers no trap for them that a program can use safely, so code that must
// fault checks the sticky status flags at its own checkpoints and calls RaiseFpuFault.
#pragma once

#include "number_formats.h"

#include <cfenv>

// Faults that end a computation; precision, underflow and denormal results pass silently.
inline constexpr int FpuFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Puts the FPU into the program's environment and clears every pending flag. Called at start-up
// and after a fault has been reported.
void SetFpuEnvironment();

// True when one of the fault flags is pending.
inline bool FpuFaultPending() {
    return std::fetestexcept(FpuFaultFlags) != 0;
}

// Clears the fault flags and throws the exception matching the highest-priority pending one
// (invalid operation, then division by zero, then overflow). Returns if none is pending.
void RaiseFpuFault();
