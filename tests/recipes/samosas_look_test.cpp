// The Samosas kitchen as a child sees it: where its hands and its steam are for the looks every
// kitchen is held to. The steam rises only from samosas frying on the lit stove, and always from
// them.
#include <vector>

#include "recipes/look_harness.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk::test::look {

namespace {

std::function<Steam()> samosasSteam(Engine& e) {
    SamosasManager* m = e.findFirst<SamosasManager>();
    SceneNode* frying = m && m->oilLayerInPot ? m->oilLayerInPot->parent()->child(0) : nullptr;
    if (!frying) return nullptr;
    return [=] {
        auto* steam = m->steamPs.get();
        auto* fire = m->firePs.get();
        const bool lit = fire && shown(&fire->node()) && fire->isPlaying();
        const bool food = shown(frying) && frying->childCount() > 0;
        Steam s;
        s.steaming = steam && shown(&steam->node()) && steam->isPlaying();
        s.foodUnder = s.foodOnFire = food && lit;
        return s;
    };
}

// The recipe's hand, drawn by its first child.
std::vector<SceneNode*> samosasHands(Engine& e) {
    std::vector<SceneNode*> hands;
    for (SamosasManager* m : e.findAll<SamosasManager>())
        if (m->hand && shown(m->hand->child(0))) hands.push_back(m->hand->child(0));
    return hands;
}

}  // namespace

// The kadai's open top and body (its pictures: a 1.56 x 0.375 ellipse 0.43 above its middle,
// the body 0.79 below it), a little inside its rim.
const LookKitchen kSamosasLook{.scene = "3Samosay",
                               .hands = samosasHands,
                               .steam = samosasSteam,
                               .pots = {{.pieces = "kitchen/demo4/pan/frying",
                                         .pot = "kitchen/demo4/pan",
                                         .front = "kitchen/demo4/pan/panFront",
                                         .centre = {0, 0.43f},
                                         .radii = {1.45f, 0.33f},
                                         .bottom = -0.75f}}};

}  // namespace kk::test::look
