// Draws ellipses that cross the border of a small image, one of them a = 100,000 pixels, and
// writes the image as a PPM picture when given a file name. Prints what it drew.
//
//   clipped_ellipses [picture.ppm]
#include <ovantra/ovantra.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <vector>

namespace {

constexpr std::int32_t Width = 240, Height = 160;

// Palette index -> red, green, blue.
constexpr std::uint8_t Palette[][3] = {
    {250, 250, 246}, {86, 156, 214}, {20, 50, 110}, {232, 150, 60},
    {120, 60, 20},   {40, 160, 90},  {200, 40, 60}, {140, 140, 140},
};

bool WritePpm(const char* path, const std::vector<std::uint8_t>& pixels) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", Width, Height);
    for (std::uint8_t index : pixels) std::fwrite(Palette[index % 8], 1, 3, file);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width) * Height, 0);
    const ovantra::ImageRef image{pixels.data(), Width, Height, Width};

    // Across the top-left corner, filled and outlined.
    ovantra::FillOutlined(image, {28, 22, 70, 34, 0.45}, 1, 2);
    // Across the right edge, and a thin one across the bottom edge.
    ovantra::FillOutlined(image, {236, 92, 52, 22, -1.1}, 3, 4);
    ovantra::Outline(image, {120, 150, 90, 6, 0.12}, 6);
    // Wholly inside.
    ovantra::Outline(image, {112, 58, 40, 40, 0}, 7);
    // a = 100,000: the end of its major axis pokes into the image from the left; only the
    // pixels of that arc are written.
    ovantra::Outline(image, {-97807, 19947, 100000, 3000, 0.2}, 5);
    // Wholly outside: nothing to draw.
    ovantra::Fill(image, {-500, -500, 30, 20, 0}, 6);

    // An XOR outline drawn twice leaves the image as it was.
    const std::vector<std::uint8_t> before = pixels;
    ovantra::OutlineXor(image, {200, 20, 60, 15, 2.0}, 0x5A);
    ovantra::OutlineXor(image, {200, 20, 60, 15, 2.0}, 0x5A);
    if (pixels != before) {
        std::cerr << "XOR twice did not restore the image\n";
        return 1;
    }

    std::size_t drawn = 0;
    for (std::uint8_t p : pixels) drawn += p != 0;
    const std::vector<ovantra::Span> spans = ovantra::FillSpans({28, 22, 70, 34, 0.45});
    std::cout << "pixels drawn: " << drawn << "\nspans of the first ellipse: " << spans.size()
              << ", top row " << spans.front().y << '\n';

    try {
        ovantra::Fill(image, {0, 0, 10, 0, 0}, 1);
        std::cerr << "a flat ellipse was not refused\n";
        return 1;
    } catch (const ovantra::Error& e) {
        std::cout << "refused: " << e.what() << '\n';
    }

    if (argc > 1 && !WritePpm(argv[1], pixels)) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return drawn > 0 ? 0 : 1;
}
