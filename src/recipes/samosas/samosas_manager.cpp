#include "recipes/samosas/samosas_manager.h"

#include "interaction/carry.h"
#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "platform/scene_data/fields.h"
#include "recipes/samosas/samosas_flow.h"
#include "shell/sound_manager.h"

namespace kk {

const StepTable<SamosasManager>& SamosasManager::steps() {
    using M = SamosasManager;
    static const StepTable<M> t{
        {"OilFlaskClicked", &M::OilFlaskClicked},
        {"EnableOilFlaskAgain", &M::EnableOilFlaskAgain},
        {"EnableEggAddition", &M::EnableEggAddition},
        {"SamosasDoughMakingCompleted", &M::SamosasDoughMakingCompleted},
        {"ShowFadingImageForSamosaPAtiMaking", &M::ShowFadingImageForSamosaPAtiMaking},
        {"DoughMakingWithRollingPanCompleted", &M::DoughMakingWithRollingPanCompleted},
        {"KnifeClicked", &M::KnifeClicked},
        {"MoveCuttedSamosaPati", &M::MoveCuttedSamosaPati},
        {"ShowDemo3", &M::ShowDemo3},
        {"EnableHand", &M::EnableHand},
        {"KnifePotatoCuttingClicked", &M::KnifePotatoCuttingClicked},
        {"EnablePotatoAddition", &M::EnablePotatoAddition},
        {"RemoveKnifeParent", &M::RemoveKnifeParent},
        {"DoughMakingWithMixerCompleted", &M::DoughMakingWithMixerCompleted},
        {"PlacePotatoMixtureOnShelf", &M::PlacePotatoMixtureOnShelf},
        {"MoveToDemo2Scene", &M::MoveToDemo2Scene},
        {"ShowClickIndicatorAgain", &M::ShowClickIndicatorAgain},
        {"EnablePotatoAdditionInSamosas", &M::EnablePotatoAdditionInSamosas},
        {"PlaceBowlBack", &M::PlaceBowlBack},
        {"EnablePatiFolding", &M::EnablePatiFolding},
        {"foldPati1", &M::foldPati1},
        {"foldPati2", &M::foldPati2},
        {"ShowSamosasBackingScene", &M::ShowSamosasBackingScene},
        {"EnableHandforStove", &M::EnableHandforStove},
        {"TurnOnStove", &M::TurnOnStove},
        {"OilFlaskClicked1", &M::OilFlaskClicked1},
        {"EnableOilFlaskAgain1", &M::EnableOilFlaskAgain1},
        {"TakeOutSamosas", &M::TakeOutSamosas},
        {"ShowFinalEatingScene", &M::ShowFinalEatingScene},
        {"StopFirePs", &M::StopFirePs},
    };
    return t;
}

const ComponentType& SamosasManager::type() {
    using M = SamosasManager;
    static const ComponentType t = [] {
        TypeBuilder<M> b("SamosasManager");
        describeRecipeManagerFields(b);
        describePotatoKnifeFields(b);
        b.field("milkBottle", &M::milkBottle)
            .field("oilFlaskOrignalPos", &M::oilFlaskOrignalPos)
            .field("oilFlaskNewPos", &M::oilFlaskNewPos)
            .field("oilFlaskShadow", &M::oilFlaskShadow)
            .field("milkLayerInPot", &M::milkLayerInPot)
            .field("milkLayerFinalPos", &M::milkLayerFinalPos)
            .field("egg", &M::egg)
            .field("eggAnimation", &M::eggAnimation)
            .field("salt", &M::salt)
            .field("flour", &M::flour)
            .field("mini1", &M::mini1)
            .field("max1", &M::max1)
            .field("CuttingMachine2", &M::CuttingMachine2)
            .field("samosaPati", &M::samosaPati)
            .field("cuttedSamosaPati", &M::cuttedSamosaPati)
            .field("knife", &M::knife)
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
            .field("finalMixtureOnSamosaPati1", &M::finalMixtureOnSamosaPati1)
            .field("finalMixtureOnSamosaPati2", &M::finalMixtureOnSamosaPati2)
            .field("secondCollider", &M::secondCollider)
            .field("patiFolding1Button", &M::patiFolding1Button)
            .field("patiFloding2Button", &M::patiFloding2Button)
            .field("samosa1", &M::samosa1)
            .field("samosa2", &M::samosa2)
            .field("oilFlaskOrignalPos1", &M::oilFlaskOrignalPos1)
            .field("oilFlaskNewPos1", &M::oilFlaskNewPos1)
            .field("oilFlaskShadow1", &M::oilFlaskShadow1)
            .field("oilFlaskShadow2", &M::oilFlaskShadow2)
            .field("oilLayerInPot", &M::oilLayerInPot)
            .field("samosaPlate", &M::samosaPlate)
            .field("backedSamosasPlate", &M::backedSamosasPlate)
            .field("doughMixingAnimation", &M::doughMixingAnimation)
            .field("doughItemsParent", &M::doughItemsParent)
            .field("spoonForMixtureAddition", &M::spoonForMixtureAddition)
            .field("taptoEatText", &M::taptoEatText)
            .field("milkflaskShadow2", &M::milkflaskShadow2)
            .field("potatoMixtureShadow2", &M::potatoMixtureShadow2)
            .field("potatoMixtureShadow3", &M::potatoMixtureShadow3)
            .field("samosa1Pos", &M::samosa1Pos)
            .field("samosa2Pos", &M::samosa2Pos)
            .field("samosa3Pos", &M::samosa3Pos)
            .field("handDoughMixing", &M::handDoughMixing)
            .field("handSamosaPatiMaking", &M::handSamosaPatiMaking)
            .field("handSamosaMixtureMaking", &M::handSamosaMixtureMaking)
            .field("backedSamosas", &M::backedSamosas)
            .field("doughFinalLayer", &M::doughFinalLayer)
            .field("demo1", &M::demo1)
            .field("demo2", &M::demo2)
            .field("demo3", &M::demo3)
            .field("demo4", &M::demo4)
            .field("demo5", &M::demo5)
            .field("milkPs", &M::milkPs)
            .field("flourPs", &M::flourPs)
            .field("saltPs", &M::saltPs)
            .field("redMirchiPs", &M::redMirchiPs)
            .field("oilPs", &M::oilPs)
            .steps(steps())
            .validate([](const M& m, const Scene& s) { return m.flowTable().validate(m, s); });
        return b.build();
    }();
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
    BottleToggle b{milkBottle.get(),     kMilkMarker,          oilFlaskOrignalPos.get(),
                   oilFlaskNewPos.get(), oilFlaskShadow.get(), milkflaskShadow2.get()};
    b.liftScale = 1.0f;
    b.restScale = 0.5f;
    b.disarmAtTap = true;
    b.returnPourShadowSeconds = 0.5f;
    b.returnShelfShadowScale = 0.0f;
    b.enableAgainStep = "EnableOilFlaskAgain";
    if (bottleToggle(*this, b)) flow("EnableEggAddition");
}

void SamosasManager::EnableOilFlaskAgain() {
    arm(milkBottle.get(), true);
    hint(milkBottle.get());
}

void SamosasManager::EnableEggAddition() {
    hint(egg.get());
    arm(egg.get(), true);
}

void SamosasManager::SamosasDoughMakingCompleted() {
    flow("ShowFadingImageForSamosaPAtiMaking");
    SceneNode* dough = doughMixingAnimation.get();
    if (!dough) return;
    if (auto* a = dough->getComponent<FrameAnimation>()) {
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

void SamosasManager::DoughMakingWithRollingPanCompleted() {
    show(cuttedSamosaPati.get());
    hide(samosaPati.get());
    showHand();
    pointHandAt(knife.get());
    arm(knife.get(), true);
}

void SamosasManager::KnifeClicked() {
    click();
    arm(knife.get(), false);
    knifeAnimation(knife.get(), true, false);
    hideHand();
    flow("MoveCuttedSamosaPati");
}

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
    pointHandAt(knifePotatoCutting.get());
}

void SamosasManager::KnifePotatoCuttingClicked() { potatoKnifeClicked(*this, *this); }
void SamosasManager::EnablePotatoAddition() { potatoKnifeEnableAddition(*this); }
void SamosasManager::RemoveKnifeParent() {
    potatoKnifeRemoveParent(*this, *this, demo3.size() > 1 ? demo3[1].get() : nullptr);
}

void SamosasManager::DoughMakingWithMixerCompleted() {
    show(finalMixture.get());
    hide(finalMixture.get());
    hide(oldPatatoMixtureBowl.get());
    show(newPatatoMixtureBowl.get());
    if (SceneNode* items = doughItemsParent.get())
        for (int k = 0; k < items->childCount(); ++k) hide(items->child(k));
    showHand();
    pointHandAt(newPatatoMixtureBowl.get());
}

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
    hide(knife.get());
    pointHandAt(newPatatoMixtureBowl.get());
    show(kBowlTap.in(newPatatoMixtureBowl));
}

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
    back.childSorts = {{kBowlFilling, -1}, {kBowlFront, 0}};
    bowlShuttleBack(*this, newPatatoMixtureBowl.get(), kBowlBack, back);
}

// --- folding ---

void SamosasManager::EnablePatiFolding() {
    pointHandAt(patiFolding1Button.get());
    show(patiFolding1Button.get());
}

void SamosasManager::fold(SceneNode* mixture, bool& firstDone) {
    click();
    SceneNode* sheet = parentOf(mixture);
    show(kSheetFolded.in(sheet));
    if (sheet)
        if (auto* img = sheet->getComponent<UiImage>()) img->color = {1, 1, 1, 0};
    firstDone = true;
}

void SamosasManager::foldPati1() {
    if (!pati1oneFoldCompleted) {
        fold(finalMixtureOnSamosaPati1.get(), pati1oneFoldCompleted);
        return;
    }
    click();
    if (SceneNode* h = hand.get()) {
        Vec3 p = pos(patiFloding2Button.get());
        h->setWorldPosition({p.x + 0.25f, p.y - 0.25f, 0});
    }
    show(samosa1.get());
    show(patiFloding2Button.get());
    hide(patiFolding1Button.get());
    hide(parentOf(finalMixtureOnSamosaPati1.get()));
}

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
    BottleToggle b{oilBottle.get(),           kOilMarker,
                   oilFlaskOrignalPos1.get(), oilFlaskNewPos1.get(),
                   oilFlaskShadow1.get(),     oilFlaskShadow2.get()};
    b.returnPourShadowSeconds = 0.5f;
    b.enableAgainStep = "EnableOilFlaskAgain1";
    if (bottleToggle(*this, b)) {
        arm(samosaPlate.get(), true);
        hint(samosaPlate.get());
    }
}

void SamosasManager::EnableOilFlaskAgain1() { enableBottleAgain(*this, oilBottle.get()); }

void SamosasManager::TakeOutSamosas(SceneNode* samosasFinalPos) {
    click();
    SceneNode* samosa = selectedNode();
    if (!samosa) return;
    SceneNode* pan = samosa->parent();
    arm(samosa, false);
    samosa->setParent(backedSamosasPlate.get(), true);
    // Out of the pan over everything on its way, onto the plate.
    carry::liftFor(samosa, 0.5f);
    jump(samosa, pos(samosasFinalPos));
    rotate(samosa, kZero, 1);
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

void SamosasManager::StopFirePs() {
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop1();
    if (ParticleEffect* f = firePs.get()) f->node().setActive(false);
    if (ParticleEffect* s = steamPs.get()) s->node().setActive(false);
}

}  // namespace kk
