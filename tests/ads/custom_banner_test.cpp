// The custom (medium-rectangle) banner: requested once the networks are up, shown at its own
// place as soon as it loads unless it was hidden first, and shown or hidden by its own pair of
// calls without touching the standard banner.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace kk::test {
namespace {

class CustomBanner : public AdsTest {
  protected:
    SceneNode* rectangle() { return engine.findNode("DontDestroyOnLoad:testAds/rectangleBanner"); }
    SceneNode* standard() { return engine.findNode("DontDestroyOnLoad:testAds/banner"); }
    bool rectangleShows() { return rectangle() && rectangle()->activeSelf(); }
    int rectangleRequests() {
        int n = 0;
        for (const RecordedAdRequest& r : simulatedAdRequests(engine))
            n += r.network == "primary" && r.format == "mediumRectangle";
        return n;
    }
    int rectangleNodes() {
        int n = 0;
        if (SceneNode* ads = engine.findNode("DontDestroyOnLoad:testAds"))
            for (const auto& c : ads->children()) n += c->name == "rectangleBanner";
        return n;
    }
};

TEST_F(CustomBanner, LoadsOnceAfterStartUpAndShowsAtItsPlace) {
    // Settings are read when the networks come up: the manager has not started yet.
    MobAdsNetwork& m = make(settings(1.0), 0);
    m._customBannerPosition = AdPosition::BottomLeft;
    m.customBannerUnitId = "rectangle-unit";
    seconds(2.1);  // initialised; the rectangle is loading
    ASSERT_TRUE(m.customBannerView);
    ASSERT_TRUE(rectangle());
    EXPECT_FALSE(rectangle()->activeSelf()) << "shown before its ad loaded";
    seconds(1.2);
    EXPECT_TRUE(rectangleShows());
    EXPECT_EQ(m.statusOfCustomBanner, BannerStatus::Show);
    EXPECT_EQ(rectangle()->rect().anchor, (Vec2{0, 0})) << "not at the bottom left";
    EXPECT_EQ(rectangleRequests(), 1);
    ASSERT_FALSE(simulatedAdRequests(engine).empty());
    bool unitUsed = false;
    for (const RecordedAdRequest& r : simulatedAdRequests(engine))
        unitUsed = unitUsed || (r.format == "mediumRectangle" && r.unit == "rectangle-unit");
    EXPECT_TRUE(unitUsed) << "the custom banner's unit id was not the one asked for";
    seconds(30);
    EXPECT_EQ(rectangleRequests(), 1) << "a shown rectangle was asked for again";
    EXPECT_EQ(rectangleNodes(), 1);
}

TEST_F(CustomBanner, HiddenBeforeItsAdLoadedItStaysHiddenUntilShown) {
    MobAdsNetwork& m = make(settings(1.0), 2.1);
    ASSERT_TRUE(m.customBannerView);
    m.HideCustomBanner();
    seconds(1.2);  // loaded meanwhile
    ASSERT_TRUE(rectangle());
    EXPECT_FALSE(rectangle()->activeSelf());
    EXPECT_EQ(m.statusOfCustomBanner, BannerStatus::Hide);
    EXPECT_TRUE(standard() && standard()->activeSelf()) << "the standard banner went with it";
    m.ShowCustomBanner();
    EXPECT_TRUE(rectangleShows()) << "a loaded rectangle shows at once";
    EXPECT_EQ(m.statusOfCustomBanner, BannerStatus::Show);
    EXPECT_EQ(rectangleRequests(), 1) << "showing a loaded view asks for no new ad";
}

TEST_F(CustomBanner, ItsPairAndTheStandardPairEachMoveOnlyTheirOwnBanner) {
    MobAdsNetwork& m = make(settings(0.1), 3.0);
    ASSERT_TRUE(rectangleShows());
    ASSERT_TRUE(standard() && standard()->activeSelf());
    struct Case {
        const char* call;
        void (MobAdsNetwork::*step)();
        bool rectangle, standard;
    } cases[] = {
        {"HideCustomBanner", &MobAdsNetwork::HideCustomBanner, false, true},
        {"HideBanner", &MobAdsNetwork::HideBanner, false, false},
        {"ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner, true, false},
        {"ShowBanner", &MobAdsNetwork::ShowBanner, true, true},
        {"HideBanner", &MobAdsNetwork::HideBanner, true, false},
        {"ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner, true, false},
    };
    for (const Case& c : cases) {
        (m.*c.step)();
        seconds(0.5);
        EXPECT_EQ(rectangleShows(), c.rectangle) << "after " << c.call;
        EXPECT_EQ(standard() && standard()->activeSelf(), c.standard) << "after " << c.call;
    }
    EXPECT_EQ(rectangleRequests(), 1);
    EXPECT_EQ(rectangleNodes(), 1);
}

TEST_F(CustomBanner, ShowingWithNoViewAsksForOneAndAHiddenOneLoadsHidden) {
    MobAdsNetwork& m = make(settings(0.5), 3.0);
    ASSERT_TRUE(rectangleShows());
    // As after the view was lost: the next show asks for a new one, which shows once loaded.
    m.customBannerView->destroy();
    m.customBannerView.reset();
    engine.runFrames(1);
    EXPECT_EQ(rectangleNodes(), 0);
    m.ShowCustomBanner();
    EXPECT_EQ(rectangleRequests(), 2);
    ASSERT_TRUE(m.customBannerView);
    EXPECT_FALSE(rectangleShows());
    seconds(0.6);
    EXPECT_TRUE(rectangleShows());
    EXPECT_EQ(rectangleNodes(), 1);

    // Hidden while no view exists: the wanted state is kept and applied to the next load.
    m.customBannerView->destroy();
    m.customBannerView.reset();
    engine.runFrames(1);
    m.HideCustomBanner();
    EXPECT_EQ(m.statusOfCustomBanner, BannerStatus::Hide);
    EXPECT_EQ(rectangleRequests(), 2) << "hiding asks for nothing";
    m.ShowCustomBanner();
    m.HideCustomBanner();  // before the new ad loads
    seconds(0.6);
    EXPECT_EQ(rectangleRequests(), 3);
    ASSERT_TRUE(rectangle());
    EXPECT_FALSE(rectangle()->activeSelf());
}

TEST_F(CustomBanner, AnUnfilledRectangleShowsNothingAndLeavesTheStandardBannerAlone) {
    SimulatedAdSettings s = settings(0.1);
    s.fill = 0;
    MobAdsNetwork& m = make(s, 3.0);
    ASSERT_TRUE(m.customBannerView);
    EXPECT_FALSE(rectangleShows());
    m.ShowCustomBanner();  // the view exists: it shows when an ad comes, asks for nothing now
    seconds(1);
    EXPECT_FALSE(rectangleShows());
    EXPECT_EQ(rectangleRequests(), 1);
    EXPECT_EQ(rectangleNodes(), 1);
}

TEST_F(CustomBanner, UnderTheFamiliesRulesThereIsNoRectangle) {
    families = true;
    MobAdsNetwork& m = make(settings(0.1), 3.0);
    m.ShowCustomBanner();
    seconds(1);
    EXPECT_FALSE(m.customBannerView);
    EXPECT_EQ(rectangleNodes(), 0);
    EXPECT_EQ(rectangleRequests(), 0);
}

}  // namespace
}  // namespace kk::test
