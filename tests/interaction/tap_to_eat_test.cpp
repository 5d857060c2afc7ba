// The tap-to-eat finale: the bites a dish registers, one bite per spot, one finale per plate,
// the lookup of the scene's manager among the registered dishes.
#include "interaction/tap_to_eat.h"

#include "interaction/plate_scene.h"
#include "testkit/test_kitchen.h"

namespace kk {
namespace {

using test::Plate;

// Dishes of the kit's own tests, registered as a dish's folder would register its own.
void registerKitDishes() {
    ComponentRegistry r;
    registerTestKitchen(r);
    tapToEat::registerDish({"KitOneBiteManager", 1});
    tapToEat::registerDish({"KitThreeBiteManager", 3});
    tapToEat::registerDish({"KitSixBiteManager", 6, &tapToEat::managerDosa});
}

TEST(TapToEat, EachDishEndsAtItsOwnNumberOfBites) {
    registerKitDishes();
    registerKitDishes();  // twice, as tests register components: nothing changes
    struct Case {
        const char* managerClass;
        int bites;
    };
    const Case cases[] = {{"KitOneBiteManager", 1},
                          {"KitThreeBiteManager", 3},
                          {"KitSixBiteManager", 6},
                          {"TestKitchenManager", 3}};
    for (const Case& c : cases) {
        Plate p(c.bites + 2);
        p.manager(c.managerClass);
        p.show();
        EXPECT_EQ(p.spot(0).bitesToFinish(), c.bites) << c.managerClass;
        p.expectFinaleAt(c.bites, c.managerClass);
        EXPECT_EQ(p.nextButton.localScale(), Vec3::zero())
            << "the entrance tween snapped to its start";
        p.frames(60);
        EXPECT_EQ(p.nextButton.localScale(), Vec3::one());
        // Further spots still bite, without a second finale.
        p.label.setActive(true);
        p.finalPs.stop();
        p.tap(c.bites);
        p.tap(c.bites + 1);
        EXPECT_EQ(tapToEat::tapToEatCounter, c.bites + 2);
        EXPECT_TRUE(p.label.activeSelf());
        EXPECT_FALSE(p.finalPs.isPlaying());
    }
}

TEST(TapToEat, ASpotBitesOnceAndShowsItsBite) {
    registerKitDishes();
    Plate p(4);
    p.manager("KitThreeBiteManager");
    p.show();
    p.tap(0);
    p.tap(0);
    p.tap(0);
    EXPECT_EQ(tapToEat::tapToEatCounter, 1);
    EXPECT_TRUE(p.spots[0]->getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(p.spots[0]->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(p.spots[1]->getComponent<SpriteRenderer>()->enabled());
    p.tap(1);
    p.tap(2);
    EXPECT_TRUE(p.finaleRan());
}

TEST(TapToEat, TheFirstRegisteredDishWithAManagerInTheSceneIsTheOneHeld) {
    tapToEat::registerDish({"KitLookupFirst", 2, &tapToEat::managerBaryani});
    tapToEat::registerDish({"KitLookupSecond", 3, &tapToEat::managerSamosas});
    tapToEat::registerDish({"KitLookupFirst", 2, &tapToEat::managerBaryani});  // keeps its place
    Plate p(4);
    p.manager("KitLookupSecond", "second");
    auto& first = p.manager("KitLookupFirst", "first");
    p.show();
    tapToEat& spot = p.spot(0);
    EXPECT_EQ(spot.recipeManager.get(), &first);
    EXPECT_EQ(spot.managerBaryani.get(), &first) << "the dish's own field";
    EXPECT_FALSE(spot.managerSamosas);
    EXPECT_EQ(spot.dragDropManager.get(), &p.g);
    p.expectFinaleAt(2, "the first dish's two bites");
}

TEST(TapToEat, WithoutARegisteredDishsManagerBitesCountButNeverEndTheDish) {
    for (bool unregisteredManager : {false, true}) {
        Plate p(8);
        if (unregisteredManager) p.manager("KitNeverRegisteredManager");
        p.show();
        EXPECT_FALSE(p.spot(0).recipeManager);
        EXPECT_EQ(p.spot(0).bitesToFinish(), 0);
        for (int i = 0; i < 8; ++i) p.tap(i);
        EXPECT_EQ(tapToEat::tapToEatCounter, 8);
        EXPECT_FALSE(p.finaleRan());
        EXPECT_TRUE(p.label.activeSelf());
    }
}

TEST(TapToEat, ANewPlateStartsCountingAgain) {
    registerKitDishes();
    {
        Plate p(4);
        p.manager("KitThreeBiteManager");
        p.show();
        p.tap(0);
        p.tap(1);
    }
    Plate p(4);
    p.manager("KitThreeBiteManager");
    p.show();
    EXPECT_EQ(tapToEat::tapToEatCounter, 0);
    p.expectFinaleAt(3, "a fresh plate");
}

}  // namespace
}  // namespace kk
