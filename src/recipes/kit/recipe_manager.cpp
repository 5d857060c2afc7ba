/*
 * Carries out a kitchen's stage changes, hand hints and small node actions through the engine's
 * tweens, sounds and event system. sceneStart sets dragDropScript, which cheer and hint read;
 * while it is null, cheer plays no stars and hint does nothing. A stage change runs the cheer, the
 * guest's cue and then the fade routine, whose two tweens write the image's alpha through
 * tweenOnUpdateCallBack. The static helpers accept null, so a recipe step may name an empty field.
 */
#include "recipes/kit/recipe_manager.h"

#include "ads/mob_ads_network.h"
#include "interaction/carry.h"
#include "interaction/guest.h"
#include "interaction/indicator_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "run/screen_covers.h"
#include "shell/sound_manager.h"

namespace kk {

// OwnNode looks only on this manager's own node, Scene takes the first one the engine finds;
// either result replaces what the field held.
void RecipeManager::sceneStart(DragManagerFrom from) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->ShowBanner();
    dragDropScript = from == DragManagerFrom::OwnNode
                         ? node().getComponent<GernalDragAndDropManager>()
                         : engine().findFirst<GernalDragAndDropManager>();
}

// Both lists are taken by value because the routine suspends: the caller's vectors may be gone
// when the nodes are read 1.01 s later.
Routine RecipeManager::FadingImageEffect(std::vector<NodeRef> setOnObj,
                                         std::vector<NodeRef> setOffObj) {
    // No tap reaches the stage behind the fade, from its first darkening to the end of the fade
    // back: the block is held by this routine, so it also ends if the routine is dropped.
    const EventSystem::PressBlock block = engine().eventSystem().blockPresses();
    // The fade covers the screen for as long (no banner over it).
    ScreenCovers::Hold cover;
    // The hold is declared outside the if so that it lasts to the routine's end. Without a fading
    // image it stays empty, yet the waits and the swap still run.
    if (UiImage* img = fadingImage.get()) cover = ScreenCovers::Hold(img->node());
    TweenEngine& tw = engine().tweens();
    tw.value(*this, 0, 1, 1.0f, [this](float v) { tweenOnUpdateCallBack(v); });
    // The extra 0.01 s lets the 1 s tween reach full black before the stage is swapped.
    co_await waitSeconds(1.01);
    // Showing comes before hiding, so a node in both lists ends hidden.
    for (auto& n : setOnObj) show(n.get());
    for (auto& n : setOffObj) hide(n.get());
    tw.value(*this, 1, 0, 1.0f, [this](float v) { tweenOnUpdateCallBack(v); });
    co_await waitSeconds(1.0);
}

// Replaces the whole colour, so a tint set on the image is lost at the first update.
void RecipeManager::tweenOnUpdateCallBack(float newValue) {
    if (UiImage* img = fadingImage.get()) img->color = {0, 0, 0, newValue};
}

void RecipeManager::cheer() {
    if (SoundManager* s = SoundManager::instance(engine()))
        if (ClipRef c = s->randomCheerUp()) s->PlayEffect(c);
    if (auto* g = dragDropScript.get()) play(g->smallStars.get());
}

// Returns before the swap: the new stage's nodes become active about a second later, inside the
// routine.
void RecipeManager::stageChange(const std::vector<NodeRef>& showList,
                                const std::vector<NodeRef>& hideList) {
    cheer();
    Guest::cue(engine(), Guest::Reaction::Wow);  // a stage done, before the fade
    startRoutine(FadingImageEffect(showList, hideList));
}

void RecipeManager::flow(std::string_view step, std::string_view from) {
    // The kk:: is needed because this method's own name hides the free function.
    kk::flow(*this, flowTable(), step, from);
}

// With `x` at (1, 2, 5) the hand goes to (1.25, 1.75, 0). If either node is missing, the hand is
// neither shown nor moved.
void RecipeManager::pointHandAt(SceneNode* x) {
    SceneNode* h = hand.get();
    if (!h || !x) return;
    h->setActive(true);
    Vec3 p = x->worldPosition();
    h->setWorldPosition({p.x + 0.25f, p.y - 0.25f, 0});
}

// Unlike pointHandAt, this keeps the z of `x`.
void RecipeManager::handOn(SceneNode* x) {
    if (SceneNode* h = hand.get(); h && x) h->setWorldPosition(x->worldPosition());
}

void RecipeManager::showHand() { show(hand.get()); }
void RecipeManager::hideHand() { hide(hand.get()); }

void RecipeManager::show(SceneNode* x) {
    if (x) x->setActive(true);
}
void RecipeManager::hide(SceneNode* x) {
    if (x) x->setActive(false);
}
void RecipeManager::arm(SceneNode* x, bool interactable) {
    if (x)
        if (auto* b = x->getComponent<Button>()) b->interactable = interactable;
}
void RecipeManager::hit(SceneNode* x, bool on) {
    if (x)
        if (auto* i = x->getComponent<UiImage>()) i->raycastTarget = on;
}
// Changes only a canvas on `x` itself; after removeCanvas it has no effect on that node.
void RecipeManager::sort(SceneNode* x, int order) {
    if (x)
        if (auto* c = x->getComponent<Canvas>()) c->sortingOrder = order;
}

void RecipeManager::removeCanvas(SceneNode* x) {
    if (!x) return;
    // The removal is at the end of the frame; a canvas waiting for it is already no longer found.
    if (auto* c = x->getComponent<Canvas>()) engine().destroy(*c);
}

void RecipeManager::hint(SceneNode* x) {
    if (auto* g = dragDropScript.get()) g->indicatorObject = x;
}

void RecipeManager::click() {
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayEffect(s->buttonClick);
}
void RecipeManager::effect(const ClipRef& clip) {
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayEffect(clip);
}

void RecipeManager::play(ParticleEffect* p) {
    if (p) p->play();
}
void RecipeManager::stop(ParticleEffect* p) {
    if (p) p->stop();
}
void RecipeManager::light(ParticleEffect* p) {
    if (!p) return;
    p->node().setActive(true);
    p->play();
}

// The lift counts from the call, so it must span the delay too: a 0.5 s delay and a 1 s move need
// 1.5 s.
TweenHandle RecipeManager::move(SceneNode* x, Vec3 to, float seconds, float delay) {
    carry::liftFor(x, delay + seconds);
    TweenHandle h = engine().tweens().moveTo(x, to, seconds);
    if (Tween* t = engine().tweens().get(h)) t->setDelay(delay);
    return h;
}
TweenHandle RecipeManager::scale(SceneNode* x, Vec3 to, float seconds, float delay) {
    TweenHandle h = engine().tweens().scaleTo(x, to, seconds);
    if (Tween* t = engine().tweens().get(h)) t->setDelay(delay);
    return h;
}
TweenHandle RecipeManager::rotate(SceneNode* x, Vec3 euler, float seconds, float delay) {
    TweenHandle h = engine().tweens().rotateTo(x, euler, seconds);
    if (Tween* t = engine().tweens().get(h)) t->setDelay(delay);
    return h;
}
TweenHandle RecipeManager::jump(SceneNode* x, Vec3 to) {
    return engine().tweens().jumpTo(x, to, 2.0f, 0.5f);
}

SceneNode* RecipeManager::selectedNode() const { return engine().eventSystem().currentSelected(); }

// Compares the squared distance, so the limit is 0.00001 units. Two nulls do not count as the same
// place.
bool RecipeManager::samePlace(const SceneNode* a, const SceneNode* b) {
    if (!a || !b) return false;
    Vec3 d = a->worldPosition() - b->worldPosition();
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace kk
