// Linked with the program's own main into a copy of ovantra-render for the process tests. Once
// an image is in its temporary file, the write says so on descriptor 3 and then waits on
// descriptor 4, where nothing comes, until the test's signal ends it. Without descriptor 3 it
// changes nothing.
#include "image_io/file_output.h"

#include <unistd.h>

namespace {

void TellAndWait(const char*) {
    const char ready = 'r';
    if (::write(3, &ready, 1) != 1) return;
    char ignored;
    while (::read(4, &ignored, 1) > 0) {
    }
}

const bool hookSet = (SetReplaceHookForTesting(TellAndWait), true);

} // namespace
