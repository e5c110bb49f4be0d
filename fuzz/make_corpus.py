#!/usr/bin/env python3
"""Writes the seed inputs of draw_ellipse_fuzzer into corpus/ (layout: fuzz_input.h)."""
import math
import pathlib
import struct

SET, XOR, EDGES, FILL = 0, 1, 2, 3
BAD_MODE = 0xF8  # decodes to mode 4
NULL_EDGES, PENDING_FAULTS = 1, 2
NAN, INF = float("nan"), float("inf")

# name: a, b, angle, mode byte, colour, background, flags
SEEDS = {
    "tilted-set": (8, 5, 0.5, SET, 9, 0, 0),
    "tilted-fill": (8, 5, 0.5, FILL, 0x1FF, 3, 0),
    "circle-xor": (5, 5, 0, XOR, 0xA5, 0x5A, 0),
    "unit-circle-fill": (1, 1, 0, FILL, 7, 0, 0),
    "half-pixel-fill": (0.5, 0.5, 0, FILL, 7, 0, 0),
    "demo-edges": (60, 30, 0.5235987755982988, EDGES, 1, 0, 0),
    "demo-xor-pending": (60, 30, 1.5707963267948966, XOR, 0x81, 0, PENDING_FAULTS),
    "tip-on-p4-fill": (40, 3, 1.5707963267948966, FILL, 200, 0, 0),
    # Thin enough that the trace would lose a tip: drawn by rows.
    "thin-rows-set": (100, 1, 0.3, SET, 255, 0, 0),
    "thin-rows-fill": (300, 2, 0.7, FILL, 255, 0, 0),
    "thin-flat-fill": (299, 3, 0, FILL, 255, 0, 0),
    "thin-tilted-xor": (299, 3, -0.0266, XOR, 0x81, 0x3C, 0),
    "thin-steep-edges": (2000, 3, 1.2, EDGES, 1, 0, 0),
    "thin-widest-set": (8191, 1, 0, SET, 1, 0, 0),  # as wide as ovantra-render draws
    "thin-line-xor": (10, 5e-324, 1, XOR, 0xFF, 0, 0),  # rounds to a form with F > 0
    "thin-one-row-xor": (12, 0.45, 0, XOR, 0x0F, 0xF0, 0),  # h = 0: the centre is outline
    "thin-almost-flat-xor": (299, 3, 1.5055066468549409e-74, XOR, 129, 60, 0),
    "thin-negative-b-fill": (299.00000000045657, -1.9409547038232517, -3.4694473704413654e-18,
                             FILL, 511, 0, 0),  # b is used squared
    # The angle counts in half turns of the double nearest pi, not of pi itself.
    "thin-huge-angle-xor": (60, 2.0821270174306818e-317, -1.205454009551488e286, XOR, 249, 0,
                            PENDING_FAULTS),
    "refused": (20, 40, 0, FILL, 1, 0, 0),
    "line-invalid": (10, 0, 0, SET, 1, 0, 0),
    "line-zero-divide": (10, 0, 2.3561944901923448, FILL, 1, 0, 0),
    "overflow": (1e200, 1e200, 0, SET, 1, 0, 0),
    "nan-a": (NAN, 5, 0, XOR, 1, 0, PENDING_FAULTS),
    "inf-angle": (10, 5, INF, EDGES, 1, 0, 0),
    "huge-angle": (20, 10, 1e300, SET, 1, 0, 0),
    "denormal-b": (10, 5e-324, -0.0, SET, 1, 0, 0),
    "bad-mode": (8, 5, 0.5, BAD_MODE, 1, 0, 0),
    "null-edges-fill": (8, 5, 0.5, FILL, 1, 0, NULL_EDGES),
    "large-set": (1500, 700, -2.5, SET, 1, 0, 0),
}


def encode(a, b, angle, mode, colour, background, flags):
    return struct.pack("<dddBiBB", a, b, angle, mode, colour, background, flags)


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, seed in SEEDS.items():
        data = encode(*seed)
        assert len(data) == 31
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
