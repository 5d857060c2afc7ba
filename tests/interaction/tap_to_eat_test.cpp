// The tap-to-eat finale: bites per dish, one bite per spot, one finale per plate.
#include "interaction/tap_to_eat.h"

#include "interaction/kit_scene.h"
#include "interaction/ui_animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"

namespace kk {
namespace {

class FakeRecipeManager : public Component, public RecipeManagerLink {
  public:
    explicit FakeRecipeManager(FinaleDish d) : dish(d) {}
    FinaleDish dish;
    NodeRef nextButton, label;
    FinaleDish finaleDish() const override { return dish; }
    SceneNode* handNode() const override { return nullptr; }
    SceneNode* nextButtonNode() const override { return nextButton.get(); }
    SceneNode* tapToEatLabelNode() const override { return label.get(); }
};

// A plate with `spots` bite spots in a row, a next button that grows in, a label and a drag
// manager with its final burst.
struct Plate : test::Kit {
    SceneNode& nextButton = e.createNode("nextButton");
    SceneNode& label = e.createNode("tapToEatText");
    ParticleEffect& finalPs = e.createNode("finalPs").addComponent<ParticleEffect>();
    GernalDragAndDropManager& g = e.createNode("drag").addComponent<GernalDragAndDropManager>();
    SceneNode& plate = e.createNode("plate");
    std::vector<SceneNode*> spots;

    explicit Plate(int count) {
        TweenProperties grow;
        grow.tweenType = TweenType::scale;
        grow.initialVector = Vec3::zero();
        grow.finalVector = Vec3::one();
        nextButton.setLocalScale({0.25f, 0.25f, 0.25f});
        nextButton.addComponent<UIAnimator>().tweenProperties = {grow};
        g.finalPs = &finalPs;
        plate.setActive(false);
        for (int i = 0; i < count; ++i) {
            SceneNode& s = e.createNode("bite" + std::to_string(i), &plate);
            s.setLocalPosition({-7 + 1.5f * i, 0, 0});
            s.addComponent<BoxCollider>();
            s.addComponent<SpriteRenderer>().setEnabled(false);
            s.addComponent<tapToEat>();
            spots.push_back(&s);
        }
    }
    FakeRecipeManager& manager(FinaleDish d, const std::string& name = "recipe") {
        auto& m = e.createNode(name).addComponent<FakeRecipeManager>(d);
        m.nextButton = &nextButton;
        m.label = &label;
        return m;
    }
    void show() {
        plate.setActive(true);
        frames(1);
    }
    void tap(int i) {
        Vec3 w = spots[static_cast<size_t>(i)]->worldPosition();
        press(w);
        frames(1);
        release(w);
        frames(1);
    }
    bool finaleRan() { return !label.activeSelf() && finalPs.isPlaying(); }
};

TEST(TapToEat, EachDishEndsAtItsOwnNumberOfBites) {
    struct Case {
        FinaleDish dish;
        int bites;
    };
    const Case cases[] = {{FinaleDish::CholayBhotray, 7}, {FinaleDish::Samosas, 4},
                          {FinaleDish::Dosa, 3},          {FinaleDish::VadaPau, 4},
                          {FinaleDish::Baryani, 4},       {FinaleDish::TestKitchen, 3}};
    for (const Case& c : cases) {
        Plate p(c.bites + 2);
        p.manager(c.dish);
        p.show();
        for (int i = 0; i < c.bites - 1; ++i) p.tap(i);
        EXPECT_EQ(tapToEat::tapToEatCounter, c.bites - 1);
        EXPECT_FALSE(p.finaleRan()) << "one bite early, bites " << c.bites;
        p.tap(c.bites - 1);
        EXPECT_TRUE(p.finaleRan()) << "bites " << c.bites;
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
    Plate p(4);
    p.manager(FinaleDish::Dosa);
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

TEST(TapToEat, TheFirstManagerInLookupOrderIsTheOneHeld) {
    Plate p(4);
    p.manager(FinaleDish::Samosas, "samosas");
    auto& dosa = p.manager(FinaleDish::Dosa, "dosa");
    p.show();
    auto* spot = p.spots[0]->getComponent<tapToEat>();
    EXPECT_EQ(spot->managerDosa.get(), &dosa);
    EXPECT_FALSE(spot->managerSamosas);
    EXPECT_EQ(spot->dragDropManager.get(), &p.g);
    for (int i = 0; i < 3; ++i) p.tap(i);
    EXPECT_TRUE(p.finaleRan()) << "Dosa's three bites";
}

TEST(TapToEat, WithoutARecipeManagerBitesCountButNeverEndTheDish) {
    Plate p(8);
    p.show();
    for (int i = 0; i < 8; ++i) p.tap(i);
    EXPECT_EQ(tapToEat::tapToEatCounter, 8);
    EXPECT_FALSE(p.finaleRan());
    EXPECT_TRUE(p.label.activeSelf());
}

TEST(TapToEat, ANewPlateStartsCountingAgain) {
    {
        Plate p(4);
        p.manager(FinaleDish::Samosas);
        p.show();
        p.tap(0);
        p.tap(1);
    }
    Plate p(4);
    p.manager(FinaleDish::Samosas);
    p.show();
    EXPECT_EQ(tapToEat::tapToEatCounter, 0);
    for (int i = 0; i < 3; ++i) p.tap(i);
    EXPECT_FALSE(p.finaleRan());
    p.tap(3);
    EXPECT_TRUE(p.finaleRan());
}

}  // namespace
}  // namespace kk
