#pragma once
// Checks of the dishes against their flow tables: the kitchens in one table (a dish per row),
// the dish cooked through by the follow-the-hints player with every timed call of its manager
// held to its row, and a scene text built as the next scene, with the errors it was refused with.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/drivers/autoplay.h"
#include "platform/scene_data/scene_loader.h"
#include "recipes/baryani/baryani_flow.h"
#include "recipes/cholay/cholay_flow.h"
#include "recipes/dosa/dosa_flow.h"
#include "recipes/kit/dish_flow.h"
#include "recipes/kit/recipe_manager.h"
#include "recipes/samosas/samosas_flow.h"
#include "recipes/vadapau/vada_pau_flow.h"
#include "shell/shell_fixture.h"

namespace kk::test {

// --- the kitchens ---

/// The Dosa rows the player never reaches: the clay pot's tap from the shelf to the table (its
/// batter is poured once), and the dough branch, whose stage is in the scene but which no step
/// shows. Dosa's own test calls their steps directly.
inline bool dosaRowThePlayerNeverReaches(const FlowRow& r) {
    return (r.step == "EnableRiceAndChnayAddition" && r.source == "placeRiceBowlOnShelf") ||
           r.source == "OilFlaskClicked" || r.source == "DosaDoughMakingCompleted";
}

struct FlowKitchen {
    const char* name;  // the dish in test names
    const char* scene;
    const DishFlow& (*flow)();
    /// Timed rows the player never reaches, if any.
    bool (*unplayed)(const FlowRow&) = nullptr;
};

inline void PrintTo(const FlowKitchen& k, std::ostream* os) { *os << k.name; }

inline const std::vector<FlowKitchen>& flowKitchens() {
    static const std::vector<FlowKitchen> k = {
        {"Cholay", "2CholayBathuray", cholayFlow},
        {"Samosas", "3Samosay", samosasFlow},
        {"Dosa", "4Dosa", dosaFlow, dosaRowThePlayerNeverReaches},
        {"VadaPau", "5VadaPau", vadaPauFlow},
        {"Baryani", "6Baryani", baryaniFlow},
    };
    return k;
}

// --- timed calls against the table ---

struct ScheduledCall {
    std::string step;
    double delay;
    double at;
};

/// How the timed calls name `m`, their owner.
inline std::string timedCallOwner(const Component& m) {
    return m.node().path() + ":" + std::string(m.typeName());
}

/// The timed calls of `owner` pending now that were not in `before`, added to `seen` as
/// scheduled this frame: due their delay after the clock's time. `before` becomes what is
/// pending now.
inline void collectNewCalls(Engine& e, const std::string& owner,
                            std::multiset<std::pair<std::string, double>>& before,
                            std::vector<ScheduledCall>& seen) {
    std::multiset<std::pair<std::string, double>> now;
    for (const TimedCalls::Pending& p : e.timedCalls().describe()) {
        if (p.owner != owner) continue;
        now.insert({p.step, p.due});
        if (!before.count({p.step, p.due}))
            seen.push_back({p.step, p.due - e.clock().time(), e.clock().time()});
    }
    before = std::move(now);
}

/// The timed calls of `scene`'s manager (its first `M`) while the player cooks it through, as
/// they were scheduled; `finished` when the player finished.
template <class M = RecipeManager>
std::vector<ScheduledCall> playAndWatchTimedCalls(Engine& e, const std::string& scene,
                                                  bool& finished) {
    std::vector<ScheduledCall> seen;
    finished = false;
    if (!e.loadSceneNow(scene)) return seen;
    auto* m = e.findFirst<M>();
    if (!m) return seen;
    const std::string owner = timedCallOwner(*m);
    std::multiset<std::pair<std::string, double>> before;
    Autoplay player(
        e, [](const std::string&) {}, AutoplayOptions{});
    for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
        collectNewCalls(e, owner, before, seen);
    }
    finished = player.finished() && player.exitCode() == 0;
    return seen;
}

inline bool isTimedRow(const FlowRow& r) {
    return r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start;
}

/// A call of a step the table has no timed row for is written to the error log, not made.
inline void expectNoCallWithoutARow(Engine& e) {
    for (const Log::Line& l : e.log().lines())
        EXPECT_EQ(l.text.find("in the flow table"), std::string::npos) << l.text;
}

/// Every call in `seen` is a timed row of `f` with the row's delay; the rows they were.
inline std::set<const FlowRow*> expectEachCallARow(const std::vector<ScheduledCall>& seen,
                                                   const DishFlow& f) {
    std::set<const FlowRow*> called;
    for (const ScheduledCall& s : seen) {
        const FlowRow* row = nullptr;
        for (const FlowRow& r : f.rows())
            if (isTimedRow(r) && r.step == s.step && std::fabs(r.delay - s.delay) < 1e-4) row = &r;
        EXPECT_TRUE(row) << s.step << " called " << s.delay << " s ahead at " << s.at
                         << " s: no timed row of the flow table has that delay";
        if (row) called.insert(row);
    }
    return called;
}

/// Every call in `seen` is a timed row of `f` with the row's delay, and every timed row of `f`
/// that `among` takes (all without it) was called.
inline void expectCallsKeepToTheTable(
    const std::vector<ScheduledCall>& seen, const DishFlow& f,
    const std::function<bool(const FlowRow&)>& among = {},
    const char* never = "never called while the dish was cooked") {
    const std::set<const FlowRow*> called = expectEachCallARow(seen, f);
    for (const FlowRow& r : f.rows()) {
        if (isTimedRow(r) && (!among || among(r))) {
            EXPECT_TRUE(called.count(&r))
                << r.step << " from " << r.source << " after " << r.delay << " s: " << never;
        }
    }
}

// --- scene texts against the table ---

inline std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += "\n  " + l;
    return s;
}

/// `text` with its first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// The shipped text of the scene `scene` (assets/scenes/SCENE.json).
inline std::string shippedSceneText(const std::string& scene) {
    std::ifstream in(std::string(KK_SOURCE_DIR) + "/assets/scenes/" + scene + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Builds `text` (as the file `file`) as the engine's next scene; the errors it was refused with,
/// one per fault, and none when `built`.
inline std::vector<std::string> sceneRefusals(Engine& e, const SceneLoader& loader,
                                              const std::string& text, const std::string& file,
                                              bool& built) {
    std::string error;
    built = false;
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

/// A fault put into a shipped scene's text (its first `from` made `to`), and the errors it is
/// refused with, in order, each found in its line.
struct SceneFault {
    const char* what;
    std::string from, to;
    std::vector<std::string> errors;
};

/// A fresh game run with the shipped text of a kitchen's scene, to break and load as the next
/// scene.
class ShippedSceneText : public ::testing::Test {
  protected:
    explicit ShippedSceneText(std::string scene) : scene_(std::move(scene)) {}
    void SetUp() override {
        prefs = freshFolder("flow-" + scene_);
        g = std::make_unique<GameRun>(prefs);
        shipped = shippedSceneText(scene_);
        ASSERT_FALSE(shipped.empty()) << scene_;
    }
    void TearDown() override {
        g.reset();
        std::filesystem::remove_all(prefs);
    }
    /// The errors `text` is refused with; none when `built`.
    std::vector<std::string> load(const std::string& text) {
        return sceneRefusals(g->engine, *g->loader, text, file(), built);
    }
    /// Each fault alone refuses the scene with its errors.
    void expectRefused(const std::vector<SceneFault>& faults) {
        for (const SceneFault& c : faults) {
            const auto errors = load(replaced(shipped, c.from, c.to));
            EXPECT_FALSE(built) << c.what;
            ASSERT_EQ(errors.size(), c.errors.size()) << c.what << joined(errors);
            for (size_t i = 0; i < errors.size(); ++i)
                EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos)
                    << c.what << "\n  " << errors[i];
        }
    }
    /// How an error of the table of dish `dish` begins in this scene.
    std::string dishError(const std::string& dish) const {
        return file() + R"(: node "manager": dish ")" + dish + "\": ";
    }
    std::string file() const { return scene_ + ".json"; }

    std::filesystem::path prefs;
    std::unique_ptr<GameRun> g;
    std::string shipped;
    bool built = false;

  private:
    std::string scene_;
};

}  // namespace kk::test
