// The program itself reading a real standard input that fails: what only the process's own
// descriptor 0 shows, since std::cin's buffer takes a failing read for the end of the input.
#include "render_process.h"

#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs ovantra-render with args and standard input on the descriptor stdinFd.
Exit RunWithStandardInput(std::vector<std::string> args, int stdinFd) {
    return RunRenderProcess(std::move(args), {stdinFd, -1, {}});
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Standard input on a directory: the first read fails.
TEST(RenderProcess, StandardInputThatCannotBeReadIsExitTwo) {
    TempDir dir;
    const Descriptor in(::open(dir.File("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(in.Get(), 0);
    const std::string out = dir.File("out.png");
    const Exit e = RunWithStandardInput(
        {"draw", "--size", "8", "8", "--ellipses", "-", "--out", out}, in.Get());
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.err, "ovantra-render: <stdin>: read error: Is a directory\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The reported fault: standard input hands out the header and a line, and its next read fails
// with EIO. The list must not end there and draw what came. The input is this test's own memory
// read through /proc/self/mem: a page of a one-page file mapped twice as long, the list filling
// its end, so that the first read stops at the page's end and the next one faults (EIO).
TEST(RenderProcess, StandardInputFailingAfterSomeLinesIsExitTwo) {
    TempDir dir;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string list = "cx,cy,a,b,angle,fill\n4,4,3,2,0.5,9\n";
    std::string content(page - list.size(), '#');
    content += list;
    content.front() = '#';
    content[page - list.size() - 1] = '\n'; // the padding is one comment line
    std::ofstream(dir.File("page"), std::ios::binary) << content;

    const Descriptor file(::open(dir.File("page").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(file.Get(), 0);
    void* mapped = ::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, file.Get(), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const Descriptor mem(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC));
    if (mem.Get() < 0) {
        ::munmap(mapped, 2 * page);
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    const auto listAt = reinterpret_cast<std::uintptr_t>(mapped) + page - list.size();
    ASSERT_EQ(::lseek(mem.Get(), static_cast<off_t>(listAt), SEEK_SET), static_cast<off_t>(listAt));
    char first[1024];
    const ssize_t got = ::pread(mem.Get(), first, sizeof first, static_cast<off_t>(listAt));
    if (got != static_cast<ssize_t>(list.size()) || std::string(first, list.size()) != list) {
        ::munmap(mapped, 2 * page);
        GTEST_SKIP() << "/proc/self/mem does not stop at the mapped page here";
    }

    const std::string out = dir.File("out.png");
    const Exit e = RunWithStandardInput(
        {"draw", "--size", "8", "8", "--ellipses", "-", "--out", out}, mem.Get());
    ::munmap(mapped, 2 * page);
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.err, "ovantra-render: <stdin>: read error: Input/output error\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
