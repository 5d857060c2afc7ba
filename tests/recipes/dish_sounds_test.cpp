// Every action a child takes in a kitchen is heard: from the start of each of the
// follow-the-hints player's actions to the start of the next one, some sound starts at an
// audible volume (a click, a pour, a cut, a cheer, a bite). Kitchens join the table as they
// are built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "app/drivers/autoplay.h"
#include "platform/backends/sdl/sdl_assets.h"

namespace kk {
namespace {

struct Heard {
    std::vector<std::string> actions;
    std::vector<double> startedAt;  // real time of each action's start
    std::vector<RecordingAudio::Call> sounds;
    int exitCode = -1;
};

Heard playAndListen(const std::string& scene) {
    Heard h;
    auto prefs = test::freshFolder("heard");
    {
        test::GameRun run(prefs);
        Engine& e = run.engine;
        const AssetPaths paths{std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR};
        installSpriteLoader(e.assets(), paths);
        installHeadlessClipLoader(e.assets(), paths);
        if (!e.loadSceneNow(scene)) return h;
        AutoplayOptions opt;
        opt.onStage = [&](int, const char* moment) {
            if (std::string(moment) == "before") h.startedAt.push_back(e.clock().realTime());
        };
        Autoplay player(
            e, [&](const std::string& line) { h.actions.push_back(line); }, opt);
        for (int i = 0; i < 60 * 900 && !player.finished(); ++i) {
            player.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
        }
        h.exitCode = player.finished() ? player.exitCode() : -1;
        h.startedAt.push_back(e.clock().realTime() + 1e-6);  // the end closes the last action
        for (const auto& c : run.audio->calls())
            if ((c.what == "play" || c.what == "loop" || c.what == "oneshot") && c.volume > 0.01f &&
                !c.clip.empty())
                h.sounds.push_back(c);
    }
    std::filesystem::remove_all(prefs);
    return h;
}

class DishSounds : public ::testing::TestWithParam<const char*> {};

TEST_P(DishSounds, EveryActionIsHeard) {
    const Heard h = playAndListen(GetParam());
    ASSERT_EQ(h.exitCode, 0) << "the player did not finish " << GetParam();
    std::vector<std::string> actions;
    for (const auto& a : h.actions)
        if (a.rfind("autoplay: ", 0) == 0) actions.push_back(a);
    ASSERT_EQ(actions.size() + 1, h.startedAt.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        bool heard = false;
        for (const auto& s : h.sounds)
            heard = heard || (s.realTime >= h.startedAt[i] && s.realTime < h.startedAt[i + 1]);
        EXPECT_TRUE(heard) << "no sound for \"" << actions[i] << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Kitchens, DishSounds,
                         ::testing::Values("2CholayBathuray", "3Samosay", "4Dosa", "5VadaPau",
                                           "6Baryani"),
                         [](const auto& info) { return std::string(info.param).substr(1); });

}  // namespace
}  // namespace kk
