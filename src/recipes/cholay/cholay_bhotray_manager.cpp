#include "recipes/cholay/cholay_bhotray_manager.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "recipes/cholay/cholay_flow.h"
#include "shell/sound_manager.h"

namespace kk {

const StepTable<CholayBhotrayManager>& CholayBhotrayManager::steps() {
    using M = CholayBhotrayManager;
    static const StepTable<M> t{
        {"openWaterPot", &M::openWaterPot},
        {"SetDhakanOrder", &M::SetDhakanOrder},
        {"waterPostClicked", &M::waterPostClicked},
        {"EnableWaterPotAgain", &M::EnableWaterPotAgain},
        {"EnableWaterPotLedAgain", &M::EnableWaterPotLedAgain},
        {"CloseWaterPot", &M::CloseWaterPot},
        {"EnableHandIndicatorForTomato", &M::EnableHandIndicatorForTomato},
        {"EnableCholayPlacemntonShelf", &M::EnableCholayPlacemntonShelf},
        {"PlaceCholayOnShelf", &M::PlaceCholayOnShelf},
        {"ShowFadingDemo", &M::ShowFadingDemo},
        {"HideWaterLayer", &M::HideWaterLayer},
        {"EnableCholayAddition", &M::EnableCholayAddition},
        {"PlaceCholayPlateBack", &M::PlaceCholayPlateBack},
        {"EnableVegitablesAddition", &M::EnableVegitablesAddition},
        {"HandforTomato", &M::HandforTomato},
        {"MoveTomato", &M::MoveTomato},
        {"EnableKnife", &M::EnableKnife},
        {"UseKnifeFOrTomatoCutting", &M::UseKnifeFOrTomatoCutting},
        {"DisableKnifeAnimation", &M::DisableKnifeAnimation},
        {"MoveCuttedTomatos", &M::MoveCuttedTomatos},
        {"EnableOnionCutting", &M::EnableOnionCutting},
        {"EnableStoveClick", &M::EnableStoveClick},
        {"TurnOnStove", &M::TurnOnStove},
        {"OilFlaskClicked", &M::OilFlaskClicked},
        {"EnableOilFlaskAgain", &M::EnableOilFlaskAgain},
        {"CholayCookingCompleted1", &M::CholayCookingCompleted1},
        {"CholayCookingCompleted", &M::CholayCookingCompleted},
        {"ShowFinalEatingScene", &M::ShowFinalEatingScene},
        {"loadSelectionScene", &M::loadSelectionScene},
        {"loadSelectionScene1", &M::loadSelectionScene1},
        {"loadfirstInt", &M::loadfirstInt},
        {"PlayKnifeCuttingSound", &M::PlayKnifeCuttingSound},
    };
    return t;
}

const ComponentType& CholayBhotrayManager::type() {
    using M = CholayBhotrayManager;
    static const ComponentType t = [] {
        TypeBuilder<M> b("CholayBhotrayManager");
        describeRecipeManagerFields(b);
        describeWaterPotFields(b);
        describeCuttingChainFields(b);
        b.field("canvas", &M::canvas)
            .field("waterInPotLayer", &M::waterInPotLayer)
            .field("waterLayerFinalPos", &M::waterLayerFinalPos)
            .field("cholayPlate", &M::cholayPlate)
            .field("cholayLayerInWater", &M::cholayLayerInWater)
            .field("cholayLayerInWaterPos", &M::cholayLayerInWaterPos)
            .field("oilFlaskShadow", &M::oilFlaskShadow)
            .field("oilFlaskOrignalPos", &M::oilFlaskOrignalPos)
            .field("oilFlaskNewPos", &M::oilFlaskNewPos)
            .field("oilLayerInPan", &M::oilLayerInPan)
            .field("vegitablesPlate", &M::vegitablesPlate)
            .field("beensLayerInPan", &M::beensLayerInPan)
            .field("vegitablesPos", &M::vegitablesPos)
            .field("lalMirchi", &M::lalMirchi)
            .field("haldi", &M::haldi)
            .field("misalaPlate", &M::misalaPlate)
            .field("mini1", &M::mini1)
            .field("max1", &M::max1)
            .field("CuttingMachine2", &M::CuttingMachine2)
            .field("cholayCookedFinalLayer", &M::cholayCookedFinalLayer)
            .field("cholayBowlOld", &M::cholayBowlOld)
            .field("CholayBowlNew", &M::CholayBowlNew)
            .field("cholayPosOnShelf", &M::cholayPosOnShelf)
            .field("cholayPosOnTable", &M::cholayPosOnTable)
            .field("taptoEatText", &M::taptoEatText)
            .field("shadowWater2", &M::shadowWater2)
            .field("potShadow2", &M::potShadow2)
            .field("potShadow3", &M::potShadow3)
            .field("potShadow4", &M::potShadow4)
            .field("oilFlaskShadow2", &M::oilFlaskShadow2)
            .field("pan1", &M::pan1)
            .field("pan2", &M::pan2)
            .field("cholayBowl", &M::cholayBowl)
            .field("cholayBowlShadow", &M::cholayBowlShadow)
            .field("handSpoonMixing", &M::handSpoonMixing)
            .field("demo1", &M::demo1)
            .field("demo2", &M::demo2)
            .field("demo3", &M::demo3)
            .field("demo4", &M::demo4)
            .field("waterPS", &M::waterPS)
            .field("saltPS", &M::saltPS)
            .field("cholayPS", &M::cholayPS)
            .field("cholayPS1", &M::cholayPS1)
            .field("oilPs", &M::oilPs)
            .field("lalMirchiPs", &M::lalMirchiPs)
            .field("haldiPs", &M::haldiPs)
            .field("finalCholayPs", &M::finalCholayPs)
            .steps(steps())
            .validate([](const M& m, const Scene& s) { return m.flowTable().validate(m, s); });
        return b.build();
    }();
    return t;
}

const DishFlow& CholayBhotrayManager::flowTable() const { return cholayFlow(); }

void CholayBhotrayManager::start() {
    sceneStart(DragManagerFrom::OwnNode);
    flow("loadfirstInt");
}

// --- water pot and lid ---

void CholayBhotrayManager::openWaterPot() { kk::openWaterPot(*this, *this); }
void CholayBhotrayManager::SetDhakanOrder() { setLidBehindPot(*this); }
void CholayBhotrayManager::waterPostClicked() { waterPotClicked(*this, *this, waterPotVariant()); }
void CholayBhotrayManager::EnableWaterPotAgain() {
    enableWaterPotAgain(*this, *this, waterPotVariant());
}
void CholayBhotrayManager::EnableWaterPotLedAgain() {
    enableWaterPotLidAgain(*this, *this, waterPotVariant());
}
void CholayBhotrayManager::CloseWaterPot() { closeWaterPot(*this, *this, waterPotVariant()); }

// --- soaked chickpeas and the bowl shuttle ---

void CholayBhotrayManager::EnableHandIndicatorForTomato() { flow("EnableCholayPlacemntonShelf"); }

void CholayBhotrayManager::EnableCholayPlacemntonShelf() {
    show(CholayBowlNew.get());
    hide(cholayBowlOld.get());
    arm(cholay::kBowlTap.in(CholayBowlNew), true);
    pointHandAt(CholayBowlNew.get());
}

// The shadow the bowl leaves fades in 0.3 s, as it lifts off; the one where it lands grows with
// its 1 s move.
void CholayBhotrayManager::PlaceCholayOnShelf() {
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
    bowlShuttleTap(*this, s, moveCholayCalledOnce);
}

void CholayBhotrayManager::ShowFadingDemo() { stageChange(demo2, demo1); }

void CholayBhotrayManager::HideWaterLayer() { hide(cholay::kBowlSoakWater.in(CholayBowlNew)); }

void CholayBhotrayManager::EnableCholayAddition() {
    SceneNode* bowl = CholayBowlNew.get();
    arm(bowl, true);
    hint(bowl);
    hit(cholay::kBowlTap.in(bowl), false);
}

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

void CholayBhotrayManager::HandforTomato() { pointHandAt(tomato.get()); }
void CholayBhotrayManager::MoveTomato() { cuttingMoveTomato(*this, *this); }
void CholayBhotrayManager::EnableKnife() { cuttingEnableKnife(*this, *this); }
void CholayBhotrayManager::UseKnifeFOrTomatoCutting() { cuttingUseKnife(*this, *this, true); }
void CholayBhotrayManager::DisableKnifeAnimation() { cuttingDisableKnifeAnimation(*this, *this); }
void CholayBhotrayManager::MoveCuttedTomatos() { cuttingMoveCutPieces(*this, *this); }
void CholayBhotrayManager::EnableOnionCutting() {
    cuttingEnableOnion(*this, *this, [this] {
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
    const bool lift = samePlace(oilBottle.get(), oilFlaskOrignalPos.get());
    SceneNode* leaves = lift ? oilFlaskShadow.get() : oilFlaskShadow2.get();
    SceneNode* lands = lift ? oilFlaskShadow2.get() : oilFlaskShadow.get();
    BottleToggle b{oilBottle.get(),
                   cholay::kOilMarker,
                   oilFlaskOrignalPos.get(),
                   oilFlaskNewPos.get(),
                   nullptr,
                   nullptr};
    b.hideHandAfterLiftOnly = true;
    b.enableAgainStep = "EnableOilFlaskAgain";
    const bool back = bottleToggle(*this, b);
    scale(leaves, kZero, 0.3f);
    scale(lands, kOne, 0.3f, 0.7f);
    if (back) {
        SceneNode* bowl = CholayBowlNew.get();
        arm(cholay::kBowlTap.in(bowl), true);
        handOn(bowl);
    }
}

void CholayBhotrayManager::EnableOilFlaskAgain() { enableBottleAgain(*this, oilBottle.get()); }

// --- cooking done, serving and eating ---

void CholayBhotrayManager::CholayCookingCompleted1() {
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

void CholayBhotrayManager::ShowFinalEatingScene() {
    stageChange(demo4, demo3);
    stop(steamPs.get());
    stop(firePs.get());
    if (SoundManager* s = SoundManager::instance(engine())) {
        s->StopLoop2();
        s->StopLoop3();
    }
}

void CholayBhotrayManager::loadSelectionScene() { engine().loadScene("0MainScene"); }
void CholayBhotrayManager::loadSelectionScene1() { engine().loadScene("2CholayBathuray"); }

void CholayBhotrayManager::PlayKnifeCuttingSound() {
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayEffect(s->knifeCutting2);
}

}  // namespace kk
