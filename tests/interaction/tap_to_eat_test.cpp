// The tap-to-eat finale: the bites a dish registers, one bite per spot, one finale per plate,
// the lookup of the scene's manager among the registered dishes, and the bites that take
// pieces out of the food until the plate is empty.
#include "interaction/tap_to_eat.h"

#include "interaction/plate_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_cutouts.h"
#include "testkit/test_kitchen.h"

namespace kk {
namespace {

using test::Plate;

// Dishes of the kit's own tests, registered as a dish's folder would register its own.
void registerKitDishes(ComponentRegistry& r) {
    registerTestKitchen(r);
    tapToEat::registerDish(r, {"KitOneBiteManager", 1});
    tapToEat::registerDish(r, {"KitThreeBiteManager", 3});
    tapToEat::registerDish(r, {"KitSixBiteManager", 6, &tapToEat::managerDosa});
}

TEST(TapToEat, EachDishEndsAtItsOwnNumberOfBites) {
    ComponentRegistry r;
    registerKitDishes(r);
    registerKitDishes(r);  // twice, as tests register components: nothing changes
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
        p.e.setRegistrations(r.extras());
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
        EXPECT_EQ(tapToEat::tapToEatCounter(p.e), c.bites + 2);
        EXPECT_TRUE(p.label.activeSelf());
        EXPECT_FALSE(p.finalPs.isPlaying());
    }
}

// The finale warms the menu the next button leads back to (in the window: its textures are made
// while the child looks at the empty plate), once, at the last bite.
TEST(TapToEat, TheFinaleWarmsTheMenu) {
    struct Recorder : Renderer {
        std::vector<std::string> warmed;
        void draw(Engine&) override {}
        void warmScene(Engine&, const std::string& name) override { warmed.push_back(name); }
    } rec;
    ComponentRegistry r;
    registerKitDishes(r);
    Plate p(5);
    p.e.setRenderer(&rec);
    p.e.setRegistrations(r.extras());
    p.manager("KitThreeBiteManager");
    p.show();
    p.tap(0);
    p.tap(1);
    EXPECT_TRUE(rec.warmed.empty()) << "not before the last bite";
    p.tap(2);
    p.tap(3);
    EXPECT_EQ(rec.warmed, std::vector<std::string>{"0MainScene"});
    p.e.setRenderer(nullptr);
}

TEST(TapToEat, ASpotBitesOnceAndShowsItsBite) {
    ComponentRegistry r;
    registerKitDishes(r);
    Plate p(4);
    p.e.setRegistrations(r.extras());
    p.manager("KitThreeBiteManager");
    p.show();
    p.tap(0);
    p.tap(0);
    p.tap(0);
    EXPECT_EQ(tapToEat::tapToEatCounter(p.e), 1);
    EXPECT_EQ(p.e.log().count("bite 1 of 3: plate/bite0"), 1)
        << "one line per bite, for long runs to count";
    EXPECT_TRUE(p.spots[0]->getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(p.spots[0]->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(p.spots[1]->getComponent<SpriteRenderer>()->enabled());
    p.tap(1);
    p.tap(2);
    EXPECT_TRUE(p.finaleRan());
}

TEST(TapToEat, TheFirstRegisteredDishWithAManagerInTheSceneIsTheOneHeld) {
    ComponentRegistry r;
    tapToEat::registerDish(r, {"KitLookupFirst", 2, &tapToEat::managerBaryani});
    tapToEat::registerDish(r, {"KitLookupSecond", 3, &tapToEat::managerSamosas});
    tapToEat::registerDish(r, {"KitLookupFirst", 2, &tapToEat::managerBaryani});  // keeps its place
    Plate p(4);
    p.e.setRegistrations(r.extras());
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
        EXPECT_EQ(tapToEat::tapToEatCounter(p.e), 8);
        EXPECT_FALSE(p.finaleRan());
        EXPECT_TRUE(p.label.activeSelf());
    }
}

TEST(TapToEat, ANewPlateStartsCountingAgain) {
    ComponentRegistry r;
    registerKitDishes(r);
    {
        Plate p(4);
        p.e.setRegistrations(r.extras());
        p.manager("KitThreeBiteManager");
        p.show();
        p.tap(0);
        p.tap(1);
    }
    Plate p(4);
    p.e.setRegistrations(r.extras());
    p.manager("KitThreeBiteManager");
    p.show();
    EXPECT_EQ(tapToEat::tapToEatCounter(p.e), 0);
    p.expectFinaleAt(3, "a fresh plate");
}

TEST(TapToEat, BitesTakePiecesOutOfTheirFoodAndTheLastBiteEatsTheRest) {
    ComponentRegistry r;
    registerKitDishes(r);
    Plate p(4);
    p.e.setRegistrations(r.extras());
    p.manager("KitThreeBiteManager");
    // One piece of bread under spots 0 and 1 (x -7 and -5.5), tinted as a scene would; spots 2
    // and 3 name no food. The bread is lower in the hierarchy than the spots, as on a plate.
    SceneNode& bread = p.e.createNode("bread", &p.plate);
    bread.rect().size = {3.5f, 1.5f};
    bread.setWorldPosition({-6.25f, 0, 0});
    UiImage& img = bread.addComponent<UiImage>();
    img.color = {1, 0.9f, 0.8f, 1};
    img.raycastTarget = false;
    p.spot(0).food = &bread;
    p.spot(1).food = &bread;
    p.show();
    auto bitten = [&](Vec3 world) {
        auto* cut = bread.getComponent<SpriteCutouts>();
        const Vec3 l = bread.worldMatrix().inverse().apply(world);
        return cut && cut->covers({l.x, l.y});
    };
    EXPECT_FALSE(bitten({-7, 0, 0})) << "nothing bitten before the first tap";

    p.tap(0);
    EXPECT_TRUE(bitten({-7, 0, 0})) << "the bite spot itself";
    EXPECT_TRUE(bitten({-6.6f, 0, 0})) << "a tooth mark towards the middle";
    EXPECT_FALSE(bitten({-6.25f, 0, 0})) << "the middle is still there";
    EXPECT_FALSE(bitten({-5.5f, 0, 0})) << "the other end is still there";
    EXPECT_FLOAT_EQ(img.color.a, 1.0f) << "one bite of two leaves the rest";

    p.tap(2);  // a spot without food takes nothing from the bread
    EXPECT_FALSE(bitten({-5.5f, 0, 0}));

    p.tap(1);
    EXPECT_TRUE(bitten({-5.5f, 0, 0}));
    p.frames(static_cast<int>(tapToEat::kEatenFadeSeconds * 60) / 2);
    EXPECT_GT(img.color.a, 0.0f) << "the rest fades, it does not vanish";
    EXPECT_LT(img.color.a, 1.0f);
    p.frames(static_cast<int>(tapToEat::kEatenFadeSeconds * 60) + 2);
    EXPECT_FLOAT_EQ(img.color.a, 0.0f) << "eaten up after the last of its bites";
    EXPECT_FLOAT_EQ(img.color.g, 0.9f) << "the tint is kept";
    EXPECT_TRUE(p.finaleRan());

    // The food going away mid-fade ends it quietly; a spot whose food died bites nothing.
    Plate q(2);
    q.e.setRegistrations(r.extras());
    q.manager("KitThreeBiteManager");
    SceneNode& roti = q.e.createNode("roti", &q.plate);
    roti.rect().size = {2, 2};
    roti.setWorldPosition({-7, 0, 0});
    roti.addComponent<UiImage>().raycastTarget = false;
    q.spot(0).food = &roti;
    q.spot(1).food = &roti;
    q.show();
    q.tap(0);
    q.e.destroy(roti);
    q.tap(1);
    q.frames(60);
    EXPECT_EQ(tapToEat::tapToEatCounter(q.e), 2);
}

}  // namespace
}  // namespace kk
