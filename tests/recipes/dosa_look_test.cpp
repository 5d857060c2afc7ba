// The Dosa kitchen as a child sees it: the follow-the-hints player cooks the shipped scene
// once, and everything it touched is checked for a finger's size, every hint hand it followed for
// the one size, and the steam for rising only from food on a lit stove.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "interaction/indicator_manager.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "shell/shell_fixture.h"

namespace kk {
namespace {

// 90 px on the 1280 x 720 screen, whose 10 units of height are 720 px.
constexpr float kFinger = 1.25f;

struct Seen {
    std::vector<std::string> smallTargets;
    std::vector<std::string> oddHands;
    int framesOfSteamWithoutFood = 0;
    bool finished = false;
};

// The size a press can land in: the button's picture, or the collider of a tool or a bite.
Vec2 touchSize(SceneNode& n) {
    const Vec3 s = n.lossyScale();
    if (auto* c = n.getComponent<BoxCollider>(); c && !n.getComponent<Button>())
        return {std::fabs(c->size.x * s.x), std::fabs(c->size.y * s.y)};
    return {std::fabs(n.rect().size.x * s.x), std::fabs(n.rect().size.y * s.y)};
}

// The drawn size of a hint hand's picture.
float handSize(SceneNode& hand) {
    SceneNode* picture = hand.getComponent<UiImage>() ? &hand : hand.child(0);
    return picture ? std::fabs(picture->rect().size.x * picture->lossyScale().x) : 0;
}

class DosaLook : public test::ShellTest {
  protected:
    static void SetUpTestSuite() {
        resetRunWideState();
        auto prefs = test::freshFolder("dosa-look");
        {
            test::GameRun run(prefs);
            seen_ = new Seen(play(run.engine));
        }
        std::filesystem::remove_all(prefs);
        resetRunWideState();
    }
    static void TearDownTestSuite() {
        delete seen_;
        seen_ = nullptr;
    }

    static Seen play(Engine& e) {
        Seen s;
        // Real pixels: the cutting knife takes taps only where it is drawn.
        installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
        if (!e.loadSceneNow("4Dosa")) return s;
        Autoplay* player = nullptr;
        AutoplayOptions opt;
        opt.onStage = [&](int, const char* moment) {
            if (std::string(moment) != "before") return;
            auto a = player->findAction();
            SceneNode* target = a ? a->target.get() : nullptr;
            if (!target) return;
            const Vec2 size = touchSize(*target);
            if (size.x < kFinger - 1e-3f || size.y < kFinger - 1e-3f)
                s.smallTargets.push_back(target->path());
            for (IndicatorManager* im : e.findAll<IndicatorManager>())
                if (SceneNode* p = im->pointer(); p && p->activeInHierarchy()) {
                    const float size = std::fabs(p->rect().size.x * p->lossyScale().x);
                    if (size < 1.2f - 1e-3f || size > 1.3f + 1e-3f) s.oddHands.push_back(p->path());
                }
            if (SceneNode* hand = e.findNode("kitchen/hand"); hand && hand->activeInHierarchy()) {
                const float size = handSize(*hand);
                if (size < 1.2f - 1e-3f || size > 1.3f + 1e-3f) s.oddHands.push_back(hand->path());
            }
        };
        Autoplay p(
            e, [](const std::string&) {}, opt);
        player = &p;
        SceneNode* steam = e.findNode("kitchen/steamPs");
        SceneNode* frying = e.findNode("kitchen/demo4/oldPatatoMixtureBowl/fryingPieces");
        SceneNode* dosa = e.findNode("kitchen/demo5/griddle/dosaLayerOnPan");
        SceneNode* folded = e.findNode("kitchen/demo5/griddle/finalDosa");
        SceneNode* plate = e.findNode("kitchen/demo5/finalDosaPlate");
        SceneNode* filling = e.findNode("kitchen/demo4/newPatatoMixtureBowl");
        for (int i = 0; i < 60 * 300 && !p.finished(); ++i) {
            p.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
            if (!steam || !frying || !dosa || !folded || !plate || !filling) continue;
            auto* fx = steam->getComponent<ParticleEffect>();
            const bool steaming = steam->activeInHierarchy() && fx && fx->isPlaying();
            // On the first stove the pan holds food once the potatoes fry in it (and then the
            // mixed filling); on the second once the batter lies on the griddle, until the folded
            // dosa has left for the plate.
            const bool onGriddle = dosa->activeInHierarchy() && dosa->localScale().x > 0.01f;
            const bool servedAway =
                folded->activeInHierarchy() && plate->activeInHierarchy() &&
                distance(folded->worldPosition(), plate->worldPosition()) < 1.0f;
            const bool food = (frying->activeInHierarchy() && frying->childCount() > 0) ||
                              filling->activeInHierarchy() || (onGriddle && !servedAway) ||
                              (folded->activeInHierarchy() && !servedAway);
            if (steaming && !food) ++s.framesOfSteamWithoutFood;
        }
        s.finished = p.finished() && p.exitCode() == 0;
        return s;
    }
    static inline Seen* seen_ = nullptr;
};

TEST_F(DosaLook, TheDishIsCookedToTheEnd) { EXPECT_TRUE(seen_->finished); }

TEST_F(DosaLook, EverythingTouchedTakesAFingerNinetyPixelsAcross) {
    EXPECT_TRUE(seen_->smallTargets.empty()) << ::testing::PrintToString(seen_->smallTargets);
}

TEST_F(DosaLook, EveryHintHandIsOneSize) {
    EXPECT_TRUE(seen_->oddHands.empty()) << ::testing::PrintToString(seen_->oddHands);
}

TEST_F(DosaLook, SteamRisesOnlyFromFoodOnALitStove) {
    EXPECT_EQ(seen_->framesOfSteamWithoutFood, 0);
}

}  // namespace
}  // namespace kk
