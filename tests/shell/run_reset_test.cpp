// One process, two runs: after the reset of the run-wide values the second run of the game
// behaves exactly like the first (the same log, the same sound calls), and the kit's counters
// start from their first values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/tap_to_eat.h"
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
    Transcript t;
    for (auto& l : g.engine.log().lines()) t.log.push_back(l.text);
    t.soundCalls = g.audio->calls().size();
    return t;
}

TEST(RunReset, ASecondRunInTheSameProcessBehavesLikeTheFirst) {
    resetRunWideState();
    auto prefs1 = freshFolder("run1"), prefs2 = freshFolder("run2");
    const Transcript first = playOnce(prefs1);
    ASSERT_EQ(runState.selectedSceneName, "2CholayBathuray");
    ASSERT_TRUE(MainManager::isInstentitated);

    tapToEat::tapToEatCounter = 5;  // as if the first run ended half way through a finale
    resetRunWideState();
    EXPECT_EQ(tapToEat::tapToEatCounter, 0);
    EXPECT_TRUE(MainManager::selectedSceneName.empty());
    EXPECT_FALSE(MainManager::isInstentitated || MainManager::showAdNow);
    EXPECT_TRUE(LoadingManager::PreviousScene.empty());
    EXPECT_FALSE(SoundManager::instance.assigned());
    const Transcript second = playOnce(prefs2);
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.soundCalls, first.soundCalls);
    resetRunWideState();
    std::filesystem::remove_all(prefs1);
    std::filesystem::remove_all(prefs2);
}

}  // namespace
}  // namespace kk::test
