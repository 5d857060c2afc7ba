#pragma once
// The Dosa kitchen: mash a batter of water, sugar, rice and lentils and pour it into the clay
// pot; cut a tomato and an onion; fry a potato filling on the first stove; oil the griddle on
// the second, pour and spread the batter, fill it, fold it, serve it and eat. Each step arms
// exactly the next thing the child may touch.
#include <vector>

#include "platform/time/step_table.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {

class DosaMakingManager : public RecipeManager, public DoughMixerLink, public GarvieMixerLink {
  public:
    // The kit's tools, with their steps.
    ToolRef<WaterPot> waterPot;
    ToolRef<CuttingBoard> cuttingBoard;
    ToolRef<PotatoKnife> knifePotatoCutting;
    ToolRef<Bottle> milkBottle;
    // Batter.
    NodeRef waterInPotLayer, waterLayerFinalPos, riceBowl, cholayPlate, riceLayerInPot,
        riceFinalPos, cholayLayerInPot, cholayLayerFinalPos;
    NodeRef riceMesher;
    NodeRef newBowlOfRice, oldBowlOfRice;
    NodeRef riceBowlPosOnShelf, riceBowlPosOnTable, riceBowlShadow1, riceBowlShadow2;
    // Dough branch.
    NodeRef milkLayerInPot, milkLayerFinalPos, egg, eggAnimation, salt, flour;
    NodeRef MixerDosa, mini1, max1, doughMixingAnimation;
    NodeRef bowl;
    // Filling.
    NodeRef redMirchi, greenMirchi, doughMixer, finalMixture;
    NodeRef oldPatatoMixtureBowl, newPatatoMixtureBowl;
    NodeRef patatoMixturePosOnShelf, potatoPlateShadow, potatoMixturePosOnTable;
    NodeRef oilLayerInPot, oilSecondLayerOnStove;
    NodeRef salt1, vegitablesPlate;
    // Griddle.
    NodeRef stoveButton2;
    NodeRef doiForDosa, dosaLayerOnPan, dosaSpreadingDoi, doiForMixtureAddition, mixtureOnDosa;
    NodeRef cuttedTomatos, cuttedOnions;
    NodeRef dosaFoldingButton, finalDosa, finalDosaPlate, finalDosaCollectionButton;
    NodeRef mixerAnimation, garviOfDosa;
    NodeRef tomatoPicesOnDosa, onionPicesOnDosa;
    NodeRef tapToEatText;
    NodeRef mixtureBowlShadow2;
    NodeRef handRiceMixer, handMisalaMixter, handDoi;
    SpriteRef doughFinalLayer, finalDosaMixtureSprite;
    std::vector<NodeRef> demo1, demo2, demo3, demo4, demo5, demo6;
    Ref<ParticleEffect> waterPS, sugarPS, ricePS, CholayPS, milkPs, flourPs, saltPs, CholayPs1,
        ricePs1, redMirchiPs, oilPs, saltPs1, dosaPs, cuttedTomatoPs, cuttedOnionsPs;
    bool riceBowlPlacedonce = false;
    bool oilFunctionCalledOnce = false;

    void start() override;
    void loadfirstInt() {}

    // Batter into the clay pot, and the clay pot's shuttle.
    void RiceMixingCompleted();
    void placeRiceBowlOnShelf();
    void EnableRiceAndChnayAddition();
    void placeRiceBowlBackOnShelf();
    void ShowDemo2();
    // Cutting chain: the board's steps, and what follows them.
    void EnableHandforTomato();
    void EnableOnionCutting();
    // Filling on the first stove.
    void ShowFadingImageForMasalaMaking();
    void EnableStoveClick();
    void TurnOnStove();
    void OilFlaskClicked1();
    void EnableOilFlaskAgain1();
    void EnableHandForPotato();
    void DoughMakingWithMixerDosaCompleted();
    // The dosa on the second stove.
    void ShowDemo4Working();
    void disableFirePs();
    void TurnOnStove2();
    void DosaApreadingCompleted();
    void foldFinalDosa();
    void collectFinalDosa();
    void ShowFinalTapToEatScene();
    void DisableFire();
    // The dough branch.
    void EnableMilkAddition();
    void OilFlaskClicked();
    void EnableOilFlaskAgain();
    void EnableEggAddition();
    void DosaDoughMakingCompleted();

    SceneNode* tapToEatLabelNode() const override { return tapToEatText.get(); }
    const DishFlow& flowTable() const override;

    // The filling mixer: its hand, the pan's contents mixing under it (the filling pan's mixed
    // layer, which shows while the mixer works), the pan's frying pieces that bob.
    SceneNode* doughMixerHand() const override { return handMisalaMixter.get(); }
    SceneNode* doughMixerAnimation() const override { return finalMixture.get(); }
    SceneNode* doughMixerBobbingItem() const override;
    void doughMixerCompleted() override { DoughMakingWithMixerDosaCompleted(); }
    // The dough mixer of the dough branch.
    std::string_view garvieMixerScene() const override { return "4Dosa"; }
    std::pair<SceneNode*, SceneNode*> garvieMixerBounds() const override {
        return {mini1.get(), max1.get()};
    }
    SceneNode* garvieMixerRow() const override { return MixerDosa.get(); }
    SceneNode* garvieMixerHand() const override { return nullptr; }
    SceneNode* garvieMixerAnimation() const override { return doughMixingAnimation.get(); }
    bool garvieMixerLogsCounter() const override { return true; }
    void garvieMixerCompleted() override { DosaDoughMakingCompleted(); }

    static const StepTable<DosaMakingManager>& steps();
    static const ComponentType& type();
};

}  // namespace kk
