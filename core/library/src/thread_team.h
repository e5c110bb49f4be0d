// A team of threads for one call: the calling thread and up to threads - 1 more run the same
// work, and the call returns when all have finished. Nothing outlives the call.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

namespace ovantra::detail {

class ThreadTeam {
public:
    // threads >= 1; 0 counts as 1.
    explicit ThreadTeam(std::uint32_t threads) : threads_(threads == 0 ? 1 : threads) {}

    // Runs work() on each thread of the team, the caller's last, and waits for them all. A
    // thread that the system will not start is done without, so work must share its tasks out
    // by taking them (an atomic counter), not by a thread's number. The first exception that
    // leaves a work() is rethrown here once every thread has finished; Stopped() tells the
    // others to give up early.
    void Run(const std::function<void()>& work);

    // True once a work() has thrown during the current Run.
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

private:
    void RunOne(const std::function<void()>& work) noexcept;

    std::uint32_t threads_;
    std::atomic<bool> stopped_{false};
    std::mutex failureLock_;
    std::exception_ptr failure_;
};

} // namespace ovantra::detail
