#include "frontend/host.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tav {
namespace {

// Records the steps the command takes.
class RecordingRefresh : public RefreshSteps {
public:
    bool refresh_unlocked() override {
        calls += "unlock ";
        return unlocked;
    }
    RefreshChoice show_refresh_dialog() override {
        calls += "dialog ";
        return choice;
    }
    bool show_emulator_scan_dialog() override {
        calls += "scan-dialog ";
        return scanStarted;
    }
    void scan_for_games() override { calls += "games "; }

    bool unlocked = true;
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
        RecordingRefresh steps;
        steps.unlocked = c.unlocked;
        steps.choice = c.choice;
        steps.scanStarted = c.scanStarted;
        refresh_command(*ctx, steps);
        EXPECT_EQ(steps.calls, c.calls);
    }
}

}  // namespace
}  // namespace tav
