// Run-wide values belong to the engine that runs them: two engines in one process share none of
// them, and a second run in the same process behaves exactly like the first (the same log, the
// same sound calls) with nothing put back by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/mob_ads_network.h"
#include "ads/server_icon_ad.h"
#include "interaction/tap_to_eat.h"
#include "recipes/vadapau/vada_pau_links.h"
#include "shell/generic_functions.h"
#include "shell/loading_manager.h"
#include "shell/main_manager.h"
#include "shell_fixture.h"

namespace kk::test {
namespace {

struct Transcript {
    std::vector<std::string> log;
    size_t soundCalls = 0;
};

// Start-up, the menu, a dish through the loading screen, the kitchen for a while.
Transcript playOnce(const std::filesystem::path& prefs) {
    GameRun g(prefs);
    g.toMenu();
    g.tap("uiCanvas/dish1");
    g.runUntilScene("2CholayBathuray");
    g.seconds(3);
    EXPECT_EQ(MainManager::selectedSceneName(g.engine), "2CholayBathuray");
    EXPECT_TRUE(MainManager::isInstentitated(g.engine));
    Transcript t;
    for (auto& l : g.engine.log().lines()) t.log.push_back(l.text);
    t.soundCalls = g.audio->calls().size();
    return t;
}

TEST(RunContext, ASecondRunInTheSameProcessBehavesLikeTheFirst) {
    auto prefs1 = freshFolder("run1"), prefs2 = freshFolder("run2");
    const Transcript first = playOnce(prefs1);
    const Transcript second = playOnce(prefs2);
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.soundCalls, first.soundCalls);
    std::filesystem::remove_all(prefs1);
    std::filesystem::remove_all(prefs2);
}

// Each engine is run into a state of its own: a dish chosen, the counters moved, a sound manager
// and an icon feed registered; the other engine's values stay as they were.
TEST(RunContext, TwoEnginesInOneProcessShareNothing) {
    Engine a, b;
    for (Engine* e : {&a, &b}) {
        e->createNode("SoundManager").addComponent<SoundManager>();
        e->createNode("ServerIconAD").addComponent<ServerIconAD>();
    }
    SoundManager* soundA = SoundManager::instance(a);
    ServerIconAD* feedA = ServerIconAD::serverAdInstance(a);
    ASSERT_TRUE(soundA && feedA);
    ASSERT_TRUE(SoundManager::instance(b) && ServerIconAD::serverAdInstance(b));
    EXPECT_NE(SoundManager::instance(b), soundA) << "each engine registers its own";
    EXPECT_NE(ServerIconAD::serverAdInstance(b), feedA);

    GenericFunctions::loadThroughLoadingScreen(a, "0MainScene");
    MainManager::selectedSceneName(a) = "2CholayBathuray";
    LoadingManager::PreviousScene(a) = "0MainScene";
    tapToEat::tapToEatCounter(a) = 3;
    VadaPauIngredientsCounters::counters(a).tikiCollectionCounter = 2;
    ServerIconAD::fetchURLOverride(a) = "http://127.0.0.1:9/feed";
    EXPECT_TRUE(MainManager::showAdNow(a));

    EXPECT_TRUE(MainManager::selectedSceneName(b).empty());
    EXPECT_FALSE(MainManager::showAdNow(b));
    EXPECT_FALSE(MainManager::isInstentitated(b));
    EXPECT_TRUE(LoadingManager::PreviousScene(b).empty());
    EXPECT_EQ(tapToEat::tapToEatCounter(b), 0);
    EXPECT_EQ(VadaPauIngredientsCounters::counters(b).tikiCollectionCounter, 0);
    EXPECT_TRUE(ServerIconAD::fetchURLOverride(b).empty());

    // b's own moves leave a's values alone, and b's end leaves a's objects alive.
    tapToEat::tapToEatCounter(b) = 1;
    EXPECT_EQ(tapToEat::tapToEatCounter(a), 3);
    {
        Engine c;
        c.createNode("SoundManager").addComponent<SoundManager>();
        EXPECT_TRUE(SoundManager::isInstantiated(c));
    }
    EXPECT_EQ(SoundManager::instance(a), soundA);
    EXPECT_EQ(ServerIconAD::serverAdInstance(a), feedA);
    EXPECT_EQ(MainManager::selectedSceneName(a), "2CholayBathuray");
}

// Two whole games side by side in one process: each gets its own ad manager to the menu, and a
// dish chosen in one leaves the other in its menu with nothing chosen.
TEST(RunContext, TwoGamesInOneProcessRunSideBySide) {
    auto prefsA = freshFolder("side-a"), prefsB = freshFolder("side-b");
    {
        GameRun a(prefsA), b(prefsB);
        a.toMenu();
        EXPECT_FALSE(MobAdsNetwork::instance(b.engine)) << "b has not started";
        b.toMenu();
        ASSERT_TRUE(MobAdsNetwork::instance(a.engine) && MobAdsNetwork::instance(b.engine));
        EXPECT_NE(MobAdsNetwork::instance(a.engine), MobAdsNetwork::instance(b.engine));
        EXPECT_TRUE(MobAdsNetwork::instance(b.engine)->initialized);

        a.tap("uiCanvas/dish1");
        a.runUntilScene("2CholayBathuray");
        EXPECT_TRUE(a.in("2CholayBathuray"));
        b.seconds(5);
        EXPECT_TRUE(b.in("0MainScene"));
        EXPECT_TRUE(MainManager::selectedSceneName(b.engine).empty());
        EXPECT_EQ(LoadingManager::PreviousScene(b.engine), "0MainScene")
            << "b's start-up mark, which a's loading screen cleared for a only";
        EXPECT_TRUE(LoadingManager::PreviousScene(a.engine).empty());
    }
    std::filesystem::remove_all(prefsA);
    std::filesystem::remove_all(prefsB);
}

}  // namespace
}  // namespace kk::test
