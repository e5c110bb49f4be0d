#include "signal_cleanup.h"

#include <atomic>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace {

constexpr int CoveredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Read by the handler, which may only touch lock-free atomics and memory they publish.
static_assert(std::atomic<bool>::is_always_lock_free);
char armedPath[PATH_MAX];
std::atomic<bool> armed{false};
// Taken by ArmRemovalOnSignal before armedPath is written, so that a second writer cannot
// overwrite a path the handler may be reading.
std::atomic<bool> slotTaken{false};

sigset_t CoveredSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int sig : CoveredSignals) ::sigaddset(&set, sig);
    return set;
}

// Only async-signal-safe calls from here on.
extern "C" void OnCoveredSignal(int sig, siginfo_t* info, void*) {
    // The kernel's SIGPIPE for our own write carries our process id and SI_USER; returning lets
    // that write fail with EPIPE, which its caller reports.
    if (sig == SIGPIPE && info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid())
        return;
    if (armed.load(std::memory_order_acquire)) ::unlink(armedPath);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    ::sigaction(sig, &byDefault, nullptr);
    // Pending while blocked in this handler; unblocking delivers it with the default action.
    ::raise(sig);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + sig); // not reached: every covered signal's default action ends the process
}

} // namespace

void RemoveTemporaryFilesOnSignals() noexcept {
    for (const int sig : CoveredSignals) {
        struct sigaction before {};
        if (::sigaction(sig, nullptr, &before) == 0 && !(before.sa_flags & SA_SIGINFO) &&
            before.sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_sigaction = OnCoveredSignal;
        handler.sa_flags = SA_SIGINFO | SA_RESTART;
        handler.sa_mask = CoveredSet(); // one cleanup at a time
        ::sigaction(sig, &handler, nullptr);
    }
}

CleanupSignalsBlocked::CleanupSignalsBlocked() noexcept {
    const sigset_t covered = CoveredSet();
    ::pthread_sigmask(SIG_BLOCK, &covered, &previous_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool ArmRemovalOnSignal(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= sizeof armedPath) return false;
    if (slotTaken.exchange(true, std::memory_order_acq_rel)) return false;
    std::memcpy(armedPath, path, length + 1);
    armed.store(true, std::memory_order_release);
    return true;
}

void DisarmRemovalOnSignal() noexcept {
    armed.store(false, std::memory_order_release);
    slotTaken.store(false, std::memory_order_release);
}
