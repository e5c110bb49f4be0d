// The program itself, run as a process: what only the real standard streams show.
#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Exit {
    int code;
    std::string err;
};

// Runs ovantra-render with args, standard output going to the file stdoutPath, or to the file
// descriptor stdoutFd when that is not negative.
Exit RunProgram(std::vector<std::string> args, const std::string& stdoutPath, int stdoutFd = -1) {
    TempDir dir;
    const std::string errPath = dir.File("err");
    args.insert(args.begin(), OVANTRA_RENDER_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, "cannot start " OVANTRA_RENDER_BINARY};
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream err(errPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(err), {})};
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

} // namespace
