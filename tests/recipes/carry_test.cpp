// The kit's draw-order rule on a small kitchen: whatever the child moves is drawn above every
// other layer of the kitchen (below the hand) for its whole trip, there and back, and takes
// its own sorting orders again once it is back in its place.
#include "interaction/carry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "../interaction/kit_scene.h"
#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "recipes/kit/ingredient_controller.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {
namespace {

class ProbeManager : public RecipeManager {
  public:
    SceneNode* tapToEatLabelNode() const override { return nullptr; }
};

// Pours the way a dish's branch does: the kit's pour shape, home again, then a hand-over.
class ProbePour : public IngredientController {
  public:
    Ref<ProbeManager> manager;
    bool handedOver = false;
    std::string_view dragControllerClass() const override { return "ProbePour"; }

  protected:
    RecipeManager* recipeManager() const override { return manager.get(); }
    void startAnimation(SceneNode& dragged, SceneNode& target) override {
        PourRow row;
        row.pourSeconds = 2;
        row.sortOnReturn = 20;
        row.handOver = [this](SceneNode&) { handedOver = true; };
        startRoutine(pourRoutine(&dragged, &target, row));
    }
};

struct CarryRule : ::testing::Test, test::Kit {
    SceneNode& managerNode = e.createNode("manager");
    GernalDragAndDropManager& g = managerNode.addComponent<GernalDragAndDropManager>();
    ProbeManager& rm = managerNode.addComponent<ProbeManager>();
    // The jug sits on the shelf, behind its rail; on the way to the pot it crosses a bottle,
    // the shelf and the pot's front, all drawn above its own order.
    SceneNode& jug = draggable("jug", {-5, 2, 0});
    SceneNode& jugFront = part("jugFront", jug);
    SceneNode& rail = element("shelfRail", {-5, 1.6f, 0}, 40, nullptr, {6, 0.4f});
    SceneNode& bottle = element("bottle", {-2, 1, 0}, 30, nullptr, {1, 2});
    SceneNode& pot = element("pot", {2, -2, 0}, 10, nullptr, {3, 2});
    SceneNode& potFront = element("potFront", {2, -2, 0}, 25, &pot, {3, 2});
    SceneNode& target = e.createNode("potTarget");
    SceneNode& hand = element("hand", {0, 0, 0}, 60);
    ProbePour& pour = jug.addComponent<ProbePour>();

    // A picture of a carried thing drawn with its parent's canvas, as a jug's front is.
    SceneNode& part(const std::string& name, SceneNode& parent) {
        SceneNode& n = e.createNode(name, &parent);
        n.rect().size = {1, 1};
        n.addComponent<UiImage>();
        return n;
    }
    void SetUp() override {
        registerDragRule(registry, {"jug", "ProbePour"});
        pour.dragDropManager = &g;
        pour.manager = &rm;
        pour.CurrentlySelectedLayer.bits = 1u << 8;
        target.setLayer(8);
        target.setWorldPosition({2, -1, 0});
        target.addComponent<BoxCollider>().size = {1.5f, 1.5f, 1};
        frames(1);
    }
    // The hierarchy position of every node, as the renderer walks it.
    std::unordered_map<const SceneNode*, int> walkOrder() {
        std::unordered_map<const SceneNode*, int> order;
        int i = 0;
        for (Scene* s : e.loadedScenes()) {
            auto walk = [&](auto&& self, const SceneNode& n) -> void {
                order[&n] = i++;
                for (auto& c : n.children()) self(self, *c);
            };
            for (auto& r : s->roots) walk(walk, *r);
        }
        return order;
    }
    DrawKey key(const SceneNode& n, const std::unordered_map<const SceneNode*, int>& order) {
        return drawKeyOf(n, sortingOrderOf(n), order.at(&n));
    }
    // Every picture of the jug is drawn above every picture of the kitchen but the hand.
    void expectJugOnTop(const std::string& when) {
        auto order = walkOrder();
        for (const SceneNode* mine : {&jug, &jugFront})
            for (const SceneNode* other : {&rail, &bottle, &pot, &potFront}) {
                EXPECT_TRUE(key(*other, order) < key(*mine, order))
                    << when << ": " << mine->name << " is drawn behind " << other->name;
            }
        EXPECT_TRUE(key(jugFront, order) < key(hand, order)) << when << ": the hand stays on top";
        EXPECT_TRUE(key(jug, order) < key(jugFront, order))
            << when << ": the jug's own parts keep their order";
    }
    void expectJugAtItsOwnOrders(const std::string& when) {
        auto order = walkOrder();
        EXPECT_FALSE(carry::lifted(&jug)) << when;
        EXPECT_TRUE(key(jug, order) < key(rail, order)) << when << ": back behind the shelf rail";
    }
};

TEST_F(CarryRule, ACarriedThingIsOnTopForTheWholeTripThereAndBack) {
    expectJugAtItsOwnOrders("before the grab");
    press(jug.worldPosition());
    frames(1);
    expectJugOnTop("grabbed");
    // Across the bottle and the rail towards the pot, frame by frame, until the pot takes it.
    const Vec3 from = jug.worldPosition(), to = target.worldPosition();
    for (int i = 1; i <= 80 && g.SelectedReference; ++i) {
        move(lerp(from, to, std::min(1.0f, i / 40.0f)));
        frames(1);
        expectJugOnTop("dragged, step " + std::to_string(i));
    }
    ASSERT_FALSE(g.SelectedReference) << "the pot took the jug";
    EXPECT_EQ(e.log().count("dropped: jug on potTarget"), 1)
        << "one line per drop, for long runs to count";
    release(to);
    // The pour and the way home: on top until it stands in its place again.
    int frame = 0;
    while (!pour.handedOver && frame < 60 * 8) {
        expectJugOnTop("pouring or on its way home, frame " + std::to_string(frame));
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(pour.handedOver);
    test::expectNear(jug.worldPosition(), {-5, 2, 0}, "home again", 1e-3f);
    expectJugAtItsOwnOrders("back home");
}

TEST_F(CarryRule, LetGoWithoutATargetItIsBackInItsPlaceAtOnce) {
    press(jug.worldPosition());
    frames(1);
    move({-3, 0, 0});
    frames(5);
    expectJugOnTop("dragged");
    release({-3, 0, 0});
    frames(1);
    expectJugAtItsOwnOrders("let go");
}

TEST_F(CarryRule, AKitMoveLiftsForItsWayAndTripsNest) {
    rm.move(&jug, {0, -2, 0}, 1, 0.5f);
    frames(1);
    expectJugOnTop("waiting to move");
    frames(80);
    expectJugOnTop("moving");
    frames(12);
    expectJugAtItsOwnOrders("arrived");

    carry::lift(&jug);
    carry::lift(&jug);
    carry::land(&jug);
    frames(1);
    expectJugOnTop("one trip of two landed");
    carry::land(&jug);
    carry::land(&jug);  // one too many: nothing
    frames(1);
    expectJugAtItsOwnOrders("both landed");
    carry::lift(nullptr);
    carry::land(nullptr);
}

// The carried node's sorting group is held between frames: one taken away by someone else (at
// once, or at the end of the frame) is not the one the next trip uses, and a node that brings a
// sorting group of its own has that one raised and given back.
TEST_F(CarryRule, ASortingGroupTakenAwayIsMadeAgainForTheNextTrip) {
    carry::lift(&jug);
    frames(1);
    expectJugOnTop("lifted");
    carry::land(&jug);
    frames(1);
    expectJugAtItsOwnOrders("landed");
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "destroyed at once" : "destroyed at the end of the frame");
        SortingGroup* held = jug.getComponent<SortingGroup>();
        ASSERT_NE(held, nullptr);
        if (atOnce)
            e.destroyImmediate(*held);
        else
            e.destroy(*held);
        carry::lift(&jug);
        frames(1);
        expectJugOnTop("lifted again");
        SortingGroup* now = jug.getComponent<SortingGroup>();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(now->enabled());
        carry::land(&jug);
        frames(1);
        expectJugAtItsOwnOrders("landed again");
    }

    SceneNode& own = draggable("ownGroup", {-5, 2, 0});
    SortingGroup& mine = own.addComponent<SortingGroup>();
    mine.sortingOrder = 7;
    mine.setEnabled(false);
    carry::lift(&own);
    EXPECT_TRUE(mine.enabled());
    EXPECT_EQ(mine.sortingOrder, carry::kCarriedOrder);
    carry::land(&own);
    EXPECT_FALSE(mine.enabled());
    EXPECT_EQ(own.getComponent<SortingGroup>(), &mine) << "no second group";
}

TEST_F(CarryRule, ACanvasTakenAwayLetsItsNodeDrawWithItsParent) {
    SceneNode& dish = element("dish", {2, -1.5f, 0}, 35, &pot, {2, 1});
    dish.setSiblingIndex(0);
    frames(1);
    auto order = walkOrder();
    ASSERT_TRUE(key(potFront, order) < key(dish, order) && key(bottle, order) < key(dish, order))
        << "on its own canvas the dish is drawn above the pot's front and the bottle";

    rm.removeCanvas(&dish);
    dish.setSiblingIndex(pot.childCount() - 1);
    EXPECT_EQ(sortingOrderOf(dish), 10) << "at once, the dish takes its parent's order";
    frames(1);
    EXPECT_EQ(dish.getComponent<Canvas>(), nullptr);
    order = walkOrder();
    EXPECT_TRUE(key(pot, order) < key(dish, order)) << "above the pot it lies in";
    EXPECT_TRUE(key(dish, order) < key(potFront, order)) << "behind the front, on its own canvas";
    EXPECT_TRUE(key(dish, order) < key(bottle, order));
    rm.removeCanvas(&dish);  // none left: nothing
    rm.removeCanvas(nullptr);
    frames(1);
}

}  // namespace
}  // namespace kk
