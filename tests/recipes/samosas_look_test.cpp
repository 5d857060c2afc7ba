// The Samosas kitchen as a child sees it: the follow-the-hints player cooks the shipped scene
// once, and what it met on the way is checked against how a kitchen must look: every target a
// finger wide, hint hands of one size, steam only from food frying on a lit stove, no shadow left
// where nothing stands over it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "interaction/alpha_button_click_mask.h"
#include "interaction/hand_indicator_controller.h"
#include "interaction/indicator_manager.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "recipes/samosas/samosas_manager.h"
#include "shell/shell_fixture.h"

namespace kk {
namespace {

constexpr float kPixelsPerUnit = 72;  // 10 world units over 720 pixels

bool shown(const SceneNode* n) {
    return n && n->activeInHierarchy() && std::fabs(n->lossyScale().x) > 0.05f;
}

Vec3 pictureMiddle(SceneNode& n) {
    const RectData& r = n.rect();
    Vec3 s = n.lossyScale();
    Vec3 p = n.worldPosition();
    return {p.x + (0.5f - r.pivot.x) * r.size.x * s.x, p.y + (0.5f - r.pivot.y) * r.size.y * s.y,
            0};
}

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
    std::vector<std::string> actions, missedTaps, oddHands, lostShadows;
    int framesOfSteamWithoutFood = 0;
    int framesOfFryingWithoutSteam = 0;
    bool finished = false;
};

class SamosasLook : public test::ShellTest {
  protected:
    static void SetUpTestSuite() {
        resetRunWideState();
        auto prefs = test::freshFolder("samosaslook");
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
        installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
        if (!e.loadSceneNow("3Samosay")) return s;
        Autoplay* player = nullptr;
        AutoplayOptions opt;
        opt.onStage = [&](int, const char* moment) {
            if (std::string(moment) != "before") return;
            checkHands(e, s);
            checkShadows(e, s);
            if (auto a = player->findAction()) checkTarget(e, *a, s);
        };
        Autoplay p(
            e, [&](const std::string& line) { s.actions.push_back(line); }, opt);
        player = &p;
        SamosasManager* m = e.findFirst<SamosasManager>();
        SceneNode* frying = m && m->oilLayerInPot ? m->oilLayerInPot->parent()->child(0) : nullptr;
        int steamNoFood = 0, fryNoSteam = 0;
        for (int i = 0; i < 60 * 300 && !p.finished(); ++i) {
            p.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
            if (!m || !frying) continue;
            auto* steam = m->steamPs.get();
            auto* fire = m->firePs.get();
            const bool steaming = steam && shown(&steam->node()) && steam->isPlaying();
            const bool lit = fire && shown(&fire->node()) && fire->isPlaying();
            const bool food = shown(frying) && frying->childCount() > 0;
            steamNoFood = steaming && !(food && lit) ? steamNoFood + 1 : 0;
            if (steamNoFood > 2) ++s.framesOfSteamWithoutFood;
            fryNoSteam = food && lit && !steaming ? fryNoSteam + 1 : 0;
            if (fryNoSteam > 30) ++s.framesOfFryingWithoutSteam;
        }
        s.finished = p.finished() && p.exitCode() == 0;
        return s;
    }

    // A finger that lands 44 px (about 4 mm) off the middle of a target still reaches it.
    static void checkTarget(Engine& e, const Autoplay::Action& a, Seen& s) {
        SceneNode* t = a.target.get();
        if (!t || a.kind == Autoplay::Kind::Drag || t->path().rfind("kitchen/demo5/", 0) == 0)
            return;
        Vec3 c = t->getComponent<AlphaButtonClickMask>() ? a.at
                 : a.kind == Autoplay::Kind::Rub         ? t->worldPosition()
                                                         : pictureMiddle(*t);
        const float d = 44.0f / kPixelsPerUnit, k = d * 0.7071f;
        for (Vec3 off : {Vec3{d, 0, 0}, Vec3{-d, 0, 0}, Vec3{0, d, 0}, Vec3{0, -d, 0},
                         Vec3{k, k, 0}, Vec3{-k, k, 0}, Vec3{k, -k, 0}, Vec3{-k, -k, 0}}) {
            SceneNode* r = reached(e, c + off);
            if (r != t)
                s.missedTaps.push_back(t->path() + " missed at " + std::to_string(off.x) + "," +
                                       std::to_string(off.y) + ": " + (r ? r->path() : "nothing"));
        }
    }

    // Every hand that shows, the recipe's, a tool's or a hint pointer, is drawn 1.2 units wide.
    static void checkHands(Engine& e, Seen& s) {
        std::vector<SceneNode*> hands;
        for (SamosasManager* m : e.findAll<SamosasManager>())
            if (m->hand && m->hand->child(0)) hands.push_back(m->hand->child(0));
        for (handIndicatorController* h : e.findAll<handIndicatorController>())
            hands.push_back(&h->node());
        for (IndicatorManager* im : e.findAll<IndicatorManager>())
            if (im->isActiveAndEnabled() && im->pointer()) hands.push_back(im->pointer());
        for (SceneNode* h : hands) {
            if (!shown(h)) continue;
            const float w = h->rect().size.x * std::fabs(h->lossyScale().x);
            if (std::fabs(w - 1.2f) > 0.05f)
                s.oddHands.push_back(h->path() + " " + std::to_string(w));
        }
    }

    static void checkShadows(Engine& e, Seen& s) {
        std::vector<UiImage*> images = e.findAll<UiImage>();
        for (UiImage* sh : images) {
            SceneNode& n = sh->node();
            if (!sh->sprite || sh->sprite->name != "art/cholay/shadow.png" || !shown(&n) ||
                n.lossyScale().x < 0.3f)
                continue;
            const Vec3 c = pictureMiddle(n);
            const float half = n.rect().size.x * n.lossyScale().x / 2;
            bool owned = false;
            for (UiImage* img : images) {
                SceneNode& o = img->node();
                if (img == sh || !shown(&o) || img->color.a < 0.05f || !img->sprite ||
                    img->sprite->name == "art/cholay/shadow.png")
                    continue;
                const Vec3 mid = pictureMiddle(o);
                const float h = o.rect().size.y * o.lossyScale().y,
                            w = o.rect().size.x * o.lossyScale().x;
                if (w > 8) continue;  // the kitchen itself
                const float bottom = mid.y - h / 2;
                owned = owned || (std::fabs(mid.x - c.x) < half && bottom > c.y - 0.6f &&
                                  bottom < c.y + 0.7f);
            }
            if (!owned) s.lostShadows.push_back(n.path());
        }
    }

    static Seen* seen_;
};
Seen* SamosasLook::seen_ = nullptr;

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& x : v) out += "\n  " + x;
    return out;
}

TEST_F(SamosasLook, TheDishIsCookedToTheEnd) { EXPECT_TRUE(seen_->finished); }

TEST_F(SamosasLook, EveryTargetIsAFingerWide) {
    EXPECT_TRUE(seen_->missedTaps.empty()) << joined(seen_->missedTaps);
}

TEST_F(SamosasLook, EveryHandIsOneSize) {
    EXPECT_TRUE(seen_->oddHands.empty()) << joined(seen_->oddHands);
}

TEST_F(SamosasLook, SteamRisesOnlyFromSamosasFryingOnTheLitStove) {
    EXPECT_EQ(seen_->framesOfSteamWithoutFood, 0);
    EXPECT_EQ(seen_->framesOfFryingWithoutSteam, 0);
}

TEST_F(SamosasLook, NoShadowIsLeftWhereNothingStands) {
    EXPECT_TRUE(seen_->lostShadows.empty()) << joined(seen_->lostShadows);
}

}  // namespace
}  // namespace kk
