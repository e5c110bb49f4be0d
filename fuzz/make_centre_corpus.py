#!/usr/bin/env python3
"""Writes the seed inputs of centre_rule_fuzzer into centre_corpus/ (layout: centre_fuzz_input.h)."""
import math
import pathlib
import struct

FILL, OUTLINE, XOR, FILL_OUTLINED, RING, DRAW, SPANS = range(7)
UPWARD, DOUBLE_TOWARD_ZERO, DOWNWARD = 0x08, 0x10, 0x18
BOTTOM_UP = 0x20
NAN, INF = float("nan"), float("inf")

# name: cx, cy, a, b, angle, width, image width, image height, call byte
SEEDS = {
    "fill": (20.3, 17.6, 12.5, 7.25, 0.6, 0, 40, 32, FILL),
    "outline-corner": (1.5, 2.25, 20, 9, -1.0, 0, 40, 30, OUTLINE | BOTTOM_UP),
    "xor-on-curve": (10, 10, 5, 3, 0, 0, 21, 21, XOR),
    "quarter-turn": (8.5, 9, 6, 4, math.pi / 2, 0, 20, 20, FILL_OUTLINED | UPWARD),
    "ring": (32.4, 30.1, 20, 11, 0.3, 3.5, 64, 64, RING),
    "ring-zero-inner": (12, 12, 6, 0, 0.2, 2, 24, 24, RING | DOWNWARD),
    "draw": (30, 20, 25, 12, 2.0, 0, 64, 48, DRAW | DOUBLE_TOWARD_ZERO),
    "thin": (32.2, 32.7, 40, 0.05, 0.7, 0, 64, 64, FILL),
    "huge-across": (-1048000.25, 12.5, 1048576, 900000, 0.01, 0, 64, 48, OUTLINE),
    "tiny": (3.0000001, 3, 1e-300, 1e-300, 0, 0, 8, 8, FILL),
    "zero-b": (10, 10, 5, 0, 0, 0, 20, 20, FILL_OUTLINED),
    "spans": (-3.5, 7.25, 40, 10, 2.5, 0, 0, 0, SPANS),
    "int32-edge": (2147483600.5, -2147483600.5, 40, 20, 1.0, 0, 64, 64, SPANS),
    "beyond-int32": (2147483647.5, 0, 1, 1, 0, 0, 8, 8, FILL),
    "nan-cx": (NAN, 5, 3, 3, 0, 0, 8, 8, FILL),
    "inf-angle": (5, 5, 3, 3, INF, 0, 8, 8, OUTLINE),
    "huge-angle": (20, 20, 15, 6, 1e300, 0, 40, 40, FILL),
    "bad-width": (5, 5, 3, 3, 0, -1, 8, 8, RING),
}


def main():
    out = pathlib.Path(__file__).resolve().parent / "centre_corpus"
    out.mkdir(exist_ok=True)
    for name, (cx, cy, a, b, angle, width, w, h, call) in SEEDS.items():
        data = struct.pack("<6d", cx, cy, a, b, angle, width) + bytes([w, h, call, 0x41])
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
