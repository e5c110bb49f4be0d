// libFuzzer target for the image files that draw writes and reads back with --onto: a small
// paletted image and palette, encoded as PNG and as BMP (tools/image_io), and a 16-bit
// greyscale image made of the same bytes, encoded as PNG, read back through ReadImage to the
// same size, pixels and palette colours. A file cut short is either refused
// with one line naming it or, when what is missing holds no pixel, read as the same image:
// never as another one.
#include "image_io/image_format.h"
#include "image_io/image_reader.h"
#include "image_io/png_writer.h"
#include "round_trip_fuzz_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* Name = "image";

[[noreturn]] void Fail(const char* format, const char* what, const std::string& detail) {
    std::fprintf(stderr, "image_round_trip_fuzzer: %s file: %s: %s\n", format, what,
                 detail.c_str());
    std::abort();
}

// Whether read holds image, pixel for pixel (top row first), and palette's colours.
bool SameImage(const PalettedImage& read, const IndexedImage& image, const Palette& palette) {
    if (read.width != image.width || read.height != image.height) return false;
    if (read.pixels.size() != image.pixels.size()) return false;
    for (std::int32_t y = 0; y < image.height; ++y) {
        const auto row = image.RowFromTop(y);
        if (!std::equal(row.begin(), row.end(),
                        read.pixels.begin() + std::ptrdiff_t{y} * image.width))
            return false;
    }
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            if (read.palette[4 * i + c] != palette[4 * i + c]) return false;
    return true;
}

bool SameImage(const AnyImage& read, const IndexedImage& image, const Palette& palette) {
    const auto* paletted = std::get_if<PalettedImage>(&read);
    return paletted != nullptr && SameImage(*paletted, image, palette);
}

bool SameImage(const AnyImage& read, const Grey16Image& image) {
    const auto* grey = std::get_if<Grey16Image>(&read);
    return grey != nullptr && grey->width == image.width && grey->height == image.height &&
           grey->pixels == image.pixels;
}

AnyImage Read(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes.data()), length));
    return ReadImage(in, Name);
}

// Each pixel's index as the high byte and a palette byte as the low one, so that both bytes
// of a value vary and a mixed-up byte order shows.
Grey16Image Grey16Of(const RoundTripInput& in) {
    const IndexedImage indexed{in.width, in.height, in.pixels, in.order};
    Grey16Image image{in.width, in.height, {}};
    for (std::int32_t y = 0; y < in.height; ++y)
        for (const std::uint8_t index : indexed.RowFromTop(y))
            image.pixels.push_back(static_cast<std::uint16_t>(
                index << 8 | in.palette[image.pixels.size() % in.palette.size()]));
    return image;
}

// bytes is what the encoder wrote; same tells whether an image read is the one encoded.
template <class Same>
void CheckFile(const char* label, const std::vector<std::uint8_t>& bytes,
               const std::optional<std::size_t>& cut, Same same) {
    try {
        if (!same(Read(bytes, bytes.size())))
            Fail(label, "read back as another image", std::to_string(bytes.size()) + " bytes");
    } catch (const InputError& e) {
        Fail(label, "its own file was refused", e.what());
    }
    if (!cut) return;
    const std::size_t length = *cut % bytes.size();
    try {
        if (!same(Read(bytes, length)))
            Fail(label, "read cut short as another image",
                 std::to_string(length) + " of " + std::to_string(bytes.size()) + " bytes");
    } catch (const InputError& e) {
        const std::string message = e.what();
        if (!message.starts_with("'" + std::string(Name) + "': ") ||
            message.find('\n') != std::string::npos)
            Fail(label, "cut short, refused without one line naming the file", message);
    }
}

template <class Encode> std::vector<std::uint8_t> Encoded(const char* label, Encode encode) {
    try {
        return encode();
    } catch (const std::exception& e) {
        Fail(label, "the encoder refused a valid image", e.what());
    }
}

void CheckFormat(ImageFormat format, const RoundTripInput& in) {
    const char* const label = format == ImageFormat::Png ? "PNG" : "BMP";
    const IndexedImage image{in.width, in.height, in.pixels, in.order};
    const auto bytes = Encoded(label, [&] { return EncodeImage(format, image, in.palette); });
    CheckFile(label, bytes, in.cut,
              [&](const AnyImage& read) { return SameImage(read, image, in.palette); });
}

void CheckGrey16(const RoundTripInput& in) {
    const char* const label = "16-bit PNG";
    const Grey16Image image = Grey16Of(in);
    const auto bytes = Encoded(label, [&] { return EncodePng(image); });
    CheckFile(label, bytes, in.cut, [&](const AnyImage& read) { return SameImage(read, image); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<RoundTripInput> input = DecodeRoundTripInput(data, size);
    if (!input) return -1;
    CheckFormat(ImageFormat::Png, *input);
    CheckFormat(ImageFormat::Bmp, *input);
    CheckGrey16(*input);
    return 0;
}
