// The guest changes no step of a dish: every kitchen cooked by the follow-the-hints player logs
// the same lines with its guest as without it, but for the guest's own; and with it, the log
// holds a happy guest for each drop, a chewing guest for each bite and one full guest at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/drivers/autoplay.h"
#include "interaction/guest.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/core/log.h"
#include "shell/dish_stickers.h"
#include "shell/shell_fixture.h"

namespace kk::test {
namespace {

struct Cooked {
    std::vector<std::string> lines;   // the log
    std::vector<std::string> played;  // the player's lines
    bool finished = false;
    bool sticker = false;  // the menu keeps the dish as eaten
};

Cooked cook(const std::string& scene, bool withGuest) {
    Cooked out;
    auto prefs = freshFolder("guest");
    {
        GameRun run(prefs);
        Engine& e = run.engine;
        e.log().setCapture(true);
        // The real pictures: some targets take taps only where they are drawn.
        installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
        if (!e.loadSceneNow(scene)) return out;
        if (!withGuest)
            for (Guest* g : e.findAll<Guest>(true)) e.destroy(g->node());
        Autoplay p(e, [&](const std::string& line) { out.played.push_back(line); });
        for (int i = 0; i < 60 * 300 && !p.finished(); ++i) {
            p.beforeFrame(Engine::kHeadlessFrame);
            e.frame(Engine::kHeadlessFrame);
        }
        // Two more seconds: the last mouthful is chewed.
        e.runFrames(120);
        out.finished = p.finished() && p.exitCode() == 0;
        out.sticker = DishSticker::eaten(e, scene);
        for (const auto& l : e.log().lines()) out.lines.push_back(l.text);
    }
    std::filesystem::remove_all(prefs);
    return out;
}

int count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

class GuestInKitchen : public ::testing::TestWithParam<const char*> {};

TEST_P(GuestInKitchen, ChangesNoStepAndReactsToEveryDropAndBite) {
    const Cooked with = cook(GetParam(), true), without = cook(GetParam(), false);
    ASSERT_TRUE(with.finished);
    ASSERT_TRUE(without.finished);
    std::vector<std::string> steps;
    for (const auto& l : with.lines)
        if (l.rfind("guest: ", 0) != 0) steps.push_back(l);
    EXPECT_EQ(steps, without.lines) << "the same steps, drops and bites, in the same order";
    EXPECT_EQ(with.played, without.played) << "the player did the same";
    EXPECT_EQ(count(without.lines, "guest: "), 0);
    EXPECT_GT(count(with.lines, "dropped: "), 0);
    EXPECT_EQ(count(with.lines, "guest: happy"), count(with.lines, "dropped: "));
    EXPECT_EQ(count(with.lines, "guest: chew"), count(with.lines, "bite "));
    EXPECT_EQ(count(with.lines, "guest: full"), 1);
    EXPECT_TRUE(with.sticker) << "eaten to its last bite, the dish earns its sticker";
    EXPECT_EQ(with.lines.back(), "guest: full") << "after the last bite, at the very end";
}

INSTANTIATE_TEST_SUITE_P(Kitchens, GuestInKitchen,
                         ::testing::Values("2CholayBathuray", "3Samosay", "4Dosa", "5VadaPau",
                                           "6Baryani"));

}  // namespace
}  // namespace kk::test
