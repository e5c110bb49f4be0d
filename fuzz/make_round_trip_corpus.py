#!/usr/bin/env python3
"""Writes the seed inputs of image_round_trip_fuzzer into round_trip_corpus/ (layout:
round_trip_fuzz_input.h)."""
import pathlib
import struct

BOTTOM_UP, CUT = 1, 2


def palette_and_pixels(count):
    # Entry i: red i, green 255 - i, blue 7 i, spare 0x5A; then pixels 0, 1, 2, ...
    palette = b"".join(bytes([i, 255 - i, (7 * i) % 256, 0x5A]) for i in range(256))
    return palette + bytes(i % 256 for i in range(count))


# name: width, height, flags, cut, the rest
SEEDS = {
    "one-pixel": (1, 1, 0, 0, b""),
    "ramp-5x3": (5, 3, 0, 0, palette_and_pixels(15)),
    "ramp-5x3-bottom-up": (5, 3, BOTTOM_UP, 0, palette_and_pixels(15)),
    "row-padding-7x4": (7, 4, 0, 0, palette_and_pixels(28)),
    "wide-320x2": (320, 2, 0, 0, palette_and_pixels(640)),
    "tall-3x64": (3, 64, BOTTOM_UP, 0, palette_and_pixels(192)),
    "cycled-bytes": (17, 9, 0, 0, b"\x01\x02\x03"),
    "cut-in-pixels": (16, 16, CUT, 1100, palette_and_pixels(256)),
    "cut-in-header": (16, 16, CUT, 20, palette_and_pixels(256)),
    "cut-to-nothing": (4, 4, CUT, 0, palette_and_pixels(16)),
}


def encode(width, height, flags, cut, rest):
    return struct.pack("<HBBH", width - 1, height - 1, flags, cut) + rest


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "round_trip_corpus"
    corpus.mkdir(exist_ok=True)
    for name, seed in SEEDS.items():
        (corpus / name).write_bytes(encode(*seed))


if __name__ == "__main__":
    main()
