/*
 * Checks WriteFileReplacing on a real temporary directory, by file contents after success and by
 * directory entries after both success and failure.
 */
#include "render/file_output.h"

#include "bmp_reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Includes a zero byte, which would expose handling as a C string.
const std::vector<std::uint8_t> Bytes = {1, 2, 3, 0, 255};

TEST(WriteFileReplacing, WritesAndReplacesWithoutLeftovers) {
    TempDir dir;
    const std::string path = dir.File("out.bmp");
    std::ofstream(path) << "an older, longer file";
    WriteFileReplacing(path, Bytes);
    EXPECT_EQ(ReadFileBytes(path), Bytes);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.bmp"});
}

TEST(WriteFileReplacing, FailureLeavesNothingBehind) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("taken"));
    // The first path fails when the temporary file is created, the second only at the rename,
    // after everything was written.
    for (const std::string& path : {dir.File("missing/out.bmp"), dir.File("taken")}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(WriteFileReplacing(path, Bytes), FileWriteError);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
    }
}

} // namespace
