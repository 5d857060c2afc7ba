/*
 * Carries out the taps that recipes share: bottle, stove knob, cutting board, potato knife, water
 * pot and bowl. A typical tap clicks, disarms what was tapped, starts its tweens and names a
 * follow-up step through the manager's flow; the recipe answers that step by calling the matching
 * method here, which arms the next object. Which half of a two-way trip is due comes from where
 * the bottle or pot stands, while the board and the bowls rely on flags that go from false to
 * true. The type() functions describe the tools' fields, and registerKitTools adds them to the
 * registry.
 */
#include "recipes/kit/kitchen_tools.h"

#include "platform/core/engine.h"
#include "platform/render/frame_animation.h"
#include "platform/scene_data/fields.h"
#include "recipes/kit/named.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// A tool's check of a child it takes by index from the node in its field `field` (its own
// node when `field` is empty): one text when the child is missing or another node.
void checkToolChild(std::vector<std::string>& out, std::string_view field, const SceneNode* parent,
                    ChildSlot slot) {
    std::string fault = childFault(parent, slot);
    if (fault.empty()) return;
    // For the field potLed the text begins "its potLed ", and for an empty field "its node ".
    out.push_back((field.empty() ? std::string("its node") : "its " + std::string(field)) + " " +
                  fault);
}

// A tool's node fields, each named once.
template <class T>
TypeBuilder<T>& nodeFields(TypeBuilder<T>& b,
                           std::initializer_list<std::pair<const char*, NodeRef T::*>> fields) {
    for (auto& [name, member] : fields) b.field(name, member);
    return b;
}
}  // namespace

// With `rewind` the animation is played again even if it is already running; without it a running
// one is left to continue. Switching off both stops and disables the component, so switching on
// has to enable it before playing.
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

bool Bottle::toggle(RecipeManager& m, ChildSlot marker, std::string_view enableAgainStep) {
    // The bottle's position decides the direction: at restPlace it is lifted to pourPlace and the
    // result is false, anywhere else it goes back and the result is true. No flag is kept, so code
    // that moves the bottle also changes what the next tap does.
    SceneNode* b = bottle();
    m.click();
    RecipeManager::hide(marker.in(b));
    // Both branches below disarm the bottle as well; the flag only brings that forward, ahead of
    // the hand and the tweens.
    if (disarmAtTap) RecipeManager::arm(b, false);
    // With hideHandAfterLiftOnly set, the hand is hidden at the end of the lift and the way back
    // leaves it alone.
    if (!hideHandAfterLiftOnly) m.hideHand();
    if (RecipeManager::samePlace(b, restPlace.get())) {
        m.move(b, RecipeManager::pos(pourPlace.get()), 1);
        m.scale(b, RecipeManager::kOne * liftScale, 1);
        m.scale(shelfShadow.get(), RecipeManager::kZero, 0.5f);
        m.scale(pourShadow.get(), RecipeManager::kOne, 0.5f);
        RecipeManager::arm(b, false);
        if (hideHandAfterLiftOnly) m.hideHand();
        // Only the lift asks for a follow-up step, since the bottle needs a second tap to go back.
        // After the return it stays disarmed, and the result true tells the caller that the round
        // trip has been started in full.
        m.flow(enableAgainStep);
        return false;
    }
    m.move(b, RecipeManager::pos(restPlace.get()), 1);
    m.scale(shelfShadow.get(), RecipeManager::kOne * returnShelfShadowScale, 1);
    m.scale(pourShadow.get(), RecipeManager::kZero, returnPourShadowSeconds);
    m.scale(b, RecipeManager::kOne * restScale, 1);
    RecipeManager::arm(b, false);
    return true;
}

void Bottle::enableAgain(RecipeManager& m, bool logName) {
    if (logName) m.engine().log().error(bottle()->name);
    RecipeManager::arm(bottle(), true);
    m.hint(bottle());
}

const ComponentType& Bottle::type() {
    using T = Bottle;
    // Built on the first call and kept from then on, so the returned reference stays valid and
    // every caller gets the same description.
    static const ComponentType t = [] {
        TypeBuilder<T> b("Bottle");
        nodeFields(b, {KK_NAMED(T, restPlace, pourPlace, shelfShadow, pourShadow)});
        for (auto [name, member] : {std::pair{"liftScale", &T::liftScale},
                                    {"restScale", &T::restScale},
                                    {"returnPourShadowSeconds", &T::returnPourShadowSeconds},
                                    {"returnShelfShadowScale", &T::returnShelfShadowScale}})
            b.field(name, member);
        b.field("disarmAtTap", &T::disarmAtTap)
            .field("hideHandAfterLiftOnly", &T::hideHandAfterLiftOnly);
        return b.build();
    }();
    return t;
}

// --- stove knob ---

void turnOnStove(RecipeManager& m, SceneNode* knob, bool clickAndLoop2) {
    // The flag also picks the sound channel of the burning gas. burnerFollowsPot has to be called
    // with the matching `onLoop2`, or it would stop the other loop and leave this one running.
    if (SoundManager* s = SoundManager::instance(m.engine())) {
        if (clickAndLoop2) {
            m.click();
            s->PlayLoop2(s->gasStoveBurn);
        } else {
            s->PlayLoop1(s->gasStoveBurn);
        }
    }
    Vec3 p = RecipeManager::pos(knob);
    // The knob slides 0.1 to the left and its depth becomes 0: from (2, 1, 5) it goes to (1.9, 1,
    // 0).
    m.move(knob, {p.x - 0.1f, p.y, 0}, 1);
    RecipeManager::light(m.firePs.get());
    RecipeManager::light(m.steamPs.get());
    RecipeManager::arm(knob, false);
    m.handOn(m.oilBottle.node());
    RecipeManager::show(kit::kOilMarker.in(m.oilBottle.node()));
}

void burnerFollowsPot(RecipeManager& m, bool lifted, bool onLoop2, bool steamBack) {
    ParticleEffect* fire = m.firePs.get();
    if (!fire || !fire->node().activeInHierarchy()) return;  // the stove is not lit
    SoundManager* s = SoundManager::instance(m.engine());
    // The flame's pictures are the fire's children.
    for (auto& flame : fire->node().children()) flame->setActive(!lifted);
    ParticleEffect* steam = m.steamPs.get();
    if (lifted) {
        // Only the effect stops; the fire's own node stays active. The call for the pot's return
        // depends on that, because the check at the top would otherwise take the stove for unlit
        // and never resume the flame.
        fire->stop();
        if (steam) steam->stop();
        if (s) onLoop2 ? s->StopLoop2() : s->StopLoop1();
    } else {
        fire->play();
        // `steamBack` matters only on this side: a pot can come back to a burning flame without
        // its steam.
        if (steam && steamBack) steam->play();
        if (s) onLoop2 ? s->PlayLoop2(s->gasStoveBurn) : s->PlayLoop1(s->gasStoveBurn);
    }
}

// --- cutting board ---

void CuttingBoard::moveVegetable(RecipeManager& m) {
    m.click();
    m.hideHand();
    // The first tap takes the tomato and later ones the onion. The flag is set only once a
    // vegetable was found, so a call that ends early does not use up the tomato's turn.
    SceneNode* veg = cuttingCalledOnce ? onion.get() : tomato.get();
    if (!veg) return;
    RecipeManager::hit(veg, false);
    // Moves the vegetable to the end of its parent's children, to index 4 of 5 for example. A node
    // without a parent keeps its index.
    veg->setSiblingIndex(veg->parent() ? veg->parent()->childCount() - 1 : veg->siblingIndex());
    Vec3 at = RecipeManager::pos(board());
    m.move(veg, {at.x, at.y + 0.3f, 0}, 1);
    cuttingCalledOnce = true;
    m.flow("EnableKnife");
}

void CuttingBoard::enableKnife(RecipeManager& m) {
    RecipeManager::arm(cuttingKnife.get(), true);
    m.pointHandAt(cuttingKnife.get());
}

void CuttingBoard::useKnife(RecipeManager& m) {
    if (knifeClicks) m.click();
    SceneNode* knife = cuttingKnife.get();
    // Disarmed before the cut begins, so another tap cannot start it over; enableKnife arms the
    // knife again for the next vegetable.
    RecipeManager::arm(knife, false);
    knifeAnimation(knife, true, true);
    m.hideHand();
    m.flow("DisableKnifeAnimation");
    m.move(knife, RecipeManager::pos(knifeOrignalPos.get()), 1, 2);
    m.rotate(knife, RecipeManager::kZero, 1, 2);
}

void CuttingBoard::disableKnifeAnimation(RecipeManager& m) {
    knifeAnimation(cuttingKnife.get(), false, false);
    m.showHand();
    // This flag is separate from cuttingCalledOnce, which moveVegetable has already set by the
    // time the tomato is cut. Sharing one flag would show the onion's pieces on the first cut.
    if (!cuttingKnifeCalledOnce) {
        RecipeManager::hide(tomato.get());
        RecipeManager::show(cuttedTomato.get());
        m.pointHandAt(cuttedTomato.get());
        cuttingKnifeCalledOnce = true;
    } else {
        RecipeManager::hide(onion.get());
        RecipeManager::show(cuttedOnion.get());
        m.pointHandAt(cuttedOnion.get());
    }
}

void CuttingBoard::moveCutPieces(RecipeManager& m) {
    m.click();
    // The flag is only read here and is set by enableOnion, the step that follows. The tomato's
    // pieces therefore see false and the onion's pieces see true.
    SceneNode* pieces = moveVegitablesCalledOnce ? cuttedOnion.get() : cuttedTomato.get();
    SceneNode* dest = moveVegitablesCalledOnce ? cuttedOnionPos.get() : cuttedTomatoPos.get();
    RecipeManager::arm(pieces, false);
    m.move(pieces, RecipeManager::pos(dest), 1);
    m.hideHand();
    m.flow("EnableOnionCutting");
}

// Runs after each lot of pieces has been moved. The first call sets the flag and arms the onion
// for a second round of the board; the next call finds the flag set and lets the recipe continue.
// Setting the flag earlier, in moveCutPieces, would skip the onion.
void CuttingBoard::enableOnion(RecipeManager& m, const std::function<void()>& continueRecipe) {
    if (!moveVegitablesCalledOnce) {
        m.pointHandAt(onion.get());
        moveVegitablesCalledOnce = true;
        RecipeManager::arm(onion.get(), true);
        return;
    }
    continueRecipe();
}

const ComponentType& CuttingBoard::type() {
    using T = CuttingBoard;
    static const ComponentType t = [] {
        TypeBuilder<T> b("CuttingBoard");
        nodeFields(b, {KK_NAMED(T, tomato, onion, cuttingKnife, knifeOrignalPos, cuttedTomato,
                                cuttedOnion, cuttedTomatoPos, cuttedOnionPos)})
            .field("knifeClicks", &T::knifeClicks);
        return b.build();
    }();
    return t;
}

// --- potato knife ---

void PotatoKnife::clicked(RecipeManager& m) {
    m.click();
    RecipeManager::arm(knife(), false);
    // No rewind here, unlike the cutting board's knife: an animation already playing goes on from
    // where it is.
    knifeAnimation(knife(), true, false);
    m.hideHand();
    m.flow("EnablePotatoAddition");
    m.flow("RemoveKnifeParent");
}

void PotatoKnife::enableAddition() {
    RecipeManager::show(potatoNew.get());
    RecipeManager::hide(potatoOrignal.get());
}

void PotatoKnife::removeParent(RecipeManager& m) {
    knifeAnimation(knife(), false, false);
    // Without parentAfterCut the knife stays under its present parent. The new parent must be set
    // before the sibling order, since being first counts among the new parent's children.
    if (SceneNode* to = parentAfterCut.get()) {
        knife()->setParent(to, true);
        knife()->setAsFirstSibling();
    }
    m.hint(potatoPlate.get());
    RecipeManager::arm(potatoPlate.get(), true);
}

const ComponentType& PotatoKnife::type() {
    using T = PotatoKnife;
    static const ComponentType t = [] {
        TypeBuilder<T> b("PotatoKnife");
        nodeFields(b, {KK_NAMED(T, potatoOrignal, potatoNew, potatoPlate, parentAfterCut)});
        return b.build();
    }();
    return t;
}

// --- water pot and lid ---

void WaterPot::open(RecipeManager& m) {
    m.click();
    SceneNode* lid = m.selectedNode();
    if (lid) {
        // The lid hops by (-1, -0.8), and close() hops it by (+1, +0.8). A lid at (3, 2) lands at
        // (2, 1.2) and later returns to (3, 2), so the two offsets must be changed together.
        Vec3 p = lid->worldPosition();
        m.jump(lid, {p.x - 1, p.y - 0.8f, 0});
    }
    m.showHand();
    RecipeManager::hit(lid, false);
    m.handOn(pot());
    RecipeManager::hit(pot(), true);
    RecipeManager::show(kit::kPotMarker.in(pot()));
    m.flow("SetDhakanOrder");
}

void WaterPot::setLidBehindPot() { RecipeManager::sort(potLed.get(), 0); }

void WaterPot::clicked(RecipeManager& m) {
    m.click();
    RecipeManager::hide(kit::kPotMarker.in(pot()));
    // Read once, before any tween moves the pot, and kept for the choice of the follow-up step at
    // the end.
    bool lift = RecipeManager::samePlace(pot(), waterPosOrignalPos.get());
    if (lift) {
        m.move(pot(), RecipeManager::pos(waterPosNewPos.get()), 1);
        // The pot is full size at the pouring place and half size at rest; its two shadows swap in
        // the same way, one shrinking to nothing as the other grows.
        m.scale(pot(), RecipeManager::kOne, 1);
        m.scale(waterPotShadow.get(), RecipeManager::kZero, 0.5f);
        m.scale(pourShadow.get(), RecipeManager::kOne, 0.5f);
    } else {
        m.move(pot(), RecipeManager::pos(waterPosOrignalPos.get()), 1);
        m.scale(waterPotShadow.get(), RecipeManager::kOne, 1);
        m.scale(pot(), RecipeManager::kHalf, 1);
        m.scale(pourShadow.get(), RecipeManager::kZero, 1);
    }
    RecipeManager::hit(pot(), false);
    RecipeManager::arm(pot(), false);
    m.hideHand();
    // After the lift the pot itself has to be tapped again to go back; after the return the turn
    // passes to the lid.
    m.flow(lift ? "EnableWaterPotAgain" : "EnableWaterPotLedAgain");
}

void WaterPot::enableAgain(RecipeManager& m) {
    // clicked() switched the pot off through both hit and arm, so both have to be undone before it
    // can be used again.
    RecipeManager::hit(pot(), true);
    m.hint(pot());
    if (tagSelectable) pot()->tag = GernalDragAndDropManager::kSelectableTag;
    RecipeManager::arm(pot(), true);
}

void WaterPot::enableLidAgain(RecipeManager& m) {
    if (sortBeforeLidHint) {
        // The lid sits one sorting order above the pot. close() uses the same pair under
        // dosaLidOrders and adds the pot's shadow one below, at -4.
        RecipeManager::sort(pot(), -3);
        RecipeManager::sort(potLed.get(), -2);
    }
    m.showHand();
    m.pointHandAt(potLed.get());
    RecipeManager::show(kit::kLidMarker.in(potLed));
}

void WaterPot::close(RecipeManager& m) {
    m.click();
    SceneNode* lid = potLed.get();
    if (dosaLidOrders) {
        RecipeManager::sort(lid, -2);
        RecipeManager::sort(pot(), -3);
        RecipeManager::sort(waterPotShadow.get(), -4);
    } else {
        RecipeManager::sort(lid, 22);
    }
    Vec3 p = RecipeManager::pos(lid);
    m.jump(lid, {p.x + 1, p.y + 0.8f, 0});
    m.hideHand();
    RecipeManager::hit(lid, false);
    RecipeManager::hide(kit::kLidMarker.in(lid));
    m.hint(saltBowl.get());
    RecipeManager::arm(saltBowl.get(), true);
}

std::vector<std::string> WaterPot::faults() const {
    // The markers its steps show and hide.
    std::vector<std::string> out;
    // Both checks run whatever the first one finds, so one call can report two faults; an empty
    // list means both markers are in place.
    checkToolChild(out, "", pot(), kit::kPotMarker);
    checkToolChild(out, "potLed", potLed.get(), kit::kLidMarker);
    return out;
}

const ComponentType& WaterPot::type() {
    using T = WaterPot;
    static const ComponentType t = [] {
        TypeBuilder<T> b("WaterPot");
        nodeFields(b, {KK_NAMED(T, potLed, waterPosOrignalPos, waterPosNewPos, waterPotShadow,
                                saltBowl, pourShadow)})
            .field("tagSelectable", &T::tagSelectable)
            .field("sortBeforeLidHint", &T::sortBeforeLidHint)
            .field("dosaLidOrders", &T::dosaLidOrders);
        return b.build();
    }();
    return t;
}

void registerKitTools(ComponentRegistry& r) {
    // A tool added to this kit needs its type in this list to get into the registry.
    for (const ComponentType* t :
         {&Bottle::type(), &CuttingBoard::type(), &PotatoKnife::type(), &WaterPot::type()})
        r.add(*t);
}

// --- bowl shuttle ---

namespace {
void runBowlTap(RecipeManager& m, SceneNode* bowl, const BowlTap& t) {
    // The steps are requested before the hand is hidden and the tweens start. The bowl's move and
    // scale take 1 second, while each shadow brings its own duration.
    for (std::string_view step : t.calls) m.flow(step);
    if (t.hideHand) m.hideHand();
    m.move(bowl, RecipeManager::pos(t.place), 1);
    m.scale(bowl, t.bowlScale, 1);
    for (auto& s : t.shadows) m.scale(s.node, s.to, s.seconds);
    if (t.setSort) RecipeManager::sort(bowl, t.sort);
    for (auto [slot, order] : t.childSorts) RecipeManager::sort(slot.in(bowl), order);
}
}  // namespace

void bowlShuttleTap(RecipeManager& m, const BowlShuttle& s, bool& tappedOnce) {
    m.click();
    SceneNode* tap = s.tap.in(s.bowl);
    // An armed tap child is only disarmed and stays visible; otherwise the child is a plain marker
    // and is hidden.
    if (s.tapChildIsArmed)
        RecipeManager::arm(tap, false);
    else
        RecipeManager::hide(tap);
    // The flag belongs to the caller and is only ever set here. Every tap after the first plays
    // `second` until the caller clears it.
    if (!tappedOnce) {
        runBowlTap(m, s.bowl, s.first);
        tappedOnce = true;
    } else {
        runBowlTap(m, s.bowl, s.second);
    }
}

// Does not touch the caller's tappedOnce, so a later bowlShuttleTap with that flag set still plays
// `second`.
void bowlShuttleBack(RecipeManager& m, SceneNode* bowl, ChildSlot backMarker, const BowlTap& back) {
    m.click();
    RecipeManager::hide(backMarker.in(bowl));
    runBowlTap(m, bowl, back);
}

}  // namespace kk
