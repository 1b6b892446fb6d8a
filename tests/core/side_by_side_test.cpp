// Jobs run at once on helper threads: each runs exactly once, whatever the
// number of jobs, and a failure reaches the caller only after every job has
// ended.
#include "core/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace tav {
namespace {

TEST(EachAtOnce, RunsEveryJobOnce) {
    for (const std::size_t count : {0u, 1u, 2u, 3u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        each_at_once(count, [&](std::size_t i) { runs[i].fetch_add(1); });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    }
}

TEST(EachAtOnce, AFailureIsThrownAfterTheOtherJobsRan) {
    std::vector<std::atomic<int>> runs(200);
    EXPECT_THROW(each_at_once(runs.size(),
                              [&](std::size_t i) {
                                  runs[i].fetch_add(1);
                                  if (i % 50 == 7) throw std::runtime_error("job failed");
                              }),
                 std::runtime_error);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
}

TEST(SideBySide, BothSidesRunSharedOrNot) {
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share);
        int aside = 0, here = 0;
        side_by_side(
            share, [&] { ++aside; }, [&] { ++here; });
        EXPECT_EQ(aside, 1);
        EXPECT_EQ(here, 1);
    }
}

TEST(SideBySide, FailuresComeBackHereFirst) {
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share);
        // The aside's failure is thrown once both ended.
        bool hereRan = false;
        EXPECT_THROW(side_by_side(
                         share, [] { throw std::runtime_error("aside"); }, [&] { hereRan = true; }),
                     std::runtime_error);
        EXPECT_TRUE(hereRan);
        // Both failing: here's failure wins.
        try {
            side_by_side(
                share, [] { throw std::logic_error("aside"); },
                [] { throw std::runtime_error("here"); });
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "here");
        } catch (...) {
            ADD_FAILURE() << "the aside's failure came first";
        }
    }
}

}  // namespace
}  // namespace tav
