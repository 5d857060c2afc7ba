// What the dishes register with the kit: each draggable's controller, the Vada Pau spoon rule,
// each plate's bites, and the dishes' counters belonging to their run.
#include <gtest/gtest.h>

#include "game/registry.h"
#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/kit_scene.h"
#include "interaction/plate_scene.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/component_type.h"
#include "recipes/recipes_registry.h"
#include "recipes/vadapau/vada_pau_links.h"

namespace kk {
namespace {

struct Dishes : ::testing::Test {
    Dishes() {
        registerRecipeComponents(r);
        registerRecipeComponents(r);  // twice, as tests do: nothing is added twice
    }
    /// What the dishes registered reaches the components of `kit`'s engine.
    void use(test::Kit& kit) const { kit.e.setRegistrations(r.extras()); }
    ComponentRegistry r;
};

TEST_F(Dishes, EachDraggableSwitchesItsDishsControllerOnly) {
    struct Case {
        const char* objectName;
        const char* controllerClass;
        bool switched;
    };
    const Case cases[] = {
        {"waterPot", "WaterAdditionController", true},
        {"salt", "SaltController", true},
        {"Pan", "CholayController", true},
        {"SamosaDragableIngredient", "SamosasDragableIngredientsController", true},
        {"DosaMakingDragableIngredient", "DosaIngredientsController", true},
        {"VadaPauMakingDragableIngredient", "VadaPauIngredientsController", true},
        {"BaryaniMakingDragableIngredient", "BaryaniIngredientsController", true},
        {"waterPot", "SaltController", false},        // the name picks the class
        {"onion", "WaterAdditionController", false},  // a name no dish registers
        {"Salt", "SaltController", false},            // names match exactly
    };
    // How a rule switches a grabbed element's controller is the drag manager's own test; here,
    // which rule each dish registered.
    test::Kit kit;
    use(kit);
    for (const Case& c : cases)
        EXPECT_EQ(dragControllerClassFor(kit.e, c.objectName) == c.controllerClass, c.switched)
            << c.objectName << " / " << c.controllerClass;
}

// Carries the Vada Pau fields on a plain component, so the drag manager can find them without a
// real kitchen around them.
class FakeVadaPauManager : public Component, public VadaPauManagerFields {};

// The Vada Pau spoon: a draggable whose first child marks it and whose second is its full side.
SceneNode& spoonWithFullSide(test::Kit& s) {
    SceneNode& spoon = s.draggable("VadaPauMakingDragableIngredient", {-3, 0, 0});
    // Creation order matters: this node becomes child 0, which marks the spoon, and the next one
    // child 1, the full side.
    s.e.createNode("TikiDipping1111111", &spoon);
    // Starts hidden, so finding it active later proves that the spoon's step showed it.
    s.e.createNode("spoonFull", &spoon).setActive(false);
    return spoon;
}

TEST_F(Dishes, VadaPauSpoonShowsItsFullSideAndHidesTheCountedColliderAtGrabAndRelease) {
    test::Kit s;
    use(s);
    SceneNode& vp = s.e.createNode("vadaPauManager");
    auto& fields = vp.addComponent<FakeVadaPauManager>();
    SceneNode& colliders = s.e.createNode("tikiSpoonCollider");
    for (int i = 0; i < 3; ++i) s.e.createNode("c" + std::to_string(i), &colliders);
    fields.tikiSpoonCollider = &colliders;
    SceneNode& spoon = spoonWithFullSide(s);
    SceneNode& full = *spoon.child(1);
    auto& g = s.e.createNode("manager").addComponent<GernalDragAndDropManager>();
    s.frames(1);
    EXPECT_EQ(g.vadaPauManager.get(), &fields) << "found when the drag manager starts";

    VadaPauIngredientsCounters::counters(s.e).tikiCollectionCounter = 1;
    s.press({-3, 0, 0});
    s.frames(1);
    EXPECT_TRUE(full.activeSelf());
    EXPECT_TRUE(colliders.child(0)->activeSelf());
    EXPECT_FALSE(colliders.child(1)->activeSelf());
    EXPECT_TRUE(colliders.child(2)->activeSelf());

    full.setActive(false);
    VadaPauIngredientsCounters::counters(s.e).tikiCollectionCounter = 2;
    s.release({-3, 0, 0});
    s.frames(1);
    EXPECT_TRUE(full.activeSelf()) << "the same step at release";
    EXPECT_FALSE(colliders.child(2)->activeSelf());

    // A counter past the colliders, or another first child, changes nothing and breaks nothing.
    VadaPauIngredientsCounters::counters(s.e).tikiCollectionCounter = 7;
    s.press({-3, 0, 0});
    s.frames(1);
    s.release({-3, 0, 0});
    s.frames(1);
    spoon.child(0)->name = "somethingElse";
    full.setActive(false);
    s.press({-3, 0, 0});
    s.frames(1);
    EXPECT_FALSE(full.activeSelf());
}

TEST_F(Dishes, WithoutAVadaPauManagerTheSpoonStillShowsItsFullSide) {
    test::Kit s;
    use(s);
    SceneNode& full = *spoonWithFullSide(s).child(1);
    auto& g = s.e.createNode("manager").addComponent<GernalDragAndDropManager>();
    s.frames(1);
    EXPECT_FALSE(g.vadaPauManager);
    s.press({-3, 0, 0});
    s.frames(1);
    EXPECT_TRUE(full.activeSelf());
}

TEST_F(Dishes, EachPlateEndsAtItsDishsNumberOfBitesAndHoldsItsManagerInTheDishsField) {
    struct Case {
        const char* managerClass;
        int bites;
        Ref<Component> tapToEat::*field;
    };
    const Case cases[] = {
        {"CholayBhotrayManager", 7, &tapToEat::managerCholayBhotray},
        {"SamosasManager", 4, &tapToEat::managerSamosas},
        {"DosaMakingManager", 3, &tapToEat::managerDosa},
        {"VadaPauManager", 4, &tapToEat::managerVadaPau},
        {"BaryaniManager", 4, &tapToEat::managerBaryani},
    };
    for (const Case& c : cases) {
        test::Plate p(c.bites + 1);
        use(p);
        auto& m = p.manager(c.managerClass);
        p.show();
        tapToEat& spot = p.spot(0);
        EXPECT_EQ((spot.*c.field).get(), &m) << c.managerClass;
        for (const Case& other : cases) {
            if (other.field != c.field) {
                EXPECT_FALSE(spot.*other.field) << c.managerClass;
            }
        }
        p.expectFinaleAt(c.bites, c.managerClass);
    }
}

TEST_F(Dishes, TheDishesCountersBelongToTheirRun) {
    using Counts = VadaPauIngredientsCounters::Counts;
    Engine first;
    VadaPauIngredientsCounters::counters(first) = Counts{1, 2, 3, 4, 5};
    Engine second;
    const Counts& fresh = VadaPauIngredientsCounters::counters(second);
    for (int v : {fresh.tikiAdditionCounter, fresh.tikiAdditionCounter1,
                  fresh.tikiCollectionCounter, fresh.tikiesOnPanCounter, fresh.tikiesOnPanCounter1})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(VadaPauIngredientsCounters::counters(first).tikiesOnPanCounter1, 5);
}

}  // namespace
}  // namespace kk
