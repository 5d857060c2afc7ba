// Every kitchen held to the same looks along one run of the follow-the-hints player each.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "recipes/look_harness.h"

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
