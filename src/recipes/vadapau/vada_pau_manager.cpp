/*
 * Drives one dish as a chain of named steps. A step shows, hides or arms scene nodes, then either
 * passes the next step's name to flow(), which runs it after the delay of its row in
 * vadaPauFlow(), or waits for the child. nextStage() does the same while fading between two
 * stages, from demo1 up to demo6. The order lives in those names, so renaming a step means
 * changing steps(), the flow rows and the calls that name it. tikiMakingCounter and
 * oilFunctionCalledOnce carry progress from one tap to the next.
 */
#include "recipes/vadapau/vada_pau_manager.h"

#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "recipes/kit/manager_type.h"
#include "recipes/vadapau/vada_pau_flow.h"
#include "shell/sound_manager.h"

namespace kk {

const StepTable<VadaPauManager>& VadaPauManager::steps() {
    using M = VadaPauManager;
    // The step table keeps the address of `tools`, so both are static and `tools` is built first.
    static const ToolSteps<M> tools{cuttingBoardSteps<M>(&M::cuttingBoard),
                                    potatoKnifeSteps<M>(&M::knifePotatoCutting)};
    static const StepTable<M> t{
        &tools,
        {KK_NAMED(M, PlayBunCuttingAnimation, ShowBunCuttedPlate, ShowVegitablesScene,
                  EnableHandForVegitables, EnableOnionCutting, EnableStoveTurningOn, TurnOnStove,
                  OilFlaskClicked1, EnableOilFlaskAgain1, EnableHandForPotato,
                  DoughMakingWithMixerVadaPauCompleted, ShowDemo4Working, DisableFirePs,
                  MakeSelectedTiki, TikiDippingCompleted, ShowDemo5, showHandforStove2,
                  TurnOnStove2, EnableTikiAddition, TikiesCookingCompleted, ShowDemo6,
                  DisableFirePsOfStove2, VadaPauSouceSpreadingCompleted, PlaceTikiInVadaPau,
                  PlaceBunLayer)}};
    return t;
}

const ComponentType& VadaPauManager::type() {
    using M = VadaPauManager;
    static const ComponentType t =
        ManagerType<M>("VadaPauManager")
            .tool("cuttingBoard", &M::cuttingBoard)
            .tool("knifePotatoCutting", &M::knifePotatoCutting)
            .tool("oilBottle", &M::oilBottle)
            .nodes(
                {KK_NAMED(M, knifeBunCutting, knifeBunCuttingButton, redMirchi, greenMirchi,
                          doughMixer, finalMixture, oilLayerInPot, salt1, oilSecondLayerOnStove,
                          vegitablesPlate, eggAnimation, egg, spoonTikiCollection,
                          spoonTikiAddition, tikiCollectionCollider, stoveButton2, tikiesPlate,
                          souceLayerOnBun, souceSpoon, bunPlacingButton, bunTopLayer,
                          bunTopLayerPos, bitesParent, tikiAdditionButton, finalTiki, finalTikiPos,
                          bunPlate1, bunPlate2, tapToEatText, handMisalaMixer, handSouceSpreading)})
            .lists({KK_NAMED(M, tikiesforFry, tikiMixtureInPlate, tikiesMadeFromMixture,
                             friedTikies, demo1, demo2, demo3, demo4, demo5, demo6)})
            .effects({KK_NAMED(M, redMirchiPs, saltPs1, oilPs)})
            .field("backedTickiLayer", &M::backedTickiLayer)
            .field("tikiSpoonCollider", &M::tikiSpoonCollider)
            .build(steps());
    return t;
}

// Gives null for an index outside the list, so a scene with fewer nodes than expected yields null
// here instead of a read past the end.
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
    // Both steps are started from here and each waits for its own row's delay, so those delays,
    // not the order of these two lines, decide which is seen first. The plate swap ends there; the
    // vegetable stage carries the chain on.
    flow("ShowBunCuttedPlate");
    flow("ShowVegitablesScene");
}

void VadaPauManager::ShowBunCuttedPlate() {
    hide(bunPlate1.get());
    show(bunPlate2.get());
}

void VadaPauManager::ShowVegitablesScene() { nextStage(demo2, demo1, "EnableHandForVegitables"); }

void VadaPauManager::EnableHandForVegitables() { pointHandAt(cuttingBoard->tomato.get()); }

// --- cutting chain ---

void VadaPauManager::EnableOnionCutting() {
    // The stage change is handed over as a callback, so the cutting board decides when demo3
    // replaces demo2.
    cuttingBoard->enableOnion(*this, [this] { nextStage(demo3, demo2, "EnableStoveTurningOn"); });
}

// --- first stove, oil and the potato filling ---

void VadaPauManager::EnableStoveTurningOn() { pointHandAt(stoveButton.get()); }

void VadaPauManager::TurnOnStove() { lightStove(stoveButton.get()); }

void VadaPauManager::OilFlaskClicked1() {
    // A false result ends the tap here, before the flag below is touched, so such a tap does not
    // count as the first oiling.
    if (!oilBottle->toggle(*this, vadapau::kOilMarker, "EnableOilFlaskAgain1")) return;
    // One handler serves both pans. The first time through sets the flag and goes on to the
    // potato; each later time goes to the tikis of the second stove.
    if (!oilFunctionCalledOnce) {
        oilFunctionCalledOnce = true;
        flow("EnableHandForPotato");
    } else {
        flow("EnableTikiAddition");
    }
}

void VadaPauManager::EnableOilFlaskAgain1() { oilBottle->enableAgain(*this, true); }

void VadaPauManager::EnableHandForPotato() {
    showHand();
    arm(knifePotatoCutting.node(), true);
    pointHandAt(knifePotatoCutting.node());
}

// Reached through doughMixerCompleted(), the mixer's callback, as well as by its step name.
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
    // The effects are components, so their nodes are what gets hidden. Both stoves share this one
    // fire and steam, which is why they are put out before the egg stage and again after the
    // frying.
    if (ParticleEffect* f = firePs.get()) hide(&f->node());
    if (ParticleEffect* st = steamPs.get()) hide(&st->node());
    arm(egg.get(), true);
    hint(egg.get());
}

// The counter is raised before it is used as an index, so it names the next portion: after the
// first tap it is 1 and portion 1 is armed, after the second it is 2 and portion 2 is armed.
// Portion 0 is not armed here. The third tap makes it 3, and the first shaped tiki is armed for
// dipping instead. A further call would still swap the nodes but arm nothing.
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

// No step of this class leads here; the dipping reports its end from outside, and this passes it
// on to the next stage. TikiesCookingCompleted does the same for the frying.
void VadaPauManager::TikiDippingCompleted() { flow("ShowDemo5"); }

// --- second stove: frying the tikis ---

void VadaPauManager::ShowDemo5() { nextStage(demo5, demo4, "showHandforStove2"); }

void VadaPauManager::showHandforStove2() { pointHandAt(stoveButton2.get()); }

void VadaPauManager::TurnOnStove2() { lightStove(stoveButton2.get()); }

// Follows the second oiling. All the tikis are armed together, so they can be taken in any order;
// the hint on the first is only a suggestion.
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
    // finalTikiPos is a marker: only its position is read, as with bunTopLayerPos in the next
    // step.
    jump(finalTiki.get(), pos(finalTikiPos.get()));
}

// The last step of the chain: it starts no further one. With the bun closed, the bites and the
// tap-to-eat text are shown and the eating takes over.
void VadaPauManager::PlaceBunLayer() {
    click();
    hideHand();
    hide(bunPlacingButton.get());
    show(bitesParent.get());
    show(tapToEatText.get());
    jump(bunTopLayer.get(), pos(bunTopLayerPos.get()));
}

}  // namespace kk
