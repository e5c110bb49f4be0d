#include "format_readers.h"
#include "image_limits.h"
#include "image_reader.h"
#include "png_errors.h"

#include "input/input_reading.h"
#include "input/input_text.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <istream>
#include <new>
#include <string>

namespace {

// What the I/O callback reports back; libpng's errors land in error.
struct ReadState {
    std::istream* in;
    const std::string* name;
    bool truncated = false;
    // A read that failed: an exception may not unwind through libpng's C frames, so it waits
    // here while libpng jumps out, and is thrown again outside.
    std::exception_ptr readFailure;
    PngErrorText error;
};

void OnRead(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    std::size_t got = 0;
    try {
        got = ReadInput(*state->in->rdbuf(), reinterpret_cast<char*>(data), length, *state->name);
    } catch (...) {
        state->readFailure = std::current_exception();
    }
    if (state->readFailure) png_error(png, "read failed");
    if (got != length) {
        state->truncated = true;
        png_error(png, "truncated");
    }
}

class ReadStruct {
public:
    explicit ReadStruct(ReadState& state)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.error, RecordPngErrorAndJump,
                                      IgnorePngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (info_ == nullptr) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw std::bad_alloc();
        }
    }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    ~ReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    int paletteSize = 0;
    png_colorp palette = nullptr; // owned by libpng's info structure
};

// Both return false when libpng failed; the reason is in the state. Only trivial locals here,
// so that libpng's longjmp skips no destructor.
bool ReadHeader(png_structp png, png_infop info, Header& h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &h.width, &h.height, &h.bitDepth, &h.colourType, &h.interlace, nullptr,
                 nullptr);
    if (h.colourType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &h.palette, &h.paletteSize);
    return true;
}

// T is the sample: std::uint8_t or std::uint16_t, as the header's bit depth says.
template <class T>
bool ReadRows(png_structp png, png_infop info, const Header& h, std::vector<T>& pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The file holds 16-bit samples most significant byte first; the pixels are in host order.
    if (sizeof(T) == 2 && std::endian::native == std::endian::little) png_set_swap(png);
    png_read_update_info(png, info);
    const std::size_t total = std::size_t{h.width} * h.height;
    for (png_uint_32 y = 0; y < h.height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(AppendRow(pixels, h.width, total)), nullptr);
    // The chunks after the image data, up to IEND, so that a cut-off file is noticed.
    png_read_end(png, nullptr);
    return true;
}

std::string ColourTypeName(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
        return "greyscale";
    case PNG_COLOR_TYPE_PALETTE:
        return "indexed";
    case PNG_COLOR_TYPE_RGB:
        return "RGB";
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return "RGBA";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return "greyscale with alpha";
    default:
        return "colour type " + std::to_string(colourType);
    }
}

constexpr const char* Readable =
    "only 8-bit indexed, 8-bit greyscale and 16-bit greyscale PNG can be read";

bool Readable8(const Header& h) {
    return h.bitDepth == 8 &&
           (h.colourType == PNG_COLOR_TYPE_PALETTE || h.colourType == PNG_COLOR_TYPE_GRAY);
}
bool Readable16(const Header& h) {
    return h.bitDepth == 16 && h.colourType == PNG_COLOR_TYPE_GRAY;
}

} // namespace

AnyImage ReadPng(std::istream& in, const std::string& name) {
    ReadState state{&in, &name, false, nullptr, {}};
    ReadStruct rs(state);
    png_structp png = rs.Png();
    png_infop info = rs.Info();
    png_set_read_fn(png, &state, OnRead);
    png_set_sig_bytes(png, sizeof PngSignature);
    // The sizes are checked below, with a message of our own.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only IHDR, PLTE, IDAT and IEND matter here. Every other chunk is skipped through a small
    // buffer, never stored or inflated, so its size costs no memory and need not be limited.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, PNG_UINT_31_MAX);

    auto fail = [&]() -> ImageReadError {
        if (state.readFailure) std::rethrow_exception(state.readFailure);
        if (state.truncated) return ImageReadError(name, "truncated PNG");
        return ImageReadError(name, "corrupt PNG: " + EscapedText(state.error.text));
    };

    Header h;
    if (!ReadHeader(png, info, h)) throw fail();
    if (h.colourType != PNG_COLOR_TYPE_PALETTE && h.colourType != PNG_COLOR_TYPE_GRAY)
        throw ImageReadError(name, ColourTypeName(h.colourType) + " PNG; " + Readable);
    if (!Readable8(h) && !Readable16(h))
        throw ImageReadError(name, std::to_string(h.bitDepth) + "-bit " +
                                       ColourTypeName(h.colourType) + " PNG; " + Readable);
    if (h.interlace != PNG_INTERLACE_NONE)
        throw ImageReadError(name, "interlaced PNG; only non-interlaced PNG can be read");
    if (!ImageSizeAllowed(h.width, h.height))
        throw ImageReadError(name, SizeLimitReason(h.width, h.height));

    if (Readable16(h)) {
        Grey16Image grey;
        grey.width = static_cast<std::int32_t>(h.width);
        grey.height = static_cast<std::int32_t>(h.height);
        if (!ReadRows(png, info, h, grey.pixels)) throw fail();
        return grey;
    }
    PalettedImage image;
    image.width = static_cast<std::int32_t>(h.width);
    image.height = static_cast<std::int32_t>(h.height);
    if (h.colourType == PNG_COLOR_TYPE_GRAY) {
        image.palette = GreyPalette();
    } else {
        for (int i = 0; i < h.paletteSize && i < 256; ++i) {
            image.palette[4 * i] = h.palette[i].red;
            image.palette[4 * i + 1] = h.palette[i].green;
            image.palette[4 * i + 2] = h.palette[i].blue;
        }
    }
    if (!ReadRows(png, info, h, image.pixels)) throw fail();
    return image;
}
