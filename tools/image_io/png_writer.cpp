#include "png_writer.h"

#include "png_errors.h"

#include <png.h>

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

// Returns false when libpng failed; the reason is in the state. Only trivial locals here.
bool WriteAll(png_structp png, png_infop info, const IndexedImage& image,
              const png_color* colours) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    // Row filters predict neighbouring values, which palette indices are not: unfiltered rows
    // compress best. zlib's default level stays: on a busy 4096 x 4096 image it costs some
    // 0.05 s more than the fastest and makes the file a quarter smaller.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < image.height; ++y) png_write_row(png, image.RowFromTop(y).data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const IndexedImage& image, PaletteBytes palette) {
    image.CheckBlock();
    png_color colours[256];
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]};

    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() / 4 + 2048);
    WriteState state{&bytes, false, {}};
    WriteStruct png(state);
    png_set_write_fn(png.Png(), &state, OnWrite, OnFlush);
    if (!WriteAll(png.Png(), png.Info(), image, colours)) {
        if (state.outOfMemory) throw std::bad_alloc();
        throw std::runtime_error(std::string("PNG encoder failed: ") + state.error.text);
    }
    return bytes;
}
