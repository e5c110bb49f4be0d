// PNG files of any colour type, bit depth and interlacing, made with libpng for the tests of
// the reader and the writer, and read back with libpng without the code under test.
#pragma once

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Builds PNG files in memory from a short description and decodes PNG bytes back into header,
// palette and rows. MakePng fills its rows from FixtureSample, so a test can work out the expected
// samples from the same formula. Both directions give libpng callbacks that work on a byte vector
// instead of a file, and both turn a libpng error into std::runtime_error after freeing libpng's
// structures.
struct PngSpec {
    std::uint32_t width = 3;
    std::uint32_t height = 2;
    int colourType = PNG_COLOR_TYPE_PALETTE;
    int bitDepth = 8;
    int interlace = PNG_INTERLACE_NONE;
    int paletteEntries = 256;
};

// Sample s of the image, for any depth: distinct small values that the depth can hold.
inline std::uint8_t FixtureSample(std::uint32_t x, std::uint32_t y, int bitDepth) {
    // The modulus keeps samples within the depth: at 2 bits max is 3, so x = 1, y = 0 gives 8 % 4
    // = 0. A depth of 16 uses the 8-bit range.
    const unsigned max = bitDepth >= 8 ? 255u : (1u << bitDepth) - 1;
    return static_cast<std::uint8_t>((7 * x + 3 * y + 1) % (max + 1));
}

inline std::vector<std::uint8_t> MakePng(const PngSpec& spec) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = spec.colourType == PNG_COLOR_TYPE_RGB          ? 3
                         : spec.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : spec.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    const std::size_t bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<std::uint8_t>> rows(spec.height);
    for (std::uint32_t y = 0; y < spec.height; ++y) {
        // Samples below 8 bits are packed, most significant first.
        const std::size_t samples = std::size_t{spec.width} * channels;
        auto& row = rows[y];
        // Rounds up to whole bytes, so three 4-bit samples take (12 + 7) / 8 = 2 bytes. The zero
        // fill matters, because packed samples are OR-ed in and 16-bit ones set one byte of two.
        row.assign((samples * spec.bitDepth + 7) / 8, 0);
        for (std::size_t i = 0; i < samples; ++i) {
            // The sample index stands in for x, so the channels of one pixel differ: the first RGB
            // pixel of row 0 is 1, 8, 15 at 8 bits.
            const std::uint8_t v = FixtureSample(static_cast<std::uint32_t>(i), y, spec.bitDepth);
            if (spec.bitDepth >= 8) {
                // At 16 bits this is the high byte, and the low byte stays zero.
                row[i * bytesPerSample] = v;
            } else {
                const std::size_t bit = i * spec.bitDepth;
                // At 2 bits, sample 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4.
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - spec.bitDepth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    // Red rises and green falls with the index, so entries differ from one another; blue wraps at
    // 256, as entry 100 shows with 300 - 256 = 44.
    std::vector<png_color> palette(static_cast<std::size_t>(spec.paletteEntries));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 3)};
    // libpng reports errors by jumping back here. The vectors are constructed above this point, so
    // the jump does not leave the scope of one built after it and they are destroyed normally by
    // the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng refused the fixture");
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, spec.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), spec.paletteEntries);
    png_write_info(png, info);
    // Takes complete rows for interlaced images too, since png_write_image makes the interlace
    // passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// What libpng itself reads from a file: the header, the PLTE entries and the rows as the file
// holds them (16-bit samples as two bytes, most significant first).
struct DecodedPng {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> pixels; // top row first, rows not padded
};

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& bytes) {
    // A read position over the caller's bytes, which libpng hands back to the callback through its
    // I/O pointer.
    struct Source {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at;
    } source{&bytes, 0};
    DecodedPng d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng cannot read the file");
    }
    png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        // Stops a read past the end of the vector; png_error does not return but jumps to the
        // setjmp above, which throws.
        if (s->at + n > s->bytes->size()) png_error(p, "truncated");
        std::copy_n(s->bytes->begin() + static_cast<std::ptrdiff_t>(s->at), n, data);
        s->at += n;
    });
    png_read_info(png, info);
    png_get_IHDR(png, info, &d.width, &d.height, &d.bitDepth, &d.colourType, &d.interlace, nullptr,
                 nullptr);
    png_colorp entries = nullptr;
    int count = 0;
    // Copied because entries points into memory that libpng owns and frees with info. Without a
    // PLTE chunk the palette stays empty.
    if (png_get_PLTE(png, info, &entries, &count) != 0) d.palette.assign(entries, entries + count);
    // No transformations are requested, so this is the packed size: 2 bytes for a width of 3 at 4
    // bits.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    d.pixels.resize(rowBytes * d.height);
    for (std::uint32_t y = 0; y < d.height; ++y)
        png_read_row(png, d.pixels.data() + std::size_t{y} * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return d;
}
