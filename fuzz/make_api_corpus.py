#!/usr/bin/env python3
"""Writes the seed inputs of ovantra_api_fuzzer into api_corpus/ (layout: api_fuzz_input.h)."""
import pathlib
import struct

FILL, OUTLINE, XOR, FILL_OUTLINED, SPANS = range(5)
BOTTOM_UP, NULL_PIXELS, STRIDE_TOO_SMALL = 0x08, 0x10, 0x80
ROUND_UP, DOUBLE_PRECISION, TRAPS = 0x20, 0x40, 0x60
NAN, INF = float("nan"), float("inf")
HUGE = 1048576.0
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1

# name: a, b, angle, cx, cy, width, height, padding, call byte
SEEDS = {
    "inside-fill": (8, 5, 0.5, 20, 20, 40, 40, 0, FILL),
    "inside-outlined": (60, 30, 0.5235987755982988, 100, 100, 200, 200, 3, FILL_OUTLINED),
    "corner-xor": (30, 12, -1.0, 2, 3, 40, 30, 1, XOR | BOTTOM_UP),
    "edge-outline-round-up": (25, 25, 0, 50, -10, 100, 60, 0, OUTLINE | ROUND_UP),
    "b-over-a": (5, 40, 0.2, 10, 10, 64, 64, 2, FILL_OUTLINED | DOUBLE_PRECISION),
    "thin": (150, 1, 0.3, 60, 40, 128, 80, 0, FILL | TRAPS),
    "huge-across": (HUGE, HUGE / 2, 0.7, -700000, 900000, 256, 256, 0, OUTLINE),
    "outside": (10, 5, 0, -5000, 7, 16, 16, 0, FILL),
    "int32-corner": (40, 20, 1.0, INT32_MAX, INT32_MIN, 200, 200, 0, FILL_OUTLINED),
    "one-pixel": (0.5, 0.5, 0, 0, 0, 1, 1, 0, XOR),
    "empty": (10, 5, 0, 0, 0, 0, 0, 0, FILL | NULL_PIXELS),
    "spans": (40, 10, 2.5, -3, 7, 0, 0, 0, SPANS),
    "spans-at-int32-max": (40, 10, 2.5, INT32_MAX - 5, 0, 0, 0, 0, SPANS),
    "nan-a": (NAN, 5, 0, 10, 10, 20, 20, 0, FILL),
    "inf-angle": (10, 5, INF, 10, 10, 20, 20, 0, OUTLINE),
    "too-small": (0.25, 5, 0, 10, 10, 20, 20, 0, OUTLINE),
    "too-large": (HUGE * 2, 5, 0, 10, 10, 20, 20, 0, OUTLINE),
    "null-pixels": (10, 5, 0, 10, 10, 20, 20, 0, FILL | NULL_PIXELS),
    "stride-too-small": (10, 5, 0, 10, 10, 20, 20, 0, FILL | STRIDE_TOO_SMALL),
    "slope-on-axis": (107.26943413487587, 40.177039178827563, 2.9260743939320881,
                      60, 60, 128, 128, 0, FILL_OUTLINED),
}


def encode(a, b, angle, cx, cy, width, height, padding, call):
    return struct.pack("<dddiiHHBBBB", a, b, angle, cx, cy, width, height, padding, call,
                       0x3C, 0xC5)


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "api_corpus"
    corpus.mkdir(exist_ok=True)
    for name, seed in SEEDS.items():
        data = encode(*seed)
        assert len(data) == 40
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
