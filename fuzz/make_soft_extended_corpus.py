#!/usr/bin/env python3
"""Writes the seed inputs of soft_extended_fuzzer into soft_extended_corpus/ (layout:
soft_extended_fuzz_input.h)."""
import pathlib
import struct

BIAS = 16383
INTEGER_BIT = 1 << 63
# Shapes: bits 0 and 1 set the integer bits, bits 2-4 place b against a, bits 6-7 choose the
# significands' form.
INDEPENDENT, ALIGNED, NEIGHBOUR, SAME, BOTTOM, TOP, SHORT, NEAR_ONE = range(8)
AS_GIVEN, ABOVE_AND_BELOW, BOTH_BELOW, BOTH_ABOVE = range(4)


def shape(case, integer_bits=3, quotient=False, form=AS_GIVEN):
    return integer_bits | case << 2 | quotient << 5 | form << 6


def extended(sign_exponent, significand):
    return struct.pack("<QH", significand, sign_exponent)


def case(shape_byte, a, b, x):
    return bytes([shape_byte]) + extended(*a) + extended(*b) + struct.pack("<Q", x)


ONE = (BIAS, INTEGER_BIT)
ZERO = (0, 0)
INFINITY = (0x7FFF, INTEGER_BIT)
QUIET_NAN = (0x7FFF, 0xC000_0000_0000_0001)
SIGNALLING_NAN = (0xFFFF, 0x8000_0000_0000_0002)
SMALLEST_DENORMAL = (0, 1)
LARGEST = (0x7FFE, (1 << 64) - 1)
UNNORMAL = (BIAS, 0x4000_0000_0000_0000)
DOUBLE_ONE = 0x3FF0_0000_0000_0000

SEEDS = {
    "ones": [case(shape(INDEPENDENT), ONE, ONE, DOUBLE_ONE)],
    "specials": [
        case(shape(INDEPENDENT, 0), ZERO, (0x8000, 0), 0x8000_0000_0000_0000),
        case(shape(INDEPENDENT), INFINITY, (0xFFFF, INTEGER_BIT), 0x7FF0_0000_0000_0000),
        case(shape(INDEPENDENT), QUIET_NAN, SIGNALLING_NAN, 0x7FF0_0000_0000_0001),
        case(shape(INDEPENDENT, 0), UNNORMAL, QUIET_NAN, 0xFFF8_0000_0000_0000),
        case(shape(INDEPENDENT, 0), (0, INTEGER_BIT), ONE, 1),  # pseudo-denormal
    ],
    # 1 + half an ulp, and 1 + 1 ulp + half an ulp: both halfway.
    "sum-ties": [
        case(shape(ALIGNED), ONE, (64, INTEGER_BIT), 0),
        case(shape(ALIGNED), (BIAS, INTEGER_BIT | 1), (64, INTEGER_BIT), 0),
    ],
    "cancellation": [case(shape(NEIGHBOUR), (BIAS + 3, 0xDEAD_BEEF_0000_0001), (0, 0x01), 0)],
    "x-minus-x": [case(shape(SAME), (BIAS - 5, 0x9999_9999_9999_9999), (0x8000, 0), 0)],
    "denormal-products": [
        case(shape(BOTTOM), (BIAS + 7, INTEGER_BIT | 1), (141, INTEGER_BIT | 1), 0),
        case(shape(BOTTOM, quotient=True), (BIAS, (1 << 64) - 1), (77, INTEGER_BIT | 1), 0),
        case(shape(BOTTOM, form=ABOVE_AND_BELOW), (1, 0x0100_0000_0000_0000), (76, 0), 0),
    ],
    "overflow": [
        case(shape(TOP), LARGEST, (3, INTEGER_BIT), 0),
        case(shape(INDEPENDENT), LARGEST, LARGEST, 0x7FEF_FFFF_FFFF_FFFF),
    ],
    "short-products": [case(shape(SHORT), (BIAS, 0x8000_0001_8000_0000),
                            (BIAS + 1, 0x8000_0000_8000_0000), 0)],
    "conversions": [
        case(shape(NEAR_ONE), (BIAS + 1, 0xA000_0000_0000_0000),
             (BIAS - 1, INTEGER_BIT), 0x8000_0000_0000_0000),
        case(shape(INDEPENDENT), (BIAS + 62, (1 << 64) - 1),
             (BIAS - 1022 - 1, 0x8000_0000_0000_0400), 0x0000_0000_0000_0001),
        case(shape(INDEPENDENT), (BIAS + 63, INTEGER_BIT), SMALLEST_DENORMAL,
             0x8000_0000_0000_0000),
    ],
}


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "soft_extended_corpus"
    corpus.mkdir(exist_ok=True)
    for name, cases in SEEDS.items():
        (corpus / name).write_bytes(b"".join(cases))


if __name__ == "__main__":
    main()
