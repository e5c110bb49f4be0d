// libFuzzer target for the image files that draw writes and reads back with --onto: a small
// paletted image and palette, encoded as PNG and as BMP (tools/image_io), read back through
// ReadImage to the same size, pixels and palette colours. A file cut short is either refused
// with one line naming it or, when what is missing holds no pixel, read as the same image:
// never as another one.
#include "image_io/image_format.h"
#include "image_io/image_reader.h"
#include "round_trip_fuzz_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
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

PalettedImage Read(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes.data()), length));
    return ReadImage(in, Name);
}

void CheckFormat(ImageFormat format, const RoundTripInput& in) {
    const char* const label = format == ImageFormat::Png ? "PNG" : "BMP";
    const IndexedImage image{in.width, in.height, in.pixels, in.order};
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeImage(format, image, in.palette);
    } catch (const std::exception& e) {
        Fail(label, "the encoder refused a valid image", e.what());
    }
    try {
        if (!SameImage(Read(bytes, bytes.size()), image, in.palette))
            Fail(label, "read back as another image", std::to_string(bytes.size()) + " bytes");
    } catch (const InputError& e) {
        Fail(label, "its own file was refused", e.what());
    }
    if (!in.cut) return;
    const std::size_t length = *in.cut % bytes.size();
    try {
        if (!SameImage(Read(bytes, length), image, in.palette))
            Fail(label, "read cut short as another image",
                 std::to_string(length) + " of " + std::to_string(bytes.size()) + " bytes");
    } catch (const InputError& e) {
        const std::string message = e.what();
        if (!message.starts_with("'" + std::string(Name) + "': ") ||
            message.find('\n') != std::string::npos)
            Fail(label, "cut short, refused without one line naming the file", message);
    }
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
    return 0;
}
