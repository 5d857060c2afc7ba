// A dish's flow table is checked when its scene loads: each fault of the table or of the scene
// against it refuses the scene with one error naming the dish, the step and the field.
#include "recipes/kit/dish_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_data/fields.h"
#include "platform/scene_data/scene_loader.h"
#include "recipes/dish_flow_checks.h"
#include "recipes/kit/recipe_manager.h"

namespace kk::test {
namespace {

// A kitchen refused by its table, on its shipped scene.
struct ShippedScene : ShippedSceneText {
    ShippedScene() : ShippedSceneText("2CholayBathuray") {}
};

// The main scene is loaded first so that there is an active scene to keep. The second load must
// then return false and leave "0MainScene" active, which shows that a kitchen failing its check
// never replaces what the player already has.
TEST_F(ShippedScene, ARefusedKitchenLeavesTheSceneBeforeIt) {
    ASSERT_TRUE(g->engine.loadSceneNow("0MainScene"));
    // The replaced source ignores the name asked for and builds the shipped text with one node
    // renamed. It captures the fixture by reference, so it is only good while this test runs.
    g->engine.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
        return g->loader->buildFromText(
            en, replaced(shipped, R"({"name": "soakWater")", R"({"name": "soakedWater")"),
            "2CholayBathuray.json", into, err);
    });
    EXPECT_FALSE(g->engine.loadSceneNow("2CholayBathuray"));
    EXPECT_EQ(g->engine.activeSceneName(), "0MainScene");
}

// --- faults of a table, on a small kitchen of its own ---

class FlowProbe : public RecipeManager {
  public:
    // Bound by the "lid" field of kProbeScene; the child checks read it through &FlowProbe::lid.
    NodeRef lid;
    // The steps have empty bodies because the tests look only at their names, their rows and the
    // calls scheduled for them.
    void openLid() {}
    void pointHand() {}
    void closeLid() {}
    void stir() {}
    void stirMore() {}
    void forgotten() {}
    SceneNode* tapToEatLabelNode() const override { return nullptr; }
    // Dereferences the pointer unchecked, so a table must be set before a scene with this
    // component is built; load() does that.
    const DishFlow& flowTable() const override { return *table; }
    // Static because the loader creates the component, leaving the test no instance to hand a
    // table to beforehand. It owns nothing: the DishFlow must outlive each use of the component's
    // flow.
    static inline const DishFlow* table = nullptr;

    // Both statics are built once and shared by all tests, while the table is looked up anew
    // through flowTable() at each validation. That is how one registered type can be checked
    // against a different table in each case.
    static const ComponentType& type() {
        using P = FlowProbe;
        static const StepTable<P> steps{{"openLid", &P::openLid},   {"pointHand", &P::pointHand},
                                        {"closeLid", &P::closeLid}, {"stir", &P::stir},
                                        {"stirMore", &P::stirMore}, {"forgotten", &P::forgotten}};
        static const ComponentType t = [] {
            TypeBuilder<P> b("FlowProbe");
            b.field("lid", &P::lid).steps(steps).validate([](const P& m, const Scene& s) {
                return m.flowTable().validate(m, s);
            });
            return b.build();
        }();
        return t;
    }
};

// The faults below lean on this layout: the button of "lid" runs openLid and no other step,
// "marker" is child 0 of "lid" and has no button, and "spoon" has no components. Changing any of
// these changes which errors the cases get.
constexpr const char* kProbeScene = R"({"nodes": [
  {"name": "manager", "components": [{"type": "FlowProbe", "fields": {"lid": "lid"}}]},
  {"name": "lid", "rect": {"size": [1, 1]}, "image": {}, "button": {"onClick": [
      {"target": "manager", "component": "FlowProbe", "step": "openLid"}]}, "children": [
    {"name": "marker"}]},
  {"name": "spoon"}
]})";

class TableFaults : public ::testing::Test {
  protected:
    TableFaults() : loader(registry, ".") {
        registerPlatformComponents(registry);
        registry.add(FlowProbe::type());
    }
    // Keeps the address of `f`, so callers pass a named local that lives as long as they use the
    // scene, not a temporary. `built` tells afterwards whether the scene was accepted.
    std::vector<std::string> load(const DishFlow& f) {
        FlowProbe::table = &f;
        return sceneRefusals(e, loader, kProbeScene, "probe.json", built);
    }
    // The loader is constructed from the registry, so the registry has to stay declared before it.
    Engine e;
    ComponentRegistry registry;
    SceneLoader loader;
    bool built = false;
};

// One row for each of the six steps of FlowProbe: a tap, two timed calls in a chain, and three
// spares for steps that nothing starts. Dropping a row would itself be a fault.
const std::vector<FlowRow> kSoundRows = {
    tap("openLid", "lid"),
    after("pointHand", "openLid", 1),
    after("closeLid", "pointHand", 1.01),
    spare("stir"),
    spare("stirMore"),
    spare("forgotten"),
};

TEST_F(TableFaults, ASoundTableLoads) {
    const DishFlow f{"Probe",
                     {kSoundRows},
                     {childOf<FlowProbe>("openLid", "lid", &FlowProbe::lid, {"marker", 0})}};
    const auto errors = load(f);
    EXPECT_TRUE(built) << joined(errors);
    // The delay comes from the one timed row of closeLid, and the successors of openLid are the
    // steps whose timed row names it as caller.
    EXPECT_EQ(f.delay("closeLid"), 1.01);
    EXPECT_EQ(f.next("openLid"), std::vector<std::string_view>{"pointHand"});
}

TEST_F(TableFaults, EachFaultIsOneErrorNamingTheDishTheStepAndTheField) {
    struct Case {
        const char* what;
        std::vector<FlowRow> rows;
        std::vector<ChildUse> children;
        std::string error;
    };
    // Varies only the expected child, so those cases differ from the sound table in the slot
    // alone.
    auto lidChild = [](ChildSlot s) {
        return std::vector<ChildUse>{childOf<FlowProbe>("openLid", "lid", &FlowProbe::lid, s)};
    };
    // Each case departs from the sound table in one way, since exactly one error is expected. The
    // misspelt step is the strictest: "pointHnd" leaves pointHand without a row and closeLid
    // following a step without one, yet only the misspelling may be reported. Likewise the loop of
    // stir and stirMore is reported for stir alone.
    const std::vector<Case> cases = {
        {"a misspelt step, named once with what it likely means",
         {tap("openLid", "lid"), after("pointHnd", "openLid", 1), after("closeLid", "pointHand", 1),
          spare("stir"), spare("stirMore"), spare("forgotten")},
         {},
         R"(step "pointHnd": field "step": FlowProbe has no such step ("pointHand"?))"},
        {"a step without a row",
         {tap("openLid", "lid"), after("pointHand", "openLid", 1),
          after("closeLid", "pointHand", 1), spare("stir"), spare("stirMore")},
         {},
         R"(step "forgotten": field "trigger": no row of the flow table starts it)"},
        {"a loop that nothing enters, named once",
         {tap("openLid", "lid"), after("pointHand", "openLid", 1),
          after("closeLid", "pointHand", 1), after("stir", "stirMore", 1),
          after("stirMore", "stir", 1), spare("forgotten")},
         {},
         R"(step "stir": field "trigger": nothing reaches it: it is only called by "stirMore")"},
        {"a button that does not run the step",
         {tap("openLid", "lid"), tap("closeLid", "lid"), after("pointHand", "openLid", 1),
          spare("stir"), spare("stirMore"), spare("forgotten")},
         {},
         R"(step "closeLid": field "source": the button of "lid" does not run it in the scene)"},
        {"a scene binding no row names",
         {spare("openLid"), spare("pointHand"), spare("closeLid"), spare("stir"), spare("stirMore"),
          spare("forgotten")},
         {},
         R"(step "openLid": field "trigger": the scene binds it to the button of "lid", which no row names)"},
        {"a tool that is not there",
         {tap("openLid", "lid"), after("pointHand", "openLid", 1),
          after("closeLid", "pointHand", 1), toolDone("stir", "spoon", "Drag1"), spare("stirMore"),
          spare("forgotten")},
         {},
         R"(step "stir": field "component": node "spoon" has no Drag1)"},
        {"a delay out of range",
         {tap("openLid", "lid"), after("pointHand", "openLid", -1),
          after("closeLid", "pointHand", 1), spare("stir"), spare("stirMore"), spare("forgotten")},
         {},
         R"(step "pointHand": field "delay": outside 0..60 s)"},
        {"a child without the button its step arms",
         kSoundRows,
         {childOf<FlowProbe>("openLid", "lid", &FlowProbe::lid, {"marker", 0}, "Button")},
         R"(step "openLid": field "lid": its child 0 "marker" has no Button)"},
        {"a missing child", kSoundRows, lidChild({"marker", 1}),
         R"(step "openLid": field "lid": "lid" has no child 1 "marker")"},
        {"another child where the step needs one", kSoundRows, lidChild({"tapMarker", 0}),
         R"(step "openLid": field "lid": "lid" has "marker" where it needs child 0 "tapMarker")"},
    };
    for (const Case& c : cases) {
        const DishFlow f{"Probe", {c.rows}, c.children};
        const auto errors = load(f);
        EXPECT_FALSE(built) << c.what;
        // Stops here on a wrong count, because the next check reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.what << joined(errors);
        // The prefix is the same for all cases, so a case lists only the part from the step
        // onwards.
        EXPECT_NE(errors[0].find(R"(probe.json: node "manager": dish "Probe": )" + c.error),
                  std::string::npos)
            << c.what << "\n  " << errors[0];
    }
}

TEST_F(TableFaults, AStepSchedulesItsSuccessorWithTheDelayOfItsRowAndNothingWithoutOne) {
    // closeLid has two timed rows, 1 s after openLid and 2 s after pointHand, so its name alone
    // does not settle the delay.
    const DishFlow f{"Probe",
                     {{tap("openLid", "lid"), after("pointHand", "openLid", 1.5),
                       after("closeLid", "openLid", 1), after("closeLid", "pointHand", 2),
                       spare("stir"), spare("stirMore"), spare("forgotten")}}};
    const auto errors = load(f);
    ASSERT_TRUE(built) << joined(errors);
    auto* m = e.findFirst<FlowProbe>();
    ASSERT_TRUE(m);
    // Seconds left until the step's pending call, or -1 when none is pending, a value no expected
    // delay can match.
    auto dueOf = [&](std::string_view step) {
        for (const TimedCalls::Pending& p : e.timedCalls().describe())
            if (p.step == step) return p.due - e.clock().time();
        return -1.0;
    };
    m->flow("pointHand");
    EXPECT_NEAR(dueOf("pointHand"), 1.5, 1e-6);
    // Naming the caller picks the 2 s row over the 1 s one.
    m->flow("closeLid", "pointHand");
    EXPECT_NEAR(dueOf("closeLid"), 2, 1e-6);

    // Called by two steps, a step needs its caller named; a step without a timed row is no call.
    e.timedCalls().clear();
    // closeLid fails for having two timed rows and stir for having only a spare one. Without the
    // clearing above, the closeLid call scheduled earlier would still be pending and isInvoking
    // would be true.
    for (std::string_view step : {"closeLid", "stir"}) {
        m->flow(step);
        EXPECT_FALSE(m->isInvoking(step)) << step;
        EXPECT_TRUE(e.log().containsError(R"(dish "Probe": step ")" + std::string(step) +
                                          R"(": no single timed row in the flow table)"))
            << step;
    }
}

}  // namespace
}  // namespace kk::test
