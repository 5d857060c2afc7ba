// Every kitchen held to the same looks along one run of the follow-the-hints player each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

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

TEST_P(KitchenLook, SteamRisesOnlyFromFoodCooking) {
    ASSERT_TRUE(seen().steamWatched) << "the scene lacks what its steam is told by";
    EXPECT_EQ(seen().framesOfSteamWithoutFood, 0);
    EXPECT_EQ(seen().framesOfFoodOnFireWithoutSteam, 0);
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
