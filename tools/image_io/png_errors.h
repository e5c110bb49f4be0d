// The libpng error callbacks that the reader and the writer share. libpng unwinds with longjmp,
// which may not cross a C++ frame that owns objects: the error callback only records the message
// and jumps, and the code that owns memory stays outside the setjmp frame.
#pragma once

#include <png.h>

#include <cstdio>

// The error pointer handed to png_create_*_struct: where the last error's text lands.
struct PngErrorText {
    char text[200] = {};
};

inline void RecordPngErrorAndJump(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (unknown chunks, odd gamma and the like) change nothing we read or write.
inline void IgnorePngWarning(png_structp, png_const_charp) {}
