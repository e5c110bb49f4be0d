// The same operations on the x87 unit itself, with the fault flags it raised. Each operand is
// read from a volatile and each result written to one, between the clearing and the reading of
// the flags, so that no operation is folded or moved out of that window; compile with
// -frounding-math as well. Expects the program's environment: extended precision, round to
// nearest, every exception masked (SetFpuEnvironment).
#pragma once

#include "extended_ops.h"

#if defined(__x86_64__)
// Defined as 1 or 0 in either case, so test it with #if; #ifdef would be true everywhere.
#define OVANTRA_HAVE_X87 1
#else
#define OVANTRA_HAVE_X87 0
#endif

#if OVANTRA_HAVE_X87

#include <cfenv>
#include <cmath>
#include <cstring>

// An x87 value has its 64-bit significand in bytes 0 to 7 and sign and exponent in bytes 8 and 9.
// Parts 3fff and 8000000000000000 give 1.0.
inline long double ToLongDouble(ExtendedParts p) {
    long double x = 0;
    std::memcpy(&x, &p.significand, sizeof p.significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &p.signExponent, sizeof p.signExponent);
    return x;
}

// The inverse of ToLongDouble. It reads just those ten bytes, so padding in the long double cannot
// cause a false mismatch.
inline ExtendedParts PartsOf(long double x) {
    ExtendedParts p;
    std::memcpy(&p.significand, &x, sizeof p.significand);
    std::memcpy(&p.signExponent, reinterpret_cast<const char*>(&x) + 8, sizeof p.signExponent);
    return p;
}

// Translates the hardware flags to the Soft constants so that both sides compare directly.
// Underflow and inexact are left out, as the soft side does not report them here.
inline int X87FaultFlags() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((raised & FE_INVALID) != 0 ? SoftInvalid : 0) |
           ((raised & FE_DIVBYZERO) != 0 ? SoftDivideByZero : 0) |
           ((raised & FE_OVERFLOW) != 0 ? SoftOverflow : 0);
}

inline ExtendedOutcome X87Outcome(ExtendedOp op, const ExtendedOperands& in) {
    volatile long double a = ToLongDouble(in.a);
    volatile long double b = ToLongDouble(in.b);
    volatile double d = in.d;
    volatile std::int64_t i = in.i;
    volatile std::int32_t i32 = static_cast<std::int32_t>(in.i);
    volatile long double extended = 0;
    volatile double narrow = 0;
    volatile std::int64_t integer = 0;
    // Tells which of the three result variables the operation wrote.
    enum { Extended, Narrow, Integer } kind = Extended;
    // Placed after the operands are stored, so that preparing them leaves no flag behind.
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (op) {
    case ExtendedOp::Add:
        extended = a + b;
        break;
    case ExtendedOp::Subtract:
        extended = a - b;
        break;
    case ExtendedOp::Multiply:
        extended = a * b;
        break;
    case ExtendedOp::Divide:
        extended = a / b;
        break;
    case ExtendedOp::Sqrt:
        extended = std::sqrt(a);
        break;
    case ExtendedOp::Negate:
        extended = -a;
        break;
    case ExtendedOp::ToDouble:
        // The cast rounds to double inside the window, so an overflow in narrowing is recorded.
        narrow = static_cast<double>(a), kind = Narrow;
        break;
    case ExtendedOp::ToInt64:
        // llrint follows the current rounding mode; under round to nearest, 2.5 gives 2.
        integer = std::llrint(a), kind = Integer;
        break;
    case ExtendedOp::Equal:
        integer = a == b, kind = Integer;
        break;
    case ExtendedOp::NotEqual:
        integer = a != b, kind = Integer;
        break;
    case ExtendedOp::Less:
        // With a quiet NaN, an ordered comparison raises invalid under IEEE 754, while == does
        // not, so the flags matter here as much as the answer.
        integer = a < b, kind = Integer;
        break;
    case ExtendedOp::LessEqual:
        integer = a <= b, kind = Integer;
        break;
    case ExtendedOp::Greater:
        integer = a > b, kind = Integer;
        break;
    case ExtendedOp::GreaterEqual:
        integer = a >= b, kind = Integer;
        break;
    case ExtendedOp::IsNaN:
        integer = std::isnan(a), kind = Integer;
        break;
    case ExtendedOp::IsFinite:
        integer = std::isfinite(a), kind = Integer;
        break;
    case ExtendedOp::SignBit:
        integer = std::signbit(a), kind = Integer;
        break;
    case ExtendedOp::FromDouble:
        extended = d;
        break;
    case ExtendedOp::FromInt32:
        extended = i32;
        break;
    case ExtendedOp::FromInt64:
        // The 64-bit significand holds any int64 exactly, so no rounding takes place.
        extended = i;
        break;
    }
    // Read before the outcome is built, so that the conversions below cannot add to the flags.
    const int flags = X87FaultFlags();
    ExtendedOutcome out = kind == Extended ? OutcomeOf(PartsOf(extended))
                          : kind == Narrow ? OutcomeOf(static_cast<double>(narrow))
                                           : OutcomeOfInteger(integer);
    out.flags = flags;
    return out;
}

#endif
