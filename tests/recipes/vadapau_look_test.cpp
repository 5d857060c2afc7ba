// The Vada Pau kitchen as a child sees it: where its hands and its steam are for the looks every
// kitchen is held to. The steam rises only while a pan holds food: on the first stove once the
// potatoes belong to it, on the second once a coated tiki lies in it.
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

}  // namespace

const LookKitchen kVadaPauLook = kitKitchen("5VadaPau", vadaPauSteam);

}  // namespace kk::test::look
