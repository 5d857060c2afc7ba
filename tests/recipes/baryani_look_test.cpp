// The Biryani kitchen as a child sees it: where its hands and its steam are for the looks every
// kitchen is held to (the steam rises only from food in the pot on the lit stove), and its own:
// vegetables that land as pieces the eye can count, emptied bowls and pots that look empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/render/render_components.h"
#include "recipes/baryani/baryani_flow.h"
#include "recipes/baryani/baryani_manager.h"
#include "recipes/look_harness.h"

namespace kk::test::look {

namespace {

// The cooking's looks: the steam and the fire, and food in the pot where it cooks.
std::function<Steam()> baryaniSteam(Engine& e) {
    BaryaniManager* m = e.findFirst<BaryaniManager>();
    if (!m) return nullptr;
    SceneNode* steam = &m->steamPs->node();
    SceneNode* fire = &m->firePs->node();
    SceneNode* pot = m->ingredientsParent.get();
    SceneNode* pieces = m->oilLayerInPot->parent()->child(1);
    SceneNode* fill = baryani::kDishLayer.in(pot);
    const Vec3 burner = pot->worldPosition();  // where the pot cooks
    return [=] {
        auto* steamFx = steam->getComponent<ParticleEffect>();
        auto* fireFx = fire->getComponent<ParticleEffect>();
        const bool lit = shown(fire) && fireFx && fireFx->isPlaying();
        // Food in the pot: pieces in it, or the cooked biryani.
        const bool food = pot->activeInHierarchy() && fill->lossyScale().x > 0.05f &&
                          (pieces->childCount() > 0 || shown(m->finalBaryaniLayer.get()));
        Steam s;
        s.steaming = shown(steam) && steamFx && steamFx->isPlaying();
        s.foodUnder = lit && food && dist(steam->worldPosition(), pot->worldPosition()) < 1.5f;
        s.foodOnFire = lit && food && dist(pot->worldPosition(), burner) < 0.5f;
        return s;
    };
}

struct BaryaniSeen {
    int clearVegetablePieces = -1;  // when the spices are asked for
    // What is left in the poured bowls and pots, as a share of full, when the stove is asked for
    // and when the stir is.
    std::vector<std::pair<std::string, float>> left;
    // Frames with the burner lit and its pot away from it, and frames lit at all.
    int framesLitUnderNothing = 0, framesLit = 0;
    Vec3 burner{};
    bool burnerKnown = false;
    // When each chicken piece starts to slide off its plate (its place on the plate changes),
    // in game seconds.
    std::map<const SceneNode*, double> chickenSlideStarts;
    std::map<const SceneNode*, Vec3> chickenOnPlate;
};

// The burner is where the pot stands when the stove is first lit; a flame that plays there
// with the pot more than half a unit away burns under nothing.
void watchBurner(Engine& e, BaryaniSeen& s) {
    BaryaniManager* m = e.findFirst<BaryaniManager>();
    if (!m || !m->firePs || !m->ingredientsParent) return;
    SceneNode* fire = &m->firePs->node();
    bool flame = m->firePs->isPlaying();
    for (auto& f : fire->children()) flame = flame || shown(f.get());
    const bool lit = shown(fire) && flame;
    if (!lit) return;
    const Vec3 pot = m->ingredientsParent->worldPosition();
    if (!s.burnerKnown) {
        s.burner = pot;
        s.burnerKnown = true;
    }
    ++s.framesLit;
    if (dist(pot, s.burner) > 0.5f) ++s.framesLitUnderNothing;
}

// The pieces in the pot's open top (not behind its front wall, not above its back rim) as the
// spices are asked for.
void countPieces(Engine& e, BaryaniSeen& s) {
    if (s.clearVegetablePieces >= 0) return;
    BaryaniManager* m = e.findFirst<BaryaniManager>();
    GernalDragAndDropManager* g = e.findFirst<GernalDragAndDropManager>();
    if (!m || !g || g->indicatorObject.get() != m->misalaPlate.get()) return;
    const Vec3 p = m->ingredientsParent->worldPosition();
    s.clearVegetablePieces = clearPieces(*m->oilLayerInPot->parent()->child(1), 0.3f, [p](Vec3 c) {
        return c.y >= p.y - 0.2f && c.y <= p.y + 1.3f && std::fabs(c.x - p.x) <= 2.0f;
    });
}

// What is left in what has been poured, when the stove and when the stir are asked for.
void noteLeft(Engine& e, const Autoplay::Action& a, BaryaniSeen& s) {
    SceneNode* t = a.target.get();
    if (!t) return;
    const std::string path = t->path();
    const char* poured[2][3] = {
        {"kitchen/demo1/sugarSlot/BaryaniMakingDragableIngredient/sugar",
         "kitchen/demo1/riceSlot/BaryaniMakingDragableIngredient/rice",
         "kitchen/riceBowlSlot/BaryaniMakingDragableIngredient/rice"},
        {"kitchen/riceBowlSlot/BaryaniMakingDragableIngredient/water",
         "kitchen/demo4/riceBowlSlot2/BaryaniMakingDragableIngredient/rice", nullptr}};
    if (path == "kitchen/demo4/stoveButton")
        for (const char* p : poured[0]) s.left.push_back({p, fullShare(e, p)});
    if (path == "kitchen/demo4/spoonBaryaniMixing")
        for (const char* p : poured[1])
            if (p) s.left.push_back({p, fullShare(e, p)});
}

// The chicken pieces while they lie on their plate: the first frame each leaves its place on it.
void watchChicken(Engine& e, BaryaniSeen& s) {
    BaryaniManager* m = e.findFirst<BaryaniManager>();
    SceneNode* plate = m ? m->chickenPlate.get() : nullptr;
    if (!plate) return;
    for (int k = baryani::kFirstPiece.index; k < plate->childCount(); ++k) {
        SceneNode* piece = plate->child(k);
        const Vec3 at = piece->localPosition();
        auto [it, first] = s.chickenOnPlate.emplace(piece, at);
        if (!first && dist(it->second, at) > 1e-4f && !s.chickenSlideStarts.count(piece))
            s.chickenSlideStarts[piece] = e.clock().time();
    }
}

void afterFrame(Engine& e, BaryaniSeen& s) {
    countPieces(e, s);
    watchChicken(e, s);
    watchBurner(e, s);
}

// One run for every test here.
const BaryaniSeen& seen() { return watchOnce(kBaryaniLook, noteLeft, afterFrame); }

TEST(BaryaniLook, TheVegetablesLandAsFiveOrMoreClearPieces) {
    EXPECT_GE(seen().clearVegetablePieces, 5);
}

TEST(BaryaniLook, NoFlameBurnsWithItsPotOffTheBurner) {
    ASSERT_GT(seen().framesLit, 60);  // the stove was lit for a second at least
    EXPECT_EQ(seen().framesLitUnderNothing, 0);
}

// The chicken slides off its plate piece by piece, not as one rigid group: each of the six
// pieces starts on a frame of its own, a little after the one before, all within the pour.
TEST(BaryaniLook, TheChickenSlidesOffItsPlateOnePieceAfterAnother) {
    std::vector<double> starts;
    for (const auto& [piece, t] : seen().chickenSlideStarts) starts.push_back(t);
    ASSERT_EQ(starts.size(), 6u) << "pieces seen leaving the plate";
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 3 / 60.0) << "piece " << i + 1 << " of 6";
    EXPECT_LE(starts.back() - starts.front(), 0.8);
}

TEST(BaryaniLook, WhatHasBeenPouredOutLooksEmpty) {
    ASSERT_EQ(seen().left.size(), 5u);
    for (const auto& [what, left] : seen().left) EXPECT_NEAR(left, 0, 0.05f) << what;
}

}  // namespace

const LookKitchen kBaryaniLook{
    .scene = "6Baryani",
    .hands = [](Engine& e) { return shownHand(e, "kitchen/demo4/handBaryaniMixer"); },
    .steam = baryaniSteam,
    .fireGrace = 60,
    // The handi's open top and body (its pictures: a 2.14 x 0.75 ellipse 0.55 above its middle,
    // the body 1.5 below it), a little inside its rim.
    .pots = {{.pieces = "kitchen/demo4/potSlot/BaryaniMakingDragableIngredient/fill/piecesInPot",
              .pot = "kitchen/demo4/potSlot/BaryaniMakingDragableIngredient",
              .front = "kitchen/demo4/potSlot/BaryaniMakingDragableIngredient/front",
              .centre = {0, 0.55f},
              .radii = {2.0f, 0.68f},
              .bottom = -1.4f}}};

}  // namespace kk::test::look
