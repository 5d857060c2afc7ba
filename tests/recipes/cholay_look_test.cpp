// The Cholay Bhotray kitchen as a child sees it: where its hands and its steam are for the looks
// every kitchen is held to (the steam rises only from food in a pan on the lit stove), and its
// own: vegetables that land as pieces the eye can count, spices that colour the food, emptied
// bowls and bottles that look empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "recipes/look_harness.h"

namespace kk::test::look {

namespace {

constexpr const char* kBeans = "kitchen/demo3/pan1/beensLayerInPan";
constexpr const char* kChilli = "kitchen/demo3/chilliSlot/waterPot";

// The cooking's looks: the steam and the fire, and food in the cooking pan (the chickpeas) or in
// the cooked pan (the curry) where a pan cooks.
std::function<Steam()> cholaySteam(Engine& e) {
    SceneNode* steam = e.findNode("kitchen/demo3/steamPs");
    SceneNode* fire = e.findNode("kitchen/demo3/firePs");
    SceneNode* pan1 = e.findNode("kitchen/demo3/pan1");
    SceneNode* beans = e.findNode(kBeans);
    SceneNode* pan2 = e.findNode("kitchen/demo3/pan2Slot/waterPot");
    if (!steam || !fire || !pan1 || !beans || !pan2) return nullptr;
    return [=] {
        auto* steamFx = steam->getComponent<ParticleEffect>();
        auto* fireFx = fire->getComponent<ParticleEffect>();
        const bool lit = shown(fire) && fireFx && fireFx->isPlaying();
        auto holdsFood = [](SceneNode* pan, SceneNode* food) {
            return pan->activeInHierarchy() && food && food->activeInHierarchy() &&
                   food->lossyScale().x > 0;
        };
        const bool food1 = holdsFood(pan1, beans), food2 = holdsFood(pan2, pan2->child(1));
        const Vec3 burner = pan1->worldPosition();  // where a pan cooks
        Steam s;
        s.steaming = shown(steam) && steamFx && steamFx->isPlaying();
        s.foodUnder =
            lit && ((food1 && dist(steam->worldPosition(), pan1->worldPosition()) < 1.5f) ||
                    (food2 && dist(steam->worldPosition(), pan2->worldPosition()) < 1.5f));
        s.foodOnFire = lit && ((food1 && dist(pan1->worldPosition(), burner) < 0.5f) ||
                               (food2 && dist(pan2->worldPosition(), burner) < 0.5f));
        return s;
    };
}

struct CholaySeen {
    int clearVegetablePieces = -1;            // when the red chilli is asked for
    Rgba foodAfterChilli, foodAfterTurmeric;  // the pan's chickpeas as the next spice is asked for
    // What is left in the spice bowls and the oil bottle at the stir, as a share of full.
    float chilliLeft = -1, turmericLeft = -1, oilLeft = -1;
};

// The pieces inside the pan's open top (not behind its front wall) as the chilli is asked for.
void countPieces(Engine& e, CholaySeen& s) {
    if (s.clearVegetablePieces >= 0) return;
    SceneNode* manager = e.findNode("manager");
    SceneNode* chilli = e.findNode(kChilli);
    SceneNode* beans = e.findNode(kBeans);
    SceneNode* pan = e.findNode("kitchen/demo3/pan1");
    if (!manager || !chilli || !beans || !pan ||
        manager->getComponent<GernalDragAndDropManager>()->indicatorObject.get() != chilli)
        return;
    const Vec3 p = pan->worldPosition();
    s.clearVegetablePieces = clearPieces(
        *beans, 0.3f, [p](Vec3 c) { return c.y >= p.y + 0.3f && std::fabs(c.x - p.x) <= 1.3f; });
}

// The food's colour as each spice after the chilli is asked for, and what is left in the poured
// bowls and bottle when the stir is asked for.
void noteFood(Engine& e, const Autoplay::Action& a, CholaySeen& s) {
    SceneNode* t = a.target.get();
    SceneNode* beans = e.findNode(kBeans);
    UiImage* food = beans ? beans->getComponent<UiImage>() : nullptr;
    if (!t || !food) return;
    const std::string path = t->path();
    if (path == "kitchen/demo3/haldiSlot/waterPot") s.foodAfterChilli = food->color;
    if (path == "kitchen/demo3/masalaSlot/waterPot") s.foodAfterTurmeric = food->color;
    if (path != "kitchen/demo3/CuttingMachine2") return;
    s.chilliLeft = fullShare(e, "kitchen/demo3/chilliSlot/waterPot/powder");
    s.turmericLeft = fullShare(e, "kitchen/demo3/haldiSlot/waterPot/powder");
    s.oilLeft = fullShare(e, "kitchen/demo3/oilSlot/waterPot/oil");
}

// One run for every test here.
const CholaySeen& seen() { return watchOnce(kCholayLook, noteFood, countPieces); }

TEST(CholayLook, TheVegetablesLandAsFiveOrMoreClearPieces) {
    EXPECT_GE(seen().clearVegetablePieces, 5);
}

TEST(CholayLook, EachSpiceColoursTheFoodAndLeavesItsBowlEmpty) {
    const Rgba chilli = seen().foodAfterChilli, turmeric = seen().foodAfterTurmeric;
    EXPECT_GT(chilli.r - chilli.b, 0.3f) << "the chilli left the chickpeas their own colour";
    EXPECT_GT(chilli.r - chilli.g, 0.2f);
    EXPECT_GT(chilli.g - turmeric.b, 0.2f) << "the turmeric changed nothing";
    EXPECT_NE(chilli, turmeric);
    EXPECT_NEAR(seen().chilliLeft, 0, 0.01f);
    EXPECT_NEAR(seen().turmericLeft, 0, 0.01f);
}

TEST(CholayLook, TheOilBottleGoesBackNearlyEmpty) {
    EXPECT_GE(seen().oilLeft, 0);
    EXPECT_LT(seen().oilLeft, 0.15f);
}

}  // namespace

const LookKitchen kCholayLook{
    .scene = "2CholayBathuray",
    .hands = [](Engine& e) { return shownHand(e, "kitchen/demo3/handSpoonMixing"); },
    .steam = cholaySteam};

}  // namespace kk::test::look
