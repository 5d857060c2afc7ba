// The Dosa kitchen as a child sees it: where its hands and its steam are for the looks every
// kitchen is held to. The steam rises only while a pan holds food: on the first stove once the
// potatoes fry in it (and then the mixed filling), on the second once the batter lies on the
// griddle, until the folded dosa has left for the plate.
#include <vector>

#include "platform/render/render_components.h"
#include "recipes/look_harness.h"

namespace kk::test::look {

namespace {

std::function<Steam()> dosaSteam(Engine& e) {
    SceneNode* steam = e.findNode("kitchen/steamPs");
    SceneNode* frying = e.findNode("kitchen/demo4/oldPatatoMixtureBowl/fryingPieces");
    SceneNode* dosa = e.findNode("kitchen/demo5/griddle/dosaLayerOnPan");
    SceneNode* folded = e.findNode("kitchen/demo5/griddle/finalDosa");
    SceneNode* plate = e.findNode("kitchen/demo5/finalDosaPlate");
    SceneNode* filling = e.findNode("kitchen/demo4/newPatatoMixtureBowl");
    if (!steam || !frying || !dosa || !folded || !plate || !filling) return nullptr;
    // What the steam rises from: the filling frying in the first pan, the dosa and its toppings
    // on the griddle.
    std::vector<SceneNode*> food{frying, filling->child(0), dosa, folded};
    for (const char* p :
         {"kitchen/demo4/oldPatatoMixtureBowl/oilLayerInPot",
          "kitchen/demo4/oldPatatoMixtureBowl/finalMixture",
          "kitchen/demo5/griddle/oilSecondLayerOnStove", "kitchen/demo5/griddle/mixtureOnDosa",
          "kitchen/demo5/griddle/tomatoPicesOnDosa", "kitchen/demo5/griddle/onionPicesOnDosa"})
        if (SceneNode* n = e.findNode(p)) food.push_back(n);
    return [=] {
        auto* fx = steam->getComponent<ParticleEffect>();
        const bool onGriddle = dosa->activeInHierarchy() && dosa->localScale().x > 0.01f;
        const bool servedAway = folded->activeInHierarchy() && plate->activeInHierarchy() &&
                                distance(folded->worldPosition(), plate->worldPosition()) < 1.0f;
        Steam s;
        s.steaming = steam->activeInHierarchy() && fx && fx->isPlaying();
        s.fx = fx;
        s.food = food;
        s.foodUnder = (frying->activeInHierarchy() && frying->childCount() > 0) ||
                      filling->activeInHierarchy() || (onGriddle && !servedAway) ||
                      (folded->activeInHierarchy() && !servedAway);
        return s;
    };
}

}  // namespace

// The kadai's open top and body (its pictures: a 1.56 x 0.375 ellipse 0.43 above its middle,
// the body 0.79 below it), a little inside its rim.
const LookKitchen kDosaLook = [] {
    LookKitchen k = kitKitchen("4Dosa", dosaSteam);
    k.pots = {{.pieces = "kitchen/demo4/oldPatatoMixtureBowl/fryingPieces",
               .pot = "kitchen/demo4/oldPatatoMixtureBowl",
               .front = "kitchen/demo4/oldPatatoMixtureBowl/panFront",
               .centre = {0, 0.43f},
               .radii = {1.45f, 0.33f},
               .bottom = -0.75f}};
    return k;
}();

}  // namespace kk::test::look
