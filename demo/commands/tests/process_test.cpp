// The program itself, run as a process: what only the real standard streams show.
#include "render_process.h"

#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs ovantra-render with args, standard output going to the file stdoutPath, or to the file
// descriptor stdoutFd when that is not negative.
Exit RunProgram(std::vector<std::string> args, const std::string& stdoutPath, int stdoutFd = -1) {
    return RunRenderProcess(std::move(args), {-1, stdoutFd, stdoutPath});
}

// Text or an image on a standard output that takes nothing (the full device) fails the run,
// though the C library only finds out when its buffer is flushed at the end.
TEST(RenderProcess, FullStandardOutputIsExitOne) {
    using Args = std::vector<std::string>;
    for (const Args& args : {Args{"ellipse", "--a", "8", "--b", "5", "--angle", "0.5", "--edges"},
                             Args{"presses", "1", "--out", "-"}, Args{"--help"}}) {
        SCOPED_TRACE(args.front());
        const Exit e = RunProgram(args, "/dev/full");
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.err, "ovantra-render: cannot write to standard output\n");
    }
}

// A pipe whose reader has gone: the write fails, which is exit 1 with a message, not a death
// by SIGPIPE.
TEST(RenderProcess, ClosedPipeIsExitOne) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const Exit e = RunProgram({"presses", "1", "--out", "-"}, "", fds[1]);
    ::close(fds[1]);
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.err, "ovantra-render: cannot write to standard output\n");
}

TEST(RenderProcess, WritesTheImageToStandardOutput) {
    TempDir dir;
    const Exit e = RunProgram({"presses", "1", "--out", "-"}, dir.File("out"));
    EXPECT_EQ(e.code, 0) << e.err;
    std::ifstream out(dir.File("out"), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(out), {});
    EXPECT_TRUE(bytes.starts_with("BM")) << bytes.size();
    EXPECT_EQ(bytes.size(), 14u + 40u + 1024u + 400u * 400u);
}

// The bytes of a presses 1 image: a BMP of 400 x 400 with its palette.
constexpr std::size_t PressesImageSize = 14u + 40u + 1024u + 400u * 400u;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// fd moved to 10 or above, so that it cannot collide with the descriptors a child is given.
int High(int fd) {
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// Starts program with args, standard error going to errPath. Each {from, to} in fds becomes
// descriptor to in the program; standard output is /dev/null unless fds gives descriptor 1.
// Returns the process id, or -1.
pid_t Start(const std::string& program, std::vector<std::string> args, const std::string& errPath,
            const std::vector<std::pair<int, int>>& fds) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (std::none_of(fds.begin(), fds.end(), [](const auto& f) { return f.second == 1; }))
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    for (const auto& [from, to] : fds) posix_spawn_file_actions_adddup2(&actions, from, to);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int WaitStatus(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

int ExitCode(int status) {
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A pipe read by the test, or a FIFO, reached by the name the kernel gives a descriptor
// (/dev/stdout, /dev/fd/N) or, for the FIFO, by its own name: the image goes through it.
TEST(RenderProcess, WritesPipesAndFifosByTheirNames) {
    struct Case {
        const char* what;
        std::string out; // "" for the FIFO's own name
        bool fifo;
    };
    for (const Case& c :
         {Case{"a pipe as /dev/stdout", "/dev/stdout", false},
          Case{"a pipe as /dev/fd/1", "/dev/fd/1", false},
          Case{"a pipe as /dev/fd/5", "/dev/fd/5", false},
          Case{"a FIFO as /dev/stdout", "/dev/stdout", true},
          Case{"a FIFO as /dev/fd/5", "/dev/fd/5", true}, Case{"a FIFO by its name", "", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string fifo = dir.File("fifo");
        int readEnd = -1, writeEnd = -1;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            // Open for reading without waiting for a writer, then as the writer handed over.
            readEnd = High(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
            writeEnd = c.out.empty() ? -1 : High(::open(fifo.c_str(), O_WRONLY));
            ASSERT_EQ(::fcntl(readEnd, F_SETFL, 0), 0);
        } else {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            readEnd = High(fds[0]);
            writeEnd = High(fds[1]);
        }
        std::vector<std::pair<int, int>> given;
        if (writeEnd >= 0) given = {{writeEnd, 1}, {writeEnd, 5}};
        const pid_t pid =
            Start(OVANTRA_RENDER_BINARY, {"presses", "1", "--out", c.out.empty() ? fifo : c.out},
                  dir.File("err"), given);
        if (writeEnd >= 0) ::close(writeEnd);
        std::string bytes;
        if (c.out.empty()) {
            // Our reader has seen no writer yet: wait for the program's, which opens and writes.
            const int blocking = High(::open(fifo.c_str(), O_RDONLY));
            bytes = ReadAll(blocking);
            ::close(blocking);
        } else {
            bytes = ReadAll(readEnd);
        }
        ::close(readEnd);
        EXPECT_EQ(ExitCode(WaitStatus(pid)), 0) << FileText(dir.File("err"));
        EXPECT_TRUE(bytes.starts_with("BM"));
        EXPECT_EQ(bytes.size(), PressesImageSize);
        if (c.fifo) {
            EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        }
    }
}

// A process substitution, `--out >(cmd)`, is a pipe named /dev/fd/N.
TEST(RenderProcess, WritesToAProcessSubstitution) {
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
    TempDir dir;
    const std::string script =
        R"("$0" presses 1 --out >(cat >"$1"); status=$?; wait $!; exit $status)";
    const pid_t pid = Start("/bin/bash", {"-c", script, OVANTRA_RENDER_BINARY, dir.File("got")},
                            dir.File("err"), {});
    EXPECT_EQ(ExitCode(WaitStatus(pid)), 0) << FileText(dir.File("err"));
    const std::string bytes = FileText(dir.File("got"));
    EXPECT_TRUE(bytes.starts_with("BM"));
    EXPECT_EQ(bytes.size(), PressesImageSize);
}

// Text the command prints and the image written through /dev/stdout share one pipe: the text
// comes first, as it was printed first.
TEST(RenderProcess, TextThenImageOnOnePipe) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int readEnd = High(fds[0]), writeEnd = High(fds[1]);
    const pid_t pid =
        Start(OVANTRA_RENDER_BINARY,
              {"ellipse", "--a", "8", "--b", "5", "--angle", "0.5", "--out", "/dev/stdout"},
              dir.File("err"), {{writeEnd, 1}});
    ::close(writeEnd);
    const std::string bytes = ReadAll(readEnd);
    ::close(readEnd);
    EXPECT_EQ(ExitCode(WaitStatus(pid)), 0) << FileText(dir.File("err"));
    const std::size_t line = bytes.find('\n');
    ASSERT_NE(line, std::string::npos);
    EXPECT_TRUE(bytes.starts_with("result=")) << bytes.substr(0, 40);
    EXPECT_EQ(bytes.substr(line + 1, 2), "BM");
}

// A pipe whose reader has gone, reached by name: exit 1 with the reason, no death by SIGPIPE.
TEST(RenderProcess, ClosedPipeByNameIsExitOne) {
    for (const std::string name : {"/dev/stdout", "/dev/fd/5"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ::close(fds[0]);
        const int writeEnd = High(fds[1]);
        const pid_t pid = Start(OVANTRA_RENDER_BINARY, {"presses", "1", "--out", name},
                                dir.File("err"), {{writeEnd, 1}, {writeEnd, 5}});
        ::close(writeEnd);
        EXPECT_EQ(ExitCode(WaitStatus(pid)), 1);
        EXPECT_EQ(FileText(dir.File("err")), "ovantra-render: cannot write '" + name +
                                                 "': write failed: " + std::strerror(EPIPE) + "\n");
    }
}

// Ctrl-C, kill, a hang-up or a SIGPIPE sent while the image is in the temporary file: the
// temporary file goes, an old file keeps its bytes, and the run ends by that signal.
TEST(RenderProcess, SignalDuringTheWriteLeavesNothingBehind) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (exists ? ", over a file" : ", new"));
            TempDir dir, out;
            const std::string path = out.File("out.bmp");
            if (exists) std::ofstream(path) << "old";
            int ready[2], wait[2];
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(wait), 0);
            const int readyRead = High(ready[0]), readyWrite = High(ready[1]);
            const int waitRead = High(wait[0]), waitWrite = High(wait[1]);
            const pid_t pid = Start(OVANTRA_RENDER_PROBE, {"presses", "1", "--out", path},
                                    dir.File("err"), {{readyWrite, 3}, {waitRead, 4}});
            ::close(readyWrite);
            ::close(waitRead);
            char said = 0;
            const bool reached = ::read(readyRead, &said, 1) == 1;
            if (reached) ::kill(pid, sig);
            // The signal is pending before the probe can see the end of its wait: a handler runs
            // first, and a program that ignored the signal goes on and ends the test, not hangs.
            ::close(waitWrite);
            const int status = WaitStatus(pid);
            ::close(readyRead);
            ASSERT_TRUE(reached) << FileText(dir.File("err"));
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
            EXPECT_EQ(out.Entries(),
                      exists ? std::vector<std::string>{"out.bmp"} : std::vector<std::string>{});
            if (exists) {
                const std::string left = FileText(path);
                EXPECT_TRUE(left == "old") << left.size() << " bytes";
            }
        }
    }
}

// A streamed draw (over its --memory budget) stopped once every band is in the temporary file:
// the temporary file goes and an old file keeps its bytes, as for an image written whole.
TEST(RenderProcess, SignalDuringAStreamedDrawLeavesNothingBehind) {
    for (const int sig : {SIGINT, SIGTERM}) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (exists ? ", over a file" : ", new"));
            TempDir dir, out;
            const std::string path = out.File("out.png");
            if (exists) std::ofstream(path) << "old";
            std::ofstream(dir.File("list.csv")) << "cx,cy,a,b,angle,fill\n5,5,20,9,0.5,7\n";
            int ready[2], wait[2];
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(wait), 0);
            const int readyRead = High(ready[0]), readyWrite = High(ready[1]);
            const int waitRead = High(wait[0]), waitWrite = High(wait[1]);
            const pid_t pid = Start(OVANTRA_RENDER_PROBE,
                                    {"draw", "--size", "300", "200", "--memory", "4K",
                                     "--ellipses", dir.File("list.csv"), "--out", path},
                                    dir.File("err"), {{readyWrite, 3}, {waitRead, 4}});
            ::close(readyWrite);
            ::close(waitRead);
            char said = 0;
            const bool reached = ::read(readyRead, &said, 1) == 1;
            if (reached) ::kill(pid, sig);
            ::close(waitWrite);
            const int status = WaitStatus(pid);
            ::close(readyRead);
            ASSERT_TRUE(reached) << FileText(dir.File("err"));
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
            EXPECT_EQ(out.Entries(),
                      exists ? std::vector<std::string>{"out.png"} : std::vector<std::string>{});
            if (exists) {
                EXPECT_EQ(FileText(path), "old");
            }
        }
    }
}

// The longest name a folder takes is written, and nothing else is left there.
TEST(RenderProcess, WritesTheLongestName) {
    TempDir dir, out;
    const std::string name = std::string(251, 'n') + ".bmp";
    const pid_t pid = Start(OVANTRA_RENDER_BINARY, {"presses", "1", "--out", out.File(name)},
                            dir.File("err"), {});
    EXPECT_EQ(ExitCode(WaitStatus(pid)), 0) << FileText(dir.File("err"));
    EXPECT_EQ(out.Entries(), std::vector<std::string>{name});
    EXPECT_EQ(FileText(out.File(name)).size(), PressesImageSize);
}

} // namespace
