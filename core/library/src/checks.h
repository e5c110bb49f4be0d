// The argument checks of the public functions. Each failure throws Error naming the function
// and the field.
#pragma once

#include <ovantra/ovantra.h>

namespace ovantra::detail {

void CheckImage(const char* function, const ImageRef& image);
void CheckEllipse(const char* function, const Ellipse& e);

} // namespace ovantra::detail
