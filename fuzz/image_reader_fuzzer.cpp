// libFuzzer target for the image reader behind draw --onto: any bytes either read as an image
// within the size limit, with as many pixels as it declares, or are refused with a one-line
// ImageReadError naming the file. Nothing else may come out: no crash, no other exception, and
// (with -malloc_limit_mb just above the largest image) no allocation beyond the declared size.
#include "image_io/image_limits.h"
#include "image_io/image_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "image_reader_fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        std::visit(
            [](const auto& image) {
                if (!ImageSizeAllowed(image.width, image.height))
                    Fail("size beyond the limit",
                         std::to_string(image.width) + " x " + std::to_string(image.height));
                if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
                    Fail("pixel block does not match the size",
                         std::to_string(image.pixels.size()));
            },
            ReadImage(in, "input"));
    } catch (const ImageReadError& e) {
        const std::string message = e.what();
        if (!message.starts_with("'input': ") || message.find('\n') != std::string::npos ||
            message.size() <= 9)
            Fail("message not one line naming the file", message);
    }
    return 0;
}
