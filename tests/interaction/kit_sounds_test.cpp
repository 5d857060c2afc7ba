// The kit's sounds go to the sound manager's effect channel: the knife hook, and a finale whose
// praise voice overlaps the bite sound of the same tap.
#include "interaction/guest.h"
#include "interaction/kit_scene.h"
#include "interaction/knife_cutting_sound_player.h"
#include "interaction/plate_scene.h"
#include "interaction/tap_to_eat.h"
#include "platform/audio/recording_audio.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "shell/sound_manager.h"

namespace kk {
namespace {

// Checks which clips reach the effect channel by reading back the calls a recording backend keeps.
// SetUp swaps the recorder in, gives the sound manager its clips and runs the frame that makes it
// the engine's instance. The tests then set off sounds through a knife step, a guest's reactions
// or taps on bite spots, and compare what oneShots() returns. The recording grows through a whole
// test, so checks made midway compare against a count taken just before.
struct KitSoundsTest : test::KitScene {
    RecordingAudio* audio = nullptr;
    int effectChannel = -1;

    void SetUp() override {
        audio = &recordAudio();
        auto& sm = soundManager();
        sm.knifeCutting2 = e.assets().clip("sound/knifeCutting2.ogg");
        sm.taptoEatSound = e.assets().clip("sound/taptoEatSound.ogg");
        sm.cheerUpSounds = {e.assets().clip("sound/cheer1.ogg"),
                            e.assets().clip("sound/cheer2.ogg")};
        frames(1);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // manager the engine doesn't know.
        ASSERT_EQ(SoundManager::instance(e), &sm);
    }
    std::vector<RecordingAudio::Call> oneShots() const {
        std::vector<RecordingAudio::Call> out;
        for (auto& c : audio->calls())
            if (c.what == "oneshot") out.push_back(c);
        return out;
    }
};

TEST_F(KitSoundsTest, KnifeHookPlaysTheCutOnceOnTheEffectChannel) {
    auto& knife = e.createNode("knife").addComponent<KnifeCuttingSoundPlayer>();
    // The step is reached by its name as a string, so a wrong name shows up here as false and not
    // at compile time.
    ASSERT_TRUE(knife.callStep("PlayKnifeCuttingSound"));
    auto shots = oneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "sound/knifeCutting2.ogg");
}

TEST_F(KitSoundsTest, TheGuestMakesItsOwnSmallSoundsAndIsQuietWithoutThem) {
    SceneNode& stage = e.createNode("stage");
    auto& guest = e.createNode("guest").addComponent<Guest>();
    guest.spots = {{&stage, {-5, -4, 0}, 0.6f, 1, false}};
    guest.giggle = e.assets().clip("sound/guest_giggle.ogg");
    guest.gasp = e.assets().clip("sound/guest_gasp.ogg");
    guest.chew = e.assets().clip("sound/guest_chew.ogg");
    guest.mmm = e.assets().clip("sound/guest_mmm.ogg");
    frames(1);
    struct Case {
        Guest::Reaction r;
        const char* clip;  // nullptr: no sound
    };
    for (Case c : {Case{Guest::Reaction::Happy, "sound/guest_giggle.ogg"},
                   Case{Guest::Reaction::Wow, "sound/guest_gasp.ogg"},
                   Case{Guest::Reaction::Hungry, nullptr},
                   Case{Guest::Reaction::Chew, "sound/guest_chew.ogg"}}) {
        // Earlier cases stay in the recording, so each case is judged by how much the count grows:
        // by one with a clip, by none for Hungry.
        const size_t before = oneShots().size();
        guest.react(c.r);
        auto shots = oneShots();
        ASSERT_EQ(shots.size(), before + (c.clip ? 1 : 0)) << Guest::reactionName(c.r);
        if (c.clip) {
            EXPECT_EQ(shots.back().clip, c.clip);
        }
    }
    // Full while chewing: the "mmm" comes with the full face, once the mouthful is chewed.
    const size_t before = oneShots().size();
    // Chew was the loop's last case and no frame has run since, so the guest is still chewing
    // here. Reordering the cases would break this step.
    guest.react(Guest::Reaction::Full);
    EXPECT_EQ(oneShots().size(), before);
    // Seconds become frames at 60 a second; the cast drops any fraction, and two more frames carry
    // the run past the end of the chewing.
    frames(static_cast<int>(Guest::kChewSeconds * 60) + 2);
    ASSERT_EQ(oneShots().size(), before + 1);
    EXPECT_EQ(oneShots().back().clip, "sound/guest_mmm.ogg");
    // A guest whose scene names no sounds reacts in silence.
    guest.giggle = nullptr;
    const size_t quiet = oneShots().size();
    guest.react(Guest::Reaction::Happy);
    EXPECT_EQ(oneShots().size(), quiet);
}

TEST_F(KitSoundsTest, TheLastBiteSoundsTogetherWithAPraiseVoice) {
    tapToEat::registerDish(registry, {"KitSoundsThreeBiteManager", 3});
    e.createNode("dish").addComponent<test::FakeRecipeManager>("KitSoundsThreeBiteManager");
    std::vector<SceneNode*> spots;
    for (int i = 0; i < 3; ++i) {
        SceneNode& s = e.createNode("bite" + std::to_string(i));
        s.setWorldPosition({-3.0f + 3 * i, 0, 0});
        s.addComponent<BoxCollider>();
        s.addComponent<tapToEat>();
        spots.push_back(&s);
    }
    frames(1);
    for (SceneNode* s : spots) {
        press(s->worldPosition());
        frames(1);
        release(s->worldPosition());
        frames(1);
    }
    auto shots = oneShots();
    // Three bite sounds and one praise voice, in the order they were played.
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shots[static_cast<size_t>(i)].clip, "sound/taptoEatSound.ogg");
    // rfind from position 0 tests for a prefix, so either cheer clip passes, whichever was picked.
    EXPECT_EQ(shots[3].clip.rfind("sound/cheer", 0), 0u) << shots[3].clip;
    EXPECT_EQ(shots[3].channel, shots[2].channel);
    EXPECT_EQ(shots[3].realTime, shots[2].realTime) << "same tap, overlapping on one channel";
}

}  // namespace
}  // namespace kk
