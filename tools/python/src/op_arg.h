// The `op` keyword: how a colour meets the pixels under it.
#pragma once

#include "image_arg.h"

#include <ovantra/ovantra.h>

#include <pybind11/pybind11.h>

#include <string>

namespace ovantra_python {

// "set", "or" or "xor". Bits are set or flipped only in integer and bool images: ovantra::Error
// for "or" or "xor" on a float image, or for any other string; TypeError for what is not one.
ovantra::Op OpFromObject(const pybind11::handle& op, const ImageArg& image,
                         const std::string& function);

} // namespace ovantra_python
