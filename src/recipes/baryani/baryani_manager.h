#pragma once
// The Biryani kitchen: boil water with sugar and rice, put the rice bowl away, cut a tomato, an
// onion and the meat, drain the rice, light the stove, pour oil, add the vegetables, the spices,
// the drained rice and the chicken, stir, serve the pot onto the plate and eat. Each step arms
// exactly the next thing the child may touch.
#include <vector>

#include "platform/time/step_table.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {

class BaryaniManager : public RecipeManager {
  public:
    ToolRef<WaterPot> waterPot;
    ToolRef<CuttingBoard> cuttingBoard;
    NodeRef waterInPotLayer, waterLayerFinalPos, riceBowl, riceLayerInPot, riceFinalPos;
    NodeRef newBowlOfRice, oldBowlOfRice;
    NodeRef riceBowlShadow2, riceBowlShadow1, riceBowlPosOnShelf, riceBowlPosOnTable;
    NodeRef meatForCutting, meatCuttingKnife, meatCuttingKnifeButton;
    NodeRef cuttedMeat, cuttedMeatButton, cuttedMeatPlatePos;
    NodeRef riceLayerInBowl;
    NodeRef oilLayerInPot, oilLayerFinalPosOnPot;
    NodeRef vegitablesPlate, misalaPlate, riceDryiedBowl, chickenPlate;
    NodeRef dryedriceLayerInBowl, dryedriceLayerInBowlPos;
    NodeRef finalBaryaniLayer, spoonBaryaniMixing, finalBaryaniLayerInPlate, finalBaryaniPlate;
    NodeRef tapToEatText;
    NodeRef riceBowlShadow3, finalDishShadow;
    NodeRef ingredientsParent, handBaryaniMixer;
    std::vector<NodeRef> demo1, demo2, demo3, demo4, demo5;
    Ref<ParticleEffect> sugarPS, ricePS, waterPS, ricePs1, oilPs, ricePs2, waterSplashPs;
    bool riceBowlPlacedonce = false;
    bool oilFunctionCalledOnce = false;

    void start() override;

    // The water pot and lid are the kit's WaterPot's steps.
    // The rice bowl between shelf and table.
    void placeRiceBowlOnShelf();
    void EnableRiceAndChnayAddition();
    void placeRiceBowlBackOnShelf();
    // Stages.
    void ShowDemo2();
    void ShowDemo3();
    void ShowDemo4();
    void ShowDemo5();
    // Cutting chain (the board's steps), then the meat.
    void EnableTomatoHand();
    void EnableOnionCutting();
    void UseKnifeForMeatCutting();
    void ShowCuttedMeat();
    void cuttedMeatPacleOnPlate();
    // The drained rice comes back.
    void EnableHandForRiceAddition();
    // Stove, oil and the pot's ingredients.
    void ShowStoveHandButton();
    void TurnOnStove();
    void OilFlaskClicked1();
    void EnableOilFlaskAgain1();
    void EnableVegitablesAddition();
    // Stirred, served, eaten.
    void BaryaniMixingCompleted();
    void loadFinalScene();
    void DisableFirePs();

    /// The node in the cooking pot that the added pieces go to.
    SceneNode* piecesInPot() const;

    SceneNode* tapToEatLabelNode() const override { return tapToEatText.get(); }
    const DishFlow& flowTable() const override;

    static const StepTable<BaryaniManager>& steps();
    static const ComponentType& type();
};

}  // namespace kk
