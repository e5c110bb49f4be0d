#!/usr/bin/env python3
"""Writes the seed inputs of ovantra_pixel_types_fuzzer into pixel_types_corpus/ (layout:
pixel_types_fuzz_input.h)."""
import pathlib
import struct

INT8, INT16, INT32, INT64, UINT8, UINT16, UINT32, UINT64, FLOAT, DOUBLE = range(10)
FILL, OUTLINE, XOR, FILL_OUTLINED, DRAW = range(5)
SET, OP_XOR, OP_OR = range(3)
WRONG_COLOUR = 0x80
PAINT_FILL, PAINT_OUTLINE, PAINT_OR, PAINT_XOR = 0x04, 0x08, 0x10, 0x20
TRANSPOSED, STRIDE_NEG, PIXEL_NEG, PLANAR, CHANNEL_NEG, RAW = 0x01, 0x02, 0x04, 0x08, 0x10, 0x80
NULL_PIXELS, CHANNELS_OUT, ROWS_TOO_CLOSE = 5, 6, 7
NAN, INF = float("nan"), float("inf")
HUGE = 1048576.0
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1


def channels(n):
    return (n - 1) << 5


COLOURS = (0xF0E1D2C3B4A59687, 0x5BD1E9955BD1E9A3, 0x0123456789ABCDEF, 0x8000000180000001)
# Patterns whose low four and eight bytes are ordinary floats and doubles.
FLOAT_COLOURS = (0x3FF8000040200000, 0xC0590000C2C80000, 0x4000000040000000, 0xBF800000BF800000)

# name: a, b, angle, cx, cy, width, height, type, call, op byte, layout, gaps, hostile,
# raw strides, colours
SEEDS = {
    "uint16-fill-rows": (9, 5.5, 0.3, 20, 15, 40, 30, UINT16, FILL, SET, 0, 0x04, 0, (0, 0, 0)),
    "int8-outline-xor-mirrored": (12, 2.5, -1.2, 39, 29, 40, 30, INT8, OUTLINE, OP_XOR,
                                  PIXEL_NEG, 0, 0, (0, 0, 0)),
    "uint32-or-transposed": (10, 3, 0.2, 19, 0, 40, 30, UINT32, FILL, OP_OR,
                             TRANSPOSED | STRIDE_NEG | PIXEL_NEG, 0x09, 0, (0, 0, 0)),
    "rgb-uint8-interleaved": (7, 4, 1.0, 1, 14, 40, 30, UINT8, FILL_OUTLINED, SET,
                              channels(3), 0x04, 0, (0, 0, 0)),
    "rgb-float-planar": (60, 50, 0.25, 20, 15, 33, 27, FLOAT, FILL_OUTLINED, SET,
                         channels(3) | PLANAR | CHANNEL_NEG, 0x65, 0, (0, 0, 0)),
    "rgba-int64-xor-reversed": (20, 1, 0.05235987755982988, 20, 15, 40, 30, INT64,
                                OUTLINE, OP_XOR, channels(4) | CHANNEL_NEG | STRIDE_NEG,
                                0x80, 0, (0, 0, 0)),
    "two-channel-double-draw": (6.5, 8, -0.4, 38, 16, 40, 30, DOUBLE, DRAW,
                                PAINT_FILL | PAINT_OUTLINE, channels(2) | TRANSPOSED, 0x02, 0,
                                (0, 0, 0)),
    "int16-draw-everything": (12, 0.6, 0.7, 20, 15, 40, 30, INT16, DRAW,
                              PAINT_FILL | PAINT_OUTLINE | PAINT_OR | PAINT_XOR, 0, 0, 0,
                              (0, 0, 0)),
    "uint64-outline-xor-thin": (20, 0.5, 1.1, 5, 25, 40, 30, UINT64, XOR, SET, 0, 0, 0,
                                (0, 0, 0)),
    "raw-strides": (8, 4, 0.5, 6, 6, 12, 10, UINT16, FILL, SET, RAW | channels(2), 0, 0,
                    (-30, 2, 1)),
    "raw-strides-overlap": (8, 4, 0.5, 6, 6, 12, 10, INT32, FILL, SET, RAW, 0, 0, (11, 1, 0)),
    "one-pixel": (0.5, 0.5, 0, 0, 0, 1, 1, UINT8, XOR, SET, channels(4) | PLANAR, 0, 0,
                  (0, 0, 0)),
    "empty": (10, 5, 0, 0, 0, 0, 7, DOUBLE, FILL, SET, 0, 0, 0, (0, 0, 0)),
    "huge-across": (HUGE, HUGE / 2, 0.7, -700000, 900000, 40, 40, UINT32, OUTLINE, SET, 0, 0,
                    0, (0, 0, 0)),
    "int32-corner": (40, 20, 1.0, INT32_MAX, INT32_MIN, 40, 40, INT16, FILL_OUTLINED, OP_OR, 0,
                     0, 0, (0, 0, 0)),
    "float-xor-refused": (9, 5, 0.3, 20, 15, 40, 30, FLOAT, FILL, OP_XOR, 0, 0, 0, (0, 0, 0)),
    "double-or-fill-refused": (9, 5, 0.3, 20, 15, 40, 30, DOUBLE, DRAW, PAINT_OR, 0, 0, 0,
                               (0, 0, 0)),
    "wrong-colour-channels": (9, 5, 0.3, 20, 15, 40, 30, UINT16 | WRONG_COLOUR, FILL_OUTLINED,
                              0x80, channels(3), 0, 0, (0, 0, 0)),
    "null-pixels": (9, 5, 0.3, 20, 15, 40, 30, UINT8, FILL, SET, 0, 0, NULL_PIXELS, (0, 0, 0)),
    "five-channels": (9, 5, 0.3, 20, 15, 40, 30, UINT8, FILL, SET, 0, 0, CHANNELS_OUT | 8,
                      (0, 0, 0)),
    "rows-too-close": (9, 5, 0.3, 20, 15, 40, 30, INT32, OUTLINE, SET, channels(3), 0,
                       ROWS_TOO_CLOSE, (0, 0, 0)),
    "nan-a": (NAN, 5, 0, 10, 10, 20, 20, UINT16, FILL, SET, 0, 0, 0, (0, 0, 0)),
    "inf-angle": (10, 5, INF, 10, 10, 20, 20, FLOAT, OUTLINE, SET, 0, 0, 0, (0, 0, 0)),
    "too-small": (0.25, 5, 0, 10, 10, 20, 20, INT64, OUTLINE, SET, 0, 0, 0, (0, 0, 0)),
}


def encode(a, b, angle, cx, cy, width, height, type_, call, op, layout, gaps, hostile, raw):
    base = type_ & 0x0F
    colours = FLOAT_COLOURS if base in (FLOAT, DOUBLE) else COLOURS
    data = struct.pack("<dddiiBBBBBBBbbb", a, b, angle, cx, cy, width, height,
                       type_ | (call << 4), op, layout, gaps, hostile, *raw)
    return data + struct.pack("<4Q", *colours)


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "pixel_types_corpus"
    corpus.mkdir(exist_ok=True)
    for name, seed in SEEDS.items():
        data = encode(*seed)
        assert len(data) == 74, name
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
