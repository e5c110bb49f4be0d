// Reads back the 8-bit BMP files the renderer writes, field by field, for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Loads a BMP file into memory and decodes it at fixed byte offsets into a plain record of fields.
// ReadBmpFile passes the bytes from ReadFileBytes to DecodeBmp, which stops at the first thing it
// cannot use and returns what it has filled in so far. Nothing reports that early stop, so a
// caller checks the fields it relies on.
struct ReadBmp {
    std::uint32_t fileSize = 0, dataOffset = 0, headerSize = 0, imageSize = 0, coloursUsed = 0;
    std::int32_t width = 0, height = 0;
    std::uint16_t planes = 0, bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::vector<std::uint8_t> colourTable; // as stored: blue, green, red, reserved
    std::vector<std::uint8_t> pixels;      // bottom row first, padding removed
    std::size_t bytes = 0;
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ReadBmp DecodeBmp(const std::vector<std::uint8_t>& b) {
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) {
        // The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24
        // does not fit a signed int.
        return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                          static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    ReadBmp r;
    r.bytes = b.size();
    // 54 bytes cover the header reads below, whose last one ends at byte 49. A rejected file keeps
    // zeros everywhere but in bytes.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return r;
    r.fileSize = u32(2);
    r.dataOffset = u32(10);
    r.headerSize = u32(14);
    r.width = static_cast<std::int32_t>(u32(18));
    r.height = static_cast<std::int32_t>(u32(22));
    r.planes = u16(26);
    r.bitsPerPixel = u16(28);
    r.compression = u32(30);
    r.imageSize = u32(34);
    r.coloursUsed = u32(46);
    const std::size_t tableAt = 14 + r.headerSize;
    if (r.width <= 0 || r.height <= 0 || b.size() < tableAt + 1024) return r;
    r.colourTable.assign(b.begin() + static_cast<std::ptrdiff_t>(tableAt),
                         b.begin() + static_cast<std::ptrdiff_t>(tableAt + 1024));
    const std::size_t w = static_cast<std::size_t>(r.width);
    // Stored rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
    const std::size_t stride = (w + 3) / 4 * 4;
    for (std::size_t y = 0; y < static_cast<std::size_t>(r.height); ++y) {
        const std::size_t at = r.dataOffset + y * stride;
        // A file cut short keeps the complete rows before the cut, so pixels then holds less than
        // width * height bytes.
        if (at + w > b.size()) return r;
        r.pixels.insert(r.pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + w));
    }
    return r;
}

inline ReadBmp ReadBmpFile(const std::string& path) {
    return DecodeBmp(ReadFileBytes(path));
}
