// Every kitchen held to the same looks along one run of the follow-the-hints player each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>

#include "interaction/guest.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "recipes/look_harness.h"
#include "shell/shell_fixture.h"

namespace kk::test::look {

using KitchenOf = const LookKitchen*;

// A kitchen in the tests' listing: its scene.
void PrintTo(KitchenOf k, std::ostream* os) { *os << k->scene; }

namespace {

class KitchenLook : public ::testing::TestWithParam<KitchenOf> {
  protected:
    // One run a kitchen, shared by its tests.
    static const LookSeen& seen() {
        static std::map<KitchenOf, LookSeen> runs;
        auto it = runs.find(GetParam());
        if (it == runs.end()) it = runs.emplace(GetParam(), playLooking(*GetParam())).first;
        return it->second;
    }
};

TEST_P(KitchenLook, TheDishIsCookedToTheEnd) {
    EXPECT_TRUE(seen().finished) << joined(seen().actions);
}

TEST_P(KitchenLook, EveryTapTargetTakesAFingerNinetyPixelsAcross) {
    EXPECT_TRUE(seen().missedTaps.empty()) << joined(seen().missedTaps);
}

TEST_P(KitchenLook, EveryHandIsOneSizeAndAHintStartsOnTheMiddleOfItsObject) {
    EXPECT_TRUE(seen().oddHands.empty()) << joined(seen().oddHands);
}

TEST_P(KitchenLook, EveryHintPointsAtTheMiddleOfWhatItAsksForAndAtNothingElse) {
    EXPECT_TRUE(seen().strayHints.empty()) << joined(seen().strayHints);
}

TEST_P(KitchenLook, SteamRisesOnlyFromFoodCooking) {
    ASSERT_TRUE(seen().steamWatched) << "the scene lacks what its steam is told by";
    EXPECT_EQ(seen().framesOfSteamWithoutFood, 0);
    EXPECT_EQ(seen().framesOfFoodOnFireWithoutSteam, 0);
    EXPECT_TRUE(seen().steamOverFood.empty())
        << "steam drawn over the food where it lands:" << joined(seen().steamOverFood);
}

TEST_P(KitchenLook, EveryPieceStaysInsideThePotItFellIntoEvenWhileThePotIsCarried) {
    EXPECT_TRUE(seen().piecesOutsidePots.empty()) << joined(seen().piecesOutsidePots);
}

TEST_P(KitchenLook, NoShadowStaysBehindWhenItsObjectHasGone) {
    EXPECT_TRUE(seen().lostShadows.empty()) << joined(seen().lostShadows);
}

TEST_P(KitchenLook, TheHomeButtonTakesAFingerAndNoTargetHandOrCarriedThingEverComesOverIt) {
    EXPECT_TRUE(seen().homeFaults.empty()) << joined(seen().homeFaults);
}

TEST_P(KitchenLook, TheGuestWatchesFromThePlayAreaAndCoversNothingTheChildNeeds) {
    EXPECT_TRUE(seen().guestFaults.empty()) << joined(seen().guestFaults);
}

TEST_P(KitchenLook, NoFlameBurnsUnderNothing) {
    ASSERT_GT(seen().framesLit, 60);  // the stove was lit for a second at least
    EXPECT_TRUE(seen().flamesUnderNothing.empty()) << joined(seen().flamesUnderNothing);
}

TEST_P(KitchenLook, EachBiteTakesAFairShareOfTheFoodAndThePlateEndsEmpty) {
    EXPECT_GT(seen().bitesMeasured, 0);
    EXPECT_TRUE(seen().biteFaults.empty()) << joined(seen().biteFaults);
}

// The home button's part of the screen in pixels: left, top, right, bottom.
struct PixelBox {
    float left, top, right, bottom;
};
PixelBox onScreen(const Camera& c, const SceneNode& n) {
    PixelBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec3 w : rectCorners(n)) {
        const Vec2 p = c.worldToScreen(w);
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
             std::max(b.bottom, p.y)};
    }
    return b;
}

// At the tablet's, the wide phone's and the tall phone's shapes the home button stands in the
// 4:3 play area, a finger across (90 px on the 1280 x 720 screen), and never under the banner,
// which in a kitchen sits only in the strip beside that area at the tall phone's shape.
TEST_P(KitchenLook, TheHomeButtonStaysInThePlayAreaAndClearOfTheBannerAtEveryShape) {
    auto prefs = freshFolder("home");
    {
        GameRun run(prefs);
        run.toMenu();
        Engine& e = run.engine;
        struct Shape {
            int width, height;
            bool banner;  // the strip beside the play area holds the banner
        };
        for (Shape sh :
             {Shape{1280, 720, false}, Shape{1024, 768, false}, Shape{1560, 720, true}}) {
            SCOPED_TRACE(std::to_string(sh.width) + "x" + std::to_string(sh.height));
            e.camera().screenWidth = sh.width;
            e.camera().screenHeight = sh.height;
            ASSERT_TRUE(e.loadSceneNow(GetParam()->scene));
            run.ads().ShowBanner();
            e.runFrames(2);
            SceneNode* home = homeButton(e);
            ASSERT_NE(home, nullptr);
            const ScreenRect v = e.camera().viewport();
            const float playLeft = v.x + (v.width - v.height * Camera::kNarrowestAspect) / 2;
            const PixelBox h = onScreen(e.camera(), *home);
            const float finger = 90 * v.height / 720;
            EXPECT_GE(h.right - h.left, finger - 0.5f);
            EXPECT_GE(h.bottom - h.top, finger - 0.5f);
            EXPECT_GE(h.left, playLeft);
            EXPECT_LE(h.right, v.x + v.width - (playLeft - v.x));
            EXPECT_GE(h.top, v.y);
            EXPECT_LE(h.bottom, v.y + v.height);
            SceneNode* banner = e.findNode("DontDestroyOnLoad:testAds/banner");
            const bool shows = banner && banner->activeInHierarchy();
            EXPECT_EQ(shows, sh.banner);
            if (!shows) continue;
            const PixelBox b = onScreen(e.camera(), *banner);
            const bool apart =
                b.right <= h.left || h.right <= b.left || b.bottom <= h.top || h.bottom <= b.top;
            EXPECT_TRUE(apart) << "banner " << b.left << "," << b.top << " - " << b.right << ","
                               << b.bottom << "; home " << h.left << "," << h.top << " - "
                               << h.right << "," << h.bottom;
        }
    }
    std::filesystem::remove_all(prefs);
}

// At the three shapes the guest stands inside the 4:3 play area, never under the banner (which a
// kitchen shows only in the strip beside that area) and never over the home button, at every one
// of its spots: each stage it watches and the table.
TEST_P(KitchenLook, TheGuestStaysInThePlayAreaAndClearOfTheBannerAtEveryShape) {
    auto prefs = freshFolder("guest");
    {
        GameRun run(prefs);
        run.toMenu();
        Engine& e = run.engine;
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1560, 720}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            e.camera().screenWidth = w;
            e.camera().screenHeight = h;
            ASSERT_TRUE(e.loadSceneNow(GetParam()->scene));
            run.ads().ShowBanner();
            e.runFrames(2);
            auto guests = e.findAll<Guest>();
            ASSERT_EQ(guests.size(), 1u);
            Guest& g = *guests.front();
            SceneNode* home = homeButton(e);
            ASSERT_NE(home, nullptr);
            const ScreenRect v = e.camera().viewport();
            const float playLeft = v.x + (v.width - v.height * Camera::kNarrowestAspect) / 2;
            const float playRight = v.x + v.width - (playLeft - v.x);
            SceneNode* banner = e.findNode("DontDestroyOnLoad:testAds/banner");
            ASSERT_FALSE(g.spots.empty());
            for (const GuestSpot& spot : g.spots) {
                // Each spot in turn: its stage alone shows.
                for (const GuestSpot& other : g.spots)
                    if (SceneNode* n = other.when.get()) n->setActive(false);
                for (SceneNode* n = spot.when.get(); n; n = n->parent()) n->setActive(true);
                e.runFrames(static_cast<int>(Guest::kMoveSeconds * 60) + 2);
                ASSERT_EQ(g.spot(), &spot);
                PixelBox b{1e9f, 1e9f, -1e9f, -1e9f};
                for (Vec3 c : g.box()) {
                    const Vec2 p = e.camera().worldToScreen(c);
                    b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
                         std::max(b.bottom, p.y)};
                }
                const std::string where = spot.when.get() ? spot.when.get()->path() : "?";
                EXPECT_GE(b.left, playLeft - 0.5f) << where;
                EXPECT_LE(b.right, playRight + 0.5f) << where;
                EXPECT_GE(b.top, v.y - 0.5f) << where;
                EXPECT_LE(b.bottom, v.y + v.height + 0.5f) << where;
                const PixelBox hb = onScreen(e.camera(), *home);
                EXPECT_TRUE(b.right <= hb.left || hb.right <= b.left || b.bottom <= hb.top ||
                            hb.bottom <= b.top)
                    << where << ": the home button";
                if (!banner || !banner->activeInHierarchy()) continue;
                const PixelBox bb = onScreen(e.camera(), *banner);
                EXPECT_TRUE(b.right <= bb.left || bb.right <= b.left || b.bottom <= bb.top ||
                            bb.bottom <= b.top)
                    << where << ": the banner";
            }
        }
    }
    std::filesystem::remove_all(prefs);
}

// The menu's stove picture draws its pot over its left burner and leaves its right one empty.
// Along five seconds of the menu its flame shows, every flame picture stands under the pot and
// no spark flies on the empty burner's side.
TEST(MenuLook, TheStovesFlameBurnsUnderItsPotAndTheEmptyBurnerIsOff) {
    auto prefs = freshFolder("menu");
    {
        GameRun run(prefs);
        run.toMenu();
        Engine& e = run.engine;
        SceneNode* stove = e.findNode("stove");
        ASSERT_NE(stove, nullptr);
        // The burners' middles in the stove's own units (its picture is 4.4 wide).
        constexpr float kPotBurner = -1.03f, kEmptyBurner = 0.98f;
        constexpr float kMidline = (kPotBurner + kEmptyBurner) / 2;
        std::vector<std::string> faults;
        int lit = 0;
        for (int i = 0; i < 300; ++i) {
            e.frame(Engine::kHeadlessFrame);
            const Affine toStove = stove->worldMatrix().inverse();
            auto note = [&](const std::string& line) {
                for (const auto& f : faults)
                    if (f.rfind(line, 0) == 0) return;
                char when[32];
                std::snprintf(when, sizeof when, " at %.2f s", e.clock().time());
                faults.push_back(line + when);
            };
            bool litNow = false;
            for (auto& c : stove->children()) {
                if (!shown(c.get())) continue;
                auto* img = c->getComponent<UiImage>();
                auto* fx = c->getComponent<ParticleEffect>();
                if (c->name == "flame" && img && img->sprite && img->color.a > 0.05f) {
                    litNow = true;
                    const float x = toStove.apply(pictureMiddle(*c)).x;
                    if (std::fabs(x - kPotBurner) > 0.3f)
                        note(c->path() + " shows " + std::to_string(x - kPotBurner) +
                             " off the pot's burner");
                }
                if (c->name == "fire" && fx && fx->isPlaying()) {
                    litNow = true;
                    if (std::fabs(toStove.apply(c->worldPosition()).x - kPotBurner) > 0.3f)
                        note(c->path() + " plays off the pot's burner");
                    for (const auto& p : fx->particles())
                        if (toStove.apply(p.pos).x > kMidline)
                            note(c->path() + " throws sparks on the empty burner");
                }
            }
            if (litNow) ++lit;
        }
        EXPECT_EQ(lit, 300) << "the pot's burner is not lit all the while";
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }
    std::filesystem::remove_all(prefs);
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenLook,
                         ::testing::Values(&kCholayLook, &kSamosasLook, &kDosaLook, &kVadaPauLook,
                                           &kBaryaniLook),
                         [](const ::testing::TestParamInfo<KitchenOf>& info) {
                             // The scene without its menu number.
                             return info.param->scene.substr(
                                 info.param->scene.find_first_not_of("0123456789"));
                         });

}  // namespace
}  // namespace kk::test::look
