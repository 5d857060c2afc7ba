// The tap-to-eat finale: the bites a dish registers, one bite per spot, one finale per plate,
// the lookup of the scene's manager among the registered dishes, and the bites that take
// pieces out of the food until the plate is empty.
#include "interaction/tap_to_eat.h"

#include "interaction/guest.h"
#include "interaction/plate_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_cutouts.h"
#include "testkit/test_kitchen.h"

namespace kk {
namespace {

using test::Plate;

// Dishes of the kit's own tests, registered as a dish's folder would register its own.
void registerKitDishes(ComponentRegistry& r) {
    // Brings in the dish of TestKitchenManager, which the first test expects to end at three
    // bites.
    registerTestKitchen(r);
    tapToEat::registerDish(r, {"KitOneBiteManager", 1});
    tapToEat::registerDish(r, {"KitThreeBiteManager", 3});
    // The third value points to a tapToEat field of the dish's own, which is to hold the manager
    // besides the general recipeManager. The two dishes above do without one.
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
        // Two spots more than the dish needs, so there is something left to bite after the finale:
        // a one-bite dish gets three spots.
        Plate p(c.bites + 2);
        // Replaces the registrations Kit took from its own registry, which holds no dishes here.
        // It comes before show(), since the spots are expected to know their dish once that first
        // frame has run.
        p.e.setRegistrations(r.extras());
        p.manager(c.managerClass);
        p.show();
        EXPECT_EQ(p.spot(0).bitesToFinish(), c.bites) << c.managerClass;
        p.expectFinaleAt(c.bites, c.managerClass);
        // Plate sets the button to a scale of 0.25, so zero here can only come from the tween's
        // initial value.
        EXPECT_EQ(p.nextButton.localScale(), Vec3::zero())
            << "the entrance tween snapped to its start";
        p.frames(60);
        EXPECT_EQ(p.nextButton.localScale(), Vec3::one());
        // Further spots still bite, without a second finale.
        p.label.setActive(true);
        // Both signs of a finale are now undone by hand: the label is shown again and the burst
        // stopped. A second finale would hide the one or restart the other, and the checks below
        // would see it.
        p.finalPs.stop();
        p.tap(c.bites);
        p.tap(c.bites + 1);
        // The counter goes on past the dish's number. For the three-bite dish it ends at 5, with
        // the finale run at 3.
        EXPECT_EQ(tapToEat::tapToEatCounter(p.e), c.bites + 2);
        EXPECT_TRUE(p.label.activeSelf());
        EXPECT_FALSE(p.finalPs.isPlaying());
    }
}

// The finale warms the menu the next button leads back to (in the window: its textures are made
// while the child looks at the empty plate), once, at the last bite.
TEST(TapToEat, TheFinaleWarmsTheMenu) {
    // Notes the scene names it is asked to warm and draws nothing. The engine is given a plain
    // pointer to this local, so the recorder is declared before the plate and taken out again at
    // the end.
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
    // A fourth bite on a three-bite dish: the list must still hold a single name after it.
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
    // The first bite switches the spot's collider off, so the second and third taps have nothing
    // to hit and the count stays at 1.
    EXPECT_EQ(tapToEat::tapToEatCounter(p.e), 1);
    EXPECT_EQ(p.e.log().count("bite 1 of 3: plate/bite0"), 1)
        << "one line per bite, for long runs to count";
    // Plate creates every bite picture disabled; only the bitten spot's is switched on, and spot 1
    // below still has its own hidden.
    EXPECT_TRUE(p.spots[0]->getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(p.spots[0]->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(p.spots[1]->getComponent<SpriteRenderer>()->enabled());
    // With one bite counted from spot 0, these two make three, which also shows that the repeated
    // taps added nothing.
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
    // The second dish's manager is created first on purpose: the order of registration must
    // decide, not the order of nodes in the scene.
    p.manager("KitLookupSecond", "second");
    auto& first = p.manager("KitLookupFirst", "first");
    p.show();
    tapToEat& spot = p.spot(0);
    EXPECT_EQ(spot.recipeManager.get(), &first);
    EXPECT_EQ(spot.managerBaryani.get(), &first) << "the dish's own field";
    EXPECT_FALSE(spot.managerSamosas);
    EXPECT_EQ(spot.dragDropManager.get(), &p.g);
    // Two bites belong to the first dish; had the spots taken the second one, the finale would
    // wait for a third.
    p.expectFinaleAt(2, "the first dish's two bites");
}

TEST(TapToEat, WithoutARegisteredDishsManagerBitesCountButNeverEndTheDish) {
    // The two ways to have no dish: no manager in the scene at all, then a manager whose class
    // nobody registered.
    for (bool unregisteredManager : {false, true}) {
        Plate p(8);
        if (unregisteredManager) p.manager("KitNeverRegisteredManager");
        p.show();
        EXPECT_FALSE(p.spot(0).recipeManager);
        // Zero stands for no known end, not for a dish that is finished before the first bite.
        EXPECT_EQ(p.spot(0).bitesToFinish(), 0);
        // Eight bites go past the largest number among the kit's dishes, which is 6.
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
        // This plate is left at two bites of three and goes away with its engine. Were the count
        // carried over, the next plate would start at 2 and run its finale on the first bite.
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

TEST(TapToEat, TheLastBiteRainsConfettiAndTheNextButtonPulsesAfterTwoSeconds) {
    ComponentRegistry r;
    registerKitDishes(r);
    Plate p(1);
    p.e.setRegistrations(r.extras());
    p.manager("KitOneBiteManager");
    // As on a finale: the next button and the confetti's emitters on one stage.
    SceneNode& stage = p.e.createNode("stage");
    p.nextButton.setParent(&stage);
    SceneNode& confetti = p.e.createNode("confetti", &stage);
    ParticleEffect& pink = p.e.createNode("pink", &confetti).addComponent<ParticleEffect>();
    ParticleEffect& blue = p.e.createNode("blue", &confetti).addComponent<ParticleEffect>();
    p.show();
    EXPECT_FALSE(pink.isPlaying());
    p.tap(0);
    ASSERT_TRUE(p.finaleRan());
    EXPECT_TRUE(pink.isPlaying());
    EXPECT_TRUE(blue.isPlaying());
    p.frames(60);
    const Vec3 in = p.nextButton.localScale();
    EXPECT_EQ(in, Vec3::one()) << "the entrance has ended";
    // With a wait of two seconds this is 120 - 60 - 4 = 56 frames, on top of the 60 already run.
    // The four frames held back keep the check ahead of the pulse, also allowing for the frames
    // tap() runs itself.
    p.frames(static_cast<int>(tapToEat::kPulseAfterSeconds * 60) - 60 - 4);
    EXPECT_EQ(p.nextButton.localScale(), in) << "still, for the first two seconds";
    // Makes up the four frames held back, then runs the length of one swell, so the scale is read
    // near its peak. The tolerance covers a frame that doesn't land exactly on it.
    p.frames(static_cast<int>(tapToEat::kPulseSeconds * 60) + 4);
    EXPECT_NEAR(p.nextButton.localScale().x, tapToEat::kPulseScale, 1e-3f) << "then it swells";
    p.frames(static_cast<int>(tapToEat::kPulseSeconds * 60));
    EXPECT_NEAR(p.nextButton.localScale().x, 1.0f, 1e-3f) << "and back, again and again";
}

// The share of a food's drawn pixels (its masked picture, as the renderer draws it) still there.
float leftOf(SceneNode& food, const SpriteRef& full) {
    // A food gets its cutouts only when something needs them, so without the component the full
    // picture counts as what is drawn.
    auto* cut = food.getComponent<SpriteCutouts>();
    const Vec2 size = food.rect().size, pivot = food.rect().pivot;
    const SpriteRef drawn = cut ? cut->masked(full, size, pivot) : full;
    double was = 0, now = 0;
    // Pixels are four bytes with alpha last, hence the start at 3 and the step of 4. The picture
    // needs at least one pixel that isn't fully clear, or the division below has a zero divisor.
    for (size_t i = 3; i < full->rgba.size(); i += 4) was += full->rgba[i];
    for (size_t i = 3; i < drawn->pixels().size(); i += 4) now += drawn->pixels()[i];
    return static_cast<float>(now / was);
}

TEST(TapToEat, BitesTakePiecesFromTheEdgeInTurnFlyToTheGuestAndLeaveOnlyCrumbs) {
    ComponentRegistry r;
    registerKitDishes(r);
    Plate p(4);
    p.e.setRegistrations(r.extras());
    p.manager("KitThreeBiteManager");
    p.e.log().setCapture(true);
    // A round of bread, solid on a see-through square, under spots 0 and 1 (x -7 and -5.5);
    // spots 2 and 3 name no food. A guest sits behind the plate.
    auto bread = std::make_shared<SpriteAsset>();
    bread->name = "bread";
    bread->width = bread->height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the middle of pixels 0 to 63. Pixel (31, 31) is 0.5 away squared and solid;
            // pixel (0, 31) gives 992.5, over 900, and stays clear.
            const bool in = (x - 31.5) * (x - 31.5) + (y - 31.5) * (y - 31.5) < 30 * 30;
            bread->rgba.insert(bread->rgba.end(),
                               {255, 255, 255, static_cast<uint8_t>(in ? 255 : 0)});
        }
    SceneNode& food = p.e.createNode("bread", &p.plate);
    food.rect().size = {3, 3};
    // Halfway between the spots at -7 and -5.5, so the two share the bread evenly.
    food.setWorldPosition({-6.25f, 0, 0});
    UiImage& img = food.addComponent<UiImage>();
    img.sprite = bread;
    // The picture lies over both spots, so it is kept out of pointer hits and the presses reach
    // their colliders.
    img.raycastTarget = false;
    p.spot(0).food = &food;
    p.spot(1).food = &food;
    // Only spot 0 is given an inside colour. Spot 1 keeps its default, so the checks on the
    // cutouts' inside can tell which of the two was tapped last.
    p.spot(0).inside = {1, 0.9f, 0.5f, 1};
    SceneNode& seat = p.e.createNode("seat");
    SceneNode& guestNode = p.e.createNode("guest");
    Guest& guest = guestNode.addComponent<Guest>();
    guest.spots = {{&seat, {3, 1, 0}, 1, -12, true}};
    p.show();
    // Spot 1 (x -5.5) lies further right than spot 0 (x -7): it takes the first turn.
    EXPECT_FALSE(p.spots[0]->getComponent<BoxCollider>()->enabled()) << "waits for its turn";
    EXPECT_TRUE(p.spots[1]->getComponent<BoxCollider>()->enabled());
    EXPECT_NEAR(leftOf(food, bread), 1.0f, 1e-3f);

    p.tap(1);
    const float afterOne = leftOf(food, bread);
    EXPECT_GT(afterOne, 0.35f);
    EXPECT_LT(afterOne, 0.65f) << "about half of two shares";
    auto* cut = food.getComponent<SpriteCutouts>();
    ASSERT_NE(cut, nullptr);
    auto eatenAt = [&](Vec3 world) {
        // Cutouts are kept in the food's own coordinates, so a world point goes through the
        // inverse matrix first.
        const Vec3 l = food.worldMatrix().inverse().apply(world);
        return cut->covers({l.x, l.y});
    };
    // The round's radius is 30/64 of 3 units, about 1.4, so a point 1.3 from the centre is still
    // bread, close to the edge.
    EXPECT_TRUE(eatenAt({-6.25f + 1.3f, 0, 0})) << "from the right edge";
    EXPECT_FALSE(eatenAt({-6.25f - 1.0f, 0, 0})) << "the left stays";
    EXPECT_GE(cut->bites.size(), 4u) << "a bite's edge is a row of tooth marks";
    EXPECT_FLOAT_EQ(cut->inside.a, 0.0f) << "the tapped spot says what the inside is";
    EXPECT_TRUE(p.spots[0]->getComponent<BoxCollider>()->enabled()) << "now its turn";
    EXPECT_EQ(p.e.log().count("guest: hungry"), 2) << "at the table and at the press";
    // The bitten piece flies to the guest's mouth; the guest chews once it gets there.
    SceneNode* piece = p.plate.find("bitten");
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->getComponent<SpriteCutouts>()->keepOnly.empty());
    p.frames(static_cast<int>(tapToEat::kFlySeconds * 60) / 2);
    EXPECT_EQ(p.e.log().count("guest: chew"), 0) << "not before the piece is there";
    // The second half of the flight, with three frames over for the halves' rounding and for the
    // arrival itself.
    p.frames(static_cast<int>(tapToEat::kFlySeconds * 60) / 2 + 3);
    EXPECT_EQ(p.plate.find("bitten"), nullptr) << "the piece is eaten";
    EXPECT_EQ(p.e.log().count("guest: chew"), 1);
    EXPECT_EQ(guest.face(), Guest::Face::Chewing);
    int crumbs = 0;
    // The comparison adds 1 for each direct child of that name and 0 for the others.
    for (auto& c : p.plate.children()) crumbs += c->name == "crumb";
    EXPECT_EQ(crumbs, tapToEat::kCrumbs);

    p.tap(0);
    EXPECT_NEAR(cut->inside.r, 1.0f, 1e-4f);
    EXPECT_LT(leftOf(food, bread), 0.1f) << "the last bite leaves at most crumbs";
    // This spot names no food, yet its bite counts like the others: it is the third and brings on
    // the finale.
    p.tap(2);
    EXPECT_EQ(tapToEat::tapToEatCounter(p.e), 3);
    EXPECT_TRUE(p.finaleRan());
    p.frames(60);
    EXPECT_FLOAT_EQ(img.color.a, 1.0f) << "nothing fades: the food is eaten, not faded";
    EXPECT_EQ(p.e.log().count("guest: full"), 1) << "after the last bite of the plate";
    const auto& lines = p.e.log().lines();
    size_t full = 0, lastChew = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each match overwrites the index, so the last one remains. With neither line in the log
        // both stay 0, and the check that full is greater fails.
        if (lines[i].text == "guest: full") full = i;
        if (lines[i].text == "guest: chew") lastChew = i;
    }
    EXPECT_GT(full, lastChew) << "full comes after the last chew";

    // The food going away mid-flight ends it quietly; a spot whose food died bites nothing.
    Plate q(2);
    q.e.setRegistrations(r.extras());
    // A three-bite dish on a plate of two spots, so no finale mixes into this part.
    q.manager("KitThreeBiteManager");
    SceneNode& roti = q.e.createNode("roti", &q.plate);
    roti.rect().size = {2, 2};
    roti.setWorldPosition({-7, 0, 0});
    roti.addComponent<UiImage>().raycastTarget = false;
    q.spot(0).food = &roti;
    q.spot(1).food = &roti;
    q.show();
    q.tap(1);
    // tap() has run just two frames, so the bitten piece is still on its way when its food is
    // destroyed.
    q.e.destroy(roti);
    q.tap(0);
    q.frames(60);
    // The bite on the dead food still counts, although there was nothing to take a piece from.
    EXPECT_EQ(tapToEat::tapToEatCounter(q.e), 2);
}

}  // namespace
}  // namespace kk
