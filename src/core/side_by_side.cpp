/*
 * Runs two jobs in parallel, or a counted range of jobs across threads. Exceptions are caught on
 * each thread and thrown on the caller only after every thread has been joined. side_by_side runs
 * both jobs in turn when no helper starts. In each_at_once, all threads, the caller included,
 * share an atomic counter and take the next unstarted index.
 */
#include "core/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tav {

void side_by_side(bool share, const std::function<void()>& aside,
                  const std::function<void()>& here) {
    std::exception_ptr failed;
    std::thread helper;
    if (share) {
        try {
            // failed is written only by the helper and read only after join.
            helper = std::thread([&] {
                try {
                    aside();
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        } catch (...) {
            // No thread to be had.
        }
    }
    // The helper is waited for even when this side fails.
    std::exception_ptr hereFailed;
    try {
        here();
    } catch (...) {
        hereFailed = std::current_exception();
    }
    // aside runs here only when no helper started and here did not fail.
    if (helper.joinable())
        helper.join();
    else if (!hereFailed)
        aside();
    if (hereFailed) std::rethrow_exception(hereFailed);
    if (failed) std::rethrow_exception(failed);
}

std::size_t helper_threads() {
    // Example: 8 processors clamp to 4, giving 3 helpers; an unknown count of 0 clamps to 1,
    // giving 0.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
}

void each_at_once(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::exception_ptr failed;
    const auto run = [&] {
        // fetch_add hands each index to exactly one thread, so no job runs twice.
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            try {
                job(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failedLock);
                if (!failed) failed = std::current_exception();
            }
        }
    };
    // The caller runs jobs too, hence count - 1; a count of 0 starts no helper, and run returns at
    // once.
    const std::size_t helpers = count > 0 ? std::min(count - 1, helper_threads()) : 0;
    std::vector<std::thread> threads;
    try {
        for (std::size_t h = 0; h < helpers; ++h) threads.emplace_back(run);
    } catch (...) {
        // Fewer threads: the jobs left are run here.
    }
    run();
    // Every thread is joined before any rethrow, so none outlives the locals captured by
    // reference.
    for (std::thread& t : threads) t.join();
    if (failed) std::rethrow_exception(failed);
}

}  // namespace tav
