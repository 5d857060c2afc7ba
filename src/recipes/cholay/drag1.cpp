/*
 * Runs the spoon that stirs the curry. A press hides the hand hint and sets the pan's contents
 * bobbing, counted rubbing starts the cooked layer's animation, and a snapshot or a release stops
 * it. Completion shows the cooked layer and hands over to the manager, whose nodes also supply the
 * path and the hint.
 */
#include "recipes/cholay/drag1.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "shell/sound_manager.h"

namespace kk {

const ComponentType& Drag1::type() {
    static const ComponentType t =
        TypeBuilder<Drag1>("Drag1").field("screenPoint", &DragPathTool::screenPoint).build();
    return t;
}

// Notes where the contents rest before a press can move them; stopBobbing puts them back there.
void Drag1::firstActivation() {
    Manager = engine().findFirst<CholayBhotrayManager>();
    if (CholayBhotrayManager* m = Manager.get())
        if (SceneNode* beans = m->beensLayerInPan.get()) beansInitialPos = beans->worldPosition();
}

SceneNode* Drag1::rubHandHint() const { return Manager ? Manager->handSpoonMixing.get() : nullptr; }

// Without a manager both ends are the spoon's own position, a path of no length.
std::pair<Vec3, Vec3> Drag1::bounds() const {
    CholayBhotrayManager* m = Manager.get();
    if (!m) return {node().worldPosition(), node().worldPosition()};
    return {RecipeManager::pos(m->mini1.get()), RecipeManager::pos(m->max1.get())};
}

float Drag1::crossCoordinate() const {
    CholayBhotrayManager* m = Manager.get();
    return m && m->CuttingMachine2 ? m->CuttingMachine2->worldPosition().y
                                   : node().worldPosition().y;
}

void Drag1::onPress() {
    CholayBhotrayManager* m = Manager.get();
    if (!m) return;
    RecipeManager::hide(m->handSpoonMixing.get());
    if (SceneNode* beans = m->beensLayerInPan.get()) {
        Vec3 p = beans->worldPosition();
        // An earlier bob is cancelled first, or two tweens would pull at the same node.
        engine().tweens().cancel(bob_);
        bob_ = engine().tweens().moveTo(beans, {p.x, p.y + 0.1f, 0}, 0.5f);
        if (Tween* t = engine().tweens().get(bob_)) {
            // Endless, there and back: from y 1.0 the contents reach 1.1 in 0.5 s and return in
            // another 0.5 s.
            t->setLoops(-1, LoopMode::PingPong);
            // The bob goes on after the rub until its stage has faded out, then ends with it.
            t->onUpdateDo([self = Ref<Drag1>(this), beansRef = m->beensLayerInPan](float) {
                SceneNode* b = beansRef.get();
                if (Drag1* d = self.get(); d && b && !b->activeInHierarchy()) d->stopBobbing();
            });
        }
    }
}

void Drag1::onSnapshot() {
    if (playAnimationNow && Manager) {
        stopAnimation(Manager->cholayCookedFinalLayer.get());
        playAnimationNow = false;
    }
}

void Drag1::playRubSound() {
    if (SoundManager* s = SoundManager::instance(engine())) playEffectIfQuiet(s->wiskMixing);
}

// playAnimationNow lets repeated counts start the animation just once, until a snapshot or a
// release clears it.
void Drag1::countedFeedback() {
    if (!playAnimationNow && Manager) {
        startAnimation(Manager->cholayCookedFinalLayer.get());
        playAnimationNow = true;
    }
}

void Drag1::complete() {
    CholayBhotrayManager* m = Manager.get();
    if (!m) return;
    RecipeManager::hide(m->handSpoonMixing.get());
    stopEffect();
    RecipeManager::show(m->cholayCookedFinalLayer.get());
    m->CholayCookingCompleted1();
    node().setActive(false);  // the bobbing is left running while the stage shows
}

// Cancels before moving the contents, so that the tween can't shift them again.
void Drag1::stopBobbing() {
    engine().tweens().cancel(bob_);
    bob_ = {};
    if (CholayBhotrayManager* m = Manager.get())
        if (SceneNode* beans = m->beensLayerInPan.get()) beans->setWorldPosition(beansInitialPos);
}

// Letting go early brings the hint back and returns the contents to rest, so the next bob starts
// level.
void Drag1::onRelease() {
    if (CholayBhotrayManager* m = Manager.get()) {
        RecipeManager::show(m->handSpoonMixing.get());
        if (playAnimationNow) {
            stopAnimation(m->cholayCookedFinalLayer.get());
            playAnimationNow = false;
        }
    }
    stopEffect();
    stopBobbing();
}

}  // namespace kk
