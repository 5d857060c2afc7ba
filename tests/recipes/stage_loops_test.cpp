// Nothing a stage keeps going outlives it: the follow-the-hints player cooks each kitchen, and
// once a stage has been swapped out by its fade (and the fade is over), no looping sound started
// during that stage still plays, no endless particle effect started then still emits, and no
// tween still runs on a node of the hidden stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "app/drivers/autoplay.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/render/render_components.h"
#include "platform/tween/tween.h"

namespace kk {
namespace {

// After the swap the fade still takes 1 s to clear; a stage's leftovers get a little more.
constexpr double kSettle = 2.5;

bool within(const SceneNode* n, const SceneNode* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

std::string path(const SceneNode* n) {
    std::string p;
    for (; n; n = n->parent()) p = "/" + n->name + p;
    return p;
}

struct Loop {
    int channel;
    std::string clip;
    double start;
};

// Cooks `scene` and returns one line per leftover of an ended stage; `stagesEnded` counts the
// stage changes seen.
std::vector<std::string> leftovers(const std::string& scene, int& stagesEnded, int& exitCode) {
    std::vector<std::string> found;
    auto prefs = test::freshFolder("loops");
    {
        test::GameRun run(prefs);
        Engine& e = run.engine;
        const AssetPaths paths{std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR};
        installSpriteLoader(e.assets(), paths);
        installHeadlessClipLoader(e.assets(), paths);
        if (!e.loadSceneNow(scene)) {
            ADD_FAILURE() << scene << " did not load";
            return found;
        }
        Autoplay player(e, [](const std::string&) {}, {});
        std::vector<SceneNode*> stages;
        for (int k = 1;; ++k) {
            SceneNode* d = e.findNode("kitchen/demo" + std::to_string(k));
            if (!d) break;
            stages.push_back(d);
        }
        EXPECT_GE(stages.size(), 4u) << scene;
        std::vector<double> shownSince(stages.size(), -1);  // -1 while hidden
        struct Check {
            size_t stage;
            double from, to, at;
        };
        std::vector<Check> checks;
        std::map<int, Loop> loops;                         // sounding loops by channel
        std::map<const ParticleEffect*, double> emitting;  // endless effects by start time
        size_t seen = 0;
        for (int i = 0; i < 60 * 900 && !(player.finished() && checks.empty()); ++i) {
            if (!player.finished()) player.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
            const double now = e.clock().time();
            const auto& calls = run.audio->calls();
            for (; seen < calls.size(); ++seen) {
                const auto& c = calls[seen];
                if (c.what == "loop")
                    loops[c.channel] = {c.channel, c.clip, now};
                else if (c.what == "stop" || c.what == "play")
                    loops.erase(c.channel);
            }
            std::map<const ParticleEffect*, double> still;
            // One that plays on a hidden node emits nothing: only those on screen count.
            for (ParticleEffect* p : e.findAll<ParticleEffect>(false))
                if (p->isActiveAndEnabled() && p->isPlaying() &&
                    (p->settings.loop || p->settings.duration <= 0)) {
                    auto was = emitting.find(p);
                    still[p] = was == emitting.end() ? now : was->second;
                }
            emitting = std::move(still);
            for (size_t k = 0; k < stages.size(); ++k) {
                const bool on = stages[k]->activeSelf();
                if (on && shownSince[k] < 0) shownSince[k] = now;
                if (!on && shownSince[k] >= 0) {
                    checks.push_back({k, shownSince[k], now, now + kSettle});
                    shownSince[k] = -1;
                    ++stagesEnded;
                }
            }
            for (auto it = checks.begin(); it != checks.end();) {
                if (now + 1e-9 < it->at) {
                    ++it;
                    continue;
                }
                const std::string stage = "demo" + std::to_string(it->stage + 1);
                const SceneNode* root = stages[it->stage];
                char when[64];
                std::snprintf(when, sizeof when, " (stage shown %.1f-%.1f s)", it->from, it->to);
                for (const auto& [ch, l] : loops)
                    if (l.start >= it->from && l.start <= it->to)
                        found.push_back(stage + ": the loop " + l.clip + " on channel " +
                                        std::to_string(ch) + " still sounds" + when);
                for (const auto& [p, since] : emitting)
                    if (since >= it->from && since <= it->to)
                        found.push_back(stage + ": the particle effect " + path(&p->node()) +
                                        " still emits" + when);
                std::vector<const SceneNode*> endless = e.tweens().targets(true);
                for (const SceneNode* t : e.tweens().targets())
                    if (t && within(t, root) && !root->activeSelf())
                        found.push_back(
                            stage + ": a" +
                            (std::count(endless.begin(), endless.end(), t) ? "n endless" : "") +
                            " tween still runs on " + path(t) + when);
                it = checks.erase(it);
            }
        }
        exitCode = player.finished() ? player.exitCode() : -1;
    }
    std::filesystem::remove_all(prefs);
    return found;
}

class StageLoops : public ::testing::TestWithParam<const char*> {};

TEST_P(StageLoops, NothingOfAStageRunsOnceItHasGone) {
    int ended = 0, exitCode = -1;
    const std::vector<std::string> found = leftovers(GetParam(), ended, exitCode);
    EXPECT_EQ(exitCode, 0) << "the player did not finish " << GetParam();
    EXPECT_GE(ended, 3) << "too few stage changes seen";
    std::string all;
    for (const auto& f : found) all += "\n  " + f;
    EXPECT_TRUE(all.empty()) << GetParam() << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(Kitchens, StageLoops,
                         ::testing::Values("2CholayBathuray", "3Samosay", "4Dosa", "5VadaPau",
                                           "6Baryani"),
                         [](const auto& info) { return std::string(info.param).substr(1); });

}  // namespace
}  // namespace kk
