#include "recipes/vadapau/vada_pau_manager.h"

#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "platform/scene_data/fields.h"
#include "recipes/vadapau/vada_pau_flow.h"
#include "shell/sound_manager.h"

namespace kk {

const StepTable<VadaPauManager>& VadaPauManager::steps() {
    using M = VadaPauManager;
    static const StepTable<M> t{
        {"PlayBunCuttingAnimation", &M::PlayBunCuttingAnimation},
        {"ShowBunCuttedPlate", &M::ShowBunCuttedPlate},
        {"ShowVegitablesScene", &M::ShowVegitablesScene},
        {"EnableHandForVegitables", &M::EnableHandForVegitables},
        {"MoveTomato", &M::MoveTomato},
        {"EnableKnife", &M::EnableKnife},
        {"UseKnifeFOrTomatoCutting", &M::UseKnifeFOrTomatoCutting},
        {"DisableKnifeAnimation", &M::DisableKnifeAnimation},
        {"MoveCuttedTomatos", &M::MoveCuttedTomatos},
        {"EnableOnionCutting", &M::EnableOnionCutting},
        {"EnableStoveTurningOn", &M::EnableStoveTurningOn},
        {"TurnOnStove", &M::TurnOnStove},
        {"OilFlaskClicked1", &M::OilFlaskClicked1},
        {"EnableOilFlaskAgain1", &M::EnableOilFlaskAgain1},
        {"EnableHandForPotato", &M::EnableHandForPotato},
        {"KnifePotatoCuttingClicked", &M::KnifePotatoCuttingClicked},
        {"EnablePotatoAddition", &M::EnablePotatoAddition},
        {"RemoveKnifeParent", &M::RemoveKnifeParent},
        {"DoughMakingWithMixerVadaPauCompleted", &M::DoughMakingWithMixerVadaPauCompleted},
        {"ShowDemo4Working", &M::ShowDemo4Working},
        {"DisableFirePs", &M::DisableFirePs},
        {"MakeSelectedTiki", &M::MakeSelectedTiki},
        {"TikiDippingCompleted", &M::TikiDippingCompleted},
        {"ShowDemo5", &M::ShowDemo5},
        {"showHandforStove2", &M::showHandforStove2},
        {"TurnOnStove2", &M::TurnOnStove2},
        {"EnableTikiAddition", &M::EnableTikiAddition},
        {"TikiesCookingCompleted", &M::TikiesCookingCompleted},
        {"ShowDemo6", &M::ShowDemo6},
        {"DisableFirePsOfStove2", &M::DisableFirePsOfStove2},
        {"VadaPauSouceSpreadingCompleted", &M::VadaPauSouceSpreadingCompleted},
        {"PlaceTikiInVadaPau", &M::PlaceTikiInVadaPau},
        {"PlaceBunLayer", &M::PlaceBunLayer},
    };
    return t;
}

const ComponentType& VadaPauManager::type() {
    using M = VadaPauManager;
    static const ComponentType t = [] {
        TypeBuilder<M> b("VadaPauManager");
        describeRecipeManagerFields(b);
        describeCuttingChainFields(b);
        describePotatoKnifeFields(b);
        b.field("knifeBunCutting", &M::knifeBunCutting)
            .field("knifeBunCuttingButton", &M::knifeBunCuttingButton)
            .field("redMirchi", &M::redMirchi)
            .field("greenMirchi", &M::greenMirchi)
            .field("doughMixer", &M::doughMixer)
            .field("finalMixture", &M::finalMixture)
            .field("oilLayerInPot", &M::oilLayerInPot)
            .field("salt1", &M::salt1)
            .field("oilSecondLayerOnStove", &M::oilSecondLayerOnStove)
            .field("vegitablesPlate", &M::vegitablesPlate)
            .field("oilFlaskOrignalPos1", &M::oilFlaskOrignalPos1)
            .field("oilFlaskNewPos1", &M::oilFlaskNewPos1)
            .field("oilFlaskShadow1", &M::oilFlaskShadow1)
            .field("eggAnimation", &M::eggAnimation)
            .field("egg", &M::egg)
            .field("tikiSpoonCollider", &VadaPauManagerFields::tikiSpoonCollider)
            .field("spoonTikiCollection", &M::spoonTikiCollection)
            .field("spoonTikiAddition", &M::spoonTikiAddition)
            .field("tikiCollectionCollider", &M::tikiCollectionCollider)
            .field("stoveButton2", &M::stoveButton2)
            .field("tikiesPlate", &M::tikiesPlate)
            .field("souceLayerOnBun", &M::souceLayerOnBun)
            .field("souceSpoon", &M::souceSpoon)
            .field("bunPlacingButton", &M::bunPlacingButton)
            .field("bunTopLayer", &M::bunTopLayer)
            .field("bunTopLayerPos", &M::bunTopLayerPos)
            .field("bitesParent", &M::bitesParent)
            .field("tikiAdditionButton", &M::tikiAdditionButton)
            .field("finalTiki", &M::finalTiki)
            .field("finalTikiPos", &M::finalTikiPos)
            .field("bunPlate1", &M::bunPlate1)
            .field("bunPlate2", &M::bunPlate2)
            .field("tapToEatText", &M::tapToEatText)
            .field("oilFaskShadow2", &M::oilFaskShadow2)
            .field("handMisalaMixer", &M::handMisalaMixer)
            .field("handSouceSpreading", &M::handSouceSpreading)
            .field("redMirchiPs", &M::redMirchiPs)
            .field("saltPs1", &M::saltPs1)
            .field("oilPs", &M::oilPs)
            .field("tikiesforFry", &M::tikiesforFry)
            .field("tikiMixtureInPlate", &M::tikiMixtureInPlate)
            .field("tikiesMadeFromMixture", &M::tikiesMadeFromMixture)
            .field("friedTikies", &M::friedTikies)
            .field("demo1", &M::demo1)
            .field("demo2", &M::demo2)
            .field("demo3", &M::demo3)
            .field("demo4", &M::demo4)
            .field("demo5", &M::demo5)
            .field("demo6", &M::demo6)
            .field("backedTickiLayer", &M::backedTickiLayer)
            .steps(steps())
            .validate([](const M& m, const Scene& s) { return m.flowTable().validate(m, s); });
        return b.build();
    }();
    return t;
}

SceneNode* VadaPauManager::at(const std::vector<NodeRef>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get()
                                                          : nullptr;
}

const DishFlow& VadaPauManager::flowTable() const { return vadaPauFlow(); }

void VadaPauManager::start() { sceneStart(DragManagerFrom::Scene); }

void VadaPauManager::nextStage(const std::vector<NodeRef>& show, const std::vector<NodeRef>& hide,
                               std::string_view step) {
    stageChange(show, hide);
    flow(step);
}

void VadaPauManager::lightStove(SceneNode* knob) {
    turnOnStove(*this, knob, false);
    // The pan is still empty: the steam rises once the potatoes (or the first tiki) are in it.
    stop(steamPs.get());
}

// --- the bun ---

void VadaPauManager::PlayBunCuttingAnimation() {
    click();
    hideHand();
    hide(knifeBunCuttingButton.get());
    if (SceneNode* knife = knifeBunCutting.get())
        if (auto* a = knife->getComponent<FrameAnimation>()) {
            a->setEnabled(true);
            a->play();
        }
    flow("ShowBunCuttedPlate");
    flow("ShowVegitablesScene");
}

void VadaPauManager::ShowBunCuttedPlate() {
    hide(bunPlate1.get());
    show(bunPlate2.get());
}

void VadaPauManager::ShowVegitablesScene() { nextStage(demo2, demo1, "EnableHandForVegitables"); }

void VadaPauManager::EnableHandForVegitables() { pointHandAt(tomato.get()); }

// --- cutting chain ---

void VadaPauManager::MoveTomato() { cuttingMoveTomato(*this, *this); }
void VadaPauManager::EnableKnife() { cuttingEnableKnife(*this, *this); }
void VadaPauManager::UseKnifeFOrTomatoCutting() { cuttingUseKnife(*this, *this, false); }
void VadaPauManager::DisableKnifeAnimation() { cuttingDisableKnifeAnimation(*this, *this); }
void VadaPauManager::MoveCuttedTomatos() { cuttingMoveCutPieces(*this, *this); }
void VadaPauManager::EnableOnionCutting() {
    cuttingEnableOnion(*this, *this, [this] { nextStage(demo3, demo2, "EnableStoveTurningOn"); });
}

// --- first stove, oil and the potato filling ---

void VadaPauManager::EnableStoveTurningOn() { pointHandAt(stoveButton.get()); }

void VadaPauManager::TurnOnStove() { lightStove(stoveButton.get()); }

void VadaPauManager::OilFlaskClicked1() {
    BottleToggle b{oilBottle.get(),       vadapau::kOilMarker,   oilFlaskOrignalPos1.get(),
                   oilFlaskNewPos1.get(), oilFlaskShadow1.get(), oilFaskShadow2.get()};
    b.returnPourShadowSeconds = 0.5f;
    b.enableAgainStep = "EnableOilFlaskAgain1";
    if (!bottleToggle(*this, b)) return;
    if (!oilFunctionCalledOnce) {
        oilFunctionCalledOnce = true;
        flow("EnableHandForPotato");
    } else {
        flow("EnableTikiAddition");
    }
}

void VadaPauManager::EnableOilFlaskAgain1() { enableBottleAgain(*this, oilBottle.get(), true); }

void VadaPauManager::EnableHandForPotato() {
    showHand();
    arm(knifePotatoCutting.get(), true);
    pointHandAt(knifePotatoCutting.get());
}

void VadaPauManager::KnifePotatoCuttingClicked() { potatoKnifeClicked(*this, *this); }
void VadaPauManager::EnablePotatoAddition() { potatoKnifeEnableAddition(*this); }
void VadaPauManager::RemoveKnifeParent() { potatoKnifeRemoveParent(*this, *this, at(demo3, 0)); }

void VadaPauManager::DoughMakingWithMixerVadaPauCompleted() {
    show(finalMixture.get());
    flow("ShowDemo4Working");
}

// --- egg and tikis ---

void VadaPauManager::ShowDemo4Working() { nextStage(demo4, demo3, "DisableFirePs"); }

void VadaPauManager::DisableFirePs() {
    if (SoundManager* s = SoundManager::instance(engine())) {
        s->StopLoop1();
        s->StopLoopEffect();
    }
    if (ParticleEffect* f = firePs.get()) hide(&f->node());
    if (ParticleEffect* st = steamPs.get()) hide(&st->node());
    arm(egg.get(), true);
    hint(egg.get());
}

void VadaPauManager::MakeSelectedTiki(SceneNode* selectedTiki) {
    click();
    SceneNode* portion = selectedNode();
    ++tikiMakingCounter;
    show(selectedTiki);
    hide(portion);
    if (tikiMakingCounter <= 2) {
        SceneNode* nextPortion = at(tikiMixtureInPlate, tikiMakingCounter);
        arm(nextPortion, true);
        showHand();
        pointHandAt(nextPortion);
    } else if (tikiMakingCounter == 3) {
        hideHand();
        SceneNode* first = at(tikiesMadeFromMixture, 0);
        hint(first);
        arm(first, true);
    }
}

void VadaPauManager::TikiDippingCompleted() { flow("ShowDemo5"); }

// --- second stove: frying the tikis ---

void VadaPauManager::ShowDemo5() { nextStage(demo5, demo4, "showHandforStove2"); }

void VadaPauManager::showHandforStove2() { pointHandAt(stoveButton2.get()); }

void VadaPauManager::TurnOnStove2() { lightStove(stoveButton2.get()); }

void VadaPauManager::EnableTikiAddition() {
    for (auto& t : tikiesforFry) arm(t.get(), true);
    hint(at(tikiesforFry, 0));
}

void VadaPauManager::TikiesCookingCompleted() { flow("ShowDemo6"); }

// --- assembly and eating ---

void VadaPauManager::ShowDemo6() { nextStage(demo6, demo5, "DisableFirePsOfStove2"); }

void VadaPauManager::DisableFirePsOfStove2() {
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop1();
    if (ParticleEffect* f = firePs.get()) hide(&f->node());
    if (ParticleEffect* st = steamPs.get()) hide(&st->node());
    hint(souceSpoon.get());
    arm(souceSpoon.get(), true);
}

void VadaPauManager::VadaPauSouceSpreadingCompleted() {
    show(tikiAdditionButton.get());
    showHand();
    pointHandAt(tikiAdditionButton.get());
}

void VadaPauManager::PlaceTikiInVadaPau() {
    click();
    show(bunPlacingButton.get());
    showHand();
    pointHandAt(bunPlacingButton.get());
    hide(tikiAdditionButton.get());
    jump(finalTiki.get(), pos(finalTikiPos.get()));
}

void VadaPauManager::PlaceBunLayer() {
    click();
    hideHand();
    hide(bunPlacingButton.get());
    show(bitesParent.get());
    show(tapToEatText.get());
    jump(bunTopLayer.get(), pos(bunTopLayerPos.get()));
}

}  // namespace kk
