// Running part of a test in a forked child, where a signal, a descriptor table or a limit may
// be changed without touching the test process.
#pragma once

#include <cstdio>
#include <functional>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

// Starts body in a child process that exits with body's return value (98 if it threw). The
// child shares nothing buffered with the parent: both standard streams are flushed first.
inline pid_t ForkChild(const std::function<int()>& body) {
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 98;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// The wait status of child, or -1 if it cannot be had.
inline int WaitStatus(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

// True if status says the process exited with code.
inline bool ExitedWith(int status, int code) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// True if status says the process was ended by signal.
inline bool KilledBy(int status, int signal) {
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}
