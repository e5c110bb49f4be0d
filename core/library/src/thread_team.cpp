#include "thread_team.h"

#include <system_error>
#include <thread>
#include <vector>

namespace ovantra::detail {

void ThreadTeam::RunOne(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        stopped_.store(true, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(failureLock_);
        if (!failure_) failure_ = std::current_exception();
    }
}

void ThreadTeam::Run(const std::function<void()>& work) {
    stopped_.store(false, std::memory_order_relaxed);
    failure_ = nullptr;
    std::vector<std::thread> helpers;
    {
        // The helpers are joined before anything else can leave this scope: a std::thread
        // destroyed while joinable would end the program.
        struct JoinAll {
            std::vector<std::thread>& threads;
            ~JoinAll() {
                for (std::thread& t : threads) t.join();
            }
        } joinAll{helpers};
        try {
            helpers.reserve(threads_ - 1);
            for (std::uint32_t i = 1; i < threads_; ++i)
                helpers.emplace_back([this, &work] { RunOne(work); });
        } catch (const std::system_error&) {
            // Too many threads for the system: those started and the caller do the work.
        } catch (const std::bad_alloc&) {
            // The same, when even the list of threads cannot grow.
        }
        RunOne(work);
    }
    if (failure_) std::rethrow_exception(failure_);
}

} // namespace ovantra::detail
