#include "image_io/file_output.h"

#include "child_process.h"
#include "testing/files/bmp_reader.h"
#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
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

// How a write run in a child process under a file size limit ended.
struct LimitedWrite {
    enum Outcome { Threw, Returned, ThrewSomethingElse, NoLimit } outcome;
    std::string message; // of the FileWriteError
};

// Runs write in a child whose files may not grow beyond limit bytes. SIGXFSZ is ignored, so
// that the write that reaches the limit fails with EFBIG instead of ending the process.
LimitedWrite WriteUnderSizeLimit(rlim_t limit, const std::function<void()>& write) {
    int channel[2];
    if (::pipe(channel) != 0) return {LimitedWrite::NoLimit, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const rlimit size{limit, limit};
        LimitedWrite result{LimitedWrite::NoLimit, {}};
        if (std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &size) == 0) {
            try {
                write();
                result.outcome = LimitedWrite::Returned;
            } catch (const FileWriteError& e) {
                result = {LimitedWrite::Threw, e.what()};
            } catch (...) {
                result.outcome = LimitedWrite::ThrewSomethingElse;
            }
        }
        const ssize_t ignored = ::write(channel[1], result.message.data(), result.message.size());
        static_cast<void>(ignored);
        ::_exit(result.outcome);
    }
    ::close(channel[1]);
    LimitedWrite result{LimitedWrite::NoLimit, {}};
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.message.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {LimitedWrite::NoLimit, "the child did not exit"};
    result.outcome = static_cast<LimitedWrite::Outcome>(WEXITSTATUS(status));
    return result;
}

// A write that fails after the temporary file exists and holds part of the bytes: the file
// that was there keeps its bytes, a name that was free stays free, the error names the file
// as it was given, and no temporary file is left behind.
TEST(WriteOutput, FailureInTheMiddleOfTheWriteLeavesTheOldFile) {
    constexpr rlim_t Limit = 4096;
    std::vector<std::uint8_t> large(16 * Limit);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> old = {'o', 'l', 'd', 0, 1, 2};

    struct Case {
        const char* what;
        bool exists;
        const char* name; // as given to the call
        bool replacing;   // WriteFileReplacing rather than WriteOutput
    };
    for (const Case& c : {Case{"over a file", true, "out.png", false},
                          Case{"over a file through a link", true, "link.png", false},
                          Case{"to a new name", false, "out.png", false},
                          Case{"to a new name through a link", false, "link.png", false},
                          Case{"over a file, replacing", true, "out.png", true},
                          Case{"to a new name, replacing", false, "out.png", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir.File("out.png"), path = dir.File(c.name);
        std::vector<std::string> entries;
        if (c.exists) {
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(old.data()), std::ssize(old));
            entries.push_back("out.png");
        }
        if (path != target) {
            fs::create_symlink("out.png", path);
            entries.push_back(c.name);
        }

        const LimitedWrite w = WriteUnderSizeLimit(Limit, [&] {
            if (c.replacing)
                WriteFileReplacing(path, large);
            else
                WriteOutput(path, large, std::cout);
        });
        ASSERT_EQ(w.outcome, LimitedWrite::Threw) << w.message;
        EXPECT_TRUE(w.message.starts_with("cannot write '" + path + "': ")) << w.message;
        EXPECT_NE(w.message.find(std::strerror(EFBIG)), std::string::npos) << w.message;

        if (c.exists)
            EXPECT_EQ(ReadFileBytes(target), old);
        else
            EXPECT_FALSE(fs::exists(target));
        std::vector<std::string> left = dir.Entries();
        std::sort(left.begin(), left.end());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(left, entries);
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

// The kernel makes the file that a link to a missing name leads to, as a shell redirection
// would; it gets the permissions of any new file. Where the kernel cannot (the folder is
// missing), nothing is made and the link stays as it was.
TEST(WriteOutput, LinkToAMissingName) {
    TempDir dir;
    fs::create_symlink("made.png", dir.File("link.png"));
    const mode_t mask = ::umask(027);
    WriteOutput(dir.File("link.png"), Bytes, std::cout);
    ::umask(mask);
    EXPECT_TRUE(fs::is_symlink(dir.File("link.png")));
    EXPECT_EQ(ReadFileBytes(dir.File("made.png")), Bytes);
    EXPECT_EQ(Permissions(dir.File("made.png")),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    fs::create_symlink("nowhere/lost.png", dir.File("lost.png"));
    try {
        WriteOutput(dir.File("lost.png"), Bytes, std::cout);
        ADD_FAILURE() << "accepted";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write '" + dir.File("lost.png") +
                      "': cannot create the file it links to: " + std::strerror(ENOENT));
    }
    EXPECT_EQ(fs::read_symlink(dir.File("lost.png")), "nowhere/lost.png");
    std::vector<std::string> left = dir.Entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"link.png", "lost.png", "made.png"}));
}

std::vector<std::uint8_t> ReadAll(int fd) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

// A pipe (as under `--out /dev/stdout | cmd` or a process substitution) or a FIFO, named
// through /dev/stdout, /dev/fd/N or /proc/self/fd/N, takes the bytes through itself, more than
// it holds at once, in a child whose descriptors 1 and 9 are its write end.
TEST(WriteOutput, WritesPipesAndFifosThroughDescriptorNames) {
    std::vector<std::uint8_t> large(200000);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 13);
    for (const bool fifo : {false, true}) {
        for (const std::string name :
             {"/dev/stdout", "/dev/fd/1", "/dev/fd/9", "/proc/self/fd/9"}) {
            SCOPED_TRACE(name + (fifo ? " on a FIFO" : " on a pipe"));
            TempDir dir;
            const std::string fifoPath = dir.File("fifo");
            int fds[2] = {-1, -1};
            if (fifo)
                ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
            else
                ASSERT_EQ(::pipe(fds), 0);
            const pid_t child = ForkChild([&] {
                if (!fifo) ::close(fds[0]);
                const int end = fifo ? ::open(fifoPath.c_str(), O_WRONLY) : fds[1];
                if (end < 0 || ::dup2(end, 1) < 0 || ::dup2(end, 9) < 0) return 97;
                ::close(end);
                std::ostringstream text;
                try {
                    WriteOutput(name, large, text);
                } catch (const FileWriteError& e) {
                    std::cerr << e.what() << '\n';
                    return 1;
                }
                return 0;
            });
            const int end = fifo ? ::open(fifoPath.c_str(), O_RDONLY) : fds[0];
            if (!fifo) ::close(fds[1]);
            const std::vector<std::uint8_t> received = ReadAll(end);
            ::close(end);
            EXPECT_TRUE(ExitedWith(WaitStatus(child), 0));
            EXPECT_TRUE(received == large) << received.size() << " bytes";
            EXPECT_EQ(dir.Entries(),
                      fifo ? std::vector<std::string>{"fifo"} : std::vector<std::string>{});
            if (fifo) {
                EXPECT_TRUE(fs::is_fifo(fifoPath));
            }
        }
    }
}

// A descriptor name that leads to a regular file replaces that file under its own name, and
// keeps its permissions. A deleted file has no name to replace, so it is refused.
TEST(WriteOutput, ReplacesTheRegularFileBehindADescriptorName) {
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(prefix);
        TempDir dir;
        const std::string path = dir.File("out.png");
        std::ofstream(path) << "an older, longer file";
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        WriteOutput(prefix + std::to_string(fd), Bytes, std::cout);
        ::close(fd);
        EXPECT_EQ(ReadFileBytes(path), Bytes);
        EXPECT_EQ(Permissions(path),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.png"});

        const std::string gone = dir.File("gone.png");
        const int deleted = ::open(gone.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(deleted, 0);
        ASSERT_EQ(::unlink(gone.c_str()), 0);
        const std::string name = prefix + std::to_string(deleted);
        try {
            WriteOutput(name, Bytes, std::cout);
            ADD_FAILURE() << "accepted";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot write '" + name + "': cannot find the name of the file it leads to");
        }
        ::close(deleted);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.png"});
    }
}

std::string seenTemporary;
void RememberTemporary(const char* path) {
    seenTemporary = path;
}

// Clears the test hook however the test ends.
struct HookSet {
    explicit HookSet(ReplaceHook hook) { SetReplaceHookForTesting(hook); }
    ~HookSet() { SetReplaceHookForTesting(nullptr); }
};

// Names up to the longest the folder takes are written, new, over a file and through a link,
// and leave nothing behind. The temporary file lies beside the target, hidden, and is named
// after it, cut short where needed (never inside a UTF-8 sequence) so that its name fits too.
TEST(WriteOutput, NamesUpToTheLimitAreWritten) {
    const HookSet hook(RememberTemporary);
    std::string accented; // 125 two-byte letters: a cut at 247 bytes falls inside one
    for (int i = 0; i < 125; ++i) accented += "\xc3\xa9";
    const std::vector<std::string> names = {std::string(243, 'a') + ".png",
                                            std::string(244, 'b') + ".png",
                                            std::string(251, 'c') + ".png", accented + "x.png"};
    enum How { New, OverAFile, ThroughALink, LongLinkToAShortName };
    for (const std::string& name : names) {
        for (const How how : {New, OverAFile, ThroughALink, LongLinkToAShortName}) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes, way " + std::to_string(how));
            ASSERT_LE(name.size(), std::size_t{NAME_MAX});
            TempDir dir;
            const std::string target = how == LongLinkToAShortName ? "short.png" : name;
            std::string given = target;
            std::vector<std::string> entries = {target};
            if (how != New) std::ofstream(dir.File(target)) << "old";
            if (how == ThroughALink || how == LongLinkToAShortName) {
                given = how == ThroughALink ? "link.png" : name;
                fs::create_symlink(target, dir.File(given));
                entries.push_back(given);
            }
            seenTemporary.clear();
            WriteOutput(dir.File(given), Bytes, std::cout);
            EXPECT_EQ(ReadFileBytes(dir.File(target)), Bytes);
            std::vector<std::string> left = dir.Entries();
            std::sort(left.begin(), left.end());
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(left, entries);

            const fs::path temporary(seenTemporary);
            const std::string leaf = temporary.filename().string();
            EXPECT_EQ(temporary.parent_path(), fs::path(dir.File(target)).parent_path());
            ASSERT_GE(leaf.size(), 8u) << leaf;
            EXPECT_LE(leaf.size(), std::size_t{NAME_MAX});
            EXPECT_EQ(leaf[0], '.');
            EXPECT_EQ(leaf[leaf.size() - 7], '.');
            const std::string kept = leaf.substr(1, leaf.size() - 8);
            EXPECT_TRUE(target.starts_with(kept)) << leaf;
            EXPECT_TRUE(kept.size() == target.size() || kept.size() + 8 + 3 >= NAME_MAX) << leaf;
            if (kept.size() < target.size()) {
                EXPECT_NE(static_cast<unsigned char>(target[kept.size()]) & 0xC0, 0x80) << leaf;
            }
        }
    }
}

// The name written leads to the new file; another hard link to the old one keeps its content.
TEST(WriteOutput, AHardLinkKeepsTheOldContent) {
    TempDir dir;
    std::ofstream(dir.File("out.png")) << "old";
    fs::create_hard_link(dir.File("out.png"), dir.File("other.png"));
    WriteOutput(dir.File("out.png"), Bytes, std::cout);
    EXPECT_EQ(ReadFileBytes(dir.File("out.png")), Bytes);
    EXPECT_EQ(ReadFileBytes(dir.File("other.png")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(fs::hard_link_count(dir.File("other.png")), 1u);
}

// In a folder that everyone may write to and that has the sticky bit, the kernel follows a
// link only for its owner or the folder's; a write through a stranger's link is refused there,
// whether the link leads to a file or to a name still free.
TEST(WriteOutput, KernelRulesForLinksInSharedFoldersHold) {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int protectedLinks = 0;
    if (::geteuid() != 0 || !(setting >> protectedLinks) || protectedLinks != 1)
        GTEST_SKIP() << "needs root and fs.protected_symlinks = 1";
    TempDir dir;
    const std::string shared = dir.File("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(shared.c_str(), 4321, 4321), 0);
    std::ofstream(dir.File("victim.png")) << "old";
    for (const std::string target : {"victim.png", "free.png"}) {
        SCOPED_TRACE(target);
        const std::string link = shared + "/" + target;
        fs::create_symlink(dir.File(target), link);
        ASSERT_EQ(::lchown(link.c_str(), 4322, 4322), 0);
        EXPECT_THROW(WriteOutput(link, Bytes, std::cout), FileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("victim.png")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(fs::exists(dir.File("free.png")));
}

} // namespace
