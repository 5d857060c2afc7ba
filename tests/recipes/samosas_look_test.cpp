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

const LookKitchen kSamosasLook{.scene = "3Samosay", .hands = samosasHands, .steam = samosasSteam};

}  // namespace kk::test::look
