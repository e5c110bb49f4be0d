/*
 * Checks titles derived from paths: the part after the last slash, cut at its first dot, keeps its
 * first letter as written.
 */
#include "framework/widgets/application_title.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, FileNameCutAtTheFirstDotWithTheRestInLowerCase) {
    struct Case {
        const char* path;
        const char* title;
    };
    // The dot in dir.d is ignored because it belongs to a directory.
    const Case cases[] = {
        {"/work/main/build/default/app/window/ovantra", "ovantra"},
        {"C/Programs/OVANTRA.EXE", "Ovantra"},
        {"MyDemo.v2.tar", "Mydemo"},
        {"relative/dir.d/xYZ", "xyz"},
        {"/trailing/", ""},
        {".hidden", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

} // namespace
