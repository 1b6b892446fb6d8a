// Jobs at once: on helper threads and on the caller's.
#pragma once

#include <cstddef>
#include <functional>

namespace tav {

// Runs `aside` on another thread while `here` runs on this one; both here,
// one after the other, when `share` is false (too little work for a
// thread) or no thread can be had. What either throws is thrown here once
// both have ended, `here`'s first; a failing `here` leaves an `aside` not
// yet begun undone.
void side_by_side(bool share, const std::function<void()>& aside,
                  const std::function<void()>& here);

// Helper threads worth starting beside the caller's: one per further
// processor, at most three (0 on a machine with one processor).
std::size_t helper_threads();

// Runs job(0) .. job(count - 1), each once, on this thread and on up to
// helper_threads() helpers, each thread taking the next job not begun. Returns once all have ended;
// the first failure is thrown here, after the others have run.
void each_at_once(std::size_t count, const std::function<void(std::size_t)>& job);

}  // namespace tav
