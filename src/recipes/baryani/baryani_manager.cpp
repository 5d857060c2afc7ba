/*
 * Runs the biryani kitchen as a chain of named steps: a method changes the scene, then passes the
 * name of the step that follows to `flow`, while `steps()` ties those names to the methods. The
 * rice bowl's first tap opens the cutting stage, the cut meat leads to draining the rice, and the
 * bowl's return leads to the stove, the oil and the vegetables. Stirring ends in
 * `BaryaniMixingCompleted`, and `loadFinalScene` moves on to the last stage. Two flags carry state
 * between taps: `riceBowlPlacedonce` for the bowl and `oilFunctionCalledOnce` for the oil.
 */
#include "recipes/baryani/baryani_manager.h"

#include "platform/core/engine.h"
#include "recipes/baryani/baryani_flow.h"
#include "recipes/kit/manager_type.h"
#include "shell/sound_manager.h"

namespace kk {

// Steps are found by the text of their method names, so renaming a method here also means changing
// the strings given to `flow`, the bowl taps and the oil bottle.
const StepTable<BaryaniManager>& BaryaniManager::steps() {
    using M = BaryaniManager;
    // The table below keeps the address of `tools`, so this has to be static as well and not a
    // local that ends with the call.
    static const ToolSteps<M> tools{waterPotSteps<M>(&M::waterPot),
                                    cuttingBoardSteps<M>(&M::cuttingBoard)};
    static const StepTable<M> t{
        &tools,
        {KK_NAMED(M, placeRiceBowlOnShelf, EnableRiceAndChnayAddition, placeRiceBowlBackOnShelf,
                  ShowDemo2, ShowDemo3, ShowDemo4, ShowDemo5, EnableTomatoHand, EnableOnionCutting,
                  UseKnifeForMeatCutting, ShowCuttedMeat, cuttedMeatPacleOnPlate,
                  EnableHandForRiceAddition, ShowStoveHandButton, TurnOnStove, OilFlaskClicked1,
                  EnableOilFlaskAgain1, EnableVegitablesAddition, BaryaniMixingCompleted,
                  loadFinalScene, DisableFirePs)}};
    return t;
}

// Binds the fields to scene data under their own names, so a renamed field no longer matches its
// key. `stoveButton`, `steamPs` and `firePs` are used below but are not bound in this list, since
// this class does not declare them.
const ComponentType& BaryaniManager::type() {
    using M = BaryaniManager;
    static const ComponentType t =
        ManagerType<M>("BaryaniManager")
            .tool("waterPot", &M::waterPot)
            .tool("cuttingBoard", &M::cuttingBoard)
            .tool("oilBottle", &M::oilBottle)
            .nodes({KK_NAMED(
                M, waterInPotLayer, waterLayerFinalPos, riceBowl, riceLayerInPot, riceFinalPos,
                newBowlOfRice, oldBowlOfRice, riceBowlShadow2, riceBowlShadow1, riceBowlPosOnShelf,
                riceBowlPosOnTable, meatForCutting, meatCuttingKnife, meatCuttingKnifeButton,
                cuttedMeat, cuttedMeatButton, cuttedMeatPlatePos, riceLayerInBowl, oilLayerInPot,
                oilLayerFinalPosOnPot, vegitablesPlate, misalaPlate, riceDryiedBowl, chickenPlate,
                dryedriceLayerInBowl, dryedriceLayerInBowlPos, finalBaryaniLayer,
                spoonBaryaniMixing, finalBaryaniLayerInPlate, finalBaryaniPlate, tapToEatText,
                riceBowlShadow3, finalDishShadow, ingredientsParent, handBaryaniMixer)})
            .lists({KK_NAMED(M, demo1, demo2, demo3, demo4, demo5)})
            .effects(
                {KK_NAMED(M, sugarPS, ricePS, waterPS, ricePs1, oilPs, ricePs2, waterSplashPs)})
            .build(steps());
    return t;
}

const DishFlow& BaryaniManager::flowTable() const { return baryaniFlow(); }

// Searches in two hops: the dish layer inside `ingredientsParent`, then the pieces node inside
// that layer.
SceneNode* BaryaniManager::piecesInPot() const {
    return baryani::kPotPieces.in(baryani::kDishLayer.in(ingredientsParent));
}

void BaryaniManager::start() { sceneStart(DragManagerFrom::Scene); }

// --- the rice bowl between shelf and table ---

void BaryaniManager::placeRiceBowlOnShelf() {
    // First tap: to the shelf, small, while the cutting stage fades in.
    const BowlTap shelf{riceBowlPosOnShelf.get(),
                        kOne * 0.6f,
                        {{riceBowlShadow2.get(), kOne, 1}, {riceBowlShadow1.get(), kZero, 1}},
                        {"ShowDemo2"}};
    // Second tap: to the table at full size, in front, ready to drain.
    const BowlTap table{riceBowlPosOnTable.get(),
                        kOne,
                        {{riceBowlShadow2.get(), kZero, 1}, {riceBowlShadow3.get(), kOne, 1}},
                        {"EnableRiceAndChnayAddition"}};
    // Both targets are built on each tap, and `riceBowlPlacedonce` tells the first from the
    // second. It has to outlive the call, so it is a member. The shadows follow the bowl: shadow 1
    // is the starting place, 2 the shelf and 3 the table.
    bowlShuttleTap(*this,
                   {newBowlOfRice.get(), baryani::kBowlTap, false, shelf, table.sortedAt(21)},
                   riceBowlPlacedonce);
}

// Runs after the second tap, when the bowl is at the table. From here the bowl itself is armed for
// pouring.
void BaryaniManager::EnableRiceAndChnayAddition() {
    arm(newBowlOfRice.get(), true);
    hint(newBowlOfRice.get());
}

// Reverses the second tap: scale 1 back to 0.6, shadow 3 down to zero and shadow 2 up again. The
// order drops from 21 to -2, so the bowl no longer lies in front.
void BaryaniManager::placeRiceBowlBackOnShelf() {
    const BowlTap back{riceBowlPosOnShelf.get(),
                       kOne * 0.6f,
                       {{riceBowlShadow2.get(), kOne, 1}, {riceBowlShadow3.get(), kZero, 1}},
                       {"ShowDemo4"}};
    bowlShuttleBack(*this, newBowlOfRice.get(), baryani::kBowlBack, back.sortedAt(-2));
}

// --- stages ---

void BaryaniManager::ShowDemo2() {
    // The incoming stage is the first argument and the outgoing one the second. Each ShowDemo step
    // names its direct predecessor, so the stages have to run in the order 1 to 5.
    stageChange(demo2, demo1);
    flow("EnableTomatoHand");
}

void BaryaniManager::ShowDemo3() {
    stageChange(demo3, demo2);
    flow("EnableHandForRiceAddition");
}

void BaryaniManager::ShowDemo4() {
    stageChange(demo4, demo3);
    flow("ShowStoveHandButton");
    if (ParticleEffect* splash = waterSplashPs.get()) {
        splash->node().setActive(false);
        splash->stop();
    }
}

void BaryaniManager::ShowDemo5() {
    stageChange(demo5, demo4);
    flow("DisableFirePs");
}

// --- cutting chain, then the meat ---

void BaryaniManager::EnableTomatoHand() { pointHandAt(cuttingBoard->tomato.get()); }

// The board handles the onion itself, and the callback holds what comes next in this dish: the
// board's knife gives way to the meat, its own knife and the button that starts the cut.
void BaryaniManager::EnableOnionCutting() {
    cuttingBoard->enableOnion(*this, [this] {
        show(meatForCutting.get());
        show(meatCuttingKnifeButton.get());
        show(meatCuttingKnife.get());
        hide(cuttingBoard->cuttingKnife.get());
        showHand();
        pointHandAt(meatCuttingKnifeButton.get());
    });
}

void BaryaniManager::UseKnifeForMeatCutting() {
    click();
    // The button goes before the animation starts, so a second tap cannot start the cut again.
    hide(meatCuttingKnifeButton.get());
    hideHand();
    knifeAnimation(meatCuttingKnife.get(), true, false);
    flow("ShowCuttedMeat");
}

// Swaps the whole meat for the cut one. The button for the plate appears only now, so the meat
// cannot be moved before it is cut.
void BaryaniManager::ShowCuttedMeat() {
    hide(meatForCutting.get());
    show(cuttedMeat.get());
    show(cuttedMeatButton.get());
    showHand();
    pointHandAt(cuttedMeatButton.get());
}

void BaryaniManager::cuttedMeatPacleOnPlate() {
    click();
    hideHand();
    // Hidden before the move, so that another tap during the 1 s flight cannot send the meat off
    // again or ask for `ShowDemo3` twice.
    hide(cuttedMeatButton.get());
    move(cuttedMeat.get(), pos(cuttedMeatPlatePos.get()), 1);
    flow("ShowDemo3");
}

// --- the drained rice ---

void BaryaniManager::EnableHandForRiceAddition() {
    showHand();
    pointHandAt(newBowlOfRice.get());
    show(baryani::kBowlTap.in(newBowlOfRice));
}

// --- stove, oil and the pot's ingredients ---

void BaryaniManager::ShowStoveHandButton() { pointHandAt(stoveButton.get()); }

void BaryaniManager::TurnOnStove() {
    turnOnStove(*this, stoveButton.get(), false);
    // The pot is still empty: the steam starts with the first food in it.
    stop(steamPs.get());
}

void BaryaniManager::OilFlaskClicked1() {
    // `toggle` stands first because it moves the bottle and must run on every tap; with the flag
    // first, the bottle would stop moving once the flag is set. Tap 1 lifts it and gives false,
    // tap 2 brings it back and gives true, so the vegetables follow. Tap 4 gives true again, but
    // the flag keeps them from being asked for twice.
    if (oilBottle->toggle(*this, baryani::kOilMarker, "EnableOilFlaskAgain1") &&
        !oilFunctionCalledOnce) {
        oilFunctionCalledOnce = true;
        flow("EnableVegitablesAddition");
    }
}

void BaryaniManager::EnableOilFlaskAgain1() { oilBottle->enableAgain(*this); }

void BaryaniManager::EnableVegitablesAddition() {
    hint(vegitablesPlate.get());
    arm(vegitablesPlate.get(), true);
}

// --- stirred, served, eaten ---

void BaryaniManager::BaryaniMixingCompleted() {
    SceneNode* pot = ingredientsParent.get();
    if (SceneNode* dish = baryani::kDishLayer.in(pot)) {
        removeCanvas(dish);
        // Makes the dish the last child of the pot: with 5 children it gets index 4. `pot` is read
        // only after the dish was found inside it.
        dish->setSiblingIndex(pot->childCount() - 1);
    }
    // The pot becomes the next thing to drag, while the plate, its layer and its shadow are shown
    // to receive it.
    hint(pot);
    arm(pot, true);
    show(finalBaryaniLayerInPlate.get());
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop3();
    show(finalBaryaniPlate.get());
    show(finalBaryaniLayer.get());
    show(finalDishShadow.get());
}

// Loads no scene despite its name; the eating stage is part of this same scene.
void BaryaniManager::loadFinalScene() { flow("ShowDemo5"); }

void BaryaniManager::DisableFirePs() {
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop1();
    if (ParticleEffect* f = firePs.get()) f->node().setActive(false);
    if (ParticleEffect* st = steamPs.get()) st->node().setActive(false);
    hide(riceBowlShadow1.get());
}

}  // namespace kk
