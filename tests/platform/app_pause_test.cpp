// The app's pause while it is away from the player, on the headless engine and virtual clock:
// scaled time stands still and resumes at the game's own time scale, sounds wait where they
// are, and the components hear of it once each way however many reasons overlap.
#include "platform/os/app_pause.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/recording_audio.h"
#include "platform/core/engine.h"
#include "support/probe.h"

namespace kk {
namespace {

struct PauseProbe : Component {
    std::vector<bool> calls;
    std::function<void(bool)> react;
    void onApplicationPause(bool paused) override {
        calls.push_back(paused);
        if (react) react(paused);
    }
};

ClipRef clip(const std::string& name, double seconds) {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    c->lengthSeconds = seconds;
    return c;
}

class AppPauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto a = std::make_unique<RecordingAudio>(e.clock());
        audio = a.get();
        e.audio().setBackend(std::move(a));
        probe = &e.createNode("probe").addComponent<PauseProbe>();
        e.runFrames(1);
    }
    // Scaled seconds that pass over `seconds` of frames.
    double scaledOver(double seconds) {
        const double before = e.clock().time();
        e.runSeconds(seconds);
        return e.clock().time() - before;
    }
    int pauseCalls(const char* what) const {
        int n = 0;
        for (const auto& c : audio->calls()) n += c.what == what;
        return n;
    }
    Engine e;
    AppPause pause{e};
    RecordingAudio* audio = nullptr;
    PauseProbe* probe = nullptr;
};

TEST_F(AppPauseTest, AwayTimeStandsStillAndTheReturnKeepsTheGamesTimeScale) {
    // 1 while playing, 0 with the settings panel open: each comes back as it was.
    for (float scale : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        e.clock().timeScale = scale;
        pause.setAway(AwayReason::Minimised, true);
        EXPECT_TRUE(pause.paused());
        EXPECT_DOUBLE_EQ(scaledOver(2.0), 0.0);
        EXPECT_FLOAT_EQ(e.clock().deltaTime(), 0.0f);
        pause.setAway(AwayReason::Minimised, false);
        EXPECT_FALSE(pause.paused());
        EXPECT_FLOAT_EQ(e.clock().timeScale, scale);
        EXPECT_NEAR(scaledOver(1.0), scale, 1e-6);
    }
}

TEST_F(AppPauseTest, AScaledWaitHoldsWhileAwayAndEndsAfterTheReturn) {
    auto& waiter = e.createNode("waiter").addComponent<test::Probe>();
    e.runFrames(1);
    e.timedCalls().schedule(waiter, "Step", 1.0);
    e.runSeconds(0.5);
    pause.setAway(AwayReason::Background, true);
    e.runSeconds(3.0);
    EXPECT_EQ(waiter.stepCalls, 0);
    pause.setAway(AwayReason::Background, false);
    e.runSeconds(0.45);
    EXPECT_EQ(waiter.stepCalls, 0) << "0.95 s of the 1 s wait have passed";
    e.runSeconds(0.1);
    EXPECT_EQ(waiter.stepCalls, 1);
}

TEST_F(AppPauseTest, OverlappingReasonsPauseOnceAndResumeOnce) {
    pause.setAway(AwayReason::Minimised, true);
    pause.setAway(AwayReason::FocusLost, true);
    pause.setAway(AwayReason::Minimised, true);  // again: nothing new
    EXPECT_EQ(probe->calls, std::vector<bool>{true});
    pause.setAway(AwayReason::Minimised, false);
    EXPECT_TRUE(pause.paused()) << "still without focus";
    EXPECT_TRUE(pause.away(AwayReason::FocusLost));
    EXPECT_EQ(probe->calls, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(scaledOver(1.0), 0.0);
    pause.setAway(AwayReason::Hidden, false);  // never set: nothing
    pause.setAway(AwayReason::FocusLost, false);
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    pause.setAway(AwayReason::FocusLost, false);
    EXPECT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(e.log().count("app paused"), 1);
    EXPECT_EQ(e.log().count("app resumed"), 1);
    EXPECT_EQ(pauseCalls("pause"), 1);
    EXPECT_EQ(pauseCalls("resume"), 1);
}

TEST_F(AppPauseTest, TheGamePausingItselfWhileAwayStaysPausedOnTheReturn) {
    // A component that opens its pause panel when the app goes away (time scale 0).
    probe->react = [this](bool paused) {
        if (paused) e.clock().timeScale = 0.0f;
    };
    pause.setAway(AwayReason::FocusLost, true);
    e.runSeconds(1.0);
    pause.setAway(AwayReason::FocusLost, false);
    EXPECT_FLOAT_EQ(e.clock().timeScale, 0.0f);
    EXPECT_DOUBLE_EQ(scaledOver(1.0), 0.0) << "the game's own pause holds";

    // And the other way: the game closes its panel while away; time still waits for the return.
    probe->react = nullptr;
    pause.setAway(AwayReason::Minimised, true);
    e.clock().timeScale = 1.0f;
    EXPECT_DOUBLE_EQ(scaledOver(1.0), 0.0);
    pause.setAway(AwayReason::Minimised, false);
    EXPECT_NEAR(scaledOver(1.0), 1.0, 1e-6);
}

TEST_F(AppPauseTest, SoundsWaitWhereTheyAreAndGoOnWithoutARestart) {
    auto& music = e.createNode("music").addComponent<SoundChannel>();
    auto& effect = e.createNode("effect").addComponent<SoundChannel>();
    e.runFrames(1);
    music.loop = true;
    music.clip = clip("music.ogg", 24);
    music.play();
    effect.clip = clip("pour.ogg", 1.0);
    effect.play();
    e.runSeconds(0.6);
    pause.setAway(AwayReason::Minimised, true);
    EXPECT_TRUE(audio->paused());
    e.runSeconds(10.0);
    EXPECT_TRUE(effect.isPlaying()) << "paused with 0.4 s to go";
    audio->clearCalls();
    pause.setAway(AwayReason::Minimised, false);
    EXPECT_FALSE(audio->paused());
    e.runSeconds(0.3);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    e.runSeconds(0.2);
    EXPECT_FALSE(effect.isPlaying()) << "ended 0.4 s after the return";
    ASSERT_EQ(audio->calls().size(), 1u) << "the return resumes, nothing plays anew";
    EXPECT_EQ(audio->calls()[0].what, "resume");
}

}  // namespace
}  // namespace kk
