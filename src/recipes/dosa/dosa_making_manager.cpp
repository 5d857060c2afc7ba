/*
 * Runs the Dosa kitchen from one stage to the next. Each step changes the scene by showing,
 * hiding, hinting and arming nodes, then either queues its successor by name through flow or
 * leaves the player to act. Ingredient pours fill the gaps between steps: a pour's hand-over makes
 * the next ingredient ready or points the hand at what to tap. Two flags carry memory across
 * steps: riceBowlPlacedonce for the clay pot's trips and oilFunctionCalledOnce for the two
 * oilings, and the oil's pour reads the latter as well.
 */
#include "recipes/dosa/dosa_making_manager.h"

#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "platform/render/render_components.h"
#include "recipes/dosa/dosa_flow.h"
#include "recipes/kit/manager_type.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// Gives hide the node behind an effect; a missing effect yields null instead of being
// dereferenced.
SceneNode* nodeOf(ParticleEffect* p) { return p ? &p->node() : nullptr; }

// Writes the sprite to whichever image component the node carries, UI or world, so callers need
// not know which it is. A null node, or one with neither component, is left alone.
void setSprite(SceneNode* n, const SpriteRef& sprite) {
    if (!n) return;
    if (auto* img = n->getComponent<UiImage>()) img->sprite = sprite;
    if (auto* sr = n->getComponent<SpriteRenderer>()) sr->sprite = sprite;
}
}  // namespace

// Binds step names to methods. The flow calls and the bowl and bottle taps refer to steps by
// string, so renaming a method means changing those strings too.
const StepTable<DosaMakingManager>& DosaMakingManager::steps() {
    using M = DosaMakingManager;
    // Static because the step table below keeps working through its address.
    static const ToolSteps<M> tools{waterPotSteps<M>(&M::waterPot),
                                    cuttingBoardSteps<M>(&M::cuttingBoard),
                                    potatoKnifeSteps<M>(&M::knifePotatoCutting)};
    static const StepTable<M> t{
        &tools,
        {KK_NAMED(M, RiceMixingCompleted, placeRiceBowlOnShelf, EnableRiceAndChnayAddition,
                  placeRiceBowlBackOnShelf, ShowDemo2, EnableHandforTomato, EnableOnionCutting,
                  ShowFadingImageForMasalaMaking, EnableStoveClick, TurnOnStove, OilFlaskClicked1,
                  EnableOilFlaskAgain1, EnableHandForPotato, DoughMakingWithMixerDosaCompleted,
                  ShowDemo4Working, disableFirePs, TurnOnStove2, DosaApreadingCompleted,
                  foldFinalDosa, collectFinalDosa, ShowFinalTapToEatScene, DisableFire,
                  EnableMilkAddition, OilFlaskClicked, EnableOilFlaskAgain, EnableEggAddition,
                  DosaDoughMakingCompleted, loadfirstInt)}};
    return t;
}

// Registers the members under their own names together with the step table. The cutting steps
// dereference cuttingBoard and the tap steps their bottle, so these tools must be set before those
// steps run.
const ComponentType& DosaMakingManager::type() {
    using M = DosaMakingManager;
    static const ComponentType t =
        ManagerType<M>("DosaMakingManager")
            .tool("waterPot", &M::waterPot)
            .tool("cuttingBoard", &M::cuttingBoard)
            .tool("knifePotatoCutting", &M::knifePotatoCutting)
            .tool("oilBottle", &M::oilBottle)
            .tool("milkBottle", &M::milkBottle)
            .nodes({KK_NAMED(
                M, waterInPotLayer, waterLayerFinalPos, riceBowl, cholayPlate, riceLayerInPot,
                riceFinalPos, cholayLayerInPot, cholayLayerFinalPos, riceMesher, newBowlOfRice,
                oldBowlOfRice, riceBowlPosOnShelf, riceBowlPosOnTable, riceBowlShadow1,
                riceBowlShadow2, milkLayerInPot, milkLayerFinalPos, egg, eggAnimation, salt, flour,
                MixerDosa, mini1, max1, doughMixingAnimation, bowl, redMirchi, greenMirchi,
                doughMixer, finalMixture, oldPatatoMixtureBowl, newPatatoMixtureBowl,
                patatoMixturePosOnShelf, potatoPlateShadow, potatoMixturePosOnTable, oilLayerInPot,
                oilSecondLayerOnStove, salt1, vegitablesPlate, stoveButton2, doiForDosa,
                dosaLayerOnPan, dosaSpreadingDoi, doiForMixtureAddition, mixtureOnDosa,
                cuttedTomatos, cuttedOnions, dosaFoldingButton, finalDosa, finalDosaPlate,
                finalDosaCollectionButton, mixerAnimation, garviOfDosa, tomatoPicesOnDosa,
                onionPicesOnDosa, tapToEatText, mixtureBowlShadow2, handRiceMixer, handMisalaMixter,
                handDoi)})
            .lists({KK_NAMED(M, demo1, demo2, demo3, demo4, demo5, demo6)})
            .effects({KK_NAMED(M, waterPS, sugarPS, ricePS, CholayPS, milkPs, flourPs, saltPs,
                               CholayPs1, ricePs1, redMirchiPs, oilPs, saltPs1, dosaPs,
                               cuttedTomatoPs, cuttedOnionsPs)})
            .field("doughFinalLayer", &M::doughFinalLayer)
            .field("finalDosaMixtureSprite", &M::finalDosaMixtureSprite)
            .build(steps());
    return t;
}

// The step table says what a name runs; this one says what starts it and after what delay.
const DishFlow& DosaMakingManager::flowTable() const { return dosaFlow(); }

void DosaMakingManager::start() {
    sceneStart(DragManagerFrom::Scene);
    flow("loadfirstInt");
}

// The pan's contents node, into which the potato, green chilli and vegetable pours move their
// pieces, so whatever bobs it carries them all along.
SceneNode* DosaMakingManager::doughMixerBobbingItem() const {
    return dosa::kFrying.in(oldPatatoMixtureBowl);
}

// --- the batter into the clay pot, and the clay pot's shuttle ---

void DosaMakingManager::RiceMixingCompleted() {
    setSprite(mixerAnimation.get(), finalDosaMixtureSprite);
    // The full pot replaces the old one, and the clay pot is on show before the full pot is armed,
    // because its pour raises the batter layer inside the clay pot.
    show(newBowlOfRice.get());
    hide(oldBowlOfRice.get());
    show(garviOfDosa.get());
    show(riceBowlShadow1.get());
    show(riceBowlShadow2.get());
    hint(newBowlOfRice.get());
    arm(newBowlOfRice.get(), true);
}

void DosaMakingManager::placeRiceBowlOnShelf() {
    // First tap: to the shelf at 0.6 while the cutting stage fades in; any later tap: to the
    // table at full size, ready to pour.
    const BowlTap shelf{
        riceBowlPosOnShelf.get(),
        kOne * 0.6f,
        {{riceBowlShadow1.get(), kOne * 0.7f, 1}, {riceBowlShadow2.get(), kZero, 1}},
        {"ShowDemo2"}};
    const BowlTap table{riceBowlPosOnTable.get(),
                        kOne,
                        {{riceBowlShadow1.get(), kZero, 1}},
                        {"EnableRiceAndChnayAddition"}};
    // The flag picks between the two places, which lets one marker serve both trips. Order 21 puts
    // the pot above things sorted at 20.
    bowlShuttleTap(*this, {garviOfDosa.get(), dosa::kClayTap, false, shelf, table.sortedAt(21)},
                   riceBowlPlacedonce);
}

// Follows the trip to the table, not the one to the shelf, so the pot is armed where it is to be
// used.
void DosaMakingManager::EnableRiceAndChnayAddition() {
    arm(garviOfDosa.get(), true);
    hint(garviOfDosa.get());
}

// Uses the same size and shadow as the first trip to the shelf, but its step list is empty:
// ShowDemo2 must not change the stage a second time.
void DosaMakingManager::placeRiceBowlBackOnShelf() {
    // Back to the shelf; the hand stays as it is.
    const BowlTap back{
        riceBowlPosOnShelf.get(), kOne * 0.6f, {{riceBowlShadow1.get(), kOne * 0.7f, 1}}, {}};
    bowlShuttleBack(*this, garviOfDosa.get(), dosa::kClayBack, back.keepingHand().sortedAt(-2));
}

void DosaMakingManager::ShowDemo2() {
    sort(newBowlOfRice.get(), -2);
    // The stage coming in is the first argument, the one leaving the second.
    stageChange(demo2, demo1);
    flow("EnableHandforTomato");
}

// --- cutting chain ---

void DosaMakingManager::EnableHandforTomato() {
    hide(dosa::kBatterReady.in(newBowlOfRice));
    showHand();
    pointHandAt(cuttingBoard->tomato.get());
}
void DosaMakingManager::EnableOnionCutting() {
    // DosaDoughMakingCompleted leads to the same step, so the second argument names the step this
    // start comes from.
    cuttingBoard->enableOnion(
        *this, [this] { flow("ShowFadingImageForMasalaMaking", "EnableOnionCutting"); });
}

// --- the filling on the first stove ---

void DosaMakingManager::ShowFadingImageForMasalaMaking() {
    stageChange(demo4, demo2);
    flow("EnableStoveClick");
}

void DosaMakingManager::EnableStoveClick() { pointHandAt(stoveButton.get()); }

void DosaMakingManager::TurnOnStove() {
    // The stop below must follow this call to have the last word on the steam; the potatoes' pour
    // plays it again.
    turnOnStove(*this, stoveButton.get(), false);
    // The pan is still empty: it steams once the potatoes are in.
    stop(steamPs.get());
}

// Serves both oilings. With oilFunctionCalledOnce false, the pour grew oilLayerInPot, and this
// step queues the potato knife and sets the flag. The next pour then grows oilSecondLayerOnStove,
// and this step readies the batter ladle instead. Setting the flag before the first pour would put
// that oil on the griddle.
void DosaMakingManager::OilFlaskClicked1() {
    if (!oilBottle->toggle(*this, dosa::kOilMarker, "EnableOilFlaskAgain1")) return;
    if (!oilFunctionCalledOnce) {
        // The filling pan is oiled: the potato knife is next.
        flow("EnableHandForPotato");
        oilFunctionCalledOnce = true;
        return;
    }
    // The griddle is oiled: the batter ladle is next.
    hint(doiForDosa.get());
    arm(doiForDosa.get(), true);
    hit(doiForDosa.get(), true);
}

void DosaMakingManager::EnableOilFlaskAgain1() { oilBottle->enableAgain(*this); }

void DosaMakingManager::EnableHandForPotato() {
    showHand();
    arm(knifePotatoCutting.node(), true);
    pointHandAt(knifePotatoCutting.node());
}

// The fried pieces are children of the old bowl's contents, so hiding that bowl removes them all
// at once, and the new bowl stands in for the mixed filling.
void DosaMakingManager::DoughMakingWithMixerDosaCompleted() {
    hide(oldPatatoMixtureBowl.get());
    show(newPatatoMixtureBowl.get());
    flow("ShowDemo4Working");
}

// --- the dosa on the second stove ---

void DosaMakingManager::ShowDemo4Working() {
    stageChange(demo5, demo4);
    flow("disableFirePs");
}

void DosaMakingManager::disableFirePs() {
    if (SoundManager* s = SoundManager::instance(engine())) {
        s->StopLoop1();
        // Loop 5 is the sizzling that the oil's pour starts and leaves running, so leaving the
        // stove has to end it.
        s->StopLoop5();
    }
    hide(nodeOf(firePs.get()));
    hide(nodeOf(steamPs.get()));
    hide(garviOfDosa.get());
    hide(riceBowlShadow2.get());
    hide(riceBowlShadow1.get());
    showHand();
    pointHandAt(stoveButton2.get());
}

void DosaMakingManager::TurnOnStove2() {
    // Same order as on the first stove: the stop comes last, and the ladle's pour plays the steam
    // again.
    turnOnStove(*this, stoveButton2.get(), false);
    // The griddle only has oil on it: it steams once the batter is poured.
    stop(steamPs.get());
}

// From here the pours chain by themselves: the filling makes the tomatoes next, the tomatoes the
// onions, and the onions show the fold button.
void DosaMakingManager::DosaApreadingCompleted() {
    show(doiForMixtureAddition.get());
    hint(doiForMixtureAddition.get());
    arm(doiForMixtureAddition.get(), true);
}

// The open dosa is built from separate layers of batter, oil, filling and toppings. Each must go
// as the single folded dosa appears, or it would still show around it. The fold button gives way
// to the collection button, so folding cannot be tapped again.
void DosaMakingManager::foldFinalDosa() {
    click();
    hide(tomatoPicesOnDosa.get());
    hide(onionPicesOnDosa.get());
    show(finalDosa.get());
    hide(mixtureOnDosa.get());
    hide(oilSecondLayerOnStove.get());
    hide(dosaLayerOnPan.get());
    hide(dosaFoldingButton.get());
    show(finalDosaCollectionButton.get());
    show(finalDosaPlate.get());
}

void DosaMakingManager::collectFinalDosa() {
    // A second tap must not serve the dosa twice.
    hide(finalDosaCollectionButton.get());
    // The landing place is a child of the plate, so the dosa follows wherever the plate is put.
    jump(finalDosa.get(), pos(dosa::kLanding.in(finalDosaPlate)));
    hideHand();
    // The griddle is empty now: no more steam from it.
    stop(steamPs.get());
    flow("ShowFinalTapToEatScene");
}

void DosaMakingManager::ShowFinalTapToEatScene() {
    stageChange(demo6, demo5);
    flow("DisableFire");
}

// Ends the chain, as no further step is queued. The griddle's oil started the sizzling loop anew
// after disableFirePs, so it is stopped here again.
void DosaMakingManager::DisableFire() {
    hide(nodeOf(firePs.get()));
    hide(nodeOf(steamPs.get()));
    if (SoundManager* s = SoundManager::instance(engine())) {
        s->StopLoop5();
        s->StopLoop1();
    }
}

// --- the dough branch ---

void DosaMakingManager::EnableMilkAddition() {
    showHand();
    pointHandAt(milkBottle.node());
    show(dosa::kMilkMarker.in(milkBottle.node()));
}

// Despite its name this works the milk bottle; the oil bottle has OilFlaskClicked1. The egg comes
// next only when toggle returns true.
void DosaMakingManager::OilFlaskClicked() {
    if (milkBottle->toggle(*this, dosa::kMilkMarker, "EnableOilFlaskAgain"))
        flow("EnableEggAddition");
}

void DosaMakingManager::EnableOilFlaskAgain() { milkBottle->enableAgain(*this); }

// Dropping the egg leads on through the pours: the salt, then the flour, then the marker on the
// dough bowl.
void DosaMakingManager::EnableEggAddition() {
    hint(egg.get());
    arm(egg.get(), true);
}

void DosaMakingManager::DosaDoughMakingCompleted() {
    flow("ShowFadingImageForMasalaMaking", "DosaDoughMakingCompleted");
    // The animation is switched off before the sprite is set, since a running one could replace
    // the finished dough with its next frame.
    if (SceneNode* n = doughMixingAnimation.get())
        if (auto* a = n->getComponent<FrameAnimation>()) a->setEnabled(false);
    setSprite(doughMixingAnimation.get(), doughFinalLayer);
}

}  // namespace kk
