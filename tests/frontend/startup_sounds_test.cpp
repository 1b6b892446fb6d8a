// The start-up's sounds through the front end: which clips play in which
// order, the heartbeat's timer, the splash's check box, and letting go of
// the sound device when a game starts.
#include "frontend/startup_sounds.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "frontend/frontend.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Remembers every clip asked for; can be made to fail at start.
class RecordingSounds : public SoundEffects {
public:
    std::vector<SoundEffect> played;
    bool startWorks = true;
    int starts = 0;
    int releases = 0;
    bool play(SoundEffect effect) override {
        played.push_back(effect);
        return releases == 0;
    }
    bool start() override {
        ++starts;
        return startWorks;
    }
    void release() override { ++releases; }
};

// The heartbeat's timer as calls; while the splash shows, `beatsDuringLoad`
// ticks of it arrive, as they would while the catalogue loads.
class SoundHost : public HeadlessHost {
public:
    explicit SoundHost(Context& ctx) : HeadlessHost(&ctx) {}
    SoundEffects* sound_effects() override { return engine; }
    void set_heartbeat(bool running, int intervalMs) override {
        heartbeat.push_back(running ? intervalMs : 0);
    }
    void show_sound_check_box(bool shown, bool checked) override {
        checkBox.push_back(shown ? (checked ? "shown, ticked" : "shown, clear") : "hidden");
    }
    void show_splash(bool shown) override {
        if (shown && fe)
            for (int i = 0; i < beatsDuringLoad; ++i) {
                if (onBeat) onBeat(i);
                fe->startup_sounds().beat();
            }
    }

    SoundEffects* engine = nullptr;
    Frontend* fe = nullptr;
    int beatsDuringLoad = 0;
    std::function<void(int)> onBeat;
    std::vector<int> heartbeat;  // intervals set, 0 for stopped
    std::vector<std::string> checkBox;
};

class StartupSoundsTest : public test::ProgramTest {
protected:
    StartupSoundsTest() : host(*ctx), fe(*ctx, host) {
        folder.write("TAVCFG/emus.txt", "\r\n");  // no welcome scan
        host.engine = &sounds;
        host.fe = &fe;
    }
    void start() {
        ASSERT_TRUE(fe.open_game_table());
        fe.start_up();
    }
    void settings_with(const std::string& lines) {
        folder.write("TAVCFG/settings.txt", "TAVRIN.EXE SETTIMGS\r\n" + lines);
    }

    RecordingSounds sounds;
    SoundHost host;
    Frontend fe;
};

using E = SoundEffect;

TEST_F(StartupSoundsTest, TheHeartbeatAlternatesAndTheReadyClipEndsTheStart) {
    host.beatsDuringLoad = 5;
    start();
    EXPECT_EQ(sounds.starts, 1);
    EXPECT_TRUE(ctx->flags.soundsavailable);
    EXPECT_EQ(sounds.played, (std::vector<E>{E::HeartbeatA, E::HeartbeatB, E::HeartbeatA,
                                             E::HeartbeatB, E::HeartbeatA, E::Ready}));
    // Stopped while the engine starts, running from 500 ms, quickening by
    // 30 ms a beat, stopped at the end.
    EXPECT_EQ(host.heartbeat, (std::vector<int>{0, 500, 470, 440, 410, 380, 350, 0}));
    EXPECT_EQ(host.checkBox, (std::vector<std::string>{"shown, ticked"}));
}

TEST_F(StartupSoundsTest, TheHeartbeatQuickensToFiveBeatsASecondAndStaysThere) {
    StartupSounds beats(*ctx, host);
    ctx->flags.soundsavailable = true;
    beats.reset();
    std::vector<int> intervals;
    for (int i = 0; i < 14; ++i) {
        beats.beat();
        intervals.push_back(beats.interval());
    }
    EXPECT_EQ(intervals, (std::vector<int>{470, 440, 410, 380, 350, 320, 290, 260, 230, 200, 200,
                                           200, 200, 200}));
}

TEST_F(StartupSoundsTest, StartUpSoundsSwitchedOffPlayNoBeatButKeepTheEngineForThePassword) {
    settings_with("20,Y\r\n");
    host.beatsDuringLoad = 4;
    start();
    EXPECT_EQ(sounds.starts, 1);
    EXPECT_FALSE(ctx->flags.soundsavailable);
    EXPECT_FALSE(ctx->flags.soundfailed);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(host.checkBox, (std::vector<std::string>{"hidden"}));
    // The heartbeat timer is never started.
    for (std::size_t i = 0; i + 1 < host.heartbeat.size(); ++i)
        if (host.heartbeat[i] == 500) ADD_FAILURE() << "the heartbeat was started";
    // A game start leaves the engine to the password window.
    fe.startup_sounds().game_starting();
    EXPECT_EQ(sounds.releases, 0);
}

TEST_F(StartupSoundsTest, UntickingTheSplashBoxSilencesTheRestAndIsSaved) {
    host.beatsDuringLoad = 4;
    host.onBeat = [this](int beat) {
        if (beat == 2) fe.startup_sounds().check_box_clicked(false);
    };
    start();
    EXPECT_EQ(sounds.played, (std::vector<E>{E::HeartbeatA, E::HeartbeatB}));
    EXPECT_TRUE(ctx->settings.nostartupsounds);
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("\r\n20,Y\r\n"), std::string::npos);
    EXPECT_EQ(host.checkBox, (std::vector<std::string>{"shown, ticked", "hidden"}));
}

TEST_F(StartupSoundsTest, AnEngineThatCannotStartKeepsEverySoundOff) {
    sounds.startWorks = false;
    host.beatsDuringLoad = 3;
    start();
    EXPECT_FALSE(ctx->flags.soundsavailable);
    // The password window stays silent too.
    EXPECT_TRUE(ctx->flags.soundfailed);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(StartupSoundsTest, ClosingTheSplashEndsWithoutTheReadyClipAndLetsGoOfTheDevice) {
    host.beatsDuringLoad = 2;
    host.onBeat = [this](int) { ctx->flags.loadcancelled = true; };
    start();
    EXPECT_EQ(sounds.played, (std::vector<E>{E::HeartbeatA, E::HeartbeatB}));
    EXPECT_EQ(sounds.releases, 1);
    EXPECT_EQ(host.heartbeat.back(), 0);
}

TEST_F(StartupSoundsTest, AGameStartHandsTheDeviceToTheEmulator) {
    start();
    fe.startup_sounds().game_starting();
    EXPECT_EQ(sounds.releases, 1);
}

TEST_F(StartupSoundsTest, WithoutAnEngineNothingPlaysAndNothingFails) {
    host.engine = nullptr;
    host.beatsDuringLoad = 2;
    start();
    EXPECT_FALSE(ctx->flags.soundsavailable);
    EXPECT_FALSE(ctx->flags.soundfailed);
}

}  // namespace
}  // namespace tav
