/*
 * Holds the kitchen-facing half of two rub-to-mix drag tools: the hooks here turn a press, a
 * counted step, a release and completion into hints, sounds, animation and the next recipe step.
 * At first activation each mixer looks up a link object and keeps it in `Manager`; the later hooks
 * fetch it again through `link()` and skip the kitchen's part when it is empty. Completion
 * silences the tool before handing over to the recipe and deactivates the mixer's node last.
 */
#include "recipes/kit/mixer_tools.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "recipes/kit/recipe_manager.h"
#include "shell/sound_manager.h"

namespace kk {

// --- dough mixer ---

const ComponentType& DoughMixerController::type() {
    static const ComponentType t = TypeBuilder<DoughMixerController>("DoughMixerController")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .field("mini1", &DoughMixerController::mini1)
                                       .field("max1", &DoughMixerController::max1)
                                       .build();
    return t;
}

DoughMixerLink* DoughMixerController::link() const {
    // The link interface is not itself a Component, so it is reached by a cross-cast; an empty
    // `Manager` gives nullptr, which callers must check.
    return dynamic_cast<DoughMixerLink*>(Manager.get());
}

void DoughMixerController::firstActivation() {
    Manager = dynamic_cast<Component*>(engine().findFirst<DoughMixerLink>());
    // The rest position is taken once, before any bobbing, because a position read in mid-bob
    // would be off by up to 0.1.
    if (DoughMixerLink* l = link())
        if (SceneNode* item = l->doughMixerBobbingItem()) potatoOrignalPos = item->worldPosition();
}

SceneNode* DoughMixerController::rubHandHint() const {
    DoughMixerLink* l = link();
    return l ? l->doughMixerHand() : nullptr;
}

std::pair<Vec3, Vec3> DoughMixerController::bounds() const {
    return {RecipeManager::pos(mini1.get()), RecipeManager::pos(max1.get())};
}

void DoughMixerController::onPress() {
    DoughMixerLink* l = link();
    if (!l) return;
    RecipeManager::hide(l->doughMixerHand());
    if (SceneNode* item = l->doughMixerBobbingItem()) {
        Vec3 p = item->worldPosition();
        // A bob still running is cancelled first, so two tweens never pull the item at once.
        engine().tweens().cancel(bob_);
        // An item at y 2.0 swings between 2.0 and 2.1, half a second each way, until cancelled;
        // the target z is 0 whatever the item's own z, and `stopBobbing` restores the saved one.
        bob_ = engine().tweens().moveTo(item, {p.x, p.y + 0.1f, 0}, 0.5f);
        if (Tween* t = engine().tweens().get(bob_)) t->setLoops(-1, LoopMode::PingPong);
    }
}

void DoughMixerController::onSnapshot() {
    if (DoughMixerLink* l = link(); l && playAnimationNow) {
        stopAnimation(l->doughMixerAnimation());
        playAnimationNow = false;
    }
}

void DoughMixerController::playRubSound() {
    if (SoundManager* s = SoundManager::instance(engine())) playEffectIfQuiet(s->wiskMixing);
}

void DoughMixerController::countedFeedback() {
    // `playAnimationNow` lets only the first counted step start the animation; later steps leave
    // it running until a snapshot or a release clears the flag.
    if (DoughMixerLink* l = link(); l && !playAnimationNow) {
        startAnimation(l->doughMixerAnimation());
        playAnimationNow = true;
    }
}

void DoughMixerController::stopBobbing() {
    if (!bob_) return;
    // The tween is cancelled before the item is put back, otherwise it could move it again;
    // clearing the handle makes a second call do nothing.
    engine().tweens().cancel(bob_);
    bob_ = {};
    if (DoughMixerLink* l = link())
        if (SceneNode* item = l->doughMixerBobbingItem()) item->setWorldPosition(potatoOrignalPos);
}

void DoughMixerController::complete() {
    DoughMixerLink* l = link();
    if (!l) return;
    stopEffect();
    // The item is back at rest before the recipe's next step runs, so that step does not find it
    // in mid-bob.
    stopBobbing();
    RecipeManager::hide(l->doughMixerHand());
    l->doughMixerCompleted();
    node().setActive(false);
}

void DoughMixerController::onRelease() {
    DoughMixerLink* l = link();
    if (l) RecipeManager::show(l->doughMixerHand());
    if (l && playAnimationNow) {
        stopAnimation(l->doughMixerAnimation());
        playAnimationNow = false;
    }
    stopEffect();
    stopBobbing();
}

// --- clay-pot mixer ---

const ComponentType& GarvieMixerSamosas::type() {
    // No bounds are registered here, since they come from the kitchen's link.
    static const ComponentType t = TypeBuilder<GarvieMixerSamosas>("GarvieMixerSamosas")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .build();
    return t;
}

GarvieMixerLink* GarvieMixerSamosas::link() const {
    return dynamic_cast<GarvieMixerLink*>(Manager.get());
}

void GarvieMixerSamosas::firstActivation() {
    // Several links may be present, so the first one naming the active scene is taken; without a
    // match `Manager` stays empty.
    for (GarvieMixerLink* l : engine().findAll<GarvieMixerLink>())
        if (l->garvieMixerScene() == engine().activeSceneName()) {
            Manager = dynamic_cast<Component*>(l);
            return;
        }
}

SceneNode* GarvieMixerSamosas::rubHandHint() const {
    GarvieMixerLink* l = link();
    return l ? l->garvieMixerHand() : nullptr;
}

std::pair<Vec3, Vec3> GarvieMixerSamosas::bounds() const {
    GarvieMixerLink* l = link();
    // Without a kitchen both ends are the mixer's own position, a range of zero length.
    if (!l) return {node().worldPosition(), node().worldPosition()};
    auto [lo, hi] = l->garvieMixerBounds();
    return {RecipeManager::pos(lo), RecipeManager::pos(hi)};
}

float GarvieMixerSamosas::crossCoordinate() const {
    GarvieMixerLink* l = link();
    SceneNode* row = l ? l->garvieMixerRow() : nullptr;
    // Falls back to the mixer's own y when the kitchen or its row node is absent.
    return row ? row->worldPosition().y : node().worldPosition().y;
}

void GarvieMixerSamosas::onPress() {
    if (GarvieMixerLink* l = link()) RecipeManager::hide(l->garvieMixerHand());
}

void GarvieMixerSamosas::onSnapshot() {
    if (GarvieMixerLink* l = link()) stopAnimation(l->garvieMixerAnimation());
}

void GarvieMixerSamosas::playRubSound() {
    if (SoundManager* s = SoundManager::instance(engine())) playEffectIfQuiet(s->wiskMixing);
}

void GarvieMixerSamosas::countedFeedback() {
    GarvieMixerLink* l = link();
    if (!l) return;
    RecipeManager::hide(l->garvieMixerHand());
    if (SceneNode* anim = l->garvieMixerAnimation()) {
        // The node is activated before its animation is started, as it may still be hidden at the
        // first counted step.
        anim->setActive(true);
        startAnimation(anim);
    }
    if (l->garvieMixerLogsCounter()) engine().log().error(std::to_string(dragCounter));
}

void GarvieMixerSamosas::complete() {
    GarvieMixerLink* l = link();
    if (!l) return;
    stopEffect();
    l->garvieMixerCompleted();
    node().setActive(false);
}

void GarvieMixerSamosas::onRelease() {
    GarvieMixerLink* l = link();
    if (!l) return;
    stopAnimation(l->garvieMixerAnimation());
    RecipeManager::show(l->garvieMixerHand());
}

}  // namespace kk
