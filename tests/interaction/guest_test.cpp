// The guest: which event gives which reaction and its log line, the faces it shows and for how
// long on the virtual clock, where it stands as stages show, what its eyes follow, and that it
// never takes a press.
#include "interaction/guest.h"

#include "interaction/idle_hint.h"
#include "interaction/kit_scene.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace kk {
namespace {

using test::Kit;
using Face = Guest::Face;
using Reaction = Guest::Reaction;

struct GuestKitchen : Kit {
    SceneNode& stage1 = e.createNode("stage1");
    SceneNode& stage2 = e.createNode("stage2");
    SceneNode& plate = e.createNode("plate", &stage2);
    SceneNode& hand = e.createNode("hand");
    SceneNode& guestNode = e.createNode("guest");
    Guest& guest = guestNode.addComponent<Guest>();

    GuestKitchen() {
        e.log().setCapture(true);
        // The bites' hint hand, as a finale has it; hidden until a test shows it.
        hand.setWorldPosition({4, 3, 0});
        hand.setActive(false);
        e.createNode("biteHint").addComponent<IdleHint>().hand = &hand;
        stage2.setActive(false);
        plate.setActive(false);
        guest.spots = {{&stage1, {-5, -4, 0}, 0.7f, 1, false},
                       {&stage2, {5, -4, 0}, 0.7f, 1, false},
                       {&plate, {0, -1, 0}, 1.0f, 1, true}};
        frames(1);
    }
    int lines(const std::string& text) { return e.log().count(text); }
    const std::string& sprite(const char* part) {
        static const std::string none;
        auto* img = guestNode.find(std::string("figure/") + part)->getComponent<UiImage>();
        return img && img->sprite ? img->sprite->name : none;
    }
};

TEST(Guest, EachReactionShowsItsFaceWritesItsLineAndEnds) {
    struct Case {
        Reaction r;
        const char* line;
        Face face;
        const char* mouth;
        float seconds;  // how long the face holds; 0: until told otherwise
    };
    const Case cases[] = {
        {Reaction::Happy, "guest: happy", Face::Happy, "art/guest/mouth_grin.png",
         Guest::kHappySeconds},
        {Reaction::Wow, "guest: wow", Face::Wow, "art/guest/mouth_wow.png", Guest::kWowSeconds},
        {Reaction::Hungry, "guest: hungry", Face::Hungry, "art/guest/mouth_open.png", 2.5f},
        {Reaction::Chew, "guest: chew", Face::Chewing, "art/guest/mouth_chew_a.png",
         Guest::kChewSeconds},
    };
    for (const Case& c : cases) {
        GuestKitchen k;
        k.guest.react(c.r);
        k.frames(1);
        EXPECT_EQ(k.lines(c.line), 1) << c.line;
        EXPECT_EQ(k.guest.face(), c.face) << c.line;
        EXPECT_EQ(k.sprite("mouth"), c.mouth) << c.line;
        k.frames(static_cast<int>(c.seconds * 60) - 4);
        EXPECT_EQ(k.guest.face(), c.face) << c.line << ": still showing";
        k.frames(6);
        EXPECT_EQ(k.guest.face(), Face::Idle) << c.line << ": back to idle";
        EXPECT_EQ(k.sprite("mouth"), "art/guest/mouth_smile.png") << c.line;
        EXPECT_EQ(k.lines("guest: "), 1) << c.line << ": one line, nothing else";
    }
}

TEST(Guest, FullShowsOnceTheLastMouthfulIsChewedThenRubsItsTummyAndCheers) {
    GuestKitchen k;
    k.guest.react(Reaction::Chew);
    k.guest.react(Reaction::Full);  // the last bite: full once it is chewed
    k.frames(1);
    EXPECT_EQ(k.guest.face(), Face::Chewing) << "the face waits for the chewing to end";
    const auto& lines = k.e.log().lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "guest: chew");
    EXPECT_EQ(lines.back().text, "guest: full") << "told at once, after the chew";
    k.frames(static_cast<int>(Guest::kChewSeconds * 60) + 1);
    EXPECT_EQ(k.guest.face(), Face::Full);
    EXPECT_EQ(k.lines("guest: full"), 1);
    EXPECT_EQ(k.sprite("arms"), "art/guest/arms_tummy.png") << "rubs its tummy";
    k.frames(120);
    EXPECT_EQ(k.sprite("arms"), "art/guest/arms_up.png") << "then cheers";
    k.frames(120);
    EXPECT_EQ(k.sprite("mouth"), "art/guest/mouth_grin.png") << "and stays content";
    EXPECT_EQ(k.lines("guest: full"), 1);
    // Full straight away when nothing is being chewed.
    GuestKitchen q;
    q.guest.react(Reaction::Full);
    q.frames(1);
    EXPECT_EQ(q.guest.face(), Face::Full);
}

TEST(Guest, CueTellsTheGuestOfTheRunAndNothingBreaksWithoutOne) {
    GuestKitchen k;
    Guest::cue(k.e, Reaction::Happy);
    k.frames(1);
    EXPECT_EQ(k.guest.face(), Face::Happy);
    Kit empty;
    Guest::cue(empty.e, Reaction::Wow);
    empty.frames(1);
}

TEST(Guest, StandsAtTheSpotOfTheShownStageAndSitsAtTheTableHungry) {
    {
        // Before it has a spot (as the scene is built, or with no stage of its own) it is not
        // seen at all.
        Kit bare;
        SceneNode& hidden = bare.e.createNode("hiddenStage");
        hidden.setActive(false);
        SceneNode& g = bare.e.createNode("guest");
        g.addComponent<Guest>().spots = {{&hidden, {1, 1, 0}, 1, 1, false}};
        const SceneNode* built = g.find("figure");
        EXPECT_TRUE(!built || !built->activeSelf()) << "not drawn before it starts";
        bare.frames(2);
        EXPECT_FALSE(g.find("figure")->activeSelf()) << "no stage of its own shows";
        hidden.setActive(true);
        bare.frames(1);
        EXPECT_TRUE(g.find("figure")->activeSelf());
    }
    GuestKitchen k;
    test::expectNear(k.guestNode.worldPosition(), {-5, -4, 0}, "at the first stage");
    EXPECT_FLOAT_EQ(k.guestNode.localScale().x, 0.7f);
    // A stage swapped (as under a fade): it is there at once.
    k.stage1.setActive(false);
    k.stage2.setActive(true);
    k.frames(1);
    test::expectNear(k.guestNode.worldPosition(), {5, -4, 0}, "jumps with the stage");
    // and peeks in from below as the fade clears.
    SceneNode* figure = k.guestNode.find("figure");
    EXPECT_LT(figure->localPosition().y, -Guest::kPeekDepth + 0.01f) << "still down";
    k.frames(static_cast<int>((Guest::kPeekDelay + Guest::kPeekSeconds / 2) * 60));
    EXPECT_GT(figure->localPosition().y, -Guest::kPeekDepth / 2) << "on its way up";
    k.frames(static_cast<int>(Guest::kPeekSeconds * 60));
    EXPECT_NEAR(figure->localPosition().y, 0, 1e-3f) << "in";
    // The plate shown on the stage it stands at: it walks over with an ease, then sits.
    k.plate.setActive(true);
    k.frames(1);
    EXPECT_EQ(k.lines("guest: hungry"), 1) << "hungry as the plate is shown";
    k.frames(static_cast<int>(Guest::kMoveSeconds * 60 / 2));
    const Vec3 half = k.guestNode.worldPosition();
    EXPECT_GT(half.x, 0.5f);
    EXPECT_LT(half.x, 4.5f) << "on its way";
    k.frames(static_cast<int>(Guest::kMoveSeconds * 60 / 2) + 2);
    test::expectNear(k.guestNode.worldPosition(), {0, -1, 0}, "at the table");
    ASSERT_NE(k.guest.spot(), nullptr);
    EXPECT_TRUE(k.guest.spot()->table);
    EXPECT_EQ(k.lines("guest: hungry"), 1) << "once";
    // Its box is where it stands: the frame, scaled, with room for a hop.
    const auto b = k.guest.box();
    EXPECT_NEAR(b[0].x, -Guest::kWidth / 2, 1e-4f);
    EXPECT_NEAR(b[0].y, -1, 1e-4f);
    EXPECT_GT(b[2].y, -1 + Guest::kHeight);
    EXPECT_NEAR(k.guest.mouth().x, 0, 1e-4f);
    EXPECT_GT(k.guest.mouth().y, -1 + 1.0f);
}

TEST(Guest, EyesFollowTheHandAndTheGuestTakesNoPress) {
    GuestKitchen k;
    // A hand shows: the guest watches it and its eyes turn that way.
    k.hand.setActive(true);
    k.frames(1);
    Vec3 at;
    EXPECT_TRUE(k.guest.watching(&at));
    test::expectNear(at, {4, 3, 0}, "looks at the hand");
    EXPECT_EQ(k.guest.face(), Face::Watching);
    const Vec3 eyes = k.guestNode.find("figure/eyes")->localPosition();
    EXPECT_GT(eyes.x, 0.0f) << "to the right";
    EXPECT_GT(eyes.y, 0.0f) << "and up";
    k.hand.setActive(false);
    k.frames(1);
    EXPECT_FALSE(k.guest.watching());
    EXPECT_EQ(k.guest.face(), Face::Idle);

    // A press on the guest reaches what lies under it.
    SceneNode& button = k.element("under", {-5, -3, 0}, 0, nullptr, {3, 3});
    int clicks = 0;
    button.addComponent<Button>().addListener([&] { ++clicks; });
    k.press({-5, -3, 0});
    k.frames(1);
    k.release({-5, -3, 0});
    k.frames(1);
    EXPECT_EQ(clicks, 1) << "the guest takes no press";
    for (auto* img : k.e.findAll<UiImage>())
        if (img->node().path().rfind("guest", 0) == 0) {
            EXPECT_FALSE(img->raycastTarget) << img->node().path();
        }
    EXPECT_EQ(k.guestNode.getComponentInChildren<BoxCollider>(), nullptr);
}

}  // namespace
}  // namespace kk
