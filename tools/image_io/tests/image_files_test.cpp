// The image files draw writes and reads: PNG through libpng, our BMP; and every refusal of the
// reader.
#include "image_io/bmp_writer.h"
#include "image_io/image_reader.h"
#include "image_io/palette_file.h"
#include "image_io/png_writer.h"

#include "testing/files/failing_input.h"
#include "testing/files/png_fixture.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

AnyImage ReadAny(const std::vector<std::uint8_t>& bytes, const std::string& name = "in.png") {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return ReadImage(in, name);
}

// The file read as an 8-bit image; anything else fails the test.
PalettedImage Read(const std::vector<std::uint8_t>& bytes, const std::string& name = "in.png") {
    AnyImage image = ReadAny(bytes, name);
    if (auto* paletted = std::get_if<PalettedImage>(&image)) return std::move(*paletted);
    ADD_FAILURE() << "read as a 16-bit image";
    return {};
}

Palette SomePalette() {
    Palette p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return p;
}

// A 5 x 3 image whose pixels tell rows and columns apart.
std::vector<std::uint8_t> Pattern(std::int32_t w, std::int32_t h) {
    std::vector<std::uint8_t> pixels;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            pixels.push_back(static_cast<std::uint8_t>(40 * y + x + 200 * (x == w - 1)));
    return pixels;
}

// What libpng reads from our file is our image: 8-bit indexed, all 256 palette entries.
TEST(EncodePng, IndexedWithTheWholePalette) {
    const auto pixels = Pattern(5, 3);
    const Palette palette = SomePalette();
    for (const RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        const DecodedPng d = DecodePng(EncodePng({5, 3, pixels, order}, palette));
        EXPECT_EQ(d.width, 5u);
        EXPECT_EQ(d.height, 3u);
        EXPECT_EQ(d.bitDepth, 8);
        EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(d.interlace, PNG_INTERLACE_NONE);
        ASSERT_EQ(d.palette.size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            EXPECT_EQ(d.palette[i].red, palette[4 * i]);
            EXPECT_EQ(d.palette[i].green, palette[4 * i + 1]);
            EXPECT_EQ(d.palette[i].blue, palette[4 * i + 2]);
        }
        for (std::int32_t y = 0; y < 3; ++y) {
            const std::int32_t memoryRow = order == RowOrder::TopDown ? y : 2 - y;
            for (std::int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(d.pixels[std::size_t(y * 5 + x)], pixels[std::size_t(memoryRow * 5 + x)]);
        }
    }
}

TEST(EncodePng, RefusesAPixelBlockOfTheWrongSize) {
    const std::vector<std::uint8_t> pixels(15);
    EXPECT_THROW(EncodePng({4, 4, pixels}, GreyPalette()), std::invalid_argument);
    EXPECT_THROW(EncodePng({0, 0, {}}, GreyPalette()), std::invalid_argument);
}

// Both writers' files read back to the same image, palette and all.
TEST(ReadImage, ReadsWhatTheWritersWrite) {
    const auto pixels = Pattern(5, 3);
    const Palette palette = SomePalette();
    for (const RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        const IndexedImage image{5, 3, pixels, order};
        for (const auto& bytes : {EncodePng(image, palette), EncodeBmp(image, palette)}) {
            const PalettedImage r = Read(bytes);
            EXPECT_EQ(r.width, 5);
            EXPECT_EQ(r.height, 3);
            for (std::int32_t y = 0; y < 3; ++y) {
                const auto row = image.RowFromTop(y);
                EXPECT_TRUE(std::equal(row.begin(), row.end(), r.pixels.begin() + 5 * y));
            }
            for (std::size_t i = 0; i < 256; ++i)
                for (std::size_t c = 0; c < 3; ++c)
                    EXPECT_EQ(r.palette[4 * i + c], palette[4 * i + c]);
        }
    }
}

// 16-bit values whose two bytes differ, so that a byte order mixed up anywhere shows.
Grey16Image Labels(std::int32_t w, std::int32_t h) {
    Grey16Image image{w, h, {}};
    for (std::int32_t i = 0; i < w * h; ++i)
        image.pixels.push_back(static_cast<std::uint16_t>(i == 0 ? 65535 : 0x0102 * i + 3));
    return image;
}

// libpng reads our 16-bit file as greyscale with the values most significant byte first, and
// our reader gives back the very values; a file libpng wrote without our code reads alike.
TEST(Grey16Png, WrittenAndReadBack) {
    const Grey16Image image = Labels(7, 5);
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    const DecodedPng d = DecodePng(bytes);
    EXPECT_EQ(d.bitDepth, 16);
    EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_TRUE(d.palette.empty());
    ASSERT_EQ(d.pixels.size(), 2 * image.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        EXPECT_EQ(d.pixels[2 * i] << 8 | d.pixels[2 * i + 1], image.pixels[i]) << i;

    const AnyImage back = ReadAny(bytes);
    ASSERT_TRUE(std::holds_alternative<Grey16Image>(back));
    EXPECT_EQ(std::get<Grey16Image>(back).width, 7);
    EXPECT_EQ(std::get<Grey16Image>(back).height, 5);
    EXPECT_EQ(std::get<Grey16Image>(back).pixels, image.pixels);

    const AnyImage fixture =
        ReadAny(MakePng({.width = 4, .height = 3, .colourType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16}));
    ASSERT_TRUE(std::holds_alternative<Grey16Image>(fixture));
    const Grey16Image& grey = std::get<Grey16Image>(fixture);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) // the fixture sets the high byte only
            EXPECT_EQ(grey.pixels[y * 4 + x], FixtureSample(x, y, 16) << 8);

    EXPECT_THROW(EncodePng(Grey16Image{3, 3, std::vector<std::uint16_t>(8)}),
                 std::invalid_argument);
    EXPECT_THROW(EncodePng(Grey16Image{}), std::invalid_argument);
}

TEST(ReadImage, GreyscaleGetsARampAndAShortPaletteEndsInBlack) {
    const PalettedImage grey = Read(MakePng({.colourType = PNG_COLOR_TYPE_GRAY}));
    EXPECT_EQ(grey.palette, GreyPalette());
    ASSERT_EQ(grey.pixels.size(), 6u);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(grey.pixels[y * 3 + x], FixtureSample(x, y, 8));

    const PalettedImage indexed = Read(MakePng({.paletteEntries = 16}));
    EXPECT_EQ(indexed.palette[4 * 15], 15);      // red of entry 15, as the fixture made it
    EXPECT_EQ(indexed.palette[4 * 15 + 1], 240); // green
    for (std::size_t i = 4 * 16; i < indexed.palette.size(); ++i) EXPECT_EQ(indexed.palette[i], 0);
}

// A top-down BMP (negative height) and one with a 16-entry colour table.
TEST(ReadImage, BmpVariants) {
    const auto pixels = Pattern(5, 3);
    auto bytes = EncodeBmp({5, 3, pixels, RowOrder::TopDown}, SomePalette());
    auto topDown = bytes;
    const std::int32_t minus3 = -3;
    std::memcpy(&topDown[22], &minus3, 4);
    const PalettedImage flipped = Read(topDown, "in.bmp");
    for (std::int32_t y = 0; y < 3; ++y) // the file's first row is now taken as the top one
        EXPECT_TRUE(std::equal(pixels.begin() + 5 * y, pixels.begin() + 5 * y + 5,
                               flipped.pixels.begin() + 5 * (2 - y)));

    auto short_table = bytes;
    short_table[46] = 16;
    short_table[47] = 0;
    const PalettedImage small = Read(short_table, "in.bmp");
    EXPECT_EQ(small.pixels, Read(bytes).pixels);
    EXPECT_EQ(small.palette[4 * 15], SomePalette()[4 * 15]);
    EXPECT_EQ(small.palette[4 * 16], 0);
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

std::vector<std::uint8_t> Flip(std::vector<std::uint8_t> bytes, std::size_t at) {
    bytes.at(at) ^= 0x20;
    return bytes;
}

// Where the first IDAT chunk's data begins.
std::size_t IdatData(const std::vector<std::uint8_t>& png) {
    const std::string s(png.begin(), png.end());
    return s.find("IDAT") + 4;
}

std::vector<std::uint8_t> WithIhdrSize(std::uint32_t w, std::uint32_t h) {
    // A valid file whose header claims another size: its CRC is put right, so only the size
    // is wrong, and the data ends long before such an image would.
    auto bytes = MakePng({});
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &bytes[12], 17));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

std::vector<std::uint8_t> Bmp(std::size_t at, std::vector<std::uint8_t> value) {
    auto bytes = EncodeBmp({5, 3, Pattern(5, 3)}, SomePalette());
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(ReadImage, RefusesWithOneLineNamingFileAndReason) {
    const auto good = MakePng({.width = 40, .height = 30});
    const auto good16 = EncodePng(Labels(40, 30));
    const auto goodBmp = EncodeBmp({5, 3, Pattern(5, 3)}, SomePalette());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"RGB", MakePng({.colourType = PNG_COLOR_TYPE_RGB}), "RGB PNG; only 8-bit indexed"},
        {"RGBA", MakePng({.colourType = PNG_COLOR_TYPE_RGB_ALPHA}), "RGBA PNG"},
        {"grey+alpha", MakePng({.colourType = PNG_COLOR_TYPE_GRAY_ALPHA}),
         "greyscale with alpha PNG"},
        {"16-bit grey interlaced",
         MakePng({.colourType = PNG_COLOR_TYPE_GRAY,
                  .bitDepth = 16,
                  .interlace = PNG_INTERLACE_ADAM7}),
         "interlaced PNG"},
        {"16-bit RGB", MakePng({.colourType = PNG_COLOR_TYPE_RGB, .bitDepth = 16}),
         "RGB PNG"},
        {"16-bit grey+alpha", MakePng({.colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 16}),
         "greyscale with alpha PNG"},
        {"4-bit grey", MakePng({.colourType = PNG_COLOR_TYPE_GRAY, .bitDepth = 4}),
         "4-bit greyscale PNG"},
        {"1-bit", MakePng({.bitDepth = 1, .paletteEntries = 2}), "1-bit indexed PNG"},
        {"2-bit", MakePng({.bitDepth = 2, .paletteEntries = 4}), "2-bit indexed PNG"},
        {"4-bit", MakePng({.bitDepth = 4, .paletteEntries = 16}), "4-bit indexed PNG"},
        {"interlaced", MakePng({.interlace = PNG_INTERLACE_ADAM7}), "interlaced PNG"},
        {"empty", {}, "empty file"},
        {"text", {'c', 'x', ',', 'c', 'y', '\n'}, "not a PNG or BMP image"},
        {"half a signature", Cut(good, 4), "not a PNG or BMP image"},
        {"cut in IHDR", Cut(good, 20), "truncated PNG"},
        {"cut in IDAT", Cut(good, IdatData(good) + 10), "truncated PNG"},
        {"16-bit cut in IDAT", Cut(good16, IdatData(good16) + 10), "truncated PNG"},
        {"16-bit no IEND", Cut(good16, good16.size() - 12), "truncated PNG"},
        {"no IEND", Cut(good, good.size() - 12), "truncated PNG"},
        {"cut in IEND's CRC", Cut(good, good.size() - 2), "truncated PNG"},
        {"IHDR CRC", Flip(good, 20), "corrupt PNG: IHDR: CRC error"},
        {"IDAT data", Flip(good, IdatData(good) + 6), "corrupt PNG: IDAT: "},
        {"too wide", WithIhdrSize(32769, 1), "32769 x 1 pixels is beyond the limit"},
        {"too many", WithIhdrSize(32768, 8193), "32768 x 8193 pixels is beyond the limit"},
        {"larger than its data", WithIhdrSize(16384, 16384), "corrupt PNG"},
        {"BMP 24-bit", Bmp(28, {24}), "24-bit BMP; only 8-bit BMP"},
        {"BMP RLE8", Bmp(30, {1}), "compressed BMP"},
        {"BMP core header", Bmp(14, {12}), "12-byte info header"},
        {"BMP cut in the header", Cut(goodBmp, 30), "truncated BMP"},
        {"BMP cut in the pixels", Cut(goodBmp, goodBmp.size() - 1), "truncated BMP"},
        {"BMP table over the pixels", Bmp(10, {54, 0}), "corrupt BMP"},
        {"BMP 300 colours", Bmp(46, {0x2C, 0x01}), "corrupt BMP"},
        {"BMP zero width", Bmp(18, {0, 0, 0, 0}), "0 x 3 pixels is beyond the limit"},
        {"BMP 40000 high", Bmp(22, {0x40, 0x9C}), "5 x 40000 pixels is beyond the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadAny(c.bytes, "dir/picture.png");
            ADD_FAILURE() << "accepted";
        } catch (const ImageReadError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("'dir/picture.png': ")) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(ReadImageFile, MissingFileAndDirectory) {
    EXPECT_THROW(ReadImageFile("/nonexistent/x.png"), ImageReadError);
    try {
        ReadImageFile("/");
        ADD_FAILURE();
    } catch (const ImageReadError& e) {
        EXPECT_STREQ(e.what(), "'/': is a directory");
    }
}

// A read that fails anywhere in an image, the signature, the header, the palette, the pixels
// or after them, is a read error naming the file and the OS error, never "truncated": the file
// may be whole.
TEST(ReadImage, AFailingReadIsAReadError) {
    const auto png = MakePng({.width = 40, .height = 30});
    const auto bmp = EncodeBmp({5, 3, Pattern(5, 3)}, SomePalette());
    const auto png16 = EncodePng(Labels(40, 30));
    for (const auto& bytes : {png, bmp, png16}) {
        const std::string text(bytes.begin(), bytes.end());
        FailingInput whole(text, 7, 0);
        std::istream wholeStream(&whole);
        ReadImage(wholeStream, "in");
        ASSERT_GT(whole.Reads(), 10);
        for (int failing = 1; failing <= whole.Reads(); ++failing) {
            SCOPED_TRACE(std::string(text, 1, 3) + " read " + std::to_string(failing));
            FailingInput in(text, 7, failing);
            std::istream stream(&in);
            try {
                ReadImage(stream, "dir/picture");
                // The last read may be one past the end that the reader never makes.
                EXPECT_GT(failing, in.Reads());
            } catch (const InputError& e) {
                EXPECT_STREQ(e.what(), "'dir/picture': read error: Input/output error");
            }
        }
    }
}

// The file's name, and libpng's words, reach the message escaped.
TEST(ReadImage, NamesInMessagesAreEscaped) {
    const std::vector<std::uint8_t> text = {'c', 'x', '\n'};
    try {
        Read(text, "a\x1b[2Jb.png");
        ADD_FAILURE() << "accepted";
    } catch (const ImageReadError& e) {
        EXPECT_STREQ(e.what(), "'a\\x1b[2Jb.png': not a PNG or BMP image");
    }
}

// std::filebuf's own failure from read(2), for the image and the palette opened by name:
// /proc/self/mem at offset 0 is an unmapped address, which reads as EIO.
TEST(ReadImageFile, AFailingReadNamesTheFile) {
    const std::string path = "/proc/self/mem";
    if (!std::ifstream(path)) GTEST_SKIP() << path << " cannot be opened here";
    const std::string message = "'" + path + "': read error: Input/output error";
    try {
        ReadImageFile(path);
        ADD_FAILURE() << "read";
    } catch (const InputError& e) {
        EXPECT_EQ(e.what(), message);
    }
    try {
        ReadPaletteFile(path);
        ADD_FAILURE() << "read";
    } catch (const InputError& e) {
        EXPECT_EQ(e.what(), message);
    }
}

} // namespace
