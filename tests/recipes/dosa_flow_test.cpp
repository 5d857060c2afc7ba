// The Dosa kitchen keeps the timings of its flow table: cooked through by the follow-the-hints
// player, every timed call its manager makes is a row of the table with the row's delay, every
// timed row is made (the few the player never reaches by their steps called directly),
// and no step calls one without a row. Its shipped scene loads with the table; a fault of the
// scene against it refuses the scene with one error naming the dish, the step and the field.
#include "recipes/dosa/dosa_flow.h"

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
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/kitchen_fixture.h"
#include "shell/shell_fixture.h"

namespace kk::test {
namespace {

struct Scheduled {
    std::string step;
    double delay;
    double at;
};

// The timed calls of `owner` pending now that were not in `before`, as scheduled this frame: due
// their delay after the clock's time. `before` becomes what is pending now.
void collectNewCalls(Engine& e, const std::string& owner,
                     std::multiset<std::pair<std::string, double>>& before,
                     std::vector<Scheduled>& seen) {
    std::multiset<std::pair<std::string, double>> now;
    for (const TimedCalls::Pending& p : e.timedCalls().describe()) {
        if (p.owner != owner) continue;
        now.insert({p.step, p.due});
        if (!before.count({p.step, p.due}))
            seen.push_back({p.step, p.due - e.clock().time(), e.clock().time()});
    }
    before = std::move(now);
}

std::string ownerOf(const DosaMakingManager& m) { return m.node().path() + ":DosaMakingManager"; }

bool isTimed(const FlowRow& r) {
    return r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start;
}

// The timed row of the table `s` was scheduled by: its step with its delay.
const FlowRow* rowOf(const Scheduled& s) {
    const FlowRow* row = nullptr;
    for (const FlowRow& r : dosaFlow().rows())
        if (isTimed(r) && r.step == s.step && std::fabs(r.delay - s.delay) < 1e-4) row = &r;
    return row;
}

// Holds each call to a row of the table; the rows they were.
std::set<const FlowRow*> expectEachCallARow(const std::vector<Scheduled>& seen) {
    std::set<const FlowRow*> called;
    for (const Scheduled& s : seen) {
        const FlowRow* row = rowOf(s);
        EXPECT_TRUE(row) << s.step << " called " << s.delay << " s ahead at " << s.at
                         << " s: no timed row of the flow table has that delay";
        if (row) called.insert(row);
    }
    return called;
}

void expectNoCallWithoutARow(Engine& e) {
    // A call of a step the table has no timed row for would have been written here, not made.
    for (const Log::Line& l : e.log().lines())
        EXPECT_EQ(l.text.find("in the flow table"), std::string::npos) << l.text;
}

// The rows the player never reaches: the clay pot's tap from the shelf to the table (its batter
// is poured once), and the dough branch, whose stage is in the scene but which no step shows.
bool unplayed(const FlowRow& r) {
    return (r.step == "EnableRiceAndChnayAddition" && r.source == "placeRiceBowlOnShelf") ||
           r.source == "OilFlaskClicked" || r.source == "DosaDoughMakingCompleted";
}

TEST(DosaFlow, EveryTimedCallOfTheCookedDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    ShippedGame g(1280, 720);
    Engine& e = g.e;
    std::vector<Scheduled> seen;
    bool finished = false;
    ASSERT_TRUE(e.loadSceneNow("4Dosa"));
    auto* m = e.findFirst<DosaMakingManager>();
    ASSERT_TRUE(m);
    const std::string owner = ownerOf(*m);
    std::multiset<std::pair<std::string, double>> before;
    {
        Autoplay player(e, [](const std::string&) {}, AutoplayOptions{});
        for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
            player.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
            collectNewCalls(e, owner, before, seen);
        }
        finished = player.finished() && player.exitCode() == 0;
    }
    expectNoCallWithoutARow(e);
    ASSERT_TRUE(finished) << "the dish was not cooked through";

    const std::set<const FlowRow*> called = expectEachCallARow(seen);
    for (const FlowRow& r : dosaFlow().rows())
        if (isTimed(r) && !unplayed(r)) {
            EXPECT_TRUE(called.count(&r)) << r.step << " from " << r.source << " after " << r.delay
                                          << " s: never called while the dish was cooked";
        }
}

struct DosaUnplayedSteps : KitchenTest<DosaMakingManager> {
    DosaUnplayedSteps() : KitchenTest("4Dosa", 12) {}
};

TEST_F(DosaUnplayedSteps, TheirTimedCallsHaveTheDelaysOfTheirRows) {
    const std::string owner = ownerOf(*m);
    std::multiset<std::pair<std::string, double>> before;
    std::vector<Scheduled> seen;
    collectNewCalls(*e, owner, before, seen);
    seen.clear();
    // Each call, then `s` seconds frame by frame, watching what is scheduled.
    DosaMakingManager& mm = *m;
    Engine& en = *e;
    auto step = [&](void (DosaMakingManager::*f)(), double s) {
        (mm.*f)();
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            collectNewCalls(en, owner, before, seen);
            en.runFrames(1);
        }
        collectNewCalls(en, owner, before, seen);
    };
    step(&DosaMakingManager::RiceMixingCompleted, 0.1);
    step(&DosaMakingManager::placeRiceBowlOnShelf, 0);   // up to the shelf
    step(&DosaMakingManager::placeRiceBowlOnShelf, 4);   // and down to the table
    m->demo3[0]->setActive(true);
    step(&DosaMakingManager::OilFlaskClicked, 1.2);       // the milk bottle lifted
    step(&DosaMakingManager::OilFlaskClicked, 1.2);       // and back
    step(&DosaMakingManager::DosaDoughMakingCompleted, 0);
    expectNoCallWithoutARow(*e);

    std::vector<std::string> steps;
    for (const Scheduled& s : seen) steps.push_back(s.step);
    EXPECT_EQ(steps, (std::vector<std::string>{"ShowDemo2", "EnableRiceAndChnayAddition",
                                               "EnableHandforTomato", "EnableOilFlaskAgain",
                                               "EnableEggAddition",
                                               "ShowFadingImageForMasalaMaking"}));
    const std::set<const FlowRow*> called = expectEachCallARow(seen);
    for (const FlowRow& r : dosaFlow().rows())
        if (isTimed(r) && unplayed(r)) {
            EXPECT_TRUE(called.count(&r)) << r.step << " from " << r.source << " after " << r.delay
                                          << " s: never called by its steps";
        }
}

// --- the shipped scene against the table ---

class DosaScene : public ::testing::Test {
  protected:
    void SetUp() override {
        prefs = freshFolder("dosa-flow");
        g = std::make_unique<GameRun>(prefs);
        std::ifstream in(std::string(KK_SOURCE_DIR) + "/assets/scenes/4Dosa.json");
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
        g->engine.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
            built = g->loader->buildFromText(en, text, "4Dosa.json", into, err);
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

TEST_F(DosaScene, LoadsWithItsFlowTable) {
    const auto errors = load(shipped);
    EXPECT_TRUE(built) << joined(errors);
}

TEST_F(DosaScene, AMissingToolAButtonOfAnotherStepAndAMissingChildAreOneErrorEach) {
    std::string text = shipped;
    // The masher has lost its tool: nothing would finish the mashing.
    text = replaced(text,
                    R"({"type": "RiceMixerController", "fields": {"mini1": "kitchen/demo1/masherMin", "max1": "kitchen/demo1/masherMax"}})",
                    "");
    // The second stove's knob runs the first stove's step.
    text = replaced(text, R"("step": "TurnOnStove2")", R"("step": "TurnOnStove")");
    // The green chilli plate has lost its first chilli: its line goes, with the comma after it.
    const size_t chilli = text.find(R"({"name": "chilli1", )");
    ASSERT_NE(chilli, std::string::npos);
    text.erase(chilli, text.find('\n', chilli) + 1 - chilli);
    const auto errors = load(text);
    ASSERT_FALSE(built);
    ASSERT_EQ(errors.size(), 4u) << joined(errors);
    const std::string all = joined(errors);
    for (const char* want : {
             R"(dish "Dosa": step "RiceMixingCompleted": field "component": node "kitchen/demo1/riceMesher" has no RiceMixerController)",
             R"(dish "Dosa": step "TurnOnStove2": field "source": the button of "kitchen/demo5/stoveButton2" does not run it in the scene)",
             R"(dish "Dosa": step "TurnOnStove": field "trigger": the scene binds it to the button of "kitchen/demo5/stoveButton2", which no row names)",
             R"(dish "Dosa": step "pour GreenMirchi": field "greenMirchi": "kitchen/demo4/greenChilliSlot/DosaMakingDragableIngredient" has "chilli2" where it needs child 1 "chilli1")",
         })
        EXPECT_NE(all.find(want), std::string::npos) << want << all;
}

}  // namespace
}  // namespace kk::test
