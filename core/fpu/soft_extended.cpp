#include "soft_extended.h"

#include "wide_integer.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

thread_local int faultFlags = 0;

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
constexpr int InfinityExponent = ExtendedExponentMask;
// The x87's "real indefinite", its answer to every invalid operation that has no NaN operand.
constexpr ExtendedParts DefaultNaN{0xFFFF, 0xC000'0000'0000'0000};

enum class Kind { Zero, Finite, Infinity, QuietNaN, SignallingNaN, Unsupported };

Kind Classify(ExtendedParts p) {
    const int exponent = p.signExponent & ExtendedExponentMask;
    if (exponent == 0) return p.significand == 0 ? Kind::Zero : Kind::Finite;
    // Without the integer bit only exponent 0 is a valid encoding.
    if ((p.significand & IntegerBit) == 0) return Kind::Unsupported;
    if (exponent != InfinityExponent) return Kind::Finite;
    if ((p.significand << 1) == 0) return Kind::Infinity;
    return (p.significand & QuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
}

bool IsNaNKind(Kind k) {
    return k == Kind::QuietNaN || k == Kind::SignallingNaN;
}

bool Negative(ExtendedParts p) {
    return (p.signExponent & ExtendedSignBit) != 0;
}

SoftExtended Pack(bool negative, int exponent, std::uint64_t significand) {
    return SoftExtended::FromParts(
        {static_cast<std::uint16_t>((negative ? ExtendedSignBit : 0) | exponent), significand});
}

SoftExtended Zero(bool negative) {
    return Pack(negative, 0, 0);
}

SoftExtended Infinity(bool negative) {
    return Pack(negative, InfinityExponent, IntegerBit);
}

SoftExtended InvalidResult() {
    RaiseSoftFaultFlags(SoftInvalid);
    return SoftExtended::FromParts(DefaultNaN);
}

// A finite non-zero value as sign, exponent and a significand with its integer bit set:
// significand * 2^(exponent - bias - 63). Denormals get exponents below 1.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked Unpack(ExtendedParts p) {
    int exponent = p.signExponent & ExtendedExponentMask;
    std::uint64_t significand = p.significand;
    if (exponent == 0) {
        // A pseudo-denormal has the integer bit already and the value of exponent 1.
        const int shift = CountLeadingZeros64(significand);
        significand <<= shift;
        exponent = 1 - shift;
    }
    return {Negative(p), exponent, significand};
}

// The same value in the encoding that operations give: a pseudo-denormal becomes normal.
SoftExtended Canonical(ExtendedParts p, bool negative) {
    const int exponent = p.signExponent & ExtendedExponentMask;
    return Pack(negative, exponent == 0 && (p.significand & IntegerBit) != 0 ? 1 : exponent,
                p.significand);
}

// Round to nearest, ties to even, given the bits below the last kept one: rest's top bit is
// the half, and any bit below it set stands for everything further down.
bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
    return rest > IntegerBit || (rest == IntegerBit && (kept & 1) != 0);
}

// Shifts (hi : lo) right, folding every bit that falls off into the lowest one.
void ShiftRightJamming(std::uint64_t& hi, std::uint64_t& lo, int shift) {
    if (shift == 0) return;
    if (shift < 64) {
        lo = (hi << (64 - shift)) | (lo >> shift) | ((lo << (64 - shift)) != 0);
        hi >>= shift;
    } else if (shift < 128) {
        const int s = shift - 64;
        const std::uint64_t lost = (s == 0 ? 0 : hi << (64 - s)) | lo;
        lo = (hi >> s) | (lost != 0);
        hi = 0;
    } else {
        lo = (hi | lo) != 0;
        hi = 0;
    }
}

// Rounds the exact result significand.rest * 2^(exponent - bias - 63), significand with its
// integer bit set, once: to the denormal grid below the normal range, to infinity above it.
SoftExtended RoundAndPack(bool negative, int exponent, std::uint64_t significand,
                          std::uint64_t rest) {
    if (exponent >= 1) {
        if (RoundsUp(significand, rest) && ++significand == 0) {
            significand = IntegerBit;
            ++exponent;
        }
        if (exponent >= InfinityExponent) {
            RaiseSoftFaultFlags(SoftOverflow);
            return Infinity(negative);
        }
        return Pack(negative, exponent, significand);
    }
    ShiftRightJamming(significand, rest, 1 - exponent);
    if (RoundsUp(significand, rest)) ++significand;
    // Rounding up to the integer bit gives the smallest normal number, exponent 1.
    return Pack(negative, static_cast<int>(significand >> 63), significand);
}

// The x87's choice among NaN operands: a quiet one before a signalling one, then the larger
// significand, then the positive one; the result is quiet. Unsupported operands are invalid
// before anything else.
SoftExtended PropagateNaN(ExtendedParts a, Kind ka, ExtendedParts b, Kind kb) {
    if (ka == Kind::Unsupported || kb == Kind::Unsupported) return InvalidResult();
    if (ka == Kind::SignallingNaN || kb == Kind::SignallingNaN) RaiseSoftFaultFlags(SoftInvalid);
    ExtendedParts chosen = IsNaNKind(ka) ? a : b;
    if (IsNaNKind(ka) && IsNaNKind(kb)) {
        if (ka != kb)
            chosen = ka == Kind::QuietNaN ? a : b;
        else if (a.significand != b.significand)
            chosen = a.significand > b.significand ? a : b;
        else
            chosen = Negative(a) ? b : a;
    }
    chosen.significand |= QuietBit;
    return SoftExtended::FromParts(chosen);
}

bool NaNOrUnsupported(Kind k) {
    return IsNaNKind(k) || k == Kind::Unsupported;
}

SoftExtended AddFinite(Unpacked a, Unpacked b) {
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand))
        std::swap(a, b);
    std::uint64_t bHi = b.significand, bLo = 0;
    // Jamming is exact enough: a's low word is zero, so the result stays on the same side of
    // every rounding boundary, which lie at least two units apart.
    ShiftRightJamming(bHi, bLo, a.exponent - b.exponent);
    int exponent = a.exponent;
    if (a.negative == b.negative) {
        std::uint64_t hi = a.significand + bHi;
        std::uint64_t lo = bLo;
        if (hi < a.significand) {
            lo = (hi << 63) | (lo >> 1) | (lo & 1);
            hi = (hi >> 1) | IntegerBit;
            ++exponent;
        }
        return RoundAndPack(a.negative, exponent, hi, lo);
    }
    std::uint64_t lo = 0 - bLo;
    std::uint64_t hi = a.significand - bHi - (bLo != 0);
    if (hi == 0 && lo == 0) return Zero(false);
    if (hi == 0) {
        hi = lo;
        lo = 0;
        exponent -= 64;
    }
    if (const int shift = CountLeadingZeros64(hi); shift != 0) {
        hi = (hi << shift) | (lo >> (64 - shift));
        lo <<= shift;
        exponent -= shift;
    }
    return RoundAndPack(a.negative, exponent, hi, lo);
}

SoftExtended Add(ExtendedParts a, ExtendedParts b, bool subtract) {
    const Kind ka = Classify(a), kb = Classify(b);
    const bool negativeA = Negative(a), negativeB = Negative(b) != subtract;
    if (ka == Kind::Finite && kb == Kind::Finite) {
        Unpacked ua = Unpack(a), ub = Unpack(b);
        ub.negative = negativeB;
        return AddFinite(ua, ub);
    }
    if (NaNOrUnsupported(ka) || NaNOrUnsupported(kb)) return PropagateNaN(a, ka, b, kb);
    if (ka == Kind::Infinity) {
        if (kb == Kind::Infinity && negativeA != negativeB) return InvalidResult();
        return Infinity(negativeA);
    }
    if (kb == Kind::Infinity) return Infinity(negativeB);
    if (ka == Kind::Zero)
        return kb == Kind::Zero ? Zero(negativeA && negativeB) : Canonical(b, negativeB);
    return Canonical(a, negativeA);
}

SoftExtended Multiply(ExtendedParts a, ExtendedParts b) {
    const Kind ka = Classify(a), kb = Classify(b);
    const bool negative = Negative(a) != Negative(b);
    if (ka == Kind::Finite && kb == Kind::Finite) {
        const Unpacked ua = Unpack(a), ub = Unpack(b);
        Uint128 p = Multiply64(ua.significand, ub.significand);
        int exponent = ua.exponent + ub.exponent - ExtendedExponentBias + 1;
        if ((p.hi & IntegerBit) == 0) {
            p.hi = (p.hi << 1) | (p.lo >> 63);
            p.lo <<= 1;
            --exponent;
        }
        return RoundAndPack(negative, exponent, p.hi, p.lo);
    }
    if (NaNOrUnsupported(ka) || NaNOrUnsupported(kb)) return PropagateNaN(a, ka, b, kb);
    if (ka == Kind::Infinity || kb == Kind::Infinity) {
        if (ka == Kind::Zero || kb == Kind::Zero) return InvalidResult();
        return Infinity(negative);
    }
    return Zero(negative);
}

// Where the remainder r of a division by d, 0 <= r < d, puts the exact quotient between the
// integer below it and the next, in the form of RoundsUp's rest.
std::uint64_t RestOfQuotient(std::uint64_t r, std::uint64_t d) {
    if (r == 0) return 0;
    const std::uint64_t other = d - r; // 2r against d without overflow
    if (r < other) return 1;
    return r == other ? IntegerBit : IntegerBit | 1;
}

SoftExtended Divide(ExtendedParts a, ExtendedParts b) {
    const Kind ka = Classify(a), kb = Classify(b);
    const bool negative = Negative(a) != Negative(b);
    if (ka == Kind::Finite && kb == Kind::Finite) {
        const Unpacked ua = Unpack(a), ub = Unpack(b);
        int exponent = ua.exponent - ub.exponent + ExtendedExponentBias;
        // A numerator of 127 or 128 bits, whichever makes the quotient exactly 64 bits long.
        Uint128 numerator{ua.significand >> 1, ua.significand << 63};
        if (ua.significand < ub.significand) {
            numerator = {ua.significand, 0};
            --exponent;
        }
        const QuotientRemainder q = Divide128By64(numerator, ub.significand);
        return RoundAndPack(negative, exponent, q.quotient,
                            RestOfQuotient(q.remainder, ub.significand));
    }
    if (NaNOrUnsupported(ka) || NaNOrUnsupported(kb)) return PropagateNaN(a, ka, b, kb);
    if (ka == kb && (ka == Kind::Infinity || ka == Kind::Zero)) return InvalidResult();
    if (ka == Kind::Infinity) return Infinity(negative);
    if (kb == Kind::Zero) {
        RaiseSoftFaultFlags(SoftDivideByZero);
        return Infinity(negative);
    }
    return Zero(negative);
}

bool Below(Uint128 x, Uint128 y) {
    return x.hi < y.hi || (x.hi == y.hi && x.lo < y.lo);
}

Uint128 Minus(Uint128 x, Uint128 y) {
    return {x.hi - y.hi - (x.lo < y.lo), x.lo - y.lo};
}

// The integer square root r of n, 2^126 <= n < 2^128, and where sqrt(n) lies between r and
// r + 1 in the form of RoundsUp's rest. sqrt(n) is never a half-integer, so there is no tie.
std::pair<std::uint64_t, std::uint64_t> SquareRoot(Uint128 n) {
    // A double estimate good to about 2^13 units, one Newton step on the exact remainder, and a
    // final exact check. The estimate only saves work: the answer does not depend on it.
    const double estimate = std::sqrt(static_cast<double>(n.hi)) * 4294967296.0;
    std::uint64_t r = estimate >= 18446744073709551616.0 ? ~std::uint64_t{0}
                                                         : static_cast<std::uint64_t>(estimate);
    const Uint128 square = Multiply64(r, r);
    if (Below(n, square))
        r -= (Divide128By64(Minus(square, n), r).quotient + 1) / 2;
    else
        r += Divide128By64(Minus(n, square), r).quotient / 2;
    while (Below(n, Multiply64(r, r))) --r;
    while (r != ~std::uint64_t{0} && !Below(n, Multiply64(r + 1, r + 1))) ++r;
    // n - r^2 <= 2r; sqrt(n) is past r + 1/2 exactly when n - r^2 > r.
    const Uint128 remainder = Minus(n, Multiply64(r, r));
    std::uint64_t rest = 0;
    if (remainder.hi != 0 || remainder.lo > r)
        rest = IntegerBit | 1;
    else if (remainder.lo != 0)
        rest = 1;
    return {r, rest};
}

// A signalling NaN or an unsupported encoding is invalid even where a quiet NaN is not.
bool SignalsInQuietTest(Kind k) {
    return k == Kind::SignallingNaN || k == Kind::Unsupported;
}

enum class Order { Less, Equal, Greater, Unordered };

// Magnitudes order as (exponent, significand), once a pseudo-denormal reads as exponent 1.
Uint128 MagnitudeKey(ExtendedParts p) {
    const std::uint64_t exponent = p.signExponent & ExtendedExponentMask;
    return {exponent == 0 && (p.significand & IntegerBit) != 0 ? 1 : exponent, p.significand};
}

Order Compare(ExtendedParts a, ExtendedParts b, bool signalling) {
    const Kind ka = Classify(a), kb = Classify(b);
    if (NaNOrUnsupported(ka) || NaNOrUnsupported(kb)) {
        if (signalling || SignalsInQuietTest(ka) || SignalsInQuietTest(kb))
            RaiseSoftFaultFlags(SoftInvalid);
        return Order::Unordered;
    }
    if (ka == Kind::Zero && kb == Kind::Zero) return Order::Equal;
    const bool negativeA = Negative(a), negativeB = Negative(b);
    if (negativeA != negativeB) return negativeA ? Order::Less : Order::Greater;
    const Uint128 keyA = MagnitudeKey(a), keyB = MagnitudeKey(b);
    if (Below(keyA, keyB)) return negativeA ? Order::Greater : Order::Less;
    if (Below(keyB, keyA)) return negativeA ? Order::Less : Order::Greater;
    return Order::Equal;
}

constexpr std::uint64_t DoubleFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t DoubleQuietBit = std::uint64_t{1} << 51;
constexpr int DoubleExponentBias = 1023;
constexpr int DoubleInfinityExponent = 0x7FF;

double DoubleFromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return Zero(false);
    const int shift = CountLeadingZeros64(magnitude);
    return Pack(negative, ExtendedExponentBias + 63 - shift, magnitude << shift);
}

} // namespace

int SoftFaultFlags() {
    return faultFlags;
}

void ClearSoftFaultFlags(int mask) {
    faultFlags &= ~mask;
}

void RaiseSoftFaultFlags(int mask) {
    faultFlags |= mask;
}

SoftExtended::SoftExtended(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & DoubleInfinityExponent);
    const std::uint64_t fraction = bits & DoubleFractionMask;
    if (exponent == DoubleInfinityExponent) {
        if (fraction == 0) {
            *this = Infinity(negative);
            return;
        }
        if ((fraction & DoubleQuietBit) == 0) RaiseSoftFaultFlags(SoftInvalid);
        *this = Pack(negative, InfinityExponent, IntegerBit | QuietBit | (fraction << 11));
    } else if (exponent == 0) {
        if (fraction == 0) {
            *this = Zero(negative);
            return;
        }
        // fraction * 2^-1074, normalised: no double is too small for the extended format.
        const int shift = CountLeadingZeros64(fraction);
        *this = Pack(negative, ExtendedExponentBias + 63 - 1074 - shift, fraction << shift);
    } else {
        *this = Pack(negative, exponent - DoubleExponentBias + ExtendedExponentBias,
                     IntegerBit | (fraction << 11));
    }
}

SoftExtended::SoftExtended(int value) : SoftExtended(static_cast<std::int64_t>(value)) {}

SoftExtended::SoftExtended(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    *this = FromMagnitude(negative, magnitude);
}

SoftExtended::operator double() const {
    const Kind kind = Classify(bits_);
    const std::uint64_t sign = static_cast<std::uint64_t>(Negative(bits_)) << 63;
    const std::uint64_t infinity = std::uint64_t{DoubleInfinityExponent} << 52;
    switch (kind) {
    case Kind::Zero:
        return DoubleFromBits(sign);
    case Kind::Infinity:
        return DoubleFromBits(sign | infinity);
    case Kind::Unsupported:
        RaiseSoftFaultFlags(SoftInvalid);
        return DoubleFromBits(std::uint64_t{0xFFF8} << 48);
    case Kind::SignallingNaN:
    case Kind::QuietNaN:
        // The payload's top bits, cut off below.
        if (kind == Kind::SignallingNaN) RaiseSoftFaultFlags(SoftInvalid);
        return DoubleFromBits(sign | infinity | DoubleQuietBit |
                              ((bits_.significand >> 11) & DoubleFractionMask));
    case Kind::Finite:
        break;
    }
    const Unpacked u = Unpack(bits_);
    int exponent = u.exponent - ExtendedExponentBias + DoubleExponentBias;
    std::uint64_t kept = u.significand;
    std::uint64_t rest = 0;
    // 53 bits stay in the normal range, fewer in the subnormal one.
    ShiftRightJamming(kept, rest, exponent >= 1 ? 11 : 11 + 1 - exponent);
    if (RoundsUp(kept, rest)) ++kept;
    if (exponent >= 1) {
        if (kept >> 53 != 0) {
            kept >>= 1;
            ++exponent;
        }
        if (exponent >= DoubleInfinityExponent) {
            RaiseSoftFaultFlags(SoftOverflow);
            return DoubleFromBits(sign | infinity);
        }
        return DoubleFromBits(sign | (static_cast<std::uint64_t>(exponent) << 52) |
                              (kept & DoubleFractionMask));
    }
    // A subnormal that rounds up to 2^52 carries into the exponent field by itself.
    return DoubleFromBits(sign | kept);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Add(a.bits_, b.bits_, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Add(a.bits_, b.bits_, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return Multiply(a.bits_, b.bits_);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return Divide(a.bits_, b.bits_);
}

bool operator==(SoftExtended a, SoftExtended b) {
    return Compare(a.bits_, b.bits_, false) == Order::Equal;
}

bool operator!=(SoftExtended a, SoftExtended b) {
    return Compare(a.bits_, b.bits_, false) != Order::Equal;
}

bool operator<(SoftExtended a, SoftExtended b) {
    return Compare(a.bits_, b.bits_, true) == Order::Less;
}

bool operator<=(SoftExtended a, SoftExtended b) {
    const Order order = Compare(a.bits_, b.bits_, true);
    return order == Order::Less || order == Order::Equal;
}

bool operator>(SoftExtended a, SoftExtended b) {
    return Compare(a.bits_, b.bits_, true) == Order::Greater;
}

bool operator>=(SoftExtended a, SoftExtended b) {
    const Order order = Compare(a.bits_, b.bits_, true);
    return order == Order::Greater || order == Order::Equal;
}

SoftExtended Sqrt(SoftExtended x) {
    const ExtendedParts p = x.Parts();
    const Kind kind = Classify(p);
    if (NaNOrUnsupported(kind)) return PropagateNaN(p, kind, p, kind);
    if (kind == Kind::Zero) return x;
    if (Negative(p)) return InvalidResult();
    if (kind == Kind::Infinity) return x;
    const Unpacked u = Unpack(p);
    // An even power of two comes out of the root whole; an odd one leaves a factor 2 inside.
    const int power = u.exponent - ExtendedExponentBias;
    const bool odd = power % 2 != 0;
    const Uint128 n =
        odd ? Uint128{u.significand, 0} : Uint128{u.significand >> 1, u.significand << 63};
    const auto [root, rest] = SquareRoot(n);
    return RoundAndPack(false, (power - odd) / 2 + ExtendedExponentBias, root, rest);
}

std::int64_t RoundToInt64(SoftExtended x) {
    constexpr std::int64_t Indefinite = INT64_MIN;
    const ExtendedParts p = x.Parts();
    const Kind kind = Classify(p);
    if (kind == Kind::Zero) return 0;
    if (kind != Kind::Finite) {
        RaiseSoftFaultFlags(SoftInvalid);
        return Indefinite;
    }
    const Unpacked u = Unpack(p);
    const int power = u.exponent - ExtendedExponentBias; // the value is in [2^power, 2^(power+1))
    if (power >= 64) {
        RaiseSoftFaultFlags(SoftInvalid);
        return Indefinite;
    }
    if (power < -1) return 0;
    std::uint64_t magnitude = u.significand;
    std::uint64_t rest = 0;
    ShiftRightJamming(magnitude, rest, 63 - power);
    if (RoundsUp(magnitude, rest)) ++magnitude;
    const std::uint64_t limit = std::uint64_t{1} << 63; // -2^63 fits, +2^63 does not
    if (magnitude > limit || (magnitude == limit && !u.negative)) {
        RaiseSoftFaultFlags(SoftInvalid);
        return Indefinite;
    }
    return u.negative ? static_cast<std::int64_t>(0 - magnitude)
                      : static_cast<std::int64_t>(magnitude);
}

bool IsNaN(SoftExtended x) {
    const Kind kind = Classify(x.Parts());
    if (SignalsInQuietTest(kind)) RaiseSoftFaultFlags(SoftInvalid);
    return NaNOrUnsupported(kind);
}

bool IsFinite(SoftExtended x) {
    const Kind kind = Classify(x.Parts());
    if (SignalsInQuietTest(kind)) RaiseSoftFaultFlags(SoftInvalid);
    return kind == Kind::Zero || kind == Kind::Finite;
}
