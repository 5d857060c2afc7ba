/*
 * Carries the Samosas kitchen from dough to plate as a chain of short steps. A tap, a finished
 * tool or a delay starts a step, which changes the scene and often names its successor with
 * flow(); the delays stand in samosasFlow(). Between these steps the ingredient controller's pours
 * take over, and they hand back by offering a tool or a tap marker. Flags for the bowl and the two
 * folds, and a count of samosas taken out, let one handler serve repeated taps.
 */
#include "recipes/samosas/samosas_manager.h"

#include "interaction/carry.h"
#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "recipes/kit/manager_type.h"
#include "recipes/samosas/samosas_flow.h"
#include "shell/sound_manager.h"

namespace kk {

// Binds each step name to its method. The names must match those passed to flow() and those in
// samosasFlow(), so renaming a step means changing all three places.
const StepTable<SamosasManager>& SamosasManager::steps() {
    using M = SamosasManager;
    // Static and declared before the table, because the table keeps its address.
    static const ToolSteps<M> tools{potatoKnifeSteps<M>(&M::knifePotatoCutting)};
    static const StepTable<M> t{
        &tools,
        {KK_NAMED(M, OilFlaskClicked, EnableOilFlaskAgain, EnableEggAddition,
                  SamosasDoughMakingCompleted, ShowFadingImageForSamosaPAtiMaking,
                  DoughMakingWithRollingPanCompleted, KnifeClicked, MoveCuttedSamosaPati, ShowDemo3,
                  EnableHand, DoughMakingWithMixerCompleted, PlacePotatoMixtureOnShelf,
                  MoveToDemo2Scene, ShowClickIndicatorAgain, EnablePotatoAdditionInSamosas,
                  PlaceBowlBack, EnablePatiFolding, foldPati1, foldPati2, ShowSamosasBackingScene,
                  EnableHandforStove, TurnOnStove, OilFlaskClicked1, EnableOilFlaskAgain1,
                  TakeOutSamosas, ShowFinalEatingScene, StopFirePs)}};
    return t;
}

// Publishes the manager's references under their members' own names, odd spellings included, so
// renaming a member also changes the name its field is known by.
const ComponentType& SamosasManager::type() {
    using M = SamosasManager;
    static const ComponentType t =
        ManagerType<M>("SamosasManager")
            .tool("knifePotatoCutting", &M::knifePotatoCutting)
            .tool("oilBottle", &M::oilBottle)
            .tool("milkBottle", &M::milkBottle)
            .nodes({KK_NAMED(M, milkLayerInPot, milkLayerFinalPos, egg, eggAnimation, salt, flour,
                             mini1, max1, CuttingMachine2, samosaPati, cuttedSamosaPati, knife,
                             bowl, redMirchi, greenMirchi, doughMixer, finalMixture,
                             oldPatatoMixtureBowl, newPatatoMixtureBowl, patatoMixturePosOnShelf,
                             potatoPlateShadow, potatoMixturePosOnTable, finalMixtureOnSamosaPati1,
                             finalMixtureOnSamosaPati2, secondCollider, patiFolding1Button,
                             patiFloding2Button, samosa1, samosa2, oilLayerInPot, samosaPlate,
                             backedSamosasPlate, doughMixingAnimation, doughItemsParent,
                             spoonForMixtureAddition, taptoEatText, potatoMixtureShadow2,
                             potatoMixtureShadow3, samosa1Pos, samosa2Pos, samosa3Pos,
                             handDoughMixing, handSamosaPatiMaking, handSamosaMixtureMaking)})
            .lists({KK_NAMED(M, demo1, demo2, demo3, demo4, demo5)})
            .effects({KK_NAMED(M, milkPs, flourPs, saltPs, redMirchiPs, oilPs)})
            .field("backedSamosas", &M::backedSamosas)
            .field("doughFinalLayer", &M::doughFinalLayer)
            .build(steps());
    return t;
}

const DishFlow& SamosasManager::flowTable() const { return samosasFlow(); }

namespace {
SceneNode* parentOf(SceneNode* n) { return n ? n->parent() : nullptr; }
}  // namespace

using namespace samosas;

void SamosasManager::start() {
    sceneStart(DragManagerFrom::OwnNode);
    engine().log().error(node().name);
}

// --- dough ---

void SamosasManager::OilFlaskClicked() {
    // One handler serves both taps on the milk bottle. The egg follows only when toggle() returns
    // true, 1.01 s later by the flow table.
    if (milkBottle->toggle(*this, kMilkMarker, "EnableOilFlaskAgain")) flow("EnableEggAddition");
}

void SamosasManager::EnableOilFlaskAgain() { milkBottle->enableAgain(*this); }

void SamosasManager::EnableEggAddition() {
    hint(egg.get());
    arm(egg.get(), true);
}

void SamosasManager::SamosasDoughMakingCompleted() {
    // Asked for before the dough is looked up, so the kitchen still moves on to the pastry stage
    // if that node is absent.
    flow("ShowFadingImageForSamosaPAtiMaking");
    SceneNode* dough = doughMixingAnimation.get();
    if (!dough) return;
    if (auto* a = dough->getComponent<FrameAnimation>()) {
        // The whisking animation is stopped and disabled before the final sprite is set, so that
        // no later frame takes its place.
        a->stop();
        a->setEnabled(false);
    }
    if (auto* img = dough->getComponent<UiImage>()) img->sprite = doughFinalLayer;
}

// --- pastry sheets ---

void SamosasManager::ShowFadingImageForSamosaPAtiMaking() {
    stageChange(demo2, demo1);
    show(handSamosaPatiMaking.get());
}

// The sheet is swapped for its two halves before the knife is used; they lie together until
// MoveCuttedSamosaPati parts them.
void SamosasManager::DoughMakingWithRollingPanCompleted() {
    show(cuttedSamosaPati.get());
    hide(samosaPati.get());
    showHand();
    pointHandAt(knife.get());
    arm(knife.get(), true);
}

void SamosasManager::KnifeClicked() {
    click();
    // Disarmed at once, so that a second tap cannot start the cut, and the steps after it, again.
    arm(knife.get(), false);
    knifeAnimation(knife.get(), true, false);
    hideHand();
    flow("MoveCuttedSamosaPati");
}

// Moves the halves 0.05 up and 0.05 down from where they stand, which widens the gap by 0.1 in
// local units: a half at y 0.20 goes to 0.25. The shift is relative, so running this step twice
// would part them further. A missing half is skipped and the flow still goes on.
void SamosasManager::MoveCuttedSamosaPati() {
    if (SceneNode* top = kSheet1.in(cuttedSamosaPati)) {
        Vec3 p = top->localPosition();
        top->setLocalPosition({p.x, p.y + 0.05f, 0});
    }
    if (SceneNode* bottom = kSheet2.in(cuttedSamosaPati)) {
        Vec3 p = bottom->localPosition();
        bottom->setLocalPosition({p.x, p.y - 0.05f, 0});
    }
    flow("ShowDemo3");
}

void SamosasManager::ShowDemo3() {
    stageChange(demo3, demo2);
    flow("EnableHand");
}

// --- potato filling ---

void SamosasManager::EnableHand() {
    showHand();
    pointHandAt(knifePotatoCutting.node());
}

void SamosasManager::DoughMakingWithMixerCompleted() {
    show(finalMixture.get());
    hide(finalMixture.get());
    hide(oldPatatoMixtureBowl.get());
    show(newPatatoMixtureBowl.get());
    // The pours of the potatoes and the green chilli left their pieces under this node, so they
    // must be hidden along with the old bowl.
    if (SceneNode* items = doughItemsParent.get())
        for (int k = 0; k < items->childCount(); ++k) hide(items->child(k));
    showHand();
    pointHandAt(newPatatoMixtureBowl.get());
}

// One handler for both trips of the filling bowl, told apart by potatoMixtureBowlClickedOnce. The
// first trip leads to the pastry stage 4 s later, the second to the spoon after 1 s. On each trip
// one shadow grows to full size while another shrinks to nothing, so the shadows follow the bowl.
void SamosasManager::PlacePotatoMixtureOnShelf() {
    BowlShuttle s{newPatatoMixtureBowl.get(),
                  kBowlTap,
                  false,
                  // First tap: to the shelf at 0.6 while the pastry stage comes back.
                  {patatoMixturePosOnShelf.get(),
                   kOne * 0.6f,
                   {{potatoPlateShadow.get(), kOne, 1}, {potatoMixtureShadow2.get(), kZero, 1}},
                   {"MoveToDemo2Scene"}},
                  // Second tap: to the table beside the sheets, full size.
                  {potatoMixturePosOnTable.get(),
                   kOne,
                   {{potatoMixtureShadow3.get(), kOne, 1}, {potatoPlateShadow.get(), kZero, 1}},
                   {"EnablePotatoAdditionInSamosas"}}};
    bowlShuttleTap(*this, s, potatoMixtureBowlClickedOnce);
}

void SamosasManager::MoveToDemo2Scene() {
    stageChange(demo2, demo3);
    flow("ShowClickIndicatorAgain");
}

void SamosasManager::ShowClickIndicatorAgain() {
    showHand();
    // The pastry stage comes back with the knife still on it from the cutting, and it has no more
    // use there.
    hide(knife.get());
    pointHandAt(newPatatoMixtureBowl.get());
    show(kBowlTap.in(newPatatoMixtureBowl));
}

// Offers the spoon for the first sheet only. Its own pour offers it again for the second sheet,
// and after that shows the back marker that leads to PlaceBowlBack.
void SamosasManager::EnablePotatoAdditionInSamosas() {
    SceneNode* spoon = spoonForMixtureAddition.get();
    show(spoon);
    hint(spoon);
    arm(spoon, true);
}

void SamosasManager::PlaceBowlBack() {
    BowlTap back{patatoMixturePosOnShelf.get(),
                 kOne * 0.6f,
                 {{potatoPlateShadow.get(), kOne, 1}, {potatoMixtureShadow3.get(), kZero, 1}},
                 {"EnablePatiFolding"}};
    back.setSort = true;
    back.sort = -2;
    // With the bowl itself at -2, the filling at -1 and the front at 0, the filling is drawn
    // inside the bowl: over its back and behind its front.
    back.childSorts = {{kBowlFilling, -1}, {kBowlFront, 0}};
    bowlShuttleBack(*this, newPatatoMixtureBowl.get(), kBowlBack, back);
}

// --- folding ---

void SamosasManager::EnablePatiFolding() {
    pointHandAt(patiFolding1Button.get());
    show(patiFolding1Button.get());
}

// First tap on a sheet: shows its folded look and marks the fold done, so that the next tap takes
// the caller's finishing branch. The sheet is found as the parent of its filling.
void SamosasManager::fold(SceneNode* mixture, bool& firstDone) {
    click();
    SceneNode* sheet = parentOf(mixture);
    show(kSheetFolded.in(sheet));
    // Only the sheet's own image is made transparent. Hiding the node would hide the folded look
    // too, as that is its child.
    if (sheet)
        if (auto* img = sheet->getComponent<UiImage>()) img->color = {1, 1, 1, 0};
    firstDone = true;
}

// The first tap folds; the second puts the finished samosa in place of the sheet and passes the
// turn to the second sheet's button.
void SamosasManager::foldPati1() {
    if (!pati1oneFoldCompleted) {
        fold(finalMixtureOnSamosaPati1.get(), pati1oneFoldCompleted);
        return;
    }
    click();
    if (SceneNode* h = hand.get()) {
        Vec3 p = pos(patiFloding2Button.get());
        // The hand goes a little right of and below the button: for a button at (1, 2) it stands
        // at (1.25, 1.75).
        h->setWorldPosition({p.x + 0.25f, p.y - 0.25f, 0});
    }
    show(samosa1.get());
    show(patiFloding2Button.get());
    hide(patiFolding1Button.get());
    hide(parentOf(finalMixtureOnSamosaPati1.get()));
}

// Works like foldPati1, but its second tap ends the folding: the hand goes away and the frying
// stage follows 2 s later.
void SamosasManager::foldPati2() {
    if (!pati2oneFoldCompleted) {
        fold(finalMixtureOnSamosaPati2.get(), pati2oneFoldCompleted);
        return;
    }
    click();
    show(samosa2.get());
    hide(patiFloding2Button.get());
    hide(parentOf(finalMixtureOnSamosaPati2.get()));
    hideHand();
    flow("ShowSamosasBackingScene");
}

// --- frying ---

void SamosasManager::ShowSamosasBackingScene() {
    stageChange(demo4, demo2);
    flow("EnableHandforStove");
}

void SamosasManager::EnableHandforStove() { pointHandAt(stoveButton.get()); }

void SamosasManager::TurnOnStove() {
    turnOnStove(*this, stoveButton.get(), false);
    // The pan is still empty: the steam rises once the samosas fry.
    stop(steamPs.get());
}

void SamosasManager::OilFlaskClicked1() {
    // As with the milk, the next ingredient waits for toggle() to return true; here it is the
    // plate of raw samosas.
    if (oilBottle->toggle(*this, kOilMarker, "EnableOilFlaskAgain1")) {
        arm(samosaPlate.get(), true);
        hint(samosaPlate.get());
    }
}

void SamosasManager::EnableOilFlaskAgain1() { oilBottle->enableAgain(*this); }

// Runs once for each samosa tapped in the pan and moves it to the place passed in. With no
// selected node it returns before counting, so such a call does not bring the end nearer.
void SamosasManager::TakeOutSamosas(SceneNode* samosasFinalPos) {
    click();
    SceneNode* samosa = selectedNode();
    if (!samosa) return;
    // Read before the samosa changes parent; afterwards parent() would give the plate, and the
    // search below for one still frying would look there.
    SceneNode* pan = samosa->parent();
    arm(samosa, false);
    samosa->setParent(backedSamosasPlate.get(), true);
    // Out of the pan over everything on its way, onto the plate.
    carry::liftFor(samosa, 0.5f);
    jump(samosa, pos(samosasFinalPos));
    rotate(samosa, kZero, 1);
    // The count before this samosa: 0, 1, then 2 for the third, which empties the pan and ends the
    // frying.
    const int32_t before = samosaCounter++;
    if (before == 2) {
        hideHand();
        stop(steamPs.get());  // the pan is empty now
        flow("ShowFinalEatingScene");
        return;
    }
    // The hand moves on to a samosa still frying, so the next one to take is always shown.
    if (pan)
        for (int k = 0; k < pan->childCount(); ++k)
            if (auto* b = pan->child(k)->getComponent<Button>(); b && b->interactable) {
                handOn(pan->child(k));
                break;
            }
}

// --- the plate ---

void SamosasManager::ShowFinalEatingScene() {
    stageChange(demo5, demo4);
    flow("StopFirePs");
}

// Runs a second after the change to the plate. The steam was already stopped with the third
// samosa; here its node and the fire's are switched off as well. A missing sound manager or effect
// is skipped.
void SamosasManager::StopFirePs() {
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop1();
    if (ParticleEffect* f = firePs.get()) f->node().setActive(false);
    if (ParticleEffect* s = steamPs.get()) s->node().setActive(false);
}

}  // namespace kk
