#pragma once
// Checks of a converted dish against its flow table, for each dish's flow test: the dish cooked
// through by the follow-the-hints player with every timed call of its manager held to its row,
// and a scene text built as the next scene, with the errors it was refused with.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/drivers/autoplay.h"
#include "platform/scene_data/scene_loader.h"
#include "recipes/kit/dish_flow.h"
#include "shell/shell_fixture.h"

namespace kk::test {

struct ScheduledCall {
    std::string step;
    double delay;
    double at;
};

/// The timed calls of `scene`'s manager of class `M` (named `className` in the timed calls) while
/// the player cooks it through, as they were scheduled; `finished` when the player finished.
template <class M>
std::vector<ScheduledCall> playAndWatchTimedCalls(Engine& e, const std::string& scene,
                                                  std::string_view className, bool& finished) {
    std::vector<ScheduledCall> seen;
    finished = false;
    if (!e.loadSceneNow(scene)) return seen;
    auto* m = e.findFirst<M>();
    if (!m) return seen;
    const std::string owner = m->node().path() + ":" + std::string(className);
    std::multiset<std::pair<std::string, double>> before;
    Autoplay player(e, [](const std::string&) {}, AutoplayOptions{});
    for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
        std::multiset<std::pair<std::string, double>> now;
        for (const TimedCalls::Pending& p : e.timedCalls().describe()) {
            if (p.owner != owner) continue;
            now.insert({p.step, p.due});
            // Scheduled in this frame: due its delay after this frame's time.
            if (!before.count({p.step, p.due}))
                seen.push_back({p.step, p.due - e.clock().time(), e.clock().time()});
        }
        before = std::move(now);
    }
    finished = player.finished() && player.exitCode() == 0;
    return seen;
}

inline bool isTimedRow(const FlowRow& r) {
    return r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start;
}

/// Every call in `seen` is a timed row of `f` with the row's delay, and every timed row of `f`
/// was called.
inline void expectCallsKeepToTheTable(const std::vector<ScheduledCall>& seen, const DishFlow& f) {
    std::set<const FlowRow*> called;
    for (const ScheduledCall& s : seen) {
        const FlowRow* row = nullptr;
        for (const FlowRow& r : f.rows())
            if (isTimedRow(r) && r.step == s.step && std::fabs(r.delay - s.delay) < 1e-4) row = &r;
        EXPECT_TRUE(row) << s.step << " called " << s.delay << " s ahead at " << s.at
                         << " s: no timed row of the flow table has that delay";
        if (row) called.insert(row);
    }
    for (const FlowRow& r : f.rows()) {
        if (isTimedRow(r)) {
            EXPECT_TRUE(called.count(&r)) << r.step << " from " << r.source << " after " << r.delay
                                          << " s: never called while the dish was cooked";
        }
    }
}

/// Builds `text` (as the file `file`) as the engine's next scene; the errors it was refused with,
/// one per fault, and none when `built`.
inline std::vector<std::string> sceneRefusals(Engine& e, const SceneLoader& loader,
                                              const std::string& text, const std::string& file,
                                              bool& built) {
    std::string error;
    e.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
        built = loader.buildFromText(en, text, file, into, err);
        error = err;
        return built;
    });
    e.loadSceneNow("case");
    std::vector<std::string> out;
    if (built) return out;
    for (size_t at = 0; at <= error.size();) {
        size_t end = error.find("; ", at);
        if (end == std::string::npos) end = error.size();
        out.push_back(error.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

/// A fresh game run with the shipped text of a kitchen's scene, to break and load as the next
/// scene.
class ShippedSceneText : public ::testing::Test {
  protected:
    explicit ShippedSceneText(std::string scene) : scene_(std::move(scene)) {}
    void SetUp() override {
        prefs = freshFolder("flow-" + scene_);
        g = std::make_unique<GameRun>(prefs);
        std::ifstream in(std::string(KK_SOURCE_DIR) + "/assets/scenes/" + scene_ + ".json");
        std::stringstream ss;
        ss << in.rdbuf();
        shipped = ss.str();
        ASSERT_FALSE(shipped.empty()) << scene_;
    }
    void TearDown() override {
        g.reset();
        std::filesystem::remove_all(prefs);
    }
    /// The errors `text` is refused with; none when `built`.
    std::vector<std::string> load(const std::string& text) {
        return sceneRefusals(g->engine, *g->loader, text, scene_ + ".json", built);
    }
    /// `text` with its first `from` replaced by `to`.
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    static std::string joined(const std::vector<std::string>& v) {
        std::string s;
        for (auto& l : v) s += "\n  " + l;
        return s;
    }

    std::filesystem::path prefs;
    std::unique_ptr<GameRun> g;
    std::string shipped;
    bool built = false;

  private:
    std::string scene_;
};

}  // namespace kk::test
