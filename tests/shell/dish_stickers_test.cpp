// The menu's memory of meals: a sticker for each dish eaten to its last bite, kept in the
// settings, and one cheer of the chef when the child comes back from a dish just eaten.
#include "shell/dish_stickers.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

namespace kk {
namespace {

TEST(DishSticker, ShowsOnlyOnTheButtonsOfDishesEatenToTheirLastBite) {
    Engine e;
    DishSticker::markEaten(e, "4Dosa");
    EXPECT_EQ(e.settings().getInt("Eaten4Dosa"), 1) << "kept in the settings";
    DishSticker::markEaten(e, "");  // no scene: nothing kept
    SceneNode& dosa = e.createNode("dosaSticker");
    dosa.addComponent<DishSticker>().dish = "4Dosa";
    SceneNode& samosa = e.createNode("samosaSticker");
    samosa.addComponent<DishSticker>().dish = "3Samosay";
    SceneNode& none = e.createNode("unnamedSticker");
    none.addComponent<DishSticker>();
    e.runFrames(1);
    EXPECT_TRUE(dosa.activeSelf());
    EXPECT_FALSE(samosa.activeSelf());
    EXPECT_FALSE(none.activeSelf());
    e.settings().setInt("Eaten3Samosay", 0);
    EXPECT_FALSE(DishSticker::eaten(e, "3Samosay")) << "only a 1 counts";
}

TEST(ChefCheer, CheersOnceOnComingBackFromADishJustEatenAndNeverOtherwise) {
    Engine e;
    e.log().setCapture(true);
    SceneNode& quiet = e.createNode("chefBefore");
    quiet.addComponent<ChefCheer>();
    e.runFrames(1);
    EXPECT_EQ(e.log().count("menu: the chef cheers"), 0) << "no dish eaten yet";

    DishSticker::markEaten(e, "6Baryani");
    SceneNode& chef = e.createNode("chef");
    chef.setWorldPosition({-5.5f, -4.8f, 0});
    chef.addComponent<ChefCheer>();
    e.runFrames(1);
    EXPECT_EQ(e.log().count("menu: the chef cheers"), 1);
    e.runFrames(static_cast<int>(ChefCheer::kHopSeconds * 60 / 2));
    EXPECT_GT(chef.worldPosition().y, -4.8f + ChefCheer::kHop / 2) << "up in a hop";
    e.runFrames(static_cast<int>(ChefCheer::kHopSeconds * 60 * 2));
    EXPECT_NEAR(chef.worldPosition().y, -4.8f, 1e-3f) << "and back on its feet";
    EXPECT_TRUE(ChefCheer::justEaten(e).empty()) << "the mark is taken";
    SceneNode& again = e.createNode("chefAgain");
    again.addComponent<ChefCheer>();
    e.runFrames(1);
    EXPECT_EQ(e.log().count("menu: the chef cheers"), 1) << "once per dish eaten";
}

}  // namespace
}  // namespace kk
