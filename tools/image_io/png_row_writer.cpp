#include "png_row_writer.h"

#include "png_errors.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

// libpng's errors arrive by longjmp: every call into it below sits alone in a function with only
// trivial locals, and what the sink throws is caught in the callback and carried out here.
struct PngRowWriter::State {
    PngByteSink sink;
    std::exception_ptr sinkFailure;
    PngErrorText error;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~State() { png_destroy_write_struct(&png, &info); }
};

namespace {

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngRowWriter::State*>(png_get_io_ptr(png));
    try {
        state->sink(std::span<const std::uint8_t>(data, length));
    } catch (...) {
        state->sinkFailure = std::current_exception();
    }
    if (state->sinkFailure) png_error(png, "the output failed");
}

void OnFlush(png_structp) {}

bool WriteHeader(png_structp png, png_infop info, const PngRowLayout& layout,
                 const png_color* colours) {
    if (setjmp(png_jmpbuf(png))) return false;
    // libpng refuses widths over a million by default, a guard meant for readers; PNG allows
    // 2^31 - 1.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_IHDR(png, info, layout.width, layout.height, colours ? 8 : 16,
                 colours ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colours) png_set_PLTE(png, info, colours, 256);
    // Row filters predict neighbouring values, which palette indices and labels are not:
    // unfiltered rows compress best. zlib's default level stays: on a busy 4096 x 4096 image it
    // costs some 0.05 s more than the fastest and makes the file a quarter smaller.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // The file holds 16-bit samples most significant byte first; the rows are in host order.
    if (!colours && std::endian::native == std::endian::little) png_set_swap(png);
    return true;
}

bool WriteSomeRows(png_structp png, const std::uint8_t* first, std::uint32_t count,
                   std::ptrdiff_t strideBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (std::uint32_t y = 0; y < count; ++y)
        png_write_row(png, first + static_cast<std::ptrdiff_t>(y) * strideBytes);
    return true;
}

bool WriteEnd(png_structp png) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, nullptr);
    return true;
}

} // namespace

PngRowWriter::PngRowWriter(const PngRowLayout& layout, PngByteSink sink)
    : state_(std::make_unique<State>()), height_(layout.height) {
    constexpr std::uint32_t Largest = std::numeric_limits<std::int32_t>::max();
    if (layout.width < 1 || layout.width > Largest || layout.height < 1 || layout.height > Largest)
        throw std::invalid_argument("PNG size " + std::to_string(layout.width) + " x " +
                                    std::to_string(layout.height) + " is outside 1 ... 2^31 - 1");
    state_->sink = std::move(sink);
    state_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state_->error,
                                          RecordPngErrorAndJump, IgnorePngWarning);
    if (state_->png) state_->info = png_create_info_struct(state_->png);
    if (state_->info == nullptr) throw std::bad_alloc();
    png_set_write_fn(state_->png, state_.get(), OnWrite, OnFlush);
    png_color colours[256];
    if (layout.palette)
        for (std::size_t i = 0; i < 256; ++i)
            colours[i] = {(*layout.palette)[4 * i], (*layout.palette)[4 * i + 1],
                          (*layout.palette)[4 * i + 2]};
    if (!WriteHeader(state_->png, state_->info, layout, layout.palette ? colours : nullptr))
        Fail();
}

PngRowWriter::~PngRowWriter() = default;

void PngRowWriter::CheckUsable(const char* call) const {
    if (failed_) throw std::logic_error(std::string("PngRowWriter::") + call + " after a failure");
    if (finished_) throw std::logic_error(std::string("PngRowWriter::") + call + " after Finish");
}

void PngRowWriter::Fail() {
    failed_ = true;
    if (state_->sinkFailure) std::rethrow_exception(state_->sinkFailure);
    throw std::runtime_error(std::string("PNG encoder failed: ") + state_->error.text);
}

void PngRowWriter::WriteRows(const void* first, std::uint32_t count, std::ptrdiff_t strideBytes) {
    CheckUsable("WriteRows");
    if (count > height_ - rowsWritten_) {
        failed_ = true;
        throw std::logic_error("PngRowWriter::WriteRows beyond the image's height");
    }
    if (!WriteSomeRows(state_->png, static_cast<const std::uint8_t*>(first), count, strideBytes))
        Fail();
    rowsWritten_ += count;
}

void PngRowWriter::Finish() {
    CheckUsable("Finish");
    if (rowsWritten_ != height_) {
        failed_ = true;
        throw std::logic_error("PngRowWriter::Finish with " + std::to_string(height_ - rowsWritten_) +
                               " rows missing");
    }
    if (!WriteEnd(state_->png)) Fail();
    finished_ = true;
}
