/*
 * Picks an image format from the output's name and hands the encoding to the matching writer.
 */
#include "image_format.h"

#include "bmp_writer.h"
#include "png_writer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

bool SameIgnoringCase(std::string_view x, std::string_view y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        // tolower is undefined for most negative values, which a plain char may hold.
        return std::tolower(static_cast<unsigned char>(c)) ==
               std::tolower(static_cast<unsigned char>(d));
    });
}

} // namespace

std::optional<ImageFormat> FormatOfName(std::string_view path) {
    // Takes the part from the last dot on: "a.b.PNG" gives ".PNG", while a file named just ".png"
    // has no extension.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (SameIgnoringCase(extension, ".png")) return ImageFormat::Png;
    if (SameIgnoringCase(extension, ".bmp")) return ImageFormat::Bmp;
    return std::nullopt;
}

std::vector<std::uint8_t> EncodeImage(ImageFormat format, const IndexedImage& image,
                                      PaletteBytes palette) {
    return format == ImageFormat::Png ? EncodePng(image, palette) : EncodeBmp(image, palette);
}
