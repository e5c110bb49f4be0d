// The layout of one input of list_reader_fuzzer: how the list is cut into pieces, then the
// list's bytes.
//
//   byte  0      flags    bit 0: angles in degrees; bit 1: the first line gets PadBase + pad
//                         leading blanks, so that it ends near the reader's line limit; bit 2:
//                         values up to 65535 (a 16-bit image), else up to 255; bit 3: the
//                         centre rule, which takes the width column
//   byte  1      k        the number of piece sizes that follow, modulo 8; 0 hands the whole
//                         list over in one piece
//   bytes 2 ...  sizes    k bytes, used in turn: s < 0xF0 is a piece of s + 1 bytes, s >= 0xF0
//                         one of 256 << (s - 0xF0) bytes
//   then         pad      one byte, when bit 1 of the flags is set
//   the rest     the list
//
// make_list_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include "list/list_ellipse.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ListFuzzInput {
    bool degrees = false;
    std::uint16_t maxValue = 255;
    ListRule rule = ListRule::Trace;
    std::vector<std::size_t> pieces; // sizes in turn; one huge piece when none are given
    std::string text;
};

// Blanks before a padded first line: with the pad byte, 262016 ... 262271, so that the line
// ends on either side of 262144 bytes.
inline constexpr std::size_t PadBase = 262016;
// A padded list is read in pieces of at least this, so that it costs a few reads, not 262144.
inline constexpr std::size_t PaddedPiece = 4096;

inline std::optional<ListFuzzInput> DecodeListFuzzInput(const std::uint8_t* data,
                                                        std::size_t size) {
    if (size < 2) return std::nullopt;
    ListFuzzInput in;
    const std::uint8_t flags = data[0];
    const std::size_t k = data[1] % 8;
    std::size_t at = 2;
    if (size < at + k) return std::nullopt;
    in.degrees = (flags & 1) != 0;
    if ((flags & 4) != 0) in.maxValue = 65535;
    if ((flags & 8) != 0) in.rule = ListRule::Centres;
    const bool padded = (flags & 2) != 0;
    for (std::size_t i = 0; i < k; ++i, ++at) {
        const std::uint8_t s = data[at];
        std::size_t piece = s < 0xF0 ? std::size_t{s} + 1 : std::size_t{256} << (s - 0xF0);
        if (padded) piece = std::max(piece, PaddedPiece);
        in.pieces.push_back(piece);
    }
    if (in.pieces.empty()) in.pieces.push_back(SIZE_MAX);
    if (padded) {
        if (size < at + 1) return std::nullopt;
        in.text.assign(PadBase + data[at++], ' ');
    }
    in.text.append(reinterpret_cast<const char*>(data + at), size - at);
    return in;
}
