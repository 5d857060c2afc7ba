#pragma once
// The Cholay Bhotray kitchen: boil water, salt it, soak the chickpeas, cut a tomato and an
// onion, light the stove, pour oil, add chickpeas, vegetables and spices, stir, serve and eat.
// Each step arms exactly the next thing the child may touch.
#include <vector>

#include "platform/time/step_table.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {

class CholayBhotrayManager : public RecipeManager {
  public:
    ToolRef<WaterPot> waterPot;
    ToolRef<CuttingBoard> cuttingBoard;
    NodeRef canvas;
    NodeRef waterInPotLayer, waterLayerFinalPos;
    NodeRef cholayPlate, cholayLayerInWater, cholayLayerInWaterPos;
    NodeRef oilFlaskShadow;
    NodeRef oilLayerInPan, vegitablesPlate, beensLayerInPan, vegitablesPos;
    NodeRef lalMirchi, haldi, misalaPlate;
    NodeRef mini1, max1, CuttingMachine2, cholayCookedFinalLayer;
    NodeRef cholayBowlOld, CholayBowlNew, cholayPosOnShelf, cholayPosOnTable;
    NodeRef taptoEatText;
    NodeRef potShadow2, potShadow3, potShadow4, oilFlaskShadow2;
    NodeRef pan1, pan2, cholayBowl, cholayBowlShadow, handSpoonMixing;
    std::vector<NodeRef> demo1, demo2, demo3, demo4;
    Ref<ParticleEffect> waterPS, saltPS, cholayPS, cholayPS1, oilPs, lalMirchiPs, haldiPs,
        finalCholayPs;
    bool moveCholayCalledOnce = false;

    void start() override;

    // The water pot and lid are the kit's WaterPot's steps.
    // Soaked chickpeas and the bowl shuttle.
    void EnableHandIndicatorForTomato();
    void EnableCholayPlacemntonShelf();
    void PlaceCholayOnShelf();
    void ShowFadingDemo();
    void HideWaterLayer();
    void EnableCholayAddition();
    void PlaceCholayPlateBack();
    void EnableVegitablesAddition();
    // Cutting chain: the board's steps, and what follows them.
    void HandforTomato();
    void EnableOnionCutting();
    // Stove and oil.
    void EnableStoveClick();
    void TurnOnStove();
    void OilFlaskClicked();
    void EnableOilFlaskAgain();
    // Cooking done, serving and eating.
    void CholayCookingCompleted1();
    void CholayCookingCompleted();
    void ShowFinalEatingScene();
    void loadSelectionScene();
    void loadSelectionScene1();
    void loadfirstInt() {}
    void PlayKnifeCuttingSound();

    SceneNode* tapToEatLabelNode() const override { return taptoEatText.get(); }
    const DishFlow& flowTable() const override;

    static const StepTable<CholayBhotrayManager>& steps();
    static const ComponentType& type();
};

}  // namespace kk
