#include "recipes/dosa/dosa_making_manager.h"

#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"
#include "recipes/dosa/dosa_flow.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
SceneNode* nodeOf(ParticleEffect* p) { return p ? &p->node() : nullptr; }

void setSprite(SceneNode* n, const SpriteRef& sprite) {
    if (!n) return;
    if (auto* img = n->getComponent<UiImage>()) img->sprite = sprite;
    if (auto* sr = n->getComponent<SpriteRenderer>()) sr->sprite = sprite;
}
}  // namespace

const StepTable<DosaMakingManager>& DosaMakingManager::steps() {
    using M = DosaMakingManager;
    static const StepTable<M> t{
        {"openWaterPot", &M::openWaterPot},
        {"SetDhakanOrder", &M::SetDhakanOrder},
        {"waterPostClicked", &M::waterPostClicked},
        {"EnableWaterPotAgain", &M::EnableWaterPotAgain},
        {"EnableWaterPotLedAgain", &M::EnableWaterPotLedAgain},
        {"CloseWaterPot", &M::CloseWaterPot},
        {"RiceMixingCompleted", &M::RiceMixingCompleted},
        {"placeRiceBowlOnShelf", &M::placeRiceBowlOnShelf},
        {"EnableRiceAndChnayAddition", &M::EnableRiceAndChnayAddition},
        {"placeRiceBowlBackOnShelf", &M::placeRiceBowlBackOnShelf},
        {"ShowDemo2", &M::ShowDemo2},
        {"EnableHandforTomato", &M::EnableHandforTomato},
        {"MoveTomato", &M::MoveTomato},
        {"EnableKnife", &M::EnableKnife},
        {"UseKnifeFOrTomatoCutting", &M::UseKnifeFOrTomatoCutting},
        {"DisableKnifeAnimation", &M::DisableKnifeAnimation},
        {"MoveCuttedTomatos", &M::MoveCuttedTomatos},
        {"EnableOnionCutting", &M::EnableOnionCutting},
        {"ShowFadingImageForMasalaMaking", &M::ShowFadingImageForMasalaMaking},
        {"EnableStoveClick", &M::EnableStoveClick},
        {"TurnOnStove", &M::TurnOnStove},
        {"OilFlaskClicked1", &M::OilFlaskClicked1},
        {"EnableOilFlaskAgain1", &M::EnableOilFlaskAgain1},
        {"EnableHandForPotato", &M::EnableHandForPotato},
        {"KnifePotatoCuttingClicked", &M::KnifePotatoCuttingClicked},
        {"EnablePotatoAddition", &M::EnablePotatoAddition},
        {"RemoveKnifeParent", &M::RemoveKnifeParent},
        {"DoughMakingWithMixerDosaCompleted", &M::DoughMakingWithMixerDosaCompleted},
        {"ShowDemo4Working", &M::ShowDemo4Working},
        {"disableFirePs", &M::disableFirePs},
        {"TurnOnStove2", &M::TurnOnStove2},
        {"DosaApreadingCompleted", &M::DosaApreadingCompleted},
        {"foldFinalDosa", &M::foldFinalDosa},
        {"collectFinalDosa", &M::collectFinalDosa},
        {"ShowFinalTapToEatScene", &M::ShowFinalTapToEatScene},
        {"DisableFire", &M::DisableFire},
        {"EnableMilkAddition", &M::EnableMilkAddition},
        {"OilFlaskClicked", &M::OilFlaskClicked},
        {"EnableOilFlaskAgain", &M::EnableOilFlaskAgain},
        {"EnableEggAddition", &M::EnableEggAddition},
        {"DosaDoughMakingCompleted", &M::DosaDoughMakingCompleted},
        {"loadfirstInt", &M::loadfirstInt},
    };
    return t;
}

const ComponentType& DosaMakingManager::type() {
    using M = DosaMakingManager;
    static const ComponentType t = [] {
        TypeBuilder<M> b("DosaMakingManager");
        describeRecipeManagerFields(b);
        describeWaterPotFields(b);
        describeCuttingChainFields(b);
        describePotatoKnifeFields(b);
        b.field("waterInPotLayer", &M::waterInPotLayer)
            .field("waterLayerFinalPos", &M::waterLayerFinalPos)
            .field("riceBowl", &M::riceBowl)
            .field("cholayPlate", &M::cholayPlate)
            .field("riceLayerInPot", &M::riceLayerInPot)
            .field("riceFinalPos", &M::riceFinalPos)
            .field("cholayLayerInPot", &M::cholayLayerInPot)
            .field("cholayLayerFinalPos", &M::cholayLayerFinalPos)
            .field("riceMesher", &M::riceMesher)
            .field("newBowlOfRice", &M::newBowlOfRice)
            .field("oldBowlOfRice", &M::oldBowlOfRice)
            .field("riceBowlPosOnShelf", &M::riceBowlPosOnShelf)
            .field("riceBowlPosOnTable", &M::riceBowlPosOnTable)
            .field("riceBowlShadow1", &M::riceBowlShadow1)
            .field("riceBowlShadow2", &M::riceBowlShadow2)
            .field("milkBottle", &M::milkBottle)
            .field("oilFlaskOrignalPos", &M::oilFlaskOrignalPos)
            .field("oilFlaskNewPos", &M::oilFlaskNewPos)
            .field("oilFlaskShadow", &M::oilFlaskShadow)
            .field("milkLayerInPot", &M::milkLayerInPot)
            .field("milkLayerFinalPos", &M::milkLayerFinalPos)
            .field("egg", &M::egg)
            .field("eggAnimation", &M::eggAnimation)
            .field("salt", &M::salt)
            .field("flour", &M::flour)
            .field("MixerDosa", &M::MixerDosa)
            .field("mini1", &M::mini1)
            .field("max1", &M::max1)
            .field("doughMixingAnimation", &M::doughMixingAnimation)
            .field("bowl", &M::bowl)
            .field("redMirchi", &M::redMirchi)
            .field("greenMirchi", &M::greenMirchi)
            .field("doughMixer", &M::doughMixer)
            .field("finalMixture", &M::finalMixture)
            .field("oldPatatoMixtureBowl", &M::oldPatatoMixtureBowl)
            .field("newPatatoMixtureBowl", &M::newPatatoMixtureBowl)
            .field("patatoMixturePosOnShelf", &M::patatoMixturePosOnShelf)
            .field("potatoPlateShadow", &M::potatoPlateShadow)
            .field("potatoMixturePosOnTable", &M::potatoMixturePosOnTable)
            .field("oilFlaskOrignalPos1", &M::oilFlaskOrignalPos1)
            .field("oilFlaskNewPos1", &M::oilFlaskNewPos1)
            .field("oilFlaskShadow1", &M::oilFlaskShadow1)
            .field("oilflaskShadow2", &M::oilflaskShadow2)
            .field("oilLayerInPot", &M::oilLayerInPot)
            .field("oilSecondLayerOnStove", &M::oilSecondLayerOnStove)
            .field("salt1", &M::salt1)
            .field("vegitablesPlate", &M::vegitablesPlate)
            .field("stoveButton2", &M::stoveButton2)
            .field("doiForDosa", &M::doiForDosa)
            .field("dosaLayerOnPan", &M::dosaLayerOnPan)
            .field("dosaSpreadingDoi", &M::dosaSpreadingDoi)
            .field("doiForMixtureAddition", &M::doiForMixtureAddition)
            .field("mixtureOnDosa", &M::mixtureOnDosa)
            .field("cuttedTomatos", &M::cuttedTomatos)
            .field("cuttedOnions", &M::cuttedOnions)
            .field("dosaFoldingButton", &M::dosaFoldingButton)
            .field("finalDosa", &M::finalDosa)
            .field("finalDosaPlate", &M::finalDosaPlate)
            .field("finalDosaCollectionButton", &M::finalDosaCollectionButton)
            .field("mixerAnimation", &M::mixerAnimation)
            .field("garviOfDosa", &M::garviOfDosa)
            .field("tomatoPicesOnDosa", &M::tomatoPicesOnDosa)
            .field("onionPicesOnDosa", &M::onionPicesOnDosa)
            .field("tapToEatText", &M::tapToEatText)
            .field("watershadow2", &M::watershadow2)
            .field("milkbottleShadow2", &M::milkbottleShadow2)
            .field("mixtureBowlShadow2", &M::mixtureBowlShadow2)
            .field("handRiceMixer", &M::handRiceMixer)
            .field("handMisalaMixter", &M::handMisalaMixter)
            .field("handDoi", &M::handDoi)
            .field("doughFinalLayer", &M::doughFinalLayer)
            .field("finalDosaMixtureSprite", &M::finalDosaMixtureSprite)
            .field("demo1", &M::demo1)
            .field("demo2", &M::demo2)
            .field("demo3", &M::demo3)
            .field("demo4", &M::demo4)
            .field("demo5", &M::demo5)
            .field("demo6", &M::demo6)
            .field("waterPS", &M::waterPS)
            .field("sugarPS", &M::sugarPS)
            .field("ricePS", &M::ricePS)
            .field("CholayPS", &M::CholayPS)
            .field("milkPs", &M::milkPs)
            .field("flourPs", &M::flourPs)
            .field("saltPs", &M::saltPs)
            .field("CholayPs1", &M::CholayPs1)
            .field("ricePs1", &M::ricePs1)
            .field("redMirchiPs", &M::redMirchiPs)
            .field("oilPs", &M::oilPs)
            .field("saltPs1", &M::saltPs1)
            .field("dosaPs", &M::dosaPs)
            .field("cuttedTomatoPs", &M::cuttedTomatoPs)
            .field("cuttedOnionsPs", &M::cuttedOnionsPs)
            .steps(steps())
            .validate([](const M& m, const Scene& s) { return m.flowTable().validate(m, s); });
        return b.build();
    }();
    return t;
}

const DishFlow& DosaMakingManager::flowTable() const { return dosaFlow(); }

void DosaMakingManager::start() {
    sceneStart(DragManagerFrom::Scene);
    flow("loadfirstInt");
}

SceneNode* DosaMakingManager::doughMixerBobbingItem() const {
    return dosa::kFrying.in(oldPatatoMixtureBowl);
}

// --- water pot and lid ---

void DosaMakingManager::openWaterPot() { kk::openWaterPot(*this, *this); }
void DosaMakingManager::SetDhakanOrder() { setLidBehindPot(*this); }
void DosaMakingManager::waterPostClicked() { waterPotClicked(*this, *this, waterPotVariant()); }
void DosaMakingManager::EnableWaterPotAgain() {
    enableWaterPotAgain(*this, *this, waterPotVariant());
}
void DosaMakingManager::EnableWaterPotLedAgain() {
    enableWaterPotLidAgain(*this, *this, waterPotVariant());
}
void DosaMakingManager::CloseWaterPot() { closeWaterPot(*this, *this, waterPotVariant()); }

// --- the batter into the clay pot, and the clay pot's shuttle ---

void DosaMakingManager::RiceMixingCompleted() {
    setSprite(mixerAnimation.get(), finalDosaMixtureSprite);
    show(newBowlOfRice.get());
    hide(oldBowlOfRice.get());
    show(garviOfDosa.get());
    show(riceBowlShadow1.get());
    show(riceBowlShadow2.get());
    hint(newBowlOfRice.get());
    arm(newBowlOfRice.get(), true);
}

void DosaMakingManager::placeRiceBowlOnShelf() {
    BowlShuttle s{garviOfDosa.get(),
                  dosa::kClayTap,
                  false,
                  // First tap: to the shelf at 0.6 while the cutting stage fades in.
                  {riceBowlPosOnShelf.get(),
                   kOne * 0.6f,
                   {{riceBowlShadow1.get(), kOne * 0.7f, 1}, {riceBowlShadow2.get(), kZero, 1}},
                   {"ShowDemo2"}},
                  // Any later tap: to the table at full size, ready to pour.
                  {riceBowlPosOnTable.get(),
                   kOne,
                   {{riceBowlShadow1.get(), kZero, 1}},
                   {"EnableRiceAndChnayAddition"},
                   true,
                   true,
                   21}};
    bowlShuttleTap(*this, s, riceBowlPlacedonce);
}

void DosaMakingManager::EnableRiceAndChnayAddition() {
    arm(garviOfDosa.get(), true);
    hint(garviOfDosa.get());
}

void DosaMakingManager::placeRiceBowlBackOnShelf() {
    bowlShuttleBack(*this, garviOfDosa.get(), dosa::kClayBack,
                    {riceBowlPosOnShelf.get(),
                     kOne * 0.6f,
                     {{riceBowlShadow1.get(), kOne * 0.7f, 1}},
                     {},
                     false,
                     true,
                     -2});
}

void DosaMakingManager::ShowDemo2() {
    sort(newBowlOfRice.get(), -2);
    stageChange(demo2, demo1);
    flow("EnableHandforTomato");
}

// --- cutting chain ---

void DosaMakingManager::EnableHandforTomato() {
    hide(dosa::kBatterReady.in(newBowlOfRice));
    showHand();
    pointHandAt(tomato.get());
}
void DosaMakingManager::MoveTomato() { cuttingMoveTomato(*this, *this); }
void DosaMakingManager::EnableKnife() { cuttingEnableKnife(*this, *this); }
void DosaMakingManager::UseKnifeFOrTomatoCutting() { cuttingUseKnife(*this, *this, true); }
void DosaMakingManager::DisableKnifeAnimation() { cuttingDisableKnifeAnimation(*this, *this); }
void DosaMakingManager::MoveCuttedTomatos() { cuttingMoveCutPieces(*this, *this); }
void DosaMakingManager::EnableOnionCutting() {
    cuttingEnableOnion(*this, *this,
                       [this] { flow("ShowFadingImageForMasalaMaking", "EnableOnionCutting"); });
}

// --- the filling on the first stove ---

void DosaMakingManager::ShowFadingImageForMasalaMaking() {
    stageChange(demo4, demo2);
    flow("EnableStoveClick");
}

void DosaMakingManager::EnableStoveClick() { pointHandAt(stoveButton.get()); }

void DosaMakingManager::TurnOnStove() {
    turnOnStove(*this, stoveButton.get(), false);
    // The pan is still empty: it steams once the potatoes are in.
    stop(steamPs.get());
}

void DosaMakingManager::OilFlaskClicked1() {
    BottleToggle b{oilBottle.get(),       dosa::kOilMarker,      oilFlaskOrignalPos1.get(),
                   oilFlaskNewPos1.get(), oilFlaskShadow1.get(), oilflaskShadow2.get()};
    b.returnPourShadowSeconds = 0.5f;
    b.enableAgainStep = "EnableOilFlaskAgain1";
    if (!bottleToggle(*this, b)) return;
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

void DosaMakingManager::EnableOilFlaskAgain1() { enableBottleAgain(*this, oilBottle.get()); }

void DosaMakingManager::EnableHandForPotato() {
    showHand();
    arm(knifePotatoCutting.get(), true);
    pointHandAt(knifePotatoCutting.get());
}
void DosaMakingManager::KnifePotatoCuttingClicked() { potatoKnifeClicked(*this, *this); }
void DosaMakingManager::EnablePotatoAddition() { potatoKnifeEnableAddition(*this); }
void DosaMakingManager::RemoveKnifeParent() {
    potatoKnifeRemoveParent(*this, *this, demo4.size() > 1 ? demo4[1].get() : nullptr);
}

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
    turnOnStove(*this, stoveButton2.get(), false);
    // The griddle only has oil on it: it steams once the batter is poured.
    stop(steamPs.get());
}

void DosaMakingManager::DosaApreadingCompleted() {
    show(doiForMixtureAddition.get());
    hint(doiForMixtureAddition.get());
    arm(doiForMixtureAddition.get(), true);
}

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
    pointHandAt(milkBottle.get());
    show(dosa::kMilkMarker.in(milkBottle));
}

void DosaMakingManager::OilFlaskClicked() {
    BottleToggle b{milkBottle.get(),     dosa::kMilkMarker,    oilFlaskOrignalPos.get(),
                   oilFlaskNewPos.get(), oilFlaskShadow.get(), milkbottleShadow2.get()};
    b.liftScale = 1;
    b.restScale = 0.5f;
    b.disarmAtTap = true;
    b.enableAgainStep = "EnableOilFlaskAgain";
    if (bottleToggle(*this, b)) flow("EnableEggAddition");
}

void DosaMakingManager::EnableOilFlaskAgain() { enableBottleAgain(*this, milkBottle.get()); }

void DosaMakingManager::EnableEggAddition() {
    hint(egg.get());
    arm(egg.get(), true);
}

void DosaMakingManager::DosaDoughMakingCompleted() {
    flow("ShowFadingImageForMasalaMaking", "DosaDoughMakingCompleted");
    if (SceneNode* n = doughMixingAnimation.get())
        if (auto* a = n->getComponent<FrameAnimation>()) a->setEnabled(false);
    setSprite(doughMixingAnimation.get(), doughFinalLayer);
}

}  // namespace kk
