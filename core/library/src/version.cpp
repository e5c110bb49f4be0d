/*
 * Reports the version compiled into the library, whatever headers the caller used.
 */
#include <ovantra/ovantra.h>

namespace ovantra {

const char* Version() noexcept {
    return OVANTRA_VERSION_STRING;
}

} // namespace ovantra
