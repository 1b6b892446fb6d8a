// When a lock asks, what a correct answer unlocks, and the adult gate on
// playing and on the information text.
#include <gtest/gtest.h>

#include "access/access.h"
#include "access/password_window_rules.h"
#include "access_fixture.h"
#include "info/game_information.h"
#include "launch/game_launch.h"

namespace tav::test {
namespace {

// Both sides are trimmed and compared in any letter case, but inner spaces count: "a bc" fails
// while "pass word" matches "PASS WORD", and empty or all-space typing never matches.
TEST(PasswordMatches, TrimmedAndInAnyLetterCase) {
    struct Case {
        const char* typed;
        const char* password;
        bool match;
    };
    const Case cases[] = {
        {"abc", "Abc", true},     {"aBc", "Abc", true},
        {"  ABC  ", "Abc", true}, {"Abc", "  Abc ", true},
        {"a bc", "Abc", false},   {"Abcd", "Abc", false},
        {"", "Abc", false},       {"   ", "Abc", false},
        {"Ab", "Abc", false},     {"pass word", "PASS WORD", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(password_matches(c.typed, c.password), c.match)
            << '"' << c.typed << "\" against \"" << c.password << '"';
}

TEST_F(AccessTest, EveryLockAsksOnlyWithItsFlagAPasswordAndNoAnswerYet) {
    struct Case {
        const char* password;
        bool flag;
        bool unlocked;
        bool inForce;
    };
    // A lock is in force only with its flag on, a password set and no answer given; a password of
    // spaces counts as none.
    const Case cases[] = {
        {"Abc", true, false, true}, {"Abc", false, false, false}, {"Abc", true, true, false},
        {"", true, false, false},   {"   ", true, false, false},
    };
    for (Lock l : kAllLocks) {
        for (const auto& c : cases) {
            ctx.settings = Settings{};
            ctx.settings.password = c.password;
            lock_flag(ctx.settings, l) = c.flag;
            ctx.flags.unlocked = c.unlocked;
            dialogs.asked = 0;
            // The lock's number serves only to label failures.
            const int lockNo = static_cast<int>(l);
            EXPECT_EQ(lock_in_force(ctx, l), c.inForce) << lockNo << " " << c.password;
            // Cancelled window: the feature goes on only when nothing asked.
            EXPECT_EQ(ask_unlock(ctx, l), !c.inForce) << lockNo;
            EXPECT_EQ(dialogs.asked, c.inForce ? 1 : 0) << lockNo;
            // Each lock has its own flag.
            for (Lock other : kAllLocks) {
                if (other != l) {
                    EXPECT_FALSE(lock_in_force(ctx, other)) << lockNo;
                }
            }
        }
    }
}

TEST_F(AccessTest, NoPasswordSetNothingAsksEvenWithEveryFlagOn) {
    // A password of only spaces is no password, so even every flag and both always-ask settings
    // ask nothing.
    lock("  ", {Lock::Startup, Lock::Refresh, Lock::AdultGame, Lock::Options, Lock::Screenshot,
                Lock::Edit, Lock::Import, Lock::Delete, Lock::Copy});
    ctx.settings.deletealwaysask = true;
    ctx.settings.copyalwaysask = true;
    for (Lock l : kAllLocks) EXPECT_TRUE(ask_unlock(ctx, l));
    // An adult-marked game also plays without asking.
    EXPECT_TRUE(ask_play(ctx, 'Y'));
    EXPECT_EQ(dialogs.asked, 0);
}

TEST_F(AccessTest, OneCorrectAnswerUnlocksEveryLockForTheRun) {
    lock("Abc", {Lock::Startup, Lock::Delete, Lock::Refresh});
    // The first window gets "wrong" and the second " aBc ".
    dialogs.typed = {"wrong", " aBc "};
    // A wrong answer refuses the feature and leaves the run locked.
    EXPECT_FALSE(ask_unlock(ctx, Lock::Startup));
    EXPECT_FALSE(ctx.flags.unlocked);
    EXPECT_TRUE(ask_unlock(ctx, Lock::Startup));
    EXPECT_TRUE(ctx.flags.unlocked);
    EXPECT_TRUE(ask_unlock(ctx, Lock::Delete));
    EXPECT_TRUE(ask_unlock(ctx, Lock::Refresh));
    // Only the two Startup checks opened the window; Delete and Refresh passed on the unlocked
    // flag.
    EXPECT_EQ(dialogs.asked, 2);
    // Changing the password does not lock again.
    ctx.settings.password = "New";
    EXPECT_TRUE(ask_unlock(ctx, Lock::Delete));
    EXPECT_EQ(dialogs.asked, 2);
}

TEST_F(AccessTest, AlwaysAskAsksEveryTimeEvenAfterTheAnswer) {
    struct Case {
        Lock lock;
        bool Settings::*flag;
    };
    // The member pointer picks which always-ask setting the case turns on, so the same steps run
    // for Delete and for Copy.
    for (const Case c : {Case{Lock::Delete, &Settings::deletealwaysask},
                         Case{Lock::Copy, &Settings::copyalwaysask}}) {
        ctx.settings = Settings{};
        ctx.settings.password = "Abc";
        ctx.settings.*c.flag = true;
        // The run is already unlocked, to show that always-ask ignores an earlier answer.
        ctx.flags.unlocked = true;
        dialogs.asked = 0;
        dialogs.typed = {"abc", "nope"};
        EXPECT_TRUE(ask_unlock(ctx, c.lock));
        // "nope" is wrong; the third window then finds the queue empty, which counts as cancelled.
        EXPECT_FALSE(ask_unlock(ctx, c.lock));
        EXPECT_FALSE(ask_unlock(ctx, c.lock));  // cancelled
        EXPECT_EQ(dialogs.asked, 3);
        // The other features do not ask again.
        EXPECT_TRUE(ask_unlock(ctx, c.lock == Lock::Delete ? Lock::Copy : Lock::Delete));
        EXPECT_EQ(dialogs.asked, 3);
    }
}

TEST_F(AccessTest, TheWindowIsToldWhetherItsSoundsMayPlay) {
    lock("Abc", {Lock::Edit});
    struct Case {
        bool setting;
        bool failed;
        bool sounds;
    };
    // Sounds are allowed only with the setting on and no earlier failure: (on, no failure) gives
    // true, and both other cases give false.
    for (const Case c : {Case{true, false, true}, {false, false, false}, {true, true, false}}) {
        ctx.settings.passwordsounds = c.setting;
        ctx.flags.soundfailed = c.failed;
        ask_unlock(ctx, Lock::Edit);
        EXPECT_EQ(dialogs.lastSounds, c.sounds);
    }
    // A sound that failed in one window silences the next.
    ctx.flags.soundfailed = false;
    ctx.settings.passwordsounds = true;
    // The window reports the failure through the question, and ask_unlock carries it into
    // ctx.flags.soundfailed.
    dialogs.failSound = true;
    ask_unlock(ctx, Lock::Edit);
    EXPECT_TRUE(ctx.flags.soundfailed);
    dialogs.failSound = false;
    ask_unlock(ctx, Lock::Edit);
    // With the failure recorded, the next window is told to stay silent even though the setting is
    // on.
    EXPECT_FALSE(dialogs.lastSounds);
}

// A launch host that applies the locks as the windows do.
class AskingHost : public LaunchHost {
public:
    explicit AskingHost(Context& ctx) : ctx_(ctx) {}
    // Each lock asked about is recorded before ask_unlock runs, so the test sees which checks the
    // launcher made.
    bool unlocked(Lock lock) override {
        asked.push_back(lock);
        return ask_unlock(ctx_, lock);
    }
    std::vector<Lock> asked;

private:
    Context& ctx_;
};

TEST_F(AccessTest, PlayingAnAdultGameAsksOnlyWhileTheGateHolds) {
    lock("Abc", {Lock::AdultGame});
    AskingHost host(ctx);
    GameLauncher launcher(ctx, host);
    GameRow adult;
    adult.romname = "pacman.zip";
    adult.emuname = "MAME";
    adult.Mature = 'Y';
    GameRow plain = adult;
    plain.Mature = 'N';

    // Refused: not started, nothing else shown.
    EXPECT_EQ(launcher.launch(adult), LaunchOutcome::Ignored);
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_TRUE(dialogs.shown.empty());
    // A game not marked adult never asks; it goes on to look for its file.
    EXPECT_EQ(launcher.launch(plain), LaunchOutcome::NotFound);
    EXPECT_EQ(dialogs.asked, 1);
    // The right answer lets the adult game through, and every one after it.
    dialogs.typed = {"ABC"};
    EXPECT_EQ(launcher.launch(adult), LaunchOutcome::NotFound);
    EXPECT_EQ(launcher.launch(adult), LaunchOutcome::NotFound);
    EXPECT_EQ(dialogs.asked, 2);
    // The host was consulted only on the two launches made while the gate held; neither the plain
    // game nor the launch after the answer called it.
    EXPECT_EQ(host.asked, (std::vector<Lock>{Lock::AdultGame, Lock::AdultGame}));
}

TEST_F(AccessTest, TheInformationTextOfAnAdultGameIsOneLineWhileTheGateHolds) {
    lock("Abc", {Lock::AdultGame});
    // One entry, [sfex], for the row's sfex.zip, written with CRLF line ends.
    folder.write("Emus/Zinc/gameinfo.dat", "[sfex]\r\nStreet Fighter EX\r\n");
    ctx.registry.emurecarray.resize(1);
    ctx.registry.emurecarray[0].description = "Zinc";
    // The row's emuname matches this record's description, and the record's programfolder points
    // at the file just written.
    ctx.registry.emurecarray[0].programfolder = folder.path() + "Emus/Zinc/";
    GameRow row;
    row.romname = "sfex.zip";
    row.emuname = "Zinc";
    row.Mature = 'Y';

    // While the gate holds, the whole text is replaced by the single kAdultContentLine.
    const auto gated = show_game_information(ctx, game_info_query(ctx, row));
    EXPECT_EQ(gated, std::vector<std::string>{kAdultContentLine});
    // The information text never asks.
    EXPECT_EQ(dialogs.asked, 0);

    // Once unlocked, the real text appears and the gate line is gone.
    ctx.flags.unlocked = true;
    const auto shown = show_game_information(ctx, game_info_query(ctx, row));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Street Fighter EX"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), kAdultContentLine), shown.end());
}

TEST(PasswordWindowRules, EyesStepOnePixelTowardsTheCursorWithinTheirBoxes) {
    struct Case {
        EyePosition eye;
        int cursorX, cursorY;
        const EyeBox* box;
        EyePosition after;
    };
    // The eye's centre is at (100, 100) on the screen in every case.
    const Case cases[] = {
        {{151, 42}, 50, 50, &kLeftEyeBox, {150, 41}},     // up and left
        {{148, 40}, 150, 150, &kLeftEyeBox, {149, 41}},   // down and right
        {{151, 42}, 500, 500, &kLeftEyeBox, {151, 42}},   // already at its far corner
        {{145, 36}, 0, 0, &kLeftEyeBox, {145, 36}},       // the other corner
        {{170, 40}, 100, 100, &kRightEyeBox, {170, 40}},  // on the cursor: stays
        {{172, 39}, 100, 300, &kRightEyeBox, {172, 40}},  // one axis only
        {{174, 42}, 900, 0, &kRightEyeBox, {174, 41}},    // clamped at the right
        {{169, 36}, 0, 0, &kRightEyeBox, {169, 36}},
        {{140, 50}, 100, 100, &kLeftEyeBox, {145, 42}},  // outside its box: clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_eye(c.eye, 100, 100, c.cursorX, c.cursorY, *c.box), c.after)
            << c.eye.left << "," << c.eye.top << " to " << c.cursorX << "," << c.cursorY;
}

TEST(PasswordWindowRules, ADragKeepsPartOfTheWindowOnTheScreen) {
    struct Case {
        int left, top;
        EyePosition after;
    };
    // A 320 x 190 window on a 1280 x 1024 screen.
    const Case cases[] = {
        {100, 100, {100, 100}},    {-400, -400, {-290, -140}}, {-290, -140, {-290, -140}},
        {2000, 2000, {1230, 904}}, {1230, 904, {1230, 904}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clamp_password_window(c.left, c.top, 320, 190, 1280, 1024), c.after)
            << c.left << "," << c.top;
    // usual_refusal holds for 0 and 5 but not for 6 or 9.
    EXPECT_TRUE(usual_refusal(0));
    EXPECT_TRUE(usual_refusal(5));
    EXPECT_FALSE(usual_refusal(6));
    EXPECT_FALSE(usual_refusal(9));
}

}  // namespace
}  // namespace tav::test
