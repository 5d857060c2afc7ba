#include "recipes/baryani/baryani_manager.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "recipes/baryani/baryani_flow.h"
#include "shell/sound_manager.h"

namespace kk {

const StepTable<BaryaniManager>& BaryaniManager::steps() {
    using M = BaryaniManager;
    static const StepTable<M> t{
        {"openWaterPot", &M::openWaterPot},
        {"SetDhakanOrder", &M::SetDhakanOrder},
        {"waterPostClicked", &M::waterPostClicked},
        {"EnableWaterPotAgain", &M::EnableWaterPotAgain},
        {"EnableWaterPotLedAgain", &M::EnableWaterPotLedAgain},
        {"CloseWaterPot", &M::CloseWaterPot},
        {"placeRiceBowlOnShelf", &M::placeRiceBowlOnShelf},
        {"EnableRiceAndChnayAddition", &M::EnableRiceAndChnayAddition},
        {"placeRiceBowlBackOnShelf", &M::placeRiceBowlBackOnShelf},
        {"ShowDemo2", &M::ShowDemo2},
        {"ShowDemo3", &M::ShowDemo3},
        {"ShowDemo4", &M::ShowDemo4},
        {"ShowDemo5", &M::ShowDemo5},
        {"EnableTomatoHand", &M::EnableTomatoHand},
        {"MoveTomato", &M::MoveTomato},
        {"EnableKnife", &M::EnableKnife},
        {"UseKnifeFOrTomatoCutting", &M::UseKnifeFOrTomatoCutting},
        {"DisableKnifeAnimation", &M::DisableKnifeAnimation},
        {"MoveCuttedTomatos", &M::MoveCuttedTomatos},
        {"EnableOnionCutting", &M::EnableOnionCutting},
        {"UseKnifeForMeatCutting", &M::UseKnifeForMeatCutting},
        {"ShowCuttedMeat", &M::ShowCuttedMeat},
        {"cuttedMeatPacleOnPlate", &M::cuttedMeatPacleOnPlate},
        {"EnableHandForRiceAddition", &M::EnableHandForRiceAddition},
        {"ShowStoveHandButton", &M::ShowStoveHandButton},
        {"TurnOnStove", &M::TurnOnStove},
        {"OilFlaskClicked1", &M::OilFlaskClicked1},
        {"EnableOilFlaskAgain1", &M::EnableOilFlaskAgain1},
        {"EnableVegitablesAddition", &M::EnableVegitablesAddition},
        {"BaryaniMixingCompleted", &M::BaryaniMixingCompleted},
        {"loadFinalScene", &M::loadFinalScene},
        {"DisableFirePs", &M::DisableFirePs},
    };
    return t;
}

const ComponentType& BaryaniManager::type() {
    using M = BaryaniManager;
    static const ComponentType t = [] {
        TypeBuilder<M> b("BaryaniManager");
        describeRecipeManagerFields(b);
        describeWaterPotFields(b);
        describeCuttingChainFields(b);
        b.field("waterInPotLayer", &M::waterInPotLayer)
            .field("waterLayerFinalPos", &M::waterLayerFinalPos)
            .field("riceBowl", &M::riceBowl)
            .field("riceLayerInPot", &M::riceLayerInPot)
            .field("riceFinalPos", &M::riceFinalPos)
            .field("newBowlOfRice", &M::newBowlOfRice)
            .field("oldBowlOfRice", &M::oldBowlOfRice)
            .field("riceBowlShadow2", &M::riceBowlShadow2)
            .field("riceBowlShadow1", &M::riceBowlShadow1)
            .field("riceBowlPosOnShelf", &M::riceBowlPosOnShelf)
            .field("riceBowlPosOnTable", &M::riceBowlPosOnTable)
            .field("meatForCutting", &M::meatForCutting)
            .field("meatCuttingKnife", &M::meatCuttingKnife)
            .field("meatCuttingKnifeButton", &M::meatCuttingKnifeButton)
            .field("cuttedMeat", &M::cuttedMeat)
            .field("cuttedMeatButton", &M::cuttedMeatButton)
            .field("cuttedMeatPlatePos", &M::cuttedMeatPlatePos)
            .field("riceLayerInBowl", &M::riceLayerInBowl)
            .field("oilFlaskOrignalPos1", &M::oilFlaskOrignalPos1)
            .field("oilFlaskNewPos1", &M::oilFlaskNewPos1)
            .field("oilFlaskShadow1", &M::oilFlaskShadow1)
            .field("oilLayerInPot", &M::oilLayerInPot)
            .field("oilLayerFinalPosOnPot", &M::oilLayerFinalPosOnPot)
            .field("vegitablesPlate", &M::vegitablesPlate)
            .field("misalaPlate", &M::misalaPlate)
            .field("riceDryiedBowl", &M::riceDryiedBowl)
            .field("chickenPlate", &M::chickenPlate)
            .field("dryedriceLayerInBowl", &M::dryedriceLayerInBowl)
            .field("dryedriceLayerInBowlPos", &M::dryedriceLayerInBowlPos)
            .field("finalBaryaniLayer", &M::finalBaryaniLayer)
            .field("spoonBaryaniMixing", &M::spoonBaryaniMixing)
            .field("finalBaryaniLayerInPlate", &M::finalBaryaniLayerInPlate)
            .field("finalBaryaniPlate", &M::finalBaryaniPlate)
            .field("tapToEatText", &M::tapToEatText)
            .field("waterPotShadow2", &M::waterPotShadow2)
            .field("oilFlaskShadow2", &M::oilFlaskShadow2)
            .field("riceBowlShadow3", &M::riceBowlShadow3)
            .field("finalDishShadow", &M::finalDishShadow)
            .field("ingredientsParent", &M::ingredientsParent)
            .field("handBaryaniMixer", &M::handBaryaniMixer)
            .field("demo1", &M::demo1)
            .field("demo2", &M::demo2)
            .field("demo3", &M::demo3)
            .field("demo4", &M::demo4)
            .field("demo5", &M::demo5)
            .field("sugarPS", &M::sugarPS)
            .field("ricePS", &M::ricePS)
            .field("waterPS", &M::waterPS)
            .field("ricePs1", &M::ricePs1)
            .field("oilPs", &M::oilPs)
            .field("ricePs2", &M::ricePs2)
            .field("waterSplashPs", &M::waterSplashPs)
            .steps(steps())
            .validate([](const M& m, const Scene& s) { return m.flowTable().validate(m, s); });
        return b.build();
    }();
    return t;
}

const DishFlow& BaryaniManager::flowTable() const { return baryaniFlow(); }

SceneNode* BaryaniManager::piecesInPot() const {
    return baryani::kPotPieces.in(baryani::kDishLayer.in(ingredientsParent));
}

void BaryaniManager::start() { sceneStart(DragManagerFrom::Scene); }

// --- water pot and lid ---

void BaryaniManager::openWaterPot() { kk::openWaterPot(*this, *this); }
void BaryaniManager::SetDhakanOrder() { setLidBehindPot(*this); }
void BaryaniManager::waterPostClicked() { waterPotClicked(*this, *this, waterPotVariant()); }
void BaryaniManager::EnableWaterPotAgain() { enableWaterPotAgain(*this, *this, waterPotVariant()); }
void BaryaniManager::EnableWaterPotLedAgain() {
    enableWaterPotLidAgain(*this, *this, waterPotVariant());
}
void BaryaniManager::CloseWaterPot() { closeWaterPot(*this, *this, waterPotVariant()); }

// --- the rice bowl between shelf and table ---

void BaryaniManager::placeRiceBowlOnShelf() {
    BowlShuttle s{newBowlOfRice.get(),
                  baryani::kBowlTap,
                  false,
                  // First tap: to the shelf, small, while the cutting stage fades in.
                  {riceBowlPosOnShelf.get(),
                   kOne * 0.6f,
                   {{riceBowlShadow2.get(), kOne, 1}, {riceBowlShadow1.get(), kZero, 1}},
                   {"ShowDemo2"}},
                  // Second tap: to the table at full size, in front, ready to drain.
                  {riceBowlPosOnTable.get(),
                   kOne,
                   {{riceBowlShadow2.get(), kZero, 1}, {riceBowlShadow3.get(), kOne, 1}},
                   {"EnableRiceAndChnayAddition"},
                   true,
                   true,
                   21}};
    bowlShuttleTap(*this, s, riceBowlPlacedonce);
}

void BaryaniManager::EnableRiceAndChnayAddition() {
    arm(newBowlOfRice.get(), true);
    hint(newBowlOfRice.get());
}

void BaryaniManager::placeRiceBowlBackOnShelf() {
    bowlShuttleBack(*this, newBowlOfRice.get(), baryani::kBowlBack,
                    {riceBowlPosOnShelf.get(),
                     kOne * 0.6f,
                     {{riceBowlShadow2.get(), kOne, 1}, {riceBowlShadow3.get(), kZero, 1}},
                     {"ShowDemo4"},
                     true,
                     true,
                     -2});
}

// --- stages ---

void BaryaniManager::ShowDemo2() {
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

void BaryaniManager::EnableTomatoHand() { pointHandAt(tomato.get()); }
void BaryaniManager::MoveTomato() { cuttingMoveTomato(*this, *this); }
void BaryaniManager::EnableKnife() { cuttingEnableKnife(*this, *this); }
void BaryaniManager::UseKnifeFOrTomatoCutting() { cuttingUseKnife(*this, *this, true); }
void BaryaniManager::DisableKnifeAnimation() { cuttingDisableKnifeAnimation(*this, *this); }
void BaryaniManager::MoveCuttedTomatos() { cuttingMoveCutPieces(*this, *this); }

void BaryaniManager::EnableOnionCutting() {
    cuttingEnableOnion(*this, *this, [this] {
        show(meatForCutting.get());
        show(meatCuttingKnifeButton.get());
        show(meatCuttingKnife.get());
        hide(cuttingKnife.get());
        showHand();
        pointHandAt(meatCuttingKnifeButton.get());
    });
}

void BaryaniManager::UseKnifeForMeatCutting() {
    click();
    hide(meatCuttingKnifeButton.get());
    hideHand();
    knifeAnimation(meatCuttingKnife.get(), true, false);
    flow("ShowCuttedMeat");
}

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
    BottleToggle b{oilBottle.get(),       baryani::kOilMarker,   oilFlaskOrignalPos1.get(),
                   oilFlaskNewPos1.get(), oilFlaskShadow1.get(), oilFlaskShadow2.get()};
    b.enableAgainStep = "EnableOilFlaskAgain1";
    if (bottleToggle(*this, b) && !oilFunctionCalledOnce) {
        oilFunctionCalledOnce = true;
        flow("EnableVegitablesAddition");
    }
}

void BaryaniManager::EnableOilFlaskAgain1() { enableBottleAgain(*this, oilBottle.get()); }

void BaryaniManager::EnableVegitablesAddition() {
    hint(vegitablesPlate.get());
    arm(vegitablesPlate.get(), true);
}

// --- stirred, served, eaten ---

void BaryaniManager::BaryaniMixingCompleted() {
    SceneNode* pot = ingredientsParent.get();
    if (SceneNode* dish = baryani::kDishLayer.in(pot)) {
        removeCanvas(dish);
        dish->setSiblingIndex(pot->childCount() - 1);
    }
    hint(pot);
    arm(pot, true);
    show(finalBaryaniLayerInPlate.get());
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop3();
    show(finalBaryaniPlate.get());
    show(finalBaryaniLayer.get());
    show(finalDishShadow.get());
}

void BaryaniManager::loadFinalScene() { flow("ShowDemo5"); }

void BaryaniManager::DisableFirePs() {
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop1();
    if (ParticleEffect* f = firePs.get()) f->node().setActive(false);
    if (ParticleEffect* st = steamPs.get()) st->node().setActive(false);
    hide(riceBowlShadow1.get());
}

}  // namespace kk
