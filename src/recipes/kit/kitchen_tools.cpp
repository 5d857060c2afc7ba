#include "recipes/kit/kitchen_tools.h"

#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
SceneNode* child(SceneNode* n, int k) { return n ? n->child(k) : nullptr; }
}  // namespace

void knifeAnimation(SceneNode* knife, bool on, bool rewind) {
    if (!knife) return;
    auto* a = knife->getComponent<FrameAnimation>();
    if (!a) return;
    if (on) {
        a->setEnabled(true);
        if (rewind || !a->isPlaying()) a->play();
    } else {
        a->stop();
        a->setEnabled(false);
    }
}

// --- bottle toggle ---

bool bottleToggle(RecipeManager& m, const BottleToggle& b) {
    m.click();
    RecipeManager::hide(child(b.bottle, b.markerChild));
    if (b.disarmAtTap) RecipeManager::arm(b.bottle, false);
    if (!b.hideHandAfterLiftOnly) m.hideHand();
    if (RecipeManager::samePlace(b.bottle, b.restPlace)) {
        m.move(b.bottle, RecipeManager::pos(b.pourPlace), 1);
        m.scale(b.bottle, RecipeManager::kOne * b.liftScale, 1);
        m.scale(b.shelfShadow, RecipeManager::kZero, 0.5f);
        m.scale(b.pourShadow, RecipeManager::kOne, 0.5f);
        RecipeManager::arm(b.bottle, false);
        if (b.hideHandAfterLiftOnly) m.hideHand();
        m.flow(b.enableAgainStep);
        return false;
    }
    m.move(b.bottle, RecipeManager::pos(b.restPlace), 1);
    m.scale(b.shelfShadow, RecipeManager::kOne * b.returnShelfShadowScale, 1);
    m.scale(b.pourShadow, RecipeManager::kZero, b.returnPourShadowSeconds);
    m.scale(b.bottle, RecipeManager::kOne * b.restScale, 1);
    RecipeManager::arm(b.bottle, false);
    return true;
}

void enableBottleAgain(RecipeManager& m, SceneNode* bottle, bool logName) {
    if (logName && bottle) m.engine().log().error(bottle->name);
    RecipeManager::arm(bottle, true);
    m.hint(bottle);
}

// --- stove knob ---

void turnOnStove(RecipeManager& m, SceneNode* knob, bool clickAndLoop2) {
    if (SoundManager* s = SoundManager::instance(m.engine())) {
        if (clickAndLoop2) {
            m.click();
            s->PlayLoop2(s->gasStoveBurn);
        } else {
            s->PlayLoop1(s->gasStoveBurn);
        }
    }
    Vec3 p = RecipeManager::pos(knob);
    m.move(knob, {p.x - 0.1f, p.y, 0}, 1);
    RecipeManager::light(m.firePs.get());
    RecipeManager::light(m.steamPs.get());
    RecipeManager::arm(knob, false);
    m.handOn(m.oilBottle.get());
    RecipeManager::show(child(m.oilBottle.get(), 1));
}

// --- cutting chain ---

void cuttingMoveTomato(RecipeManager& m, CuttingChainFields& f) {
    m.click();
    m.hideHand();
    SceneNode* veg = f.cuttingCalledOnce ? f.onion.get() : f.tomato.get();
    if (!veg) return;
    RecipeManager::hit(veg, false);
    veg->setSiblingIndex(veg->parent() ? veg->parent()->childCount() - 1 : veg->siblingIndex());
    Vec3 board = RecipeManager::pos(f.cuttingBoard.get());
    m.move(veg, {board.x, board.y + 0.3f, 0}, 1);
    f.cuttingCalledOnce = true;
    m.flow("EnableKnife");
}

void cuttingEnableKnife(RecipeManager& m, CuttingChainFields& f) {
    RecipeManager::arm(f.cuttingKnife.get(), true);
    m.pointHandAt(f.cuttingKnife.get());
}

void cuttingUseKnife(RecipeManager& m, CuttingChainFields& f, bool click) {
    if (click) m.click();
    SceneNode* knife = f.cuttingKnife.get();
    RecipeManager::arm(knife, false);
    knifeAnimation(knife, true, true);
    m.hideHand();
    m.flow("DisableKnifeAnimation");
    m.move(knife, RecipeManager::pos(f.knifeOrignalPos.get()), 1, 2);
    m.rotate(knife, RecipeManager::kZero, 1, 2);
}

void cuttingDisableKnifeAnimation(RecipeManager& m, CuttingChainFields& f) {
    knifeAnimation(f.cuttingKnife.get(), false, false);
    m.showHand();
    if (!f.cuttingKnifeCalledOnce) {
        RecipeManager::hide(f.tomato.get());
        RecipeManager::show(f.cuttedTomato.get());
        m.pointHandAt(f.cuttedTomato.get());
        f.cuttingKnifeCalledOnce = true;
    } else {
        RecipeManager::hide(f.onion.get());
        RecipeManager::show(f.cuttedOnion.get());
        m.pointHandAt(f.cuttedOnion.get());
    }
}

void cuttingMoveCutPieces(RecipeManager& m, CuttingChainFields& f) {
    m.click();
    SceneNode* pieces = f.moveVegitablesCalledOnce ? f.cuttedOnion.get() : f.cuttedTomato.get();
    SceneNode* dest = f.moveVegitablesCalledOnce ? f.cuttedOnionPos.get() : f.cuttedTomatoPos.get();
    RecipeManager::arm(pieces, false);
    m.move(pieces, RecipeManager::pos(dest), 1);
    m.hideHand();
    m.flow("EnableOnionCutting");
}

void cuttingEnableOnion(RecipeManager& m, CuttingChainFields& f,
                        const std::function<void()>& continueRecipe) {
    if (!f.moveVegitablesCalledOnce) {
        m.pointHandAt(f.onion.get());
        f.moveVegitablesCalledOnce = true;
        RecipeManager::arm(f.onion.get(), true);
        return;
    }
    continueRecipe();
}

// --- potato knife ---

void potatoKnifeClicked(RecipeManager& m, PotatoKnifeFields& f) {
    m.click();
    RecipeManager::arm(f.knifePotatoCutting.get(), false);
    knifeAnimation(f.knifePotatoCutting.get(), true, false);
    m.hideHand();
    m.flow("EnablePotatoAddition");
    m.flow("RemoveKnifeParent");
}

void potatoKnifeEnableAddition(PotatoKnifeFields& f) {
    RecipeManager::show(f.potatoNew.get());
    RecipeManager::hide(f.potatoOrignal.get());
}

void potatoKnifeRemoveParent(RecipeManager& m, PotatoKnifeFields& f, SceneNode* newParent) {
    SceneNode* knife = f.knifePotatoCutting.get();
    knifeAnimation(knife, false, false);
    if (knife && newParent) {
        knife->setParent(newParent, true);
        knife->setAsFirstSibling();
    }
    m.hint(f.potatoPlate.get());
    RecipeManager::arm(f.potatoPlate.get(), true);
}

// --- water pot and lid ---

void openWaterPot(RecipeManager& m, WaterPotFields& f) {
    m.click();
    SceneNode* lid = m.selectedNode();
    if (lid) {
        Vec3 p = lid->worldPosition();
        m.jump(lid, {p.x - 1, p.y - 0.8f, 0});
    }
    m.showHand();
    RecipeManager::hit(lid, false);
    m.handOn(f.waterPot.get());
    RecipeManager::hit(f.waterPot.get(), true);
    RecipeManager::show(child(f.waterPot.get(), 3));
    m.flow("SetDhakanOrder");
}

void setLidBehindPot(WaterPotFields& f) { RecipeManager::sort(f.potLed.get(), 0); }

void waterPotClicked(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v) {
    m.click();
    SceneNode* pot = f.waterPot.get();
    RecipeManager::hide(child(pot, 3));
    bool lift = RecipeManager::samePlace(pot, f.waterPosOrignalPos.get());
    if (lift) {
        m.move(pot, RecipeManager::pos(f.waterPosNewPos.get()), 1);
        m.scale(pot, RecipeManager::kOne, 1);
        m.scale(f.waterPotShadow.get(), RecipeManager::kZero, 0.5f);
        m.scale(v.pourShadow, RecipeManager::kOne, 0.5f);
    } else {
        m.move(pot, RecipeManager::pos(f.waterPosOrignalPos.get()), 1);
        m.scale(f.waterPotShadow.get(), RecipeManager::kOne, 1);
        m.scale(pot, RecipeManager::kHalf, 1);
        m.scale(v.pourShadow, RecipeManager::kZero, 1);
    }
    RecipeManager::hit(pot, false);
    RecipeManager::arm(pot, false);
    m.hideHand();
    m.flow(lift ? "EnableWaterPotAgain" : "EnableWaterPotLedAgain");
}

void enableWaterPotAgain(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v) {
    SceneNode* pot = f.waterPot.get();
    RecipeManager::hit(pot, true);
    m.hint(pot);
    if (v.tagSelectable && pot) pot->tag = GernalDragAndDropManager::kSelectableTag;
    RecipeManager::arm(pot, true);
}

void enableWaterPotLidAgain(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v) {
    if (v.sortBeforeLidHint) {
        RecipeManager::sort(f.waterPot.get(), -3);
        RecipeManager::sort(f.potLed.get(), -2);
    }
    m.showHand();
    m.pointHandAt(f.potLed.get());
    RecipeManager::show(child(f.potLed.get(), 0));
}

void closeWaterPot(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v) {
    m.click();
    SceneNode* lid = f.potLed.get();
    if (v.dosaLidOrders) {
        RecipeManager::sort(lid, -2);
        RecipeManager::sort(f.waterPot.get(), -3);
        RecipeManager::sort(f.waterPotShadow.get(), -4);
    } else {
        RecipeManager::sort(lid, 22);
    }
    Vec3 p = RecipeManager::pos(lid);
    m.jump(lid, {p.x + 1, p.y + 0.8f, 0});
    m.hideHand();
    RecipeManager::hit(lid, false);
    RecipeManager::hide(child(lid, 0));
    m.hint(f.saltBowl.get());
    RecipeManager::arm(f.saltBowl.get(), true);
}

// --- bowl shuttle ---

namespace {
void runBowlTap(RecipeManager& m, SceneNode* bowl, const BowlTap& t) {
    for (std::string_view step : t.calls) m.flow(step);
    if (t.hideHand) m.hideHand();
    m.move(bowl, RecipeManager::pos(t.place), 1);
    m.scale(bowl, t.bowlScale, 1);
    for (auto& s : t.shadows) m.scale(s.node, s.to, s.seconds);
    if (t.setSort) RecipeManager::sort(bowl, t.sort);
    for (auto [k, order] : t.childSorts) RecipeManager::sort(child(bowl, k), order);
}
}  // namespace

void bowlShuttleTap(RecipeManager& m, const BowlShuttle& s, bool& tappedOnce) {
    m.click();
    SceneNode* tap = child(s.bowl, s.tapChild);
    if (s.tapChildIsArmed)
        RecipeManager::arm(tap, false);
    else
        RecipeManager::hide(tap);
    if (!tappedOnce) {
        runBowlTap(m, s.bowl, s.first);
        tappedOnce = true;
    } else {
        runBowlTap(m, s.bowl, s.second);
    }
}

void bowlShuttleBack(RecipeManager& m, SceneNode* bowl, int backChild, const BowlTap& back) {
    m.click();
    RecipeManager::hide(child(bowl, backChild));
    runBowlTap(m, bowl, back);
}

}  // namespace kk
