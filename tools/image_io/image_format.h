// The image file formats the render commands write, chosen by the output's name.
#pragma once

#include "indexed_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ImageFormat { Bmp, Png };

// By the extension, case-insensitively: ".png" or ".bmp"; anything else has no format.
std::optional<ImageFormat> FormatOfName(std::string_view path);

// Where an image goes and as what. path "-" is standard output.
struct OutputTarget {
    std::string path;
    ImageFormat format = ImageFormat::Bmp;
};

// The whole file in the given format (see EncodeBmp and EncodePng for what they throw).
std::vector<std::uint8_t> EncodeImage(ImageFormat format, const IndexedImage& image,
                                      PaletteBytes palette);
