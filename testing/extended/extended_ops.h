// The operations of SoftExtended as one list, each run on the operands of one case and reduced
// to its result bits and the fault flags it raised, so that two implementations can be held
// against each other bit for bit.
#pragma once

#include "fpu/extended_parts.h"
#include "fpu/soft_extended.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// A new operation also needs an entry in AllExtendedOps, a name in ExtendedOpName and a case in
// both SoftOutcome and X87Outcome.
enum class ExtendedOp {
    Add,
    Subtract,
    Multiply,
    Divide,
    Sqrt,
    Negate,
    ToDouble,
    ToInt64,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    IsNaN,
    IsFinite,
    SignBit,
    FromDouble,
    FromInt32,
    FromInt64,
};

// Written out by hand, not derived from the enum: an operation missing here is skipped by a loop
// over this list, with no complaint from the compiler.
inline constexpr ExtendedOp AllExtendedOps[] = {
    ExtendedOp::Add,     ExtendedOp::Subtract,     ExtendedOp::Multiply,  ExtendedOp::Divide,
    ExtendedOp::Sqrt,    ExtendedOp::Negate,       ExtendedOp::ToDouble,  ExtendedOp::ToInt64,
    ExtendedOp::Equal,   ExtendedOp::NotEqual,     ExtendedOp::Less,      ExtendedOp::LessEqual,
    ExtendedOp::Greater, ExtendedOp::GreaterEqual, ExtendedOp::IsNaN,     ExtendedOp::IsFinite,
    ExtendedOp::SignBit, ExtendedOp::FromDouble,   ExtendedOp::FromInt32, ExtendedOp::FromInt64,
};

// The names are expressions in the fields of ExtendedOperands, so a mismatch line shows which of
// the printed operands matter.
inline const char* ExtendedOpName(ExtendedOp op) {
    switch (op) {
    case ExtendedOp::Add:
        return "a + b";
    case ExtendedOp::Subtract:
        return "a - b";
    case ExtendedOp::Multiply:
        return "a * b";
    case ExtendedOp::Divide:
        return "a / b";
    case ExtendedOp::Sqrt:
        return "sqrt(a)";
    case ExtendedOp::Negate:
        return "-a";
    case ExtendedOp::ToDouble:
        return "double(a)";
    case ExtendedOp::ToInt64:
        return "llrint(a)";
    case ExtendedOp::Equal:
        return "a == b";
    case ExtendedOp::NotEqual:
        return "a != b";
    case ExtendedOp::Less:
        return "a < b";
    case ExtendedOp::LessEqual:
        return "a <= b";
    case ExtendedOp::Greater:
        return "a > b";
    case ExtendedOp::GreaterEqual:
        return "a >= b";
    case ExtendedOp::IsNaN:
        return "isnan(a)";
    case ExtendedOp::IsFinite:
        return "isfinite(a)";
    case ExtendedOp::SignBit:
        return "signbit(a)";
    case ExtendedOp::FromDouble:
        return "extended(d)";
    case ExtendedOp::FromInt32:
        return "extended(int32(i))";
    case ExtendedOp::FromInt64:
        return "extended(i)";
    }
    // Reached only for a value outside the enum. With no default label, compilers can warn about
    // an enumerator without a case.
    return "?";
}

// What an operation reads: two extended values, a double and an integer (the int32
// conversion takes its low 32 bits).
struct ExtendedOperands {
    ExtendedParts a;
    ExtendedParts b;
    double d;
    // For example 4294967301, which is 2^32 + 5, reaches the int32 conversion as 5.
    std::int64_t i;
};

// An extended result in both fields; a double's bits, an integer or a truth value in bits.
struct ExtendedOutcome {
    // Stays 0 for results that are a double, an integer or a truth value.
    std::uint16_t signExponent;
    std::uint64_t bits;
    int flags; // SoftInvalid | SoftDivideByZero | SoftOverflow

    // Compares bits, not numbers: two NaNs with the same bits are equal, while +0 and -0 differ.
    // The fault flags must match as well.
    friend bool operator==(const ExtendedOutcome& p, const ExtendedOutcome& q) {
        return p.signExponent == q.signExponent && p.bits == q.bits && p.flags == q.flags;
    }
    friend bool operator!=(const ExtendedOutcome& p, const ExtendedOutcome& q) { return !(p == q); }
};

// Like the two functions below, it leaves flags at 0; the caller fills them in once the operation
// is over.
inline ExtendedOutcome OutcomeOf(ExtendedParts p) {
    return {p.signExponent, p.significand, 0};
}

// Copies the bits unchanged, so that a NaN's payload and the sign of zero survive. 1.0 becomes
// 3ff0000000000000.
inline ExtendedOutcome OutcomeOf(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return {0, bits, 0};
}

// Has its own name so that an integer or bool argument cannot slip into the double overload.
// Negative values wrap to two's complement: -1 becomes ffffffffffffffff.
inline ExtendedOutcome OutcomeOfInteger(std::int64_t value) {
    return {0, static_cast<std::uint64_t>(value), 0};
}

// Runs one operation in software. Its counterpart X87Outcome must use the same operands and put
// each result in the same field, or the two cannot be compared.
inline ExtendedOutcome SoftOutcome(ExtendedOp op, const ExtendedOperands& in) {
    // Both operands are built before the flags are cleared, so nothing raised while building them
    // counts towards the operation.
    const SoftExtended a = SoftExtended::FromParts(in.a), b = SoftExtended::FromParts(in.b);
    ClearSoftFaultFlags(SoftInvalid | SoftDivideByZero | SoftOverflow);
    // Zeroed so that an operation outside the enum still yields a defined outcome.
    ExtendedOutcome out{};
    switch (op) {
    case ExtendedOp::Add:
        out = OutcomeOf((a + b).Parts());
        break;
    case ExtendedOp::Subtract:
        out = OutcomeOf((a - b).Parts());
        break;
    case ExtendedOp::Multiply:
        out = OutcomeOf((a * b).Parts());
        break;
    case ExtendedOp::Divide:
        out = OutcomeOf((a / b).Parts());
        break;
    case ExtendedOp::Sqrt:
        out = OutcomeOf(Sqrt(a).Parts());
        break;
    case ExtendedOp::Negate:
        out = OutcomeOf((-a).Parts());
        break;
    case ExtendedOp::ToDouble:
        out = OutcomeOf(static_cast<double>(a));
        break;
    case ExtendedOp::ToInt64:
        out = OutcomeOfInteger(RoundToInt64(a));
        break;
    case ExtendedOp::Equal:
        // The truth value converts to 0 or 1, as it does on the x87 side.
        out = OutcomeOfInteger(a == b);
        break;
    case ExtendedOp::NotEqual:
        out = OutcomeOfInteger(a != b);
        break;
    case ExtendedOp::Less:
        out = OutcomeOfInteger(a < b);
        break;
    case ExtendedOp::LessEqual:
        out = OutcomeOfInteger(a <= b);
        break;
    case ExtendedOp::Greater:
        out = OutcomeOfInteger(a > b);
        break;
    case ExtendedOp::GreaterEqual:
        out = OutcomeOfInteger(a >= b);
        break;
    case ExtendedOp::IsNaN:
        out = OutcomeOfInteger(IsNaN(a));
        break;
    case ExtendedOp::IsFinite:
        out = OutcomeOfInteger(IsFinite(a));
        break;
    case ExtendedOp::SignBit:
        out = OutcomeOfInteger(SignBit(a));
        break;
    case ExtendedOp::FromDouble:
        out = OutcomeOf(SoftExtended(in.d).Parts());
        break;
    case ExtendedOp::FromInt32:
        out = OutcomeOf(SoftExtended(static_cast<std::int32_t>(in.i)).Parts());
        break;
    case ExtendedOp::FromInt64:
        out = OutcomeOf(SoftExtended(in.i).Parts());
        break;
    }
    // Must come after the switch: each case assigns a whole outcome with flags 0, which would
    // overwrite flags stored earlier.
    out.flags = SoftFaultFlags();
    return out;
}

// Gives 21 characters, sign and exponent first: 1.0 prints as 3fff:8000000000000000.
inline std::string FormatParts(ExtendedParts p) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, p.signExponent, p.significand);
    return text;
}

inline std::string FormatOutcome(const ExtendedOutcome& o) {
    // Enough room: 21 characters for the parts, 7 for the label and at most 11 for an int, plus
    // the terminator, make 40.
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64 " flags %d", o.signExponent, o.bits,
                  o.flags);
    return text;
}

// One line that reproduces a case: the operation, its operands' bits and both outcomes.
inline std::string DescribeMismatch(ExtendedOp op, const ExtendedOperands& in,
                                    const ExtendedOutcome& soft, const ExtendedOutcome& x87) {
    // The double is printed as bits because decimal text could not reproduce each NaN exactly.
    std::uint64_t dBits;
    std::memcpy(&dBits, &in.d, sizeof dBits);
    // At most 42 characters and the terminator: two labels of 3, 16 hex digits and up to 20 for
    // the signed integer.
    char operands[96];
    std::snprintf(operands, sizeof operands, " d %016" PRIx64 " i %" PRId64, dBits, in.i);
    return std::string(ExtendedOpName(op)) + " with a " + FormatParts(in.a) + " b " +
           FormatParts(in.b) + operands + ": soft " + FormatOutcome(soft) + ", x87 " +
           FormatOutcome(x87);
}
