// A temporary output file is removed when a signal ends the run, so that Ctrl-C or a kill in
// the middle of a write leaves nothing behind.
#pragma once

#include <signal.h>

// Installs this process's handlers for SIGINT, SIGTERM, SIGHUP and SIGPIPE. Call once from
// main, before any other thread starts; a library must not, since the handlers are the
// process's. Cannot fail for these signals. After it:
// - one of the signals removes the file armed by ArmRemovalOnSignal, if any, then ends the
//   process by the same signal with its default action, as if there had been no handler;
// - a signal that was ignored when the program started (nohup, a background job) stays ignored;
// - SIGPIPE that the kernel raises for this process's own write to a pipe or socket without a
//   reader does not end the run: that write fails with EPIPE and is reported like any other
//   write error. A SIGPIPE sent by another process (kill) ends the run like SIGTERM.
void RemoveTemporaryFilesOnSignals() noexcept;

// Blocks the signals above in the calling thread while it lives, so that creating or renaming
// a temporary file and arming or disarming its removal happen as one step for the handlers.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked() noexcept;
    ~CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// Makes path the file the handlers remove. Call with the signals blocked (CleanupSignalsBlocked)
// and path naming a file this process just created. One file at a time: returns false, and
// covers nothing, when another file is armed or path is longer than PATH_MAX - 1 bytes;
// otherwise returns true and copies path, which need not outlive the call.
bool ArmRemovalOnSignal(const char* path) noexcept;

// Forgets the armed file, which must have been armed by a call that returned true. Call with
// the signals blocked, once the file is gone or renamed.
void DisarmRemovalOnSignal() noexcept;
