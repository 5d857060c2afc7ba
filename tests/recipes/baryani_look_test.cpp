// The Biryani kitchen as a child sees it: the follow-the-hints player cooks the shipped scene
// once, and what it met on the way is checked against how a kitchen must look: targets a finger
// can hit, hint hands of one size, steam only from food in the pot on the lit stove, vegetables
// that land as pieces the eye can count, emptied bowls that look empty, no shadow left where
// nothing stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "interaction/alpha_button_click_mask.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "recipes/baryani/baryani_manager.h"
#include "shell/shell_fixture.h"

namespace kk {
namespace {

constexpr float kPixelsPerUnit = 72;  // 10 world units over 720 pixels
// Where the fingertip lies in the hand picture, as a fraction of its rectangle (y up).
constexpr Vec2 kHandTip{0.26f, 0.82f};

float dist(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The middle of a node's picture in the world (rotation left aside).
Vec3 pictureMiddle(SceneNode& n) {
    const RectData& r = n.rect();
    Vec3 s = n.lossyScale();
    Vec3 p = n.worldPosition();
    return {p.x + (0.5f - r.pivot.x) * r.size.x * s.x, p.y + (0.5f - r.pivot.y) * r.size.y * s.y,
            0};
}

bool active(const SceneNode* n) {
    return n && n->activeInHierarchy() && std::fabs(n->lossyScale().x) > 0.05f;
}

// Presses a finger could make around a target: its middle and eight points 45 px out.
std::vector<Vec3> fingerRing(Vec3 c) {
    const float d = 44.0f / kPixelsPerUnit, k = d * 0.7071f;
    return {c,
            {c.x + d, c.y, 0},
            {c.x - d, c.y, 0},
            {c.x, c.y + d, 0},
            {c.x, c.y - d, 0},
            {c.x + k, c.y + k, 0},
            {c.x - k, c.y + k, 0},
            {c.x + k, c.y - k, 0},
            {c.x - k, c.y - k, 0}};
}

// What a press at `w` reaches: the button's node for a UI press, else the collider's node.
SceneNode* reached(Engine& e, Vec3 w) {
    Vec2 s = e.camera().worldToScreen(w);
    if (UiImage* img = e.eventSystem().uiHit(s)) {
        Button* b = img->node().getComponentInParent<Button>();
        return b ? &b->node() : &img->node();
    }
    auto hit = e.physics().raycast(e.camera().screenPointToRay(s), ~0u);
    return hit ? &hit->collider->node() : nullptr;
}

struct Seen {
    std::vector<std::string> actions;      // as the player printed them
    std::vector<std::string> missedTaps;   // a press near a target that misses it
    std::vector<std::string> oddHints;     // hint hands of another size or aim
    std::vector<std::string> lostShadows;  // shadows with nothing above them
    int framesOfSteamWithoutFood = 0;
    int framesOfFoodOnFireWithoutSteam = 0;  // beyond a short start
    int clearVegetablePieces = -1;           // when the spices are asked for
    // What is left in the poured bowls and pots, as a share of full, when the stove is asked for
    // and when the stir is.
    std::vector<std::pair<std::string, float>> left;
    bool finished = false;
};

// Counts the pieces under `layer` whose middles are at least `apart` from every piece counted
// before and lie in the pot's open top (not behind its front wall, not above its back rim).
int clearPieces(SceneNode& layer, SceneNode& pot, float apart) {
    std::vector<Vec3> kept;
    const Vec3 p = pot.worldPosition();
    for (int i = 0; i < layer.childCount(); ++i) {
        SceneNode* piece = layer.child(i);
        if (!active(piece)) continue;
        Vec3 c = pictureMiddle(*piece);
        if (c.y < p.y - 0.2f || c.y > p.y + 1.3f || std::fabs(c.x - p.x) > 2.0f) continue;
        bool alone = true;
        for (Vec3 k : kept) alone = alone && dist(k, c) >= apart;
        if (alone) kept.push_back(c);
    }
    return static_cast<int>(kept.size());
}

// A pour's contents: its scale against its parent's, 1 full, 0 gone.
float share(Engine& e, const std::string& path) {
    SceneNode* n = e.findNode(path);
    return n ? n->lossyScale().y / n->parent()->lossyScale().y : -1.0f;
}

class BaryaniLook : public test::ShellTest {
  protected:
    static void SetUpTestSuite() {
        resetRunWideState();
        auto prefs = test::freshFolder("look");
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
        // Real pixels: the knife takes taps only where it is drawn.
        installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
        if (!e.loadSceneNow("6Baryani")) return s;
        Autoplay* player = nullptr;
        AutoplayOptions opt;
        opt.onStage = [&](int, const char* moment) {
            if (std::string(moment) == "end") return;
            checkHints(e, s);
            if (std::string(moment) != "before") return;
            checkShadows(e, s);
            if (auto a = player->findAction()) {
                checkTarget(e, *a, s);
                noteLeft(e, *a, s);
            }
        };
        Autoplay p(
            e, [&](const std::string& line) { s.actions.push_back(line); }, opt);
        player = &p;
        BaryaniManager* m = e.findFirst<BaryaniManager>();
        if (!m) return s;
        SceneNode* steam = &m->steamPs->node();
        SceneNode* fire = &m->firePs->node();
        SceneNode* pot = m->ingredientsParent.get();
        SceneNode* pieces = m->oilLayerInPot->parent()->child(1);
        SceneNode* fill = pot->child(BaryaniManager::kDishLayerChild);
        const Vec3 burner = pot->worldPosition();  // where the pot cooks
        int foodOnFire = 0, steamNoFood = 0;
        for (int i = 0; i < 60 * 300 && !p.finished(); ++i) {
            p.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
            auto* steamFx = steam->getComponent<ParticleEffect>();
            auto* fireFx = fire->getComponent<ParticleEffect>();
            const bool lit = active(fire) && fireFx && fireFx->isPlaying();
            const bool steaming = active(steam) && steamFx && steamFx->isPlaying();
            // Food in the pot: pieces in it, or the cooked biryani.
            const bool food = pot->activeInHierarchy() && fill->lossyScale().x > 0.05f &&
                              (pieces->childCount() > 0 || active(m->finalBaryaniLayer.get()));
            const bool onFire = lit && food && dist(pot->worldPosition(), burner) < 0.5f;
            const bool near = food && dist(steam->worldPosition(), pot->worldPosition()) < 1.5f;
            // A frame's grace each way: the steam starts as the vegetables start to fall in.
            steamNoFood = steaming && !(near && lit) ? steamNoFood + 1 : 0;
            if (steamNoFood > 2) ++s.framesOfSteamWithoutFood;
            foodOnFire = onFire && !steaming ? foodOnFire + 1 : 0;
            if (foodOnFire > 60) ++s.framesOfFoodOnFireWithoutSteam;
            GernalDragAndDropManager* g = e.findFirst<GernalDragAndDropManager>();
            if (s.clearVegetablePieces < 0 && g && g->indicatorObject.get() == m->misalaPlate.get())
                s.clearVegetablePieces = clearPieces(*pieces, *pot, 0.3f);
        }
        s.finished = p.finished() && p.exitCode() == 0;
        return s;
    }

    static void checkTarget(Engine& e, const Autoplay::Action& a, Seen& s) {
        SceneNode* t = a.target.get();
        if (!t || t->path().rfind("kitchen/demo5/", 0) == 0) return;  // the finale's bites
        // The middle of what is touched; a picture that takes taps only where it is drawn (the
        // knife) is taken where the hand points.
        Vec3 at = t->getComponent<AlphaButtonClickMask>() ? a.at
                  : a.kind == Autoplay::Kind::Rub         ? t->worldPosition()
                                                          : pictureMiddle(*t);
        for (Vec3 w : fingerRing(at)) {
            SceneNode* r = reached(e, w);
            if (r == t) continue;
            char where[64];
            std::snprintf(where, sizeof where, " %+.0f,%+.0f px", (w.x - at.x) * kPixelsPerUnit,
                          (w.y - at.y) * kPixelsPerUnit);
            s.missedTaps.push_back(t->path() + where + " reaches " + (r ? r->path() : "nothing"));
        }
    }

    // What is left in what has been poured, when the stove and when the stir are asked for.
    static void noteLeft(Engine& e, const Autoplay::Action& a, Seen& s) {
        SceneNode* t = a.target.get();
        if (!t) return;
        const std::string path = t->path();
        const char* poured[2][3] = {
            {"kitchen/demo1/sugarSlot/BaryaniMakingDragableIngredient/sugar",
             "kitchen/demo1/riceSlot/BaryaniMakingDragableIngredient/rice",
             "kitchen/riceBowlSlot/BaryaniMakingDragableIngredient/rice"},
            {"kitchen/riceBowlSlot/BaryaniMakingDragableIngredient/water",
             "kitchen/demo4/riceBowlSlot2/BaryaniMakingDragableIngredient/rice", nullptr}};
        if (path == "kitchen/demo4/stoveButton")
            for (const char* p : poured[0]) s.left.push_back({p, share(e, p)});
        if (path == "kitchen/demo4/spoonBaryaniMixing")
            for (const char* p : poured[1])
                if (p) s.left.push_back({p, share(e, p)});
    }

    static bool isShadow(const UiImage& img) {
        return img.sprite && img.sprite->name == "art/cholay/shadow.png";
    }

    // A shadow shows only under something: a picture whose bottom edge is near the shadow's
    // middle and which stands over it.
    static void checkShadows(Engine& e, Seen& s) {
        std::vector<UiImage*> images = e.findAll<UiImage>();
        for (UiImage* sh : images) {
            SceneNode& n = sh->node();
            if (!isShadow(*sh) || !active(&n) || n.lossyScale().x < 0.3f) continue;
            const Vec3 c = pictureMiddle(n);
            const float half = n.rect().size.x * n.lossyScale().x / 2;
            bool owned = false;
            for (UiImage* img : images) {
                SceneNode& o = img->node();
                if (isShadow(*img) || !active(&o) || img->color.a < 0.05f || !img->sprite) continue;
                const Vec3 m = pictureMiddle(o);
                const float h = o.rect().size.y * o.lossyScale().y,
                            w = o.rect().size.x * o.lossyScale().x;
                if (w > 8) continue;  // the kitchen itself
                const float bottom = m.y - h / 2;
                owned = owned || (std::fabs(m.x - c.x) < half && bottom > c.y - 0.45f &&
                                  bottom < c.y + 0.6f);
            }
            if (!owned) {
                char at[48];
                std::snprintf(at, sizeof at, " at %.1f s", e.clock().time());
                s.lostShadows.push_back(n.path() + at);
            }
        }
    }

    static void checkHints(Engine& e, Seen& s) {
        std::vector<SceneNode*> hands;
        for (IndicatorManager* im : e.findAll<IndicatorManager>())
            if (im->isActiveAndEnabled() && active(im->pointer())) hands.push_back(im->pointer());
        if (SceneNode* h = e.findNode("kitchen/demo4/handBaryaniMixer"); active(h))
            hands.push_back(h);
        for (SceneNode* h : hands) {
            const float px = h->rect().size.x * h->lossyScale().x * kPixelsPerUnit;
            if (std::fabs(px - 86.4f) > 1.5f)
                s.oddHints.push_back(h->path() + " is " + std::to_string(px) + " px");
            if (h->getComponent<UiImage>() == nullptr || h->name != "hint") continue;
            // The pointer starts on its object: its fingertip must then be on the object's middle.
            const RectData& r = h->rect();
            Vec3 sc = h->lossyScale();
            Vec3 tipFromPivot{(kHandTip.x - r.pivot.x) * r.size.x * sc.x,
                              (kHandTip.y - r.pivot.y) * r.size.y * sc.y, 0};
            SceneNode* obj = h->parent();
            Vec3 tipAtStart = obj->worldPosition() + tipFromPivot;
            if (dist(tipAtStart, pictureMiddle(*obj)) > 0.15f)
                s.oddHints.push_back(
                    h->path() + " points " +
                    std::to_string(dist(tipAtStart, pictureMiddle(*obj)) * kPixelsPerUnit) +
                    " px off its object's middle");
        }
    }

    static Seen* seen_;
    const Seen& seen() const { return *seen_; }
};
Seen* BaryaniLook::seen_ = nullptr;

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (auto& x : v) out += "\n  " + x;
    return out;
}

TEST_F(BaryaniLook, TheDishIsCookedToTheEnd) {
    EXPECT_TRUE(seen().finished) << joined(seen().actions);
}

TEST_F(BaryaniLook, EveryTapTargetTakesAFingerNinetyPixelsAcross) {
    EXPECT_TRUE(seen().missedTaps.empty()) << joined(seen().missedTaps);
}

TEST_F(BaryaniLook, EveryHintHandIsOneSizeAndStartsOnTheMiddleOfItsObject) {
    EXPECT_TRUE(seen().oddHints.empty()) << joined(seen().oddHints);
}

TEST_F(BaryaniLook, SteamRisesOnlyFromFoodInThePotOnTheLitStove) {
    EXPECT_EQ(seen().framesOfSteamWithoutFood, 0);
    EXPECT_EQ(seen().framesOfFoodOnFireWithoutSteam, 0);
}

TEST_F(BaryaniLook, TheVegetablesLandAsFiveOrMoreClearPieces) {
    EXPECT_GE(seen().clearVegetablePieces, 5);
}

TEST_F(BaryaniLook, WhatHasBeenPouredOutLooksEmpty) {
    ASSERT_EQ(seen().left.size(), 5u);
    for (const auto& [what, left] : seen().left) EXPECT_NEAR(left, 0, 0.05f) << what;
}

TEST_F(BaryaniLook, NoShadowStaysBehindWhenItsObjectHasGone) {
    EXPECT_TRUE(seen().lostShadows.empty()) << joined(seen().lostShadows);
}

}  // namespace
}  // namespace kk
