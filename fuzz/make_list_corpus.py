#!/usr/bin/env python3
"""Writes the seed inputs of list_reader_fuzzer into list_corpus/ (layout: list_fuzz_input.h)."""
import pathlib

DEGREES, PADDED, WIDE, CENTRES = 1, 2, 4, 8
HEADER = b"cx,cy,a,b,angle,fill,outline,xor\n"

# name: flags, piece sizes (bytes as stored), pad byte or None, list
SEEDS = {
    "plain": (0, [], None, HEADER + b"10,20,8,5,0.5,3,,\n40,50,6,6,0,,1,2\n"),
    "degrees-byte-pieces": (DEGREES, [0], None, HEADER + b"10,20,8,5,725,3,,\n"),
    "skipped-lines-crlf": (0, [2, 6], None,
                           b"\xef\xbb\xbf# objects\r\n\r\n xor, angle ,b,a,cy,cx,\"fill\"\r\n"
                           b"3,0.5,4,9.5,-7.25,1e3,\r\n   # a comment\n \t\n"
                           b"\"\",\"-1\",  +2  ,\"8\",0,\"12.5\", \"9\" \n255,0,1,1,0,0,"),
    "quoted-commas": (0, [4, 1, 30], None,
                      b"cx,cy,a,b,angle,fill\n\"1\",\" 2 \",\"3\",\"2\",\"0\",\"7\"\n"),
    "bad-cell": (0, [0xF0], None, HEADER + b"1,2,3,4,5,6,,\n1,2,x,4,5,6,,\n"),
    "too-few-cells": (0, [], None, HEADER + b"1,2,3\n"),
    "unknown-column": (0, [3], None, b"cx,cy,a,b,angle,paint\n"),
    "no-paint-column": (0, [], None, b"cx,cy,a,b,angle\n1,2,3,4,5\n"),
    "nothing-to-draw": (0, [], None, HEADER + b"1,2,3,4,5,,,\n"),
    "open-quote": (0, [], None, HEADER + b"\"1,2,3,4,5,6,,\n"),
    "out-of-range": (0, [], None, HEADER + b"1e999,2,3,4,5,6,,\n"),
    "index-too-large": (0, [], None, HEADER + b"1,2,3,4,5,256,,\n"),
    "or-column": (0, [], None, b"cx,cy,a,b,angle,or,fill\n1,2,3,4,5,128,\n1,2,3,4,5,,7\n"),
    "wide-values": (WIDE, [5], None,
                    b"cx,cy,a,b,angle,fill,or\n1,2,3,4,5,3000,65535\n1,2,3,4,5,65536,\n"),
    "empty": (0, [], None, b""),
    "only-comments": (0, [], None, b"# nothing\n\n"),
    "no-final-newline": (0, [7], None, HEADER + b"1,2,3,4,5,6,7,8"),
    # A first line padded with blanks to either side of the line limit.
    "padded-short": (PADDED, [0xF4], 0, HEADER + b"1,2,3,4,5,6,7,8\n"),
    "padded-long": (PADDED, [0xF4, 0xF8], 200, HEADER + b"1,2,3,4,5,6,7,8\n"),
    # Found by the fuzzer: a control byte in a header cell reached the message unescaped, and a
    # first line of exactly the limit was refused.
    "header-form-feed": (0, [0], None,
                         b"cx,cy,a,b\x0cangle,fill,gutline,xor\n10,20,8,5,725,3,,\n"),
    "exactly-the-limit": (PADDED, [0xF4], 96, HEADER + b"1,2,3,4,5,6,7,8\n"),
    # The centre rule's width column, and the same list refused under the trace.
    "centre-widths": (CENTRES, [3], None,
                      b"cx,width,cy,a,b,angle,xor\n1.5,,2,0,3,0,9\n1,-0,2,3,4,5,6\n"
                      b"1,2.5,2,3,4,5,6\n1,-1,2,3,4,5,6\n"),
    "width-under-trace": (0, [], None, b"cx,width,cy,a,b,angle,xor\n1.5,,2,0,3,0,9\n"),
}


def encode(flags, pieces, pad, text):
    data = bytes([flags, len(pieces)]) + bytes(pieces)
    if flags & PADDED:
        data += bytes([pad])
    return data + text


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "list_corpus"
    corpus.mkdir(exist_ok=True)
    for name, seed in SEEDS.items():
        (corpus / name).write_bytes(encode(*seed))


if __name__ == "__main__":
    main()
