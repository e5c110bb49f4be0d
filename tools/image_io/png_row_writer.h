// A PNG written through libpng a row at a time, top row first, as the rows become ready, so that
// an image need never be whole in memory: 8-bit indexed (IHDR, a PLTE chunk of all 256 palette
// entries, the image data, IEND) or 16-bit greyscale. The bytes go to a sink as libpng makes
// them; for the same rows they are the bytes that EncodePng gives.
#pragma once

#include "indexed_image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

// Takes the file's bytes in order. May throw; the writer then fails with that exception.
using PngByteSink = std::function<void(std::span<const std::uint8_t>)>;

struct PngRowLayout {
    std::uint32_t width;  // 1 ... 2^31 - 1, as PNG allows
    std::uint32_t height; // 1 ... 2^31 - 1
    // 8-bit indexed with this palette, or, when empty, 16-bit greyscale.
    std::optional<Palette> palette;
};

class PngRowWriter {
public:
    // Writes the signature and the header chunks to sink. Throws std::invalid_argument for a
    // size outside PNG's range, std::bad_alloc when memory runs out, std::runtime_error should
    // libpng fail, or what the sink throws.
    PngRowWriter(const PngRowLayout& layout, PngByteSink sink);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // Writes count rows, the first at first, each strideBytes after the one before: width
    // bytes each at 8 bits, width host-order std::uint16_t values at 16 bits. Throws
    // std::logic_error beyond the image's height or after a failure, else as the constructor.
    void WriteRows(const void* first, std::uint32_t count, std::ptrdiff_t strideBytes);

    // Once every row is written: the end of the file. Throws std::logic_error when rows are
    // missing or after a failure, else as the constructor. After any throw the writer is failed:
    // the file is incomplete, and every further call throws std::logic_error.
    void Finish();

    std::uint32_t RowsWritten() const { return rowsWritten_; }

    struct State; // libpng's structures and what its callbacks report back

private:
    std::unique_ptr<State> state_;
    std::uint32_t height_;
    std::uint32_t rowsWritten_ = 0;
    bool failed_ = false;
    bool finished_ = false;

    void CheckUsable(const char* call) const;
    // After a libpng call returned false: marks the writer failed and throws what stopped it.
    [[noreturn]] void Fail();
};
