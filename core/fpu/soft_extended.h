// The x87 80-bit extended format computed in software, for processors without the x87 unit.
// Every operation gives the bits the x87 gives with precision control at extended, rounding to
// nearest even and every exception masked: rounded once from the exact result, gradual
// underflow, the x87's own choice among NaN operands and its default NaN. The faults that end a
// computation (invalid operation, division by zero, overflow) are kept as sticky flags of the
// calling thread, raised exactly where the x87 would raise IE, ZE and OE.
//
// Encodings the x87 calls unsupported (unnormals, pseudo-infinities, pseudo-NaNs) are treated
// as it treats them: an invalid operand that gives the default NaN, and a NaN to every
// comparison. A pseudo-denormal reads as the normal number of the same value. None of them is
// ever produced here.
#pragma once

#include "extended_parts.h"

#include <cstdint>

inline constexpr int SoftInvalid = 1;
inline constexpr int SoftDivideByZero = 2;
inline constexpr int SoftOverflow = 4;

// The calling thread's sticky flags: faults accumulate until cleared, as the x87 status word's.
int SoftFaultFlags();
void ClearSoftFaultFlags(int mask);
void RaiseSoftFaultFlags(int mask);

class SoftExtended {
public:
    SoftExtended() = default;
    // Exact, as the x87's loads are; a signalling NaN arrives quiet and raises invalid.
    SoftExtended(double value);
    SoftExtended(int value);
    SoftExtended(std::int64_t value);

    static SoftExtended FromParts(ExtendedParts parts) {
        SoftExtended x;
        x.bits_ = parts;
        return x;
    }
    ExtendedParts Parts() const { return bits_; }

    // Rounded to nearest even into double's range, subnormals included; overflow gives an
    // infinity.
    explicit operator double() const;

    // Only the sign changes, for every encoding, without a flag.
    SoftExtended operator-() const {
        return FromParts(
            {static_cast<std::uint16_t>(bits_.signExponent ^ ExtendedSignBit), bits_.significand});
    }

    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // Non-template friends, found through either operand, so that a double or an integer on
    // either side converts as it would meet a long double.
    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);

    // == and != raise invalid only for a signalling NaN, the others for any NaN, as the x87's
    // fucomi and fcomi do where compilers use them. A NaN compares unequal to everything.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator!=(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator<=(SoftExtended a, SoftExtended b);
    friend bool operator>(SoftExtended a, SoftExtended b);
    friend bool operator>=(SoftExtended a, SoftExtended b);

private:
    ExtendedParts bits_{0, 0};
};

SoftExtended Sqrt(SoftExtended x);

// Rounded to nearest even, as fistp stores it; a NaN or a value out of range raises invalid and
// gives INT64_MIN.
std::int64_t RoundToInt64(SoftExtended x);

inline bool SignBit(SoftExtended x) {
    return (x.Parts().signExponent & ExtendedSignBit) != 0;
}

// Both test the number as a quiet comparison would: a signalling NaN raises invalid.
bool IsNaN(SoftExtended x);
bool IsFinite(SoftExtended x);
