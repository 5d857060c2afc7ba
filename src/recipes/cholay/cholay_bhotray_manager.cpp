/*
 * Runs the chickpea kitchen as a chain of named steps, where methods change the scene and pass the
 * name of what follows to `flow`, the bowl shuttle or the oil bottle. The bowl's first tap opens
 * the cutting stage, the onion leads to the stove, and returning the oil bottle arms the bowl for
 * its second tap. The chickpeas are then poured, the bowl goes back and the vegetables are armed.
 * Once cooking is done the pans are swapped and the eating stage follows. `moveCholayCalledOnce`
 * and the place of the oil bottle decide what a repeated tap does.
 */
#include "recipes/cholay/cholay_bhotray_manager.h"

#include "platform/core/engine.h"
#include "recipes/cholay/cholay_flow.h"
#include "recipes/kit/manager_type.h"
#include "shell/sound_manager.h"

namespace kk {

// A step is found by the text of its method name, so a rename has to be carried into the strings
// used below. `loadfirstInt` is listed although its body is empty, because `start` names it.
const StepTable<CholayBhotrayManager>& CholayBhotrayManager::steps() {
    using M = CholayBhotrayManager;
    // Static because the table stores a pointer to it and lives until the program ends.
    static const ToolSteps<M> tools{waterPotSteps<M>(&M::waterPot),
                                    cuttingBoardSteps<M>(&M::cuttingBoard)};
    static const StepTable<M> t{
        &tools,
        {KK_NAMED(M, EnableHandIndicatorForTomato, EnableCholayPlacemntonShelf, PlaceCholayOnShelf,
                  ShowFadingDemo, HideWaterLayer, EnableCholayAddition, PlaceCholayPlateBack,
                  EnableVegitablesAddition, HandforTomato, EnableOnionCutting, EnableStoveClick,
                  TurnOnStove, OilFlaskClicked, EnableOilFlaskAgain, CholayCookingCompleted1,
                  CholayCookingCompleted, ShowFinalEatingScene, loadSelectionScene,
                  loadSelectionScene1, loadfirstInt, PlayKnifeCuttingSound)}};
    return t;
}

const ComponentType& CholayBhotrayManager::type() {
    using M = CholayBhotrayManager;
    static const ComponentType t =
        ManagerType<M>("CholayBhotrayManager")
            .tool("waterPot", &M::waterPot)
            .tool("cuttingBoard", &M::cuttingBoard)
            .tool("oilBottle", &M::oilBottle)
            .nodes(
                {KK_NAMED(M, canvas, waterInPotLayer, waterLayerFinalPos, cholayPlate,
                          cholayLayerInWater, cholayLayerInWaterPos, oilFlaskShadow, oilLayerInPan,
                          vegitablesPlate, beensLayerInPan, vegitablesPos, lalMirchi, haldi,
                          misalaPlate, mini1, max1, CuttingMachine2, cholayCookedFinalLayer,
                          cholayBowlOld, CholayBowlNew, cholayPosOnShelf, cholayPosOnTable,
                          taptoEatText, potShadow2, potShadow3, potShadow4, oilFlaskShadow2, pan1,
                          pan2, cholayBowl, cholayBowlShadow, handSpoonMixing)})
            .lists({KK_NAMED(M, demo1, demo2, demo3, demo4)})
            .effects({KK_NAMED(M, waterPS, saltPS, cholayPS, cholayPS1, oilPs, lalMirchiPs, haldiPs,
                               finalCholayPs)})
            .build(steps());
    return t;
}

const DishFlow& CholayBhotrayManager::flowTable() const { return cholayFlow(); }

void CholayBhotrayManager::start() {
    sceneStart(DragManagerFrom::OwnNode);
    flow("loadfirstInt");
}

// --- soaked chickpeas and the bowl shuttle ---

void CholayBhotrayManager::EnableHandIndicatorForTomato() { flow("EnableCholayPlacemntonShelf"); }

// Replaces the old bowl with the one that travels. Only its tap child is armed, so for now the
// bowl is there to be tapped; the bowl itself is armed later, in `EnableCholayAddition`.
void CholayBhotrayManager::EnableCholayPlacemntonShelf() {
    show(CholayBowlNew.get());
    hide(cholayBowlOld.get());
    arm(cholay::kBowlTap.in(CholayBowlNew), true);
    pointHandAt(CholayBowlNew.get());
}

// The shadow the bowl leaves fades in 0.3 s, as it lifts off; the one where it lands grows with
// its 1 s move.
void CholayBhotrayManager::PlaceCholayOnShelf() {
    // Shadow 2 belongs to the starting place, 4 to the shelf and 3 to the table. The first tap
    // names three steps, which fade the stage, hide the soaking water and point at the tomato; the
    // second names only the pouring step.
    BowlShuttle s{CholayBowlNew.get(),
                  cholay::kBowlTap,
                  true,
                  // First tap: to the shelf at half size while the cutting stage fades in.
                  {cholayPosOnShelf.get(),
                   kHalf,
                   {{potShadow4.get(), kOne, 1}, {potShadow2.get(), kZero, 0.3f}},
                   {"HandforTomato", "ShowFadingDemo", "HideWaterLayer"}},
                  // Second tap: to the table at full size, ready to pour.
                  {cholayPosOnTable.get(),
                   kOne,
                   {{potShadow4.get(), kZero, 0.3f}, {potShadow3.get(), kOne, 1}},
                   {"EnableCholayAddition"}}};
    // The flag is a member because it has to remember the first tap until the second, which comes
    // only after the cutting, the stove and the oil.
    bowlShuttleTap(*this, s, moveCholayCalledOnce);
}

void CholayBhotrayManager::ShowFadingDemo() { stageChange(demo2, demo1); }

void CholayBhotrayManager::HideWaterLayer() { hide(cholay::kBowlSoakWater.in(CholayBowlNew)); }

void CholayBhotrayManager::EnableCholayAddition() {
    SceneNode* bowl = CholayBowlNew.get();
    arm(bowl, true);
    hint(bowl);
    // The tap child stops taking touches once the bowl is armed, so a touch meant to drag the bowl
    // does not land on it and count as another tap.
    hit(cholay::kBowlTap.in(bowl), false);
}

// Reverses the second tap: full size back to half, shadow 3 fading in 0.3 s as the bowl lifts off
// and shadow 4 growing over the 1 s move. The vegetables are armed by the step named here.
void CholayBhotrayManager::PlaceCholayPlateBack() {
    bowlShuttleBack(*this, CholayBowlNew.get(), cholay::kBowlBack,
                    {cholayPosOnShelf.get(),
                     kHalf,
                     {{potShadow3.get(), kZero, 0.3f}, {potShadow4.get(), kOne, 1}},
                     {"EnableVegitablesAddition"}});
}

void CholayBhotrayManager::EnableVegitablesAddition() {
    hint(vegitablesPlate.get());
    arm(vegitablesPlate.get(), true);
}

// --- cutting chain ---

void CholayBhotrayManager::HandforTomato() { pointHandAt(cuttingBoard->tomato.get()); }
// The callback holds what this dish does after the onion: stage 3 replaces stage 2, and the stove
// is next.
void CholayBhotrayManager::EnableOnionCutting() {
    cuttingBoard->enableOnion(*this, [this] {
        stageChange(demo3, demo2);
        flow("EnableStoveClick");
    });
}

// --- stove and oil ---

void CholayBhotrayManager::EnableStoveClick() { pointHandAt(stoveButton.get()); }
void CholayBhotrayManager::TurnOnStove() {
    turnOnStove(*this, stoveButton.get(), true);
    // The pan is still empty: the steam starts with the first food in it.
    stop(steamPs.get());
}

void CholayBhotrayManager::OilFlaskClicked() {
    // The bottle's shadows follow it: the one it leaves fades as it lifts off, the one where it
    // lands grows as it arrives, so none lies on an empty place while it flies.
    const bool lift = samePlace(oilBottle.node(), oilBottle->restPlace.get());
    // `lift` is worked out before `toggle` sends the bottle off, since afterwards its position
    // would no longer tell which way it goes. At rest, it leaves `oilFlaskShadow` and lands on
    // `oilFlaskShadow2`; on the way back the two change roles.
    SceneNode* leaves = lift ? oilFlaskShadow.get() : oilFlaskShadow2.get();
    SceneNode* lands = lift ? oilFlaskShadow2.get() : oilFlaskShadow.get();
    const bool back = oilBottle->toggle(*this, cholay::kOilMarker, "EnableOilFlaskAgain");
    // The old shadow is gone after 0.3 s. The new one waits 0.7 s and then grows for 0.3 s, so it
    // is full at 1 s.
    scale(leaves, kZero, 0.3f);
    scale(lands, kOne, 0.3f, 0.7f);
    // True only when the bottle has returned, so the child cannot fetch the chickpeas while the
    // oil is still out. The tap armed here leads to the second run of `PlaceCholayOnShelf`.
    if (back) {
        SceneNode* bowl = CholayBowlNew.get();
        arm(cholay::kBowlTap.in(bowl), true);
        handOn(bowl);
    }
}

void CholayBhotrayManager::EnableOilFlaskAgain() { oilBottle->enableAgain(*this); }

// --- cooking done, serving and eating ---

void CholayBhotrayManager::CholayCookingCompleted1() {
    // The cooked pan takes the place of the cooking one. The steam is moved under `pan2` because
    // it would otherwise stay behind when that pan is carried, and it is left where it is if
    // either of them is not set.
    hide(pan1.get());
    show(pan2.get());
    // The steam rises from the cooked pan wherever the child carries it.
    if (SceneNode* steam = steamPs ? &steamPs->node() : nullptr)
        if (pan2) steam->setParent(pan2.get(), true);
    show(cholayBowl.get());
    show(cholayBowlShadow.get());
    hint(pan2.get());
}

void CholayBhotrayManager::CholayCookingCompleted() { flow("ShowFinalEatingScene"); }

// Replaces stage 3 with the eating stage and ends the cooking: steam and fire stop, and so do
// sound loops 2 and 3. Without a sound manager only the sound part is skipped.
void CholayBhotrayManager::ShowFinalEatingScene() {
    stageChange(demo4, demo3);
    stop(steamPs.get());
    stop(firePs.get());
    if (SoundManager* s = SoundManager::instance(engine())) {
        s->StopLoop2();
        s->StopLoop3();
    }
}

// Unlike the eating step, which stays in this scene, these two leave it through the engine. The
// strings have to match the scene names exactly.
void CholayBhotrayManager::loadSelectionScene() { engine().loadScene("0MainScene"); }
void CholayBhotrayManager::loadSelectionScene1() { engine().loadScene("2CholayBathuray"); }

void CholayBhotrayManager::PlayKnifeCuttingSound() {
    // The clip is read from the same manager that plays it, so the one null check covers both
    // uses.
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayEffect(s->knifeCutting2);
}

}  // namespace kk
