// The format readers behind ReadImage. Each is handed the stream after the signature bytes
// that chose it.
#pragma once

#include "indexed_image.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// in is positioned after the 8 signature bytes.
PalettedImage ReadPng(std::istream& in, const std::string& name);

// start holds the first bytes of the file (beginning with "BM"); in continues after them.
PalettedImage ReadBmp(std::istream& in, std::span<const std::uint8_t> start,
                      const std::string& name);

// Makes room for the next row of pixels: grows the block by doubling, never beyond total, so
// that a file which ends early has cost memory in proportion to what it held.
std::uint8_t* AppendRow(std::vector<std::uint8_t>& pixels, std::size_t rowBytes,
                        std::size_t totalBytes);

// The refusal of a size beyond ImageSizeAllowed, for the readers' messages.
std::string SizeLimitReason(std::int64_t width, std::int64_t height);
