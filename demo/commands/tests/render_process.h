// ovantra-render run as a process, for what only the real standard streams show.
#pragma once

#include "testing/files/temp_dir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

struct Exit {
    int code; // -1 when the program did not exit by itself
    std::string err;
};

// Where the program's standard streams lead: standard input to stdinFd (or the test's own),
// standard output to stdoutFd, else to the file stdoutPath, else to /dev/null.
struct ProcessStreams {
    int stdinFd = -1;
    int stdoutFd = -1;
    std::string stdoutPath;
};

inline Exit RunRenderProcess(std::vector<std::string> args, const ProcessStreams& streams) {
    TempDir dir;
    const std::string errPath = dir.File("err");
    args.insert(args.begin(), OVANTRA_RENDER_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, streams.stdinFd, 0);
    if (streams.stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, streams.stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(
            &actions, 1, streams.stdoutPath.empty() ? "/dev/null" : streams.stdoutPath.c_str(),
            O_WRONLY | O_CREAT, 0600);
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
