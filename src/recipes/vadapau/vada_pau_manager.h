#pragma once
// The Vada Pau kitchen: cut a bun open, cut a tomato and an onion, fry a potato filling on the
// first stove, crack an egg, spoon out and shape three tikis, dip them, fry them on the second
// stove and lay them on the buns, spread sauce, close the bun, eat. Each step arms exactly the
// next thing the child may touch.
#include <string_view>
#include <vector>

#include "platform/time/step_table.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/kit/recipe_manager.h"
#include "recipes/vadapau/vada_pau_links.h"

namespace kk {

class VadaPauManager : public RecipeManager, public VadaPauManagerFields, public DoughMixerLink {
  public:
    // The kit's tools, with their steps.
    ToolRef<CuttingBoard> cuttingBoard;
    ToolRef<PotatoKnife> knifePotatoCutting;
    NodeRef knifeBunCutting, knifeBunCuttingButton;
    NodeRef redMirchi, greenMirchi, doughMixer, finalMixture;
    NodeRef oilLayerInPot, salt1, oilSecondLayerOnStove, vegitablesPlate;
    NodeRef eggAnimation, egg;
    NodeRef spoonTikiCollection, spoonTikiAddition, tikiCollectionCollider;
    NodeRef stoveButton2;
    NodeRef tikiesPlate, souceLayerOnBun;
    NodeRef souceSpoon;
    NodeRef bunPlacingButton, bunTopLayer, bunTopLayerPos;
    NodeRef bitesParent;
    NodeRef tikiAdditionButton, finalTiki, finalTikiPos;
    NodeRef bunPlate1, bunPlate2;
    NodeRef tapToEatText;
    NodeRef handMisalaMixer, handSouceSpreading;
    Ref<ParticleEffect> redMirchiPs, saltPs1, oilPs;
    std::vector<NodeRef> tikiesforFry, tikiMixtureInPlate, tikiesMadeFromMixture, friedTikies;
    std::vector<NodeRef> demo1, demo2, demo3, demo4, demo5, demo6;
    SpriteRef backedTickiLayer;
    int32_t tikiMakingCounter = 0;

    void start() override;

    // The bun.
    void PlayBunCuttingAnimation();
    void ShowBunCuttedPlate();
    void ShowVegitablesScene();
    void EnableHandForVegitables();
    // Cutting chain.
    void EnableOnionCutting();
    // First stove, oil and the potato filling.
    void EnableStoveTurningOn();
    void TurnOnStove();
    void OilFlaskClicked1();
    bool oilFunctionCalledOnce = false;  // the first pan is oiled
    void EnableOilFlaskAgain1();
    void EnableHandForPotato();
    void DoughMakingWithMixerVadaPauCompleted();
    // Egg and tikis.
    void ShowDemo4Working();
    void DisableFirePs();
    /// The tapped portion of filling (the event system's selected node) becomes `selectedTiki`.
    void MakeSelectedTiki(SceneNode* selectedTiki);
    void TikiDippingCompleted();
    // Second stove: frying the tikis.
    void ShowDemo5();
    void showHandforStove2();
    void TurnOnStove2();
    void EnableTikiAddition();
    void TikiesCookingCompleted();
    // Assembly and eating.
    void ShowDemo6();
    void DisableFirePsOfStove2();
    void VadaPauSouceSpreadingCompleted();
    void PlaceTikiInVadaPau();
    void PlaceBunLayer();

    SceneNode* tapToEatLabelNode() const override { return tapToEatText.get(); }
    SceneNode* doughMixerHand() const override { return handMisalaMixer.get(); }
    SceneNode* doughMixerAnimation() const override { return finalMixture.get(); }
    SceneNode* doughMixerBobbingItem() const override {
        return knifePotatoCutting ? knifePotatoCutting->potatoNew.get() : nullptr;
    }
    void doughMixerCompleted() override { DoughMakingWithMixerVadaPauCompleted(); }
    const DishFlow& flowTable() const override;

    static const StepTable<VadaPauManager>& steps();
    static const ComponentType& type();

  private:
    static SceneNode* at(const std::vector<NodeRef>& list, int i);
    /// The fade from stage `hide` to stage `show`, then `step` after the delay of its row.
    void nextStage(const std::vector<NodeRef>& show, const std::vector<NodeRef>& hide,
                   std::string_view step);
    /// Both knobs light the one burner; the empty pan does not steam yet.
    void lightStove(SceneNode* knob);
};

}  // namespace kk
