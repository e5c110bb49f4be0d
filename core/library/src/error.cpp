#include <ovantra/ovantra.h>

namespace ovantra {

// Defined here, so that Error's type information lives in the library and a catch in a program
// that loads the library as a shared object matches what the library throws.
Error::Error(const std::string& message) : std::invalid_argument(message) {}
Error::~Error() = default;

} // namespace ovantra
