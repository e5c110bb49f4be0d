#include "png_writer.h"

#include "png_errors.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// What the I/O callback reports back; libpng's errors land in error.
struct WriteState {
    std::vector<std::uint8_t>* bytes;
    bool outOfMemory = false;
    PngErrorText error;
};

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    try {
        state->bytes->insert(state->bytes->end(), data, data + length);
    } catch (...) {
        state->outOfMemory = true;
    }
    if (state->outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

// Owns the libpng structures.
class WriteStruct {
public:
    explicit WriteStruct(WriteState& state)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.error, RecordPngErrorAndJump,
                                       IgnorePngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (info_ == nullptr) {
            png_destroy_write_struct(&png_, nullptr);
            throw std::bad_alloc();
        }
    }
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;
    ~WriteStruct() { png_destroy_write_struct(&png_, &info_); }

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// What goes into IHDR and PLTE, and where each row is, top row first.
struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
    const png_color* palette; // 256 entries, or nullptr for greyscale
    const png_const_bytep* rows;
};

// Returns false when libpng failed; the reason is in the state. Only trivial locals here.
bool WriteAll(png_structp png, png_infop info, const PngLayout& layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.palette != nullptr) png_set_PLTE(png, info, layout.palette, 256);
    // Row filters predict neighbouring values, which palette indices and labels are not:
    // unfiltered rows compress best. zlib's default level stays: on a busy 4096 x 4096 image it
    // costs some 0.05 s more than the fastest and makes the file a quarter smaller.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // The file holds 16-bit samples most significant byte first; the rows are in host order.
    if (layout.bitDepth == 16 && std::endian::native == std::endian::little) png_set_swap(png);
    for (png_uint_32 y = 0; y < layout.height; ++y) png_write_row(png, layout.rows[y]);
    png_write_end(png, nullptr);
    return true;
}

std::vector<std::uint8_t> Encode(const PngLayout& layout, std::size_t reserve) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(reserve);
    WriteState state{&bytes, false, {}};
    WriteStruct png(state);
    png_set_write_fn(png.Png(), &state, OnWrite, OnFlush);
    if (!WriteAll(png.Png(), png.Info(), layout)) {
        if (state.outOfMemory) throw std::bad_alloc();
        throw std::runtime_error(std::string("PNG encoder failed: ") + state.error.text);
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const IndexedImage& image, PaletteBytes palette) {
    image.CheckBlock();
    png_color colours[256];
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]};
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::int32_t y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = image.RowFromTop(y).data();
    const PngLayout layout{static_cast<png_uint_32>(image.width),
                           static_cast<png_uint_32>(image.height),
                           8,
                           PNG_COLOR_TYPE_PALETTE,
                           colours,
                           rows.data()};
    return Encode(layout, image.pixels.size() / 4 + 2048);
}

std::vector<std::uint8_t> EncodePng(const Grey16Image& image) {
    image.CheckBlock();
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = reinterpret_cast<png_const_bytep>(image.pixels.data() + y * width);
    const PngLayout layout{static_cast<png_uint_32>(image.width),
                           static_cast<png_uint_32>(image.height),
                           16,
                           PNG_COLOR_TYPE_GRAY,
                           nullptr,
                           rows.data()};
    return Encode(layout, image.pixels.size() / 2 + 2048);
}
