// Bounds against what the drawing functions actually write: strips of image just across each
// side of the box, so that ellipses of any size are checked where it matters, and the box's
// own edges are seen to be reached.
#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using DrawFunction = std::function<void(ovantra::ImageRef, const ovantra::Ellipse&)>;

struct NamedDraw {
    const char* name;
    DrawFunction draw;
};

const std::vector<NamedDraw>& Functions() {
    static const std::vector<NamedDraw> functions{
        {"Fill", [](auto image, const auto& e) { ovantra::Fill(image, e, 1); }},
        {"Outline", [](auto image, const auto& e) { ovantra::Outline(image, e, 1); }},
        {"OutlineXor", [](auto image, const auto& e) { ovantra::OutlineXor(image, e, 1); }},
        {"FillOutlined", [](auto image, const auto& e) { ovantra::FillOutlined(image, e, 1, 2); }},
        {"Draw",
         [](auto image, const auto& e) {
             ovantra::Draw(image, e, {3, std::nullopt, 4});
         }},
    };
    return functions;
}

// The pixels that draw writes in window (image coordinates), as a list of written positions.
struct Written {
    std::int64_t x, y;
};

std::vector<Written> DrawIn(const NamedDraw& f, const ovantra::Ellipse& e, ovantra::Box window) {
    const auto width = static_cast<std::int32_t>(window.x1 - window.x0 + 1);
    const auto height = static_cast<std::int32_t>(window.y1 - window.y0 + 1);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
    // The window's origin becomes the image's: the centre moves with it.
    const ovantra::Ellipse shifted{static_cast<std::int32_t>(e.cx - window.x0),
                                   static_cast<std::int32_t>(e.cy - window.y0), e.a, e.b, e.angle};
    f.draw({pixels.data(), width, height, width}, shifted);
    std::vector<Written> written;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(y) * width + x] != 0)
                written.push_back({window.x0 + x, window.y0 + y});
    return written;
}

struct Case {
    const char* what;
    ovantra::Ellipse e;
};

// Thin tips can fall short of the key points' box by a pixel, and a huge fill by two.
constexpr std::int64_t Slack = 2;
constexpr std::int64_t Margin = 3; // pixels of window beyond the box

void CheckBounds(const Case& c) {
    const ovantra::Box box = ovantra::Bounds(c.e);
    ASSERT_LE(box.x0, box.x1);
    ASSERT_LE(box.y0, box.y1);
    // One strip across each side, spanning the box's whole length on the other axis.
    const ovantra::Box strips[4] = {
        {box.x0 - Margin, box.y0 - Margin, box.x1 + Margin, box.y0 + Slack},
        {box.x0 - Margin, box.y1 - Slack, box.x1 + Margin, box.y1 + Margin},
        {box.x0 - Margin, box.y0 - Margin, box.x0 + Slack, box.y1 + Margin},
        {box.x1 - Slack, box.y0 - Margin, box.x1 + Margin, box.y1 + Margin},
    };
    for (const NamedDraw& f : Functions()) {
        SCOPED_TRACE(std::string(c.what) + ", " + f.name);
        for (int side = 0; side < 4; ++side) {
            const std::vector<Written> written = DrawIn(f, c.e, strips[side]);
            for (const Written& w : written) {
                ASSERT_TRUE(w.x >= box.x0 && w.x <= box.x1 && w.y >= box.y0 && w.y <= box.y1)
                    << "pixel (" << w.x << ", " << w.y << ") outside the box";
            }
            // An XOR outline may cancel at a tip that it passes twice.
            if (std::string(f.name) == "OutlineXor") continue;
            const bool reached = std::any_of(written.begin(), written.end(), [&](auto w) {
                switch (side) {
                case 0:
                    return w.y <= box.y0 + Slack;
                case 1:
                    return w.y >= box.y1 - Slack;
                case 2:
                    return w.x <= box.x0 + Slack;
                default:
                    return w.x >= box.x1 - Slack;
                }
            });
            EXPECT_TRUE(reached) << "side " << side << " of the box is not reached";
        }
    }
}

TEST(Bounds, HoldsEveryWrittenPixelAndIsReachedOnEachSide) {
    const Case cases[] = {
        {"circle", {50, 40, 20, 20, 0}},
        {"tilted", {-7, 300, 61.5, 17.25, 0.7}},
        {"b > a", {0, 0, 3, 40, 2.1}},
        {"thin", {100, 100, 300, 3, 0.3}},
        {"thin, flat", {5, 5, 299, 3, 0}},
        {"thin, steep", {5, 5, 0.55, 30, 0}},
        {"huge angle", {0, 0, 45, 9, 1e200}},
        {"large", {1000, -2000, 5000, 3000, -1.2}},
        {"near int32 max", {2147483000, -2147483000, 300, 200, 1}},
    };
    for (const Case& c : cases) CheckBounds(c);
}

// Strips of 2^21 pixels a side: seconds, not milliseconds.
TEST(BoundsSweep, LargestEllipses) {
    const Case cases[] = {
        {"2^20", {0, 0, 1048576, 1048576, 0.25}},
        {"2^20 thin", {-1000, 7, 1048576, 3, 0.01}},
    };
    for (const Case& c : cases) CheckBounds(c);
}

TEST(Bounds, RefusesWhatTheDrawingFunctionsRefuse) {
    EXPECT_THROW(ovantra::Bounds({0, 0, 0.25, 1, 0}), ovantra::Error);
    EXPECT_THROW(ovantra::Bounds({0, 0, 2, 1, 1.0 / 0.0}), ovantra::Error);
    try {
        ovantra::Bounds({0, 0, 2e7, 1, 0});
        FAIL() << "not refused";
    } catch (const ovantra::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("ovantra::Bounds: ellipse.a", 0), 0u) << e.what();
    }
}

} // namespace
