// The Samosas kitchen keeps to its flow table: the shipped scene loads with it, a fault of the
// scene against it refuses the scene with one error naming the dish, the step and the field,
// and cooked through by the follow-the-hints player every timed call its manager makes is a row
// of the table with the row's delay, every timed row is made, and no step calls one without a
// row.
#include "recipes/samosas/samosas_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/drivers/autoplay.h"
#include "app/shipped_game.h"
#include "recipes/samosas/samosas_manager.h"
#include "shell/shell_fixture.h"

namespace kk::test {
namespace {

constexpr const char* kScene = "3Samosay";

struct Scheduled {
    std::string step;
    double delay;
    double at;
};

// The manager's timed calls of one played-through dish, as they were scheduled.
std::vector<Scheduled> playAndWatchTimedCalls(Engine& e, bool& finished) {
    std::vector<Scheduled> seen;
    finished = false;
    if (!e.loadSceneNow(kScene)) return seen;
    auto* m = e.findFirst<SamosasManager>();
    if (!m) return seen;
    const std::string owner = m->node().path() + ":SamosasManager";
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

bool timed(const FlowRow& r) {
    return r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start;
}

TEST(SamosasFlow, EveryTimedCallOfTheDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    ShippedGame g(1280, 720);
    bool finished = false;
    const std::vector<Scheduled> seen = playAndWatchTimedCalls(g.e, finished);
    // A call of a step the table has no timed row for would have been written here, not made.
    for (const Log::Line& l : g.e.log().lines())
        EXPECT_EQ(l.text.find("in the flow table"), std::string::npos) << l.text;
    ASSERT_TRUE(finished) << "the dish was not cooked through";
    const DishFlow& f = samosasFlow();

    std::set<const FlowRow*> called;
    for (const Scheduled& s : seen) {
        const FlowRow* row = nullptr;
        for (const FlowRow& r : f.rows())
            if (timed(r) && r.step == s.step && std::fabs(r.delay - s.delay) < 1e-4) row = &r;
        EXPECT_TRUE(row) << s.step << " called " << s.delay << " s ahead at " << s.at
                         << " s: no timed row of the flow table has that delay";
        if (row) called.insert(row);
    }
    for (const FlowRow& r : f.rows()) {
        if (timed(r)) {
            EXPECT_TRUE(called.count(&r)) << r.step << " from " << r.source << " after " << r.delay
                                          << " s: never called while the dish was cooked";
        }
    }
}

// --- the shipped scene against the table ---

class SamosasScene : public ::testing::Test {
  protected:
    void SetUp() override {
        prefs = freshFolder("samosas-flow");
        g = std::make_unique<GameRun>(prefs);
        std::ifstream in(std::string(KK_SOURCE_DIR) + "/assets/scenes/" + kScene + ".json");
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
        built = false;
        g->engine.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
            built = g->loader->buildFromText(en, text, std::string(kScene) + ".json", into, err);
            error = err;
            return built;
        });
        g->engine.loadSceneNow("case");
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
};

TEST_F(SamosasScene, LoadsWithItsFlowTable) {
    const auto errors = load(shipped);
    EXPECT_TRUE(built) << joined(errors);
}

TEST_F(SamosasScene, EachFaultOfTheSceneAgainstTheTableIsNamedByItsStepAndField) {
    struct Case {
        const char* what;
        std::string from, to;
        std::vector<std::string> errors;
    };
    const std::string dish = R"(3Samosay.json: node "manager": dish "Samosas": )";
    const std::vector<Case> cases = {
        {"the second fold's button runs nothing of the manager",
         R"([{"target": "manager", "component": "SamosasManager", "step": "foldPati2"}])", "[]",
         {dish + R"(step "foldPati2": field "source": the button of "kitchen/demo2/patiFloding2Button" does not run it in the scene)"}},
        {"the bowl's tap area runs another step",
         R"("step": "PlacePotatoMixtureOnShelf")", R"("step": "PlaceBowlBack")",
         {dish + R"(step "PlacePotatoMixtureOnShelf": field "source": the button of "kitchen/fillingBowl/newPatatoMixtureBowl/tapMarker" does not run it in the scene)",
          dish + R"(step "PlaceBowlBack": field "trigger": the scene binds it to the button of "kitchen/fillingBowl/newPatatoMixtureBowl/tapMarker", which no row names)"}},
        {"the pan's frying place, found through the oil layer, has another name",
         R"({"name": "frying")", R"({"name": "fried")",
         {dish + R"(step "pour SamosasPlate": field "oilLayerInPot": "kitchen/demo4/pan" has "fried" where it needs child 0 "frying")"}},
        {"the bowl's back marker is not a button",
         R"("image": {"sprite": "art/cholay/tap_marker.png", "raycastTarget": true}, "button": {"interactable": true, "onClick": [{"target": "manager", "component": "SamosasManager", "step": "PlaceBowlBack"}]}, )",
         R"("image": {"sprite": "art/cholay/tap_marker.png", "raycastTarget": true}, )",
         {dish + R"(step "PlaceBowlBack": field "source": node "kitchen/fillingBowl/newPatatoMixtureBowl/backMarker" has no button)",
          dish + R"(step "PlaceBowlBack": field "newPatatoMixtureBowl": its child 5 "backMarker" has no Button)"}},
        {"the rolling pin is not the sheet's tool",
         R"({"type": "RollingPanController", )", R"({"type": "DoughMixerController", )",
         {dish + R"(step "DoughMakingWithRollingPanCompleted": field "component": node "kitchen/demo2/rollingPin" has no RollingPanController)"}},
        {"the knife runs a step the manager lacks, named by the loader alone",
         R"("step": "KnifeClicked")", R"("step": "KnifeClickd")",
         {R"(unknown step "KnifeClickd" of SamosasManager)"}},
    };
    for (const Case& c : cases) {
        const auto errors = load(replaced(shipped, c.from, c.to));
        EXPECT_FALSE(built) << c.what;
        ASSERT_EQ(errors.size(), c.errors.size()) << c.what << joined(errors);
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << c.what << "\n  " << errors[i];
    }
}

}  // namespace
}  // namespace kk::test
