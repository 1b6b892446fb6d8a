/*
 * Tests Frontend::refresh_command by recording, as one space-separated string, each host call it
 * makes, so the expected strings fix both which steps run and their order.
 */
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Records the steps the command takes; the game scan shows as its busy
// state, the first thing it does.
class RecordingRefresh : public HeadlessHost {
public:
    bool unlocked(Lock lock) override {
        // Locks other than Refresh are recorded differently, so the expected strings prove only
        // the Refresh lock is asked for.
        calls += lock == Lock::Refresh ? "unlock " : "other-lock ";
        return unlock;
    }
    RefreshChoice ask_refresh_choice() override {
        calls += "dialog ";
        return choice;
    }
    bool run_emulator_scan(bool automatic) override {
        calls += automatic ? "automatic-scan-dialog " : "scan-dialog ";
        return scanStarted;
    }
    void set_busy(bool busy) override {
        // Only the start of the busy state is recorded, since it marks the game scan starting.
        if (busy) calls += "games ";
    }

    bool unlock = true;
    RefreshChoice choice = RefreshChoice::Cancelled;
    bool scanStarted = false;
    std::string calls;
};

class RefreshCommandTest : public test::ProgramTest {};

TEST_F(RefreshCommandTest, StepsByChoice) {
    struct Case {
        bool ready;
        bool unlocked;
        RefreshChoice choice;
        bool scanStarted;
        const char* calls;
    };
    // Not ready: the games are scanned at once with no lock or dialog. A refused unlock stops
    // before the dialog, whatever the other fields say.
    const Case cases[] = {
        {false, true, RefreshChoice::Cancelled, false, "games "},
        {true, true, RefreshChoice::Cancelled, false, "unlock dialog "},
        {true, true, RefreshChoice::GamesOnly, false, "unlock dialog games "},
        {true, true, RefreshChoice::EmulatorsAndGames, true, "unlock dialog scan-dialog games "},
        // The scan dialog closed without a scan: no game scan either.
        {true, true, RefreshChoice::EmulatorsAndGames, false, "unlock dialog scan-dialog "},
        {true, false, RefreshChoice::GamesOnly, true, "unlock "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        ctx->flags.ready = c.ready;
        RecordingRefresh host;
        host.unlock = c.unlocked;
        host.choice = c.choice;
        host.scanStarted = c.scanStarted;
        // A fresh host and Frontend for each case, so the recorded calls start empty.
        Frontend frontend(*ctx, host);
        frontend.refresh_command();
        EXPECT_EQ(host.calls, c.calls);
    }
}

}  // namespace
}  // namespace tav
