// The Cholay Bhotray kitchen keeps the timings of its flow table: cooked through by the
// follow-the-hints player, every timed call its manager makes is a row of the table with the
// row's delay, every timed row of the table is made, and no step calls one without a row.
#include "recipes/cholay/cholay_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/drivers/autoplay.h"
#include "app/shipped_game.h"
#include "recipes/cholay/cholay_bhotray_manager.h"
#include "shell/shell_fixture.h"

namespace kk::test {
namespace {

struct Scheduled {
    std::string step;
    double delay;
    double at;
};

// The manager's timed calls of one played-through dish, as they were scheduled.
std::vector<Scheduled> playAndWatchTimedCalls(Engine& e, bool& finished) {
    std::vector<Scheduled> seen;
    finished = false;
    if (!e.loadSceneNow("2CholayBathuray")) return seen;
    auto* m = e.findFirst<CholayBhotrayManager>();
    if (!m) return seen;
    const std::string owner = m->node().path() + ":CholayBhotrayManager";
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

TEST(CholayFlow, EveryTimedCallOfTheDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    ShippedGame g(1280, 720);
    bool finished = false;
    const std::vector<Scheduled> seen = playAndWatchTimedCalls(g.e, finished);
    // A call of a step the table has no timed row for would have been written here, not made.
    for (const Log::Line& l : g.e.log().lines())
        EXPECT_EQ(l.text.find("in the flow table"), std::string::npos) << l.text;
    ASSERT_TRUE(finished) << "the dish was not cooked through";
    const DishFlow& f = cholayFlow();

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
