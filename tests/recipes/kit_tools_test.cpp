// The kit's tools are components on the nodes they drive, held by the recipe manager: the scene
// names each tool's node, the manager runs the tool's steps by their names, and a tool missing
// from its node, a field naming no node or none at all refuses the scene with one error naming
// the dish and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_data/scene_loader.h"
#include "recipes/dish_flow_checks.h"
#include "recipes/kit/manager_type.h"

namespace kk::test {
namespace {

// Tries the kit's tools with a small recipe manager and a made-up scene instead of a real dish.
// `type` ties the scene's field names to the tool members and gathers the steps callable by name,
// while `flowTable` holds the rows the scene is checked against on loading. One test loads the
// scene whole and runs steps across both tools; the other breaks one piece of its text at a time
// and compares the refusals. Field, node and step names must therefore agree between the manager,
// the scene text and the expected errors.
class ToolProbe : public RecipeManager {
  public:
    ToolRef<WaterPot> waterPot;
    ToolRef<CuttingBoard> cuttingBoard;
    int onionDone = 0;
    // The board decides when the callback runs: the first call leaves `onionDone` at 0 and the
    // second brings it to 1.
    void EnableOnionCutting() {
        cuttingBoard->enableOnion(*this, [this] { ++onionDone; });
    }
    SceneNode* tapToEatLabelNode() const override { return nullptr; }
    const DishFlow& flowTable() const override;

    static const ComponentType& type() {
        using P = ToolProbe;
        // These statics are built once, in this order: `steps` keeps the address of `tools`, and
        // the component type is built from `steps`. The manager's own table lists just
        // `EnableOnionCutting`; steps such as `openWaterPot` come from the tools, bound through
        // the member pointers.
        static const ToolSteps<P> tools{waterPotSteps<P>(&P::waterPot),
                                        cuttingBoardSteps<P>(&P::cuttingBoard)};
        static const StepTable<P> steps{&tools, {{"EnableOnionCutting", &P::EnableOnionCutting}}};
        static const ComponentType t = ManagerType<P>("ToolProbe")
                                           .tool("waterPot", &P::waterPot)
                                           .tool("cuttingBoard", &P::cuttingBoard)
                                           .build(steps);
        return t;
    }
};

const DishFlow& ToolProbe::flowTable() const {
    using P = ToolProbe;
    // Static because the function returns a reference to it. The dish's own rows stand beside
    // those the two tools bring, and the `childOf` check at the end requires `piece` as child 0 of
    // the board's `cuttedTomato`.
    static const DishFlow f{
        "Probe",
        {{tap("openWaterPot", "lid"), spare("waterPostClicked"), spare("CloseWaterPot"),
          spare("MoveTomato"), spare("UseKnifeFOrTomatoCutting"), spare("MoveCuttedTomatos")},
         waterPotFlow(),
         cuttingChainFlow()},
        {childOf<P>("MoveCuttedTomatos", "cuttedTomato", &P::cuttingBoard,
                    &CuttingBoard::cuttedTomato, {"piece", 0})}};
    return f;
}

// Child places matter: `marker` must be the pot's child 3, which is why `water`, `one` and `two`
// come before it, and `lidMarker` must be the lid's child 0. The salt starts switched off so that
// a test can see it being armed. The fault table finds pieces of this text by exact match, so a
// change of wording or spacing here has to be made there too.
constexpr const char* kToolScene = R"({"nodes": [
  {"name": "manager", "components": [{"type": "ToolProbe", "fields": {"hand": "hand", "waterPot": "pot", "cuttingBoard": "board"}}]},
  {"name": "hand"},
  {"name": "pot", "rect": {"size": [1, 1]}, "image": {}, "button": {}, "children": [
    {"name": "water"}, {"name": "one"}, {"name": "two"}, {"name": "marker", "active": false}],
   "components": [{"type": "WaterPot", "fields": {"potLed": "lid", "saltBowl": "salt", "waterPosOrignalPos": "rest", "waterPosNewPos": "pour"}}]},
  {"name": "lid", "rect": {"size": [1, 1]}, "image": {}, "button": {"onClick": [
      {"target": "manager", "component": "ToolProbe", "step": "openWaterPot"}]}, "children": [
    {"name": "lidMarker", "active": false}]},
  {"name": "salt", "rect": {"size": [1, 1]}, "image": {}, "button": {"interactable": false}},
  {"name": "rest"},
  {"name": "pour", "position": [3, 0, 0]},
  {"name": "board", "components": [{"type": "CuttingBoard", "fields": {"cuttedTomato": "pieces"}}]},
  {"name": "pieces", "children": [{"name": "piece"}]}
]})";

class KitTools : public ::testing::Test {
  protected:
    // The component types are registered before any load, as the scene text names them. `registry`
    // is declared ahead of `loader` because members are built in order of declaration and the
    // loader is given the registry.
    KitTools() : loader(registry, ".") {
        registerPlatformComponents(registry);
        registerKitTools(registry);
        registry.add(ToolProbe::type());
    }
    std::vector<std::string> load(const std::string& text) {
        return sceneRefusals(e, loader, text, "probe.json", built);
    }
    // Gives the seconds left until the first pending call of that step, or -1 when none is
    // pending, so a call that was never made fails the comparison with its delay.
    double dueOf(std::string_view step) {
        for (const auto& p : e.timedCalls().describe())
            if (p.step == step) return p.due - e.clock().time();
        return -1;
    }
    Engine e;
    ComponentRegistry registry;
    SceneLoader loader;
    bool built = false;
};

TEST_F(KitTools, TheManagerFindsItsToolsAndRunsTheirStepsByName) {
    const auto errors = load(kToolScene);
    ASSERT_TRUE(built) << joined(errors);
    auto* m = e.findFirst<ToolProbe>();
    ASSERT_NE(m, nullptr);
    SceneNode* pot = e.activeScene().find("pot");
    ASSERT_EQ(m->waterPot.get(), pot->getComponent<WaterPot>());
    EXPECT_EQ(m->waterPot.node(), pot);

    m->callStep("openWaterPot");
    EXPECT_TRUE(pot->child(3)->activeSelf()) << "the pot's tap marker shows";
    // No frame has run since the step, so the clock stands still and the time left is the row's
    // whole delay.
    EXPECT_NEAR(dueOf("SetDhakanOrder"), 1, 1e-6) << "the kit's row for the lid";
    m->callStep("waterPostClicked");
    EXPECT_NEAR(dueOf("EnableWaterPotAgain"), 1.01, 1e-6) << "lifted from its rest place";
    m->callStep("CloseWaterPot");
    EXPECT_TRUE(e.activeScene().find("salt")->getComponent<Button>()->interactable)
        << "the salt is next";

    // The board's state is the tool's: the onion pass continues the dish.
    m->callStep("EnableOnionCutting");
    // The first call only sets the board's flag; the callback that carries the dish on must wait
    // for the second.
    EXPECT_EQ(m->onionDone, 0);
    EXPECT_TRUE(m->cuttingBoard->moveVegitablesCalledOnce);
    m->callStep("EnableOnionCutting");
    EXPECT_EQ(m->onionDone, 1);
}

TEST_F(KitTools, AMissingToolOrAWrongReferenceIsOneErrorNamingTheDishAndTheField) {
    const std::string dish = R"(probe.json: node "manager": dish "Probe": )";
    // Each row gives a description, the text to find, its replacement and the errors expected. The
    // shared prefix in `dish` holds every error to naming the scene file, the manager's node and
    // the dish.
    const std::vector<SceneFault> faults = {
        {"the pot lost its tool",
         R"("components": [{"type": "WaterPot", "fields": {"potLed": "lid", "saltBowl": "salt", "waterPosOrignalPos": "rest", "waterPosNewPos": "pour"}}])",
         R"("components": [])",
         {dish + R"(field "waterPot": node "pot" has no WaterPot)"}},
        {"the board lost its tool (its child's check is not named again)",
         R"({"name": "board", "components": [{"type": "CuttingBoard", "fields": {"cuttedTomato": "pieces"}}]})",
         R"({"name": "board"})",
         {dish + R"(field "cuttingBoard": node "board" has no CuttingBoard)"}},
        {"the manager names a node that is not there",
         R"("waterPot": "pot")",
         R"("waterPot": "pott")",
         {dish + R"(field "waterPot": no node "pott" in the scene)"}},
        {"the manager names no water pot",
         R"("waterPot": "pot", )",
         "",
         {dish + R"(field "waterPot": not set: it names the node of its WaterPot)"}},
        {"a tool names another node: the manager names the board as its water pot",
         R"("waterPot": "pot")",
         R"("waterPot": "board")",
         {dish + R"(field "waterPot": node "board" has no WaterPot)"}},
        {"the lid lost its marker",
         R"({"name": "lidMarker", "active": false})",
         R"({"name": "marker", "active": false})",
         {dish + R"(field "waterPot": its potLed "lid" has "marker" where it needs child 0 )"
                 R"("lidMarker")"}},
        {"the pot lost its marker",
         R"({"name": "marker", "active": false}],)",
         R"({"name": "markers", "active": false}],)",
         {dish + R"(field "waterPot": its node "pot" has "markers" where it needs child 3 )"
                 R"("marker")"}},
        {"the cut pieces lost their piece",
         R"({"name": "pieces", "children": [{"name": "piece"}]})",
         R"({"name": "pieces"})",
         {dish + R"(step "MoveCuttedTomatos": field "cuttedTomato": "pieces" has no child 0 )"
                 R"("piece")"}},
    };
    for (const SceneFault& c : faults) {
        // Each fault starts from a fresh copy, so the changes never add up.
        std::string text = kToolScene;
        const size_t at = text.find(c.from);
        // A search text that no longer occurs in the scene stops the test here, naming its row,
        // before `replace` is given a position outside the string.
        ASSERT_NE(at, std::string::npos) << c.what;
        // Only the first occurrence is replaced: `"waterPot": "pot"` becomes `"waterPot": "pott"`
        // in the manager's fields, and the node `pot` keeps its name.
        text.replace(at, c.from.size(), c.to);
        const auto errors = load(text);
        EXPECT_FALSE(built) << c.what;
        // The exact count catches follow-on errors, such as a second one about `cuttedTomato` when
        // the board itself has no tool. It also keeps the index below within both lists.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.what << joined(errors);
        // Errors are compared in order, and each needs only to contain the expected text, so a
        // message may say more around it.
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos)
                << c.what << "\n  " << errors[i];
    }
}

}  // namespace
}  // namespace kk::test
