#include "image_io/file_output.h"

#include "testing/files/bmp_reader.h"
#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> Bytes = {1, 2, 3, 0, 255};

fs::perms Permissions(const std::string& path) {
    return fs::status(path).permissions();
}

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
    fs::create_directory(dir.File("taken"));
    for (const std::string& path : {dir.File("missing/out.bmp"), dir.File("taken")}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(WriteOutput(path, Bytes, std::cout), FileWriteError);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
        EXPECT_TRUE(fs::is_directory(dir.File("taken")));
    }
}

// The replacement keeps the permission bits of the file it replaces, whatever they were; a
// new file gets what the umask allows.
TEST(WriteOutput, KeepsPermissionBits) {
    TempDir dir;
    for (const mode_t mode : {0640, 0755, 0600, 0444, 01644}) {
        SCOPED_TRACE(mode);
        const std::string path = dir.File("kept.png");
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        WriteOutput(path, Bytes, std::cout);
        EXPECT_EQ(ReadFileBytes(path), Bytes);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    const mode_t mask = ::umask(027);
    WriteOutput(dir.File("new.png"), Bytes, std::cout);
    ::umask(mask);
    EXPECT_EQ(Permissions(dir.File("new.png")),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteOutput, KeepsTheOwnerWhereAllowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    TempDir dir;
    const std::string path = dir.File("theirs.png");
    std::ofstream(path) << "old";
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    WriteOutput(path, Bytes, std::cout);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A link is followed to its final target, through relative links and other folders; the
// target is replaced (or made) and every link stays a link.
TEST(WriteOutput, FollowsSymbolicLinks) {
    TempDir dir;
    fs::create_directory(dir.File("sub"));
    std::ofstream(dir.File("sub/target.png")) << "old";
    fs::create_symlink("sub/target.png", dir.File("first.png"));
    fs::create_symlink(dir.File("first.png"), dir.File("second.png")); // absolute
    fs::create_symlink("made.png", dir.File("sub/dangling.png"));

    WriteOutput(dir.File("second.png"), Bytes, std::cout);
    EXPECT_EQ(ReadFileBytes(dir.File("sub/target.png")), Bytes);
    EXPECT_TRUE(fs::is_symlink(dir.File("first.png")));
    EXPECT_TRUE(fs::is_symlink(dir.File("second.png")));

    WriteOutput(dir.File("sub/dangling.png"), Bytes, std::cout);
    EXPECT_TRUE(fs::is_symlink(dir.File("sub/dangling.png")));
    EXPECT_EQ(ReadFileBytes(dir.File("sub/made.png")), Bytes);
    EXPECT_EQ(dir.Entries().size(), 3u); // sub, first.png, second.png: no leftovers

    fs::create_symlink("loop-b.png", dir.File("loop-a.png"));
    fs::create_symlink("loop-a.png", dir.File("loop-b.png"));
    EXPECT_THROW(WriteOutput(dir.File("loop-a.png"), Bytes, std::cout), FileWriteError);
}

TEST(WriteOutput, RefusesADirectory) {
    TempDir dir;
    fs::create_directory(dir.File("d.png"));
    fs::create_directory_symlink("d.png", dir.File("link.png"));
    for (const std::string name : {"d.png", "link.png"}) {
        try {
            WriteOutput(dir.File(name), Bytes, std::cout);
            ADD_FAILURE() << "accepted";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot write '" + dir.File(name) + "': it is a directory");
        }
        EXPECT_TRUE(fs::is_empty(dir.File("d.png")));
    }
}

// A FIFO gets the bytes through itself and stays a FIFO.
TEST(WriteOutput, WritesAFifoInPlace) {
    TempDir dir;
    const std::string path = dir.File("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::vector<std::uint8_t> received;
    std::thread reader([&] { received = ReadFileBytes(path); });
    WriteOutput(path, Bytes, std::cout);
    reader.join();
    EXPECT_EQ(received, Bytes);
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe"});
}

// Device nodes of our own, so that a fault could never replace the system's: the null device
// takes the bytes and stays a device; the full device fails the write, which is an error.
TEST(WriteOutput, WritesDevicesInPlace) {
    TempDir dir;
    const std::string null = dir.File("null"), full = dir.File("full");
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make device nodes here";
    try {
        WriteOutput(null, Bytes, std::cout);
    } catch (const FileWriteError& e) {
        GTEST_SKIP() << "device nodes do not work in " << dir.File("") << ": " << e.what();
    }
    EXPECT_TRUE(fs::is_character_file(null));
    try {
        WriteOutput(full, Bytes, std::cout);
        ADD_FAILURE() << "a full device took the bytes";
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(dir.Entries().size(), 2u);
}

// A stream buffer that takes nothing, as a full disk under standard output.
class RefusingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(WriteOutput, StandardOutput) {
    std::ostringstream out;
    WriteOutput("-", Bytes, out);
    EXPECT_EQ(out.str(), std::string(Bytes.begin(), Bytes.end()));

    RefusingBuffer refusing;
    std::ostream broken(&refusing);
    EXPECT_THROW(WriteOutput("-", Bytes, broken), FileWriteError);
}

} // namespace
