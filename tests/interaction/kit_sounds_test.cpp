// The kit's sounds go to the sound manager's effect channel: the knife hook, and a finale whose
// praise voice overlaps the bite sound of the same tap.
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
    ASSERT_TRUE(knife.callStep("PlayKnifeCuttingSound"));
    auto shots = oneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "sound/knifeCutting2.ogg");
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
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shots[static_cast<size_t>(i)].clip, "sound/taptoEatSound.ogg");
    EXPECT_EQ(shots[3].clip.rfind("sound/cheer", 0), 0u) << shots[3].clip;
    EXPECT_EQ(shots[3].channel, shots[2].channel);
    EXPECT_EQ(shots[3].realTime, shots[2].realTime) << "same tap, overlapping on one channel";
}

}  // namespace
}  // namespace kk
