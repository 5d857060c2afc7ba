#pragma once
// The Samosas kitchen: a dough of milk, egg, salt and flour mixed and rolled into a sheet that
// is cut in two; a potato filling with red and green chilli; the two sheets filled and folded;
// three samosas fried and taken out onto the plate; then eaten. Five stages, each step arming
// exactly the next thing the child may touch.
#include <vector>

#include "platform/time/step_table.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {

class SamosasManager : public RecipeManager, public DoughMixerLink, public GarvieMixerLink {
  public:
    /// The kit's potato knife, with its steps.
    ToolRef<PotatoKnife> knifePotatoCutting;
    ToolRef<Bottle> milkBottle;
    NodeRef milkLayerInPot, milkLayerFinalPos;
    NodeRef egg, eggAnimation;
    NodeRef salt, flour;
    NodeRef mini1, max1;
    NodeRef CuttingMachine2;
    NodeRef samosaPati, cuttedSamosaPati;
    NodeRef knife;
    NodeRef bowl;
    NodeRef redMirchi, greenMirchi;
    NodeRef doughMixer;
    NodeRef finalMixture;
    NodeRef oldPatatoMixtureBowl, newPatatoMixtureBowl;
    NodeRef patatoMixturePosOnShelf, potatoPlateShadow, potatoMixturePosOnTable;
    NodeRef finalMixtureOnSamosaPati1, finalMixtureOnSamosaPati2;
    NodeRef secondCollider;
    NodeRef patiFolding1Button, patiFloding2Button;
    NodeRef samosa1, samosa2;
    NodeRef oilLayerInPot;
    NodeRef samosaPlate;
    NodeRef backedSamosasPlate;
    NodeRef doughMixingAnimation;
    NodeRef doughItemsParent;
    NodeRef spoonForMixtureAddition;
    NodeRef taptoEatText;
    NodeRef potatoMixtureShadow2, potatoMixtureShadow3;
    NodeRef samosa1Pos, samosa2Pos, samosa3Pos;
    NodeRef handDoughMixing, handSamosaPatiMaking, handSamosaMixtureMaking;
    SpriteRef backedSamosas;
    SpriteRef doughFinalLayer;
    std::vector<NodeRef> demo1, demo2, demo3, demo4, demo5;
    Ref<ParticleEffect> milkPs, flourPs, saltPs, redMirchiPs, oilPs;
    bool potatoMixtureBowlClickedOnce = false;
    bool pati1oneFoldCompleted = false;
    bool pati2oneFoldCompleted = false;
    int32_t samosaCounter = 0;

    void start() override;

    // Dough: the milk bottle, the egg, the mixer.
    void OilFlaskClicked();
    void EnableOilFlaskAgain();
    void EnableEggAddition();
    void SamosasDoughMakingCompleted();
    // Pastry sheets.
    void ShowFadingImageForSamosaPAtiMaking();
    void DoughMakingWithRollingPanCompleted();
    void KnifeClicked();
    void MoveCuttedSamosaPati();
    void ShowDemo3();
    // Potato filling.
    void EnableHand();
    void DoughMakingWithMixerCompleted();
    void PlacePotatoMixtureOnShelf();
    void MoveToDemo2Scene();
    void ShowClickIndicatorAgain();
    void EnablePotatoAdditionInSamosas();
    void PlaceBowlBack();
    // Filling and folding the sheets.
    void EnablePatiFolding();
    void foldPati1();
    void foldPati2();
    // Frying.
    void ShowSamosasBackingScene();
    void EnableHandforStove();
    void TurnOnStove();
    void OilFlaskClicked1();
    void EnableOilFlaskAgain1();
    void TakeOutSamosas(SceneNode* samosasFinalPos);
    // The plate.
    void ShowFinalEatingScene();
    void StopFirePs();

    SceneNode* tapToEatLabelNode() const override { return taptoEatText.get(); }
    const DishFlow& flowTable() const override;

    // What the dough mixer and the filling mixer take from this kitchen.
    SceneNode* doughMixerHand() const override { return handSamosaMixtureMaking.get(); }
    SceneNode* doughMixerAnimation() const override { return finalMixture.get(); }
    SceneNode* doughMixerBobbingItem() const override { return doughItemsParent.get(); }
    void doughMixerCompleted() override { DoughMakingWithMixerCompleted(); }
    std::string_view garvieMixerScene() const override { return "3Samosay"; }
    std::pair<SceneNode*, SceneNode*> garvieMixerBounds() const override {
        return {mini1.get(), max1.get()};
    }
    SceneNode* garvieMixerRow() const override { return CuttingMachine2.get(); }
    SceneNode* garvieMixerHand() const override { return handDoughMixing.get(); }
    SceneNode* garvieMixerAnimation() const override { return doughMixingAnimation.get(); }
    void garvieMixerCompleted() override { SamosasDoughMakingCompleted(); }

    static const StepTable<SamosasManager>& steps();
    static const ComponentType& type();

  private:
    void fold(SceneNode* mixture, bool& firstDone);
};

}  // namespace kk
