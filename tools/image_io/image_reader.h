// Reading the images that draw can start from: 8-bit indexed PNG (with its palette), 8-bit
// greyscale PNG (given a grey ramp), 8-bit uncompressed BMP, and 16-bit greyscale PNG. The
// format is told by the file's first bytes, not by its name.
//
// Anything else is refused with ImageReadError: other PNG colour types and bit depths,
// interlaced PNG, other BMP depths and compressions, truncated or corrupt data, and images
// beyond ImageSizeAllowed. Reading allocates pixels only as the rows arrive, never more than
// the declared size, so a short file that declares a large image costs little.
#pragma once

#include "grey16_image.h"
#include "indexed_image.h"
#include "input/input_error.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

// The message is one line: the name as InputLabel shows it, a colon, the reason.
class ImageReadError : public InputError {
public:
    ImageReadError(const std::string& name, const std::string& reason);
};

// An image as its file holds it: 8 bits per pixel with a palette, or 16-bit greyscale. Which
// one a caller can use is the caller's to say; the reader widens and narrows nothing.
using AnyImage = std::variant<PalettedImage, Grey16Image>;

// Reads the whole image from in; name is used only in messages. in's stream buffer must report
// a failing read by throwing (input/input_reading.h). Throws ImageReadError for an image that
// cannot be used, ReadFailure's InputError when a read fails, or std::bad_alloc when memory runs
// out.
AnyImage ReadImage(std::istream& in, const std::string& name);

// The same on a file; a file that cannot be opened, or is a directory, is an ImageReadError too.
AnyImage ReadImageFile(const std::string& path);
