// The Vada Pau kitchen's flow table: the shipped scene loads with it; a child its steps, pours or
// tools take by index, or a button of a step, that is not where the table says refuses the scene
// with one error naming the dish; and cooked through by the follow-the-hints player, every timed
// call its manager makes is a row of the table with the row's delay, every timed row is made, and
// no step calls one without a row.
#include "recipes/vadapau/vada_pau_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/drivers/autoplay.h"
#include "app/shipped_game.h"
#include "platform/scene_data/scene_loader.h"
#include "recipes/vadapau/vada_pau_manager.h"
#include "shell/shell_fixture.h"

namespace kk::test {
namespace {

class VadaPauScene : public ::testing::Test {
  protected:
    void SetUp() override {
        prefs = freshFolder("vadapau-flow");
        g = std::make_unique<GameRun>(prefs);
        std::ifstream in(std::string(KK_SOURCE_DIR) + "/assets/scenes/5VadaPau.json");
        std::stringstream ss;
        ss << in.rdbuf();
        shipped = ss.str();
    }
    void TearDown() override {
        g.reset();
        std::filesystem::remove_all(prefs);
    }
    // Builds `text` as the next scene; the errors it was refused with, one per fault.
    std::vector<std::string> load(const std::string& text) {
        std::string error;
        g->engine.setSceneSource(
            [&](Engine& en, const std::string&, Scene& into, std::string& err) {
                built = g->loader->buildFromText(en, text, "5VadaPau.json", into, err);
                error = err;
                return built;
            });
        g->engine.loadSceneNow("5VadaPau");
        std::vector<std::string> out;
        for (size_t at = 0; !built && at <= error.size();) {
            size_t end = error.find("; ", at);
            if (end == std::string::npos) end = error.size();
            out.push_back(error.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    std::filesystem::path prefs;
    std::unique_ptr<GameRun> g;
    std::string shipped;
    bool built = false;
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += "\n  " + l;
    return s;
}

TEST_F(VadaPauScene, TheShippedKitchenLoadsWithItsFlowTable) {
    const auto errors = load(shipped);
    ASSERT_TRUE(built) << joined(errors);
    auto* m = g->engine.findFirst<VadaPauManager>();
    ASSERT_TRUE(m);
    EXPECT_EQ(&m->flowTable(), &vadaPauFlow());
}

TEST_F(VadaPauScene, AChildOrAButtonNotWhereTheTableSaysIsOneErrorNamingTheDish) {
    struct Case {
        const char* what;
        std::string from, to;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"the egg bowl's second tiki renamed", R"("name": "inEgg2")", R"("name": "inEggB")",
         R"(step "pour TikiwithOutEgg": field "tikiSpoonCollider": )"
         R"("kitchen/demo4/eggBowl/tikiSpoonCollider" has "inEggB" where it needs child 1 "inEgg2")"},
        {"the coated plate's third tiki renamed", R"("name": "coated3")", R"("name": "coatedC")",
         R"(step "pour SpoonTikiCollection": field "tikiCollectionCollider": )"
         R"("kitchen/demo4/tikiCollectionCollider" has "coatedC" where it needs child 2 "coated3")"},
        {"the spreader's own sauce renamed", R"("name": "sauceOnSpoon")", R"("name": "sauce")",
         R"(step "spreading the sauce": field "souceSpoon": )"
         R"("kitchen/demo6/sauceSlot/VadaPauMakingDragableIngredient" has "sauce" where it needs )"
         R"(child 1 "sauceOnSpoon")"},
        {"the first pan's frying node renamed", R"("name": "fry")", R"("name": "frying")",
         R"(step "pour PotatoPlate": field "oilLayerInPot": "kitchen/demo3/pan1" has "frying" )"
         R"(where it needs child 3 "fry")"},
        {"the bun's button runs nothing",
         R"("onClick": [{"target": "manager", "component": "VadaPauManager", "step": "PlaceBunLayer"}])",
         R"("onClick": [])",
         R"(step "PlaceBunLayer": field "source": the button of "kitchen/demo6/bunPlacingButton" )"
         R"(does not run it in the scene)"},
    };
    for (const Case& c : cases) {
        std::string text = shipped;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        const auto errors = load(text);
        EXPECT_FALSE(built) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what << joined(errors);
        EXPECT_NE(errors[0].find(R"(5VadaPau.json: node "manager": dish "Vada Pau": )" + c.error),
                  std::string::npos)
            << c.what << "\n  " << errors[0];
    }
}

struct Scheduled {
    std::string step;
    double delay;
    double at;
};

// The manager's timed calls of one played-through dish, as they were scheduled.
std::vector<Scheduled> playAndWatchTimedCalls(Engine& e, bool& finished) {
    std::vector<Scheduled> seen;
    finished = false;
    if (!e.loadSceneNow("5VadaPau")) return seen;
    auto* m = e.findFirst<VadaPauManager>();
    if (!m) return seen;
    const std::string owner = m->node().path() + ":VadaPauManager";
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

TEST(VadaPauFlow, EveryTimedCallOfTheDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    ShippedGame g(1280, 720);
    bool finished = false;
    const std::vector<Scheduled> seen = playAndWatchTimedCalls(g.e, finished);
    // A call of a step the table has no timed row for would have been written here, not made.
    for (const Log::Line& l : g.e.log().lines())
        EXPECT_EQ(l.text.find("in the flow table"), std::string::npos) << l.text;
    ASSERT_TRUE(finished) << "the dish was not cooked through";
    const DishFlow& f = vadaPauFlow();

    std::set<const FlowRow*> called;
    for (const Scheduled& s : seen) {
        const FlowRow* row = nullptr;
        for (const FlowRow& r : f.rows())
            if ((r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start) &&
                r.step == s.step && std::fabs(r.delay - s.delay) < 1e-4)
                row = &r;
        EXPECT_TRUE(row) << s.step << " called " << s.delay << " s ahead at " << s.at
                         << " s: no timed row of the flow table has that delay";
        if (row) called.insert(row);
    }
    for (const FlowRow& r : f.rows()) {
        if (r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start) {
            EXPECT_TRUE(called.count(&r)) << r.step << " from " << r.source << " after " << r.delay
                                          << " s: never called while the dish was cooked";
        }
    }
}

}  // namespace
}  // namespace kk::test
