// The water pot and lid in the form the Dosa kitchen uses them, on a small hand-built kitchen:
// the lid goes back behind the pot (sorting orders before the lid's hint and on closing) and the
// pot is left untagged.
#include <gtest/gtest.h>

#include "../interaction/kit_scene.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "recipes/kit/kitchen_tools.h"

namespace kk {
namespace {

// Runs the water pot's two lid steps by hand on a few nodes and checks what they leave behind:
// sorting orders, active markers, the hand, the indicated object and the salt's button. The
// fixture wires the pot to its lid, salt, shadows and places, then sets the Dosa flags. The steps
// are called in kitchen order, enableLidAgain before close, each taking the manager that holds the
// hand and the drag script. A second test clears two flags to show the orders used without them.
class WaterPotKitchen : public RecipeManager {
  public:
    SceneNode* tapToEatLabelNode() const override { return nullptr; }
};

// The node must have a Canvas, as the result is not checked for null.
int order(SceneNode* n) { return n->getComponent<Canvas>()->sortingOrder; }

// Members are initialised from top to bottom, so the manager's node comes before the components
// added to it, and the pot before its WaterPot.
struct DosaWaterPot : test::KitScene {
    SceneNode& managerNode = e.createNode("manager");
    GernalDragAndDropManager& g = managerNode.addComponent<GernalDragAndDropManager>();
    WaterPotKitchen& m = managerNode.addComponent<WaterPotKitchen>();
    SceneNode& pot = draggable("waterPot", {-4, 2, 0});
    SceneNode& lid = draggable("potLed", {1, 0, 0});
    SceneNode& salt = draggable("salt", {4, -2, 0});
    SceneNode& shelfShadow = element("shelfShadow", {-4, 1.4f, 0});
    SceneNode& pourShadow = element("pourShadow", {3, -2.4f, 0});
    SceneNode& rest = e.createNode("rest");
    SceneNode& pourPlace = e.createNode("pourPlace");
    SceneNode& hand = e.createNode("hand");
    WaterPot& w = pot.addComponent<WaterPot>();

    void SetUp() override {
        for (int k = 0; k < 4; ++k) e.createNode("child", &pot).setActive(false);
        e.createNode("marker", &lid).setActive(false);
        pot.tag = "Untagged";
        rest.setWorldPosition({-4, 2, 0});
        pourPlace.setWorldPosition({3, -1, 0});
        w.potLed = &lid;
        w.saltBowl = &salt;
        w.waterPosOrignalPos = &rest;
        w.waterPosNewPos = &pourPlace;
        w.waterPotShadow = &shelfShadow;
        // The Dosa kitchen's settings of its pot.
        w.pourShadow = &pourShadow;
        w.tagSelectable = false;
        w.sortBeforeLidHint = true;
        w.dosaLidOrders = true;
        m.hand = &hand;
        m.dragDropScript = &g;
        // Switched off first, so that finding it on after close() proves that close() armed it.
        salt.getComponent<Button>()->interactable = false;
        frames(1);
    }
};

TEST_F(DosaWaterPot, TheLidGoesBehindThePotAndThePotStaysUntaggedUntilTheSaltIsArmed) {
    w.enableAgain(m);
    EXPECT_EQ(pot.tag, "Untagged") << "the scene tags the pot, the step does not";
    EXPECT_TRUE(pot.getComponent<Button>()->interactable);
    EXPECT_EQ(g.indicatorObject.get(), &pot);

    w.enableLidAgain(m);
    EXPECT_EQ(order(&pot), -3) << "sorted before the lid's hint";
    EXPECT_EQ(order(&lid), -2);
    EXPECT_TRUE(hand.activeSelf());
    // The lid stands at (1, 0), so the hand is expected 0.25 to its right and 0.25 below.
    test::expectNear(hand.worldPosition(), {1.25f, -0.25f, 0}, "the hand points at the lid");
    EXPECT_TRUE(lid.child(0)->activeSelf()) << "the lid's marker";

    // Read before close(), which starts the lid's jump; the landing place is measured from here.
    const Vec3 lidAt = lid.worldPosition();
    w.close(m);
    EXPECT_EQ(order(&lid), -2) << "not brought in front of the pot";
    EXPECT_EQ(order(&pot), -3);
    EXPECT_EQ(order(&shelfShadow), -4);
    EXPECT_FALSE(lid.child(0)->activeSelf());
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_EQ(g.indicatorObject.get(), &salt);
    EXPECT_TRUE(salt.getComponent<Button>()->interactable);
    // The checks above hold without a frame passing, but the jump takes time: 40 frames let it end
    // 1 to the right and 0.8 up.
    frames(40);
    test::expectNear(lid.worldPosition(), {lidAt.x + 1, lidAt.y + 0.8f, 0},
                     "the lid jumped back on");
}

TEST_F(DosaWaterPot, WithoutTheDosaOrdersTheLidComesInFront) {
    // SetUp has already turned both flags on, so they are cleared before the first step reads
    // them.
    w.sortBeforeLidHint = false;
    w.dosaLidOrders = false;
    w.enableLidAgain(m);
    EXPECT_EQ(order(&pot), 20) << "no sort before the hint";
    w.close(m);
    EXPECT_EQ(order(&lid), 22);
    EXPECT_EQ(order(&shelfShadow), 0);
}

}  // namespace
}  // namespace kk
