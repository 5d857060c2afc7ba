// The Vada Pau kitchen as a child sees it: where its hands and its steam are for the looks every
// kitchen is held to. The steam rises only while a pan holds food: on the first stove once the
// potatoes belong to it, on the second once a coated tiki lies in it. And its own: the finished
// vada pau is a round vada held level between the two halves of its pav.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/render_components.h"
#include "recipes/look_harness.h"
#include "recipes/vadapau/vada_pau_links.h"

namespace kk::test::look {

namespace {

std::function<Steam()> vadaPauSteam(Engine& e) {
    SceneNode* steam = e.findNode("kitchen/steamPs");
    SceneNode* potatoes =
        e.findNode("kitchen/demo3/potatoArea/VadaPauMakingDragableIngredient/potatoNew");
    SceneNode* pan1 = e.findNode("kitchen/demo3/pan1");
    if (!steam || !potatoes || !pan1) return nullptr;
    return [=, &e] {
        auto* fx = steam->getComponent<ParticleEffect>();
        SceneNode* fried = e.findNode("kitchen/demo5/fried1/VadaPauMakingDragableIngredient");
        Steam s;
        s.steaming = steam->activeInHierarchy() && fx && fx->isPlaying();
        s.foodUnder = potatoes->parent() == pan1 ||
                      VadaPauIngredientsCounters::counters(e).tikiesOnPanCounter > 0 ||
                      (fried && fried->activeInHierarchy());
        return s;
    };
}

// The pav and the vada as they last stood: the top's turn, and the middles of the top, the vada
// and the bottom.
struct VadaPauSeen {
    bool closed = false;  // the top has been put on
    float topTurn = 0;
    Vec3 top, vada, bottom;
    float vadaHalfHeight = 0;
};

void noteNothing(Engine&, const Autoplay::Action&, VadaPauSeen&) {}

void noteStack(Engine& e, VadaPauSeen& s) {
    SceneNode* top = e.findNode("kitchen/demo6/bunTopLayer");
    SceneNode* pos = e.findNode("kitchen/demo6/bunTopLayerPos");
    SceneNode* vada = e.findNode("kitchen/demo6/finalTiki");
    SceneNode* bottom = e.findNode("kitchen/demo6/vadaPau/bunBottom");
    if (!top || !pos || !vada || !bottom || !top->activeInHierarchy()) return;
    if (dist(top->worldPosition(), pos->worldPosition()) > 1e-3f) return;  // not put on yet
    s.closed = true;
    s.topTurn = top->worldEuler().z;
    s.top = pictureMiddle(*top);
    s.vada = pictureMiddle(*vada);
    s.bottom = pictureMiddle(*bottom);
    s.vadaHalfHeight = vada->rect().size.y * vada->lossyScale().y / 2;
}

TEST(VadaPauLook, TheVadaSitsBetweenTheHalvesOfItsPavAndTheTopIsLevel) {
    const VadaPauSeen& s = watchOnce(kVadaPauLook, noteNothing, noteStack);
    ASSERT_TRUE(s.closed) << "the top of the pav was never put on";
    EXPECT_NEAR(s.topTurn, 0, 0.5f) << "the top sits tilted";
    // One stack: the halves over each other, the vada between them and about their middle.
    EXPECT_NEAR(s.top.x, s.bottom.x, 0.1f);
    EXPECT_NEAR(s.vada.x, s.bottom.x, 0.4f);
    EXPECT_GT(s.top.y, s.vada.y);
    EXPECT_GT(s.vada.y, s.bottom.y);
    // The vada shows between the halves: its middle lies above the bottom's and below the top's,
    // each at least a quarter of the vada's height away.
    EXPECT_GT(s.top.y - s.vada.y, s.vadaHalfHeight * 0.5f);
    EXPECT_GT(s.vada.y - s.bottom.y, s.vadaHalfHeight * 0.5f);
}

}  // namespace

// The kadai's open top and body (its pictures: a 1.56 x 0.375 ellipse 0.43 above its middle,
// the body 0.79 below it), a little inside its rim.
const LookKitchen kVadaPauLook = [] {
    LookKitchen k = kitKitchen("5VadaPau", vadaPauSteam);
    k.pots = {{.pieces = "kitchen/demo3/pan1/fry",
               .pot = "kitchen/demo3/pan1",
               .front = "kitchen/demo3/pan1/panFront",
               .centre = {0, 0.43f},
               .radii = {1.45f, 0.33f},
               .bottom = -0.75f}};
    return k;
}();

}  // namespace kk::test::look
