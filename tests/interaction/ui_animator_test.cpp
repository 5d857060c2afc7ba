// The UI tween player: each kind of record, the start delay, OnStartPlay, and scene-file records.
#include "interaction/ui_animator.h"

#include "game/registry.h"
#include "interaction/kit_scene.h"
#include "platform/scene_data/scene_loader.h"

namespace kk {
namespace {

using test::expectNear;

// Each test moves one button with the animator and compares its transform after a set number of
// frames. A record lasts one second unless it says otherwise, and 60 frames make a second, so 30
// frames are half a tween.
struct UIAnimatorTest : test::KitScene {
    // A panel whose element is anchored at its lower-left corner: anchored = local + (5, 5).
    SceneNode& panel = e.createNode("panel");
    // Must stay declared after the panel: members initialise in declaration order, and this node
    // is created as the panel's child.
    SceneNode& button = e.createNode("button", &panel);
    UIAnimator* anim = nullptr;

    void SetUp() override {
        panel.rect().size = {10, 10};
        button.rect().anchor = {0, 0};
        button.setLocalPosition({0, 0, 0});
        anim = &button.addComponent<UIAnimator>();
        // The animator gets its first frame while its list is still empty, so nothing plays until
        // a test asks for it.
        frames(1);
    }
    // Replaces the whole list, so the record under test is at index 0 whatever ran before.
    void play(TweenProperties p) {
        anim->tweenProperties = {p};
        anim->PlayTween(0);
    }
};

// The two ends of a position record are in different coordinates. The start (1, 1) is a world
// position, which is (6, 6) anchored; the end (2, 3) is already anchored. Linear halfway between
// them is ((6 + 2) / 2, (6 + 3) / 2) = (4, 4.5). Reading the end as a world position would give
// (7, 8) as the final anchored position and fail here.
TEST_F(UIAnimatorTest, PositionPlacesInWorldButTweensTheAnchoredPosition) {
    TweenProperties p;
    p.tweenType = TweenType::position;
    p.initialVector = {1, 1, 0};
    p.finalVector = {2, 3, 0};
    p.animationType = Ease::Linear;
    p.SuddenMove = true;
    play(p);
    expectNear(button.worldPosition(), Vec3::zero(), "nothing before the next frame");
    frames(1);  // a wait of 0 ends in the next frame
    expectNear(button.worldPosition(), {1, 1, 0}, "placed in world coordinates");
    expectNear(button.anchoredPosition(), {6, 6, 0}, "which is this anchored position");
    frames(30);
    expectNear(button.anchoredPosition(), {4, 4.5f, 0}, "halfway", 1e-3f);
    frames(30);
    expectNear(button.anchoredPosition(), {2, 3, 0}, "the anchored end");
}

TEST_F(UIAnimatorTest, EachKindStartsFromTheRightPlace) {
    struct Case {
        const char* what;
        TweenType type;
        bool sudden;
        Vec3 initial, final;
        Vec3 halfway;
    };
    // Position and rotation jump first only with SuddenMove; scale always snaps first.
    const Case cases[] = {
        {"position, no jump", TweenType::position, false, {9, 9, 9}, {7, 5, 0}, {6, 5, 0}},
        {"rotation, jump", TweenType::rotation, true, {0, 0, 30}, {0, 0, 90}, {0, 0, 60}},
        {"rotation, no jump", TweenType::rotation, false, {0, 0, 30}, {0, 0, 90}, {0, 0, 50}},
        {"scale, no jump flag", TweenType::scale, false, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}},
        {"scale, jump flag", TweenType::scale, true, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}},
    };
    // One button serves all the cases, so each must first undo what the last one left. The reset
    // values differ from the records' initial vectors, which shows where a tween began: rotation
    // to 90 is at 60 halfway if it jumped to 30, but at 50 if it started from the 10 set here.
    for (const Case& c : cases) {
        button.setLocalPosition({0, 0, 0});  // anchored (5, 5, 0)
        button.setLocalEuler({0, 0, 10});
        button.setLocalScale({3, 3, 3});
        TweenProperties p;
        p.tweenType = c.type;
        p.SuddenMove = c.sudden;
        p.initialVector = c.initial;
        p.finalVector = c.final;
        p.animationType = Ease::Linear;
        play(p);
        // One frame ends the wait of 0 and 30 more make half of the default second. Scale then
        // reads 1, halfway from 0 to 2; without the snap it would be 2.5, halfway from 3.
        frames(31);
        Vec3 got = c.type == TweenType::position   ? button.anchoredPosition()
                   : c.type == TweenType::rotation ? button.localEuler()
                                                   : button.localScale();
        expectNear(got, c.halfway, c.what, 1e-3f);
        frames(30);
        got = c.type == TweenType::position   ? button.anchoredPosition()
              : c.type == TweenType::rotation ? button.localEuler()
                                              : button.localScale();
        expectNear(got, c.final, c.what, 1e-3f);
    }
}

// Records played together keep separate clocks. The 0.5 s wait of the first is 30 frames, so the
// scale is untouched after 29 and snaps in the next one. Another 30 frames bring it halfway, where
// out-quad gives 1 - 0.5 * 0.5 = 0.75. The second has no wait and needs 1 + 60 frames, which is
// the total reached by the last single frame.
TEST_F(UIAnimatorTest, StartDelayEaseAndSeveralRecordsAtOnce) {
    TweenProperties grow;
    grow.tweenType = TweenType::scale;
    grow.initialVector = {0, 0, 0};
    grow.finalVector = {1, 1, 1};
    grow.waitInStart = 0.5f;
    grow.animationType = Ease::OutQuad;
    TweenProperties turn;
    turn.tweenType = TweenType::rotation;
    turn.finalVector = {0, 0, 40};
    turn.animationType = Ease::Linear;
    anim->tweenProperties = {grow, turn};
    anim->PlayTween(0);
    anim->PlayTween(1);
    frames(29);
    expectNear(button.localScale(), Vec3::one(), "still waiting");
    frames(1);
    expectNear(button.localScale(), Vec3::zero(), "snapped when the wait ended");
    frames(30);
    expectNear(button.localScale(), Vec3::one() * 0.75f, "out-quad halfway", 1e-3f);
    frames(1);  // the other record started a frame after PlayTween and has run its second
    expectNear(button.localEuler(), {0, 0, 40}, "the other record ran meanwhile", 1e-3f);
}

TEST_F(UIAnimatorTest, OnStartPlayRecordsPlayWheneverEnabledAndBadIndicesAreLogged) {
    TweenProperties a;
    a.tweenType = TweenType::scale;
    a.initialVector = {0, 0, 0};
    a.finalVector = {1, 1, 1};
    a.OnStartPlay = true;
    // Differs from the first record in its flag and its start, so a scale of 5 would reveal that
    // it had played.
    TweenProperties b = a;
    b.OnStartPlay = false;
    b.initialVector = {5, 5, 5};
    anim->tweenProperties = {a, b};
    // The list was filled after the animator was first enabled, so only switching the node off and
    // on again gives OnStartPlay a chance to act. The scale of 3 set in between proves that the
    // later zero comes from the tween.
    button.setActive(false);
    button.setLocalScale({3, 3, 3});
    button.setActive(true);
    EXPECT_EQ(anim->rectTransform.get(), &button);
    frames(1);
    expectNear(button.localScale(), Vec3::zero(), "record 0 played, record 1 did not");
    // One past the end and one below zero: both are refused with a log line.
    anim->PlayTween(2);
    anim->PlayTween(-1);
    EXPECT_EQ(e.log().count("has no tween"), 2);
}

TEST(UIAnimatorScene, RecordsAreReadFromTheSceneFile) {
    test::Kit k;
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    SceneLoader loader(registry, "unused");
    // Built as the engine's next scene, so that the engine owns whatever was built.
    auto build = [&](const std::string& records, std::string& error) {
        // Only the record list varies between cases; it is pasted as raw JSON, so a case can also
        // hold text that is not a valid record.
        std::string text =
            R"({"nodes": [{"name": "b", "rect": {}, "components": [{"type": "UIAnimator",
            "fields": {"tweenProperties": )" +
            records + "}}]}]}";
        // The callback refers to this call's text and error, so it serves only the load just
        // below; each build installs its own before loading.
        k.e.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
            bool ok = loader.buildFromText(en, text, "case.json", into, err);
            error = err;
            return ok;
        });
        // Stays empty when the load fails, which is what the bad cases look for. The records are
        // copied out because the next load replaces the scene they live in.
        std::vector<TweenProperties> out;
        if (k.e.loadSceneNow("case"))
            if (auto* a = k.e.activeScene().find("b")->getComponent<UIAnimator>())
                out = a->tweenProperties;
        return out;
    };
    std::string error;
    // Enum fields may be given by name or by number: 1 is rotation and 0 is the linear ease. The
    // empty third record shows the defaults.
    auto recs = build(
        R"([{"tweenType": "scale", "initialVector": [0, 0, 0], "finalVector": [1, 2, 3], "waitInStart": 0.25,
                           "time": 0.5, "animationType": "easeOutBack", "OnStartPlay": true},
                          {"tweenType": 1, "animationType": 0, "SuddenMove": true}, {}])",
        error);
    // Stops here on a wrong count, since the lines below index three records.
    ASSERT_EQ(recs.size(), 3u) << error;
    EXPECT_EQ(recs[0].tweenType, TweenType::scale);
    expectNear(recs[0].finalVector, {1, 2, 3});
    EXPECT_FLOAT_EQ(recs[0].waitInStart, 0.25f);
    EXPECT_FLOAT_EQ(recs[0].time, 0.5f);
    EXPECT_EQ(recs[0].animationType, Ease::OutBack);
    EXPECT_TRUE(recs[0].OnStartPlay);
    EXPECT_EQ(recs[1].tweenType, TweenType::rotation);
    EXPECT_EQ(recs[1].animationType, Ease::Linear);
    EXPECT_TRUE(recs[1].SuddenMove);
    // Defaults: position, one second, ease-in-out back, no delay.
    EXPECT_EQ(recs[2].tweenType, TweenType::position);
    EXPECT_FLOAT_EQ(recs[2].time, 1);
    EXPECT_EQ(recs[2].animationType, Ease::InOutBack);

    // In order: an unknown kind, an unknown ease, an ease number out of range, an unknown field,
    // and an element that is not an object.
    const char* bad[] = {R"([{"tweenType": "spin"}])", R"([{"animationType": "wobbly"}])",
                         R"([{"animationType": 999}])", R"([{"speed": 2}])", R"([5])"};
    for (const char* b : bad) {
        // Cleared so that no case can pass on the message of the one before it.
        error.clear();
        EXPECT_TRUE(build(b, error).empty()) << b;
        EXPECT_NE(error.find("UIAnimator.tweenProperties"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kk
