/*
 * Lets the player rub a tool along one axis and counts the rubbing until the work is done. A press
 * stores the grab offset; while the hold lasts, update() runs dragStep(), which first counts
 * movement made since the last snapshot and then moves the tool towards the pointer within its
 * bounds. When the counter reaches the threshold of the spec, complete() takes over.
 */
#include "recipes/kit/drag_path_tool.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "shell/sound_manager.h"

namespace kk {

void DragPathTool::awake() { dragCounter = spec().start; }

void DragPathTool::start() {
    dragCounter = spec().start;
    firstActivation();
}

Vec3 DragPathTool::pointerWorld() const {
    return engine().camera().screenToWorld(engine().input().pointerPosition(), screenPoint.z);
}

void DragPathTool::onPointerDown(const PointerEvent&) {
    held_ = true;
    // Keeps the grabbed point under the pointer, so the tool does not jump to it.
    offset = node().worldPosition() - pointerWorld();
    ActionDownEvent.raise();
    onPress();
}

void DragPathTool::update() {
    if (!held_) return;
    // The release frame still takes a step; after it the hold just ends, and a late pointer-up is
    // ignored.
    if (!engine().input().pointerHeld() && !engine().input().pointerReleasedThisFrame()) {
        held_ = false;
        return;
    }
    dragStep();
}

void DragPathTool::dragStep() {
    const DragPathSpec& s = spec();
    Vec3 pw = pointerWorld();
    float wanted = s.axis == DragPathSpec::X ? pw.x + offset.x : pw.y + offset.y;
    // Snapshot, then the movement test against the position the tool held before this frame.
    if (flag1 == 0) {
        // From both flags at 0, steady rubbing counts on frames 1, 2, 4, 6 and so on: one frame
        // takes the snapshot, the next sees the movement. At rest flag2 stays 1 and nothing
        // counts.
        myPos = node().localPosition();
        flag1 = 1;
        onSnapshot();
    }
    Vec3 d = myPos - node().localPosition();
    bool moved = d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f;
    bool count = true;
    if (moved) {
        flag1 = 0;
        flag2 = 0;
    } else if (flag2 == 1) {
        count = false;
    }
    if (count) {
        flag2 = 1;
        dragCounter += s.step;
        playRubSound();
        countedFeedback();
        if (dragCounter >= s.threshold) {
            complete();
            // With the hold dropped, a later pointer-up skips onRelease() and ActionUpEvent.
            if (!node().activeInHierarchy()) held_ = false;
        }
    }
    if (hasManager() || movesWithoutManager()) {
        auto [lo, hi] = bounds();
        Vec3 here = node().worldPosition();
        Vec3 target;
        if (s.axis == DragPathSpec::X)
            target = {std::clamp(wanted, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
                      crossCoordinate(), s.targetZ};
        else
            target = {crossCoordinate(),
                      std::clamp(wanted, std::min(lo.y, hi.y), std::max(lo.y, hi.y)), s.targetZ};
        Vec3 delta = target - here;
        float dist = distance(target, here);
        // Caps the move without changing its direction: at three times the cap, the tool covers a
        // third of the way.
        node().setWorldPosition(
            dist <= kMaxMovePerFrame ? target : here + delta * (kMaxMovePerFrame / dist));
    }
    ActionMoveEvent.raise();
}

void DragPathTool::onPointerUp(const PointerEvent&) {
    if (!held_) return;
    held_ = false;
    onRelease();
    ActionUpEvent.raise();
}

void DragPathTool::onTriggerEnter(BoxCollider& other) { other.setEnabled(false); }

std::pair<Vec3, Vec3> DragPathTool::rubPath() const {
    auto [lo, hi] = bounds();
    Vec3 here = node().worldPosition();
    if (spec().axis == DragPathSpec::X) return {{lo.x, here.y, here.z}, {hi.x, here.y, here.z}};
    return {{here.x, lo.y, here.z}, {here.x, hi.y, here.z}};
}

void DragPathTool::startAnimation(SceneNode* n) {
    if (!n) return;
    if (auto* a = n->getComponent<FrameAnimation>()) {
        a->setEnabled(true);
        a->play();
    }
}

void DragPathTool::stopAnimation(SceneNode* n) {
    if (!n) return;
    if (auto* a = n->getComponent<FrameAnimation>()) {
        a->stop();
        a->setEnabled(false);
    }
}

void DragPathTool::playEffectIfQuiet(const ClipRef& clip) {
    SoundManager* s = SoundManager::instance(engine());
    if (!s) return;
    SoundChannel* fx = s->effectSource.get();
    // A clip asked for during another effect is dropped, not queued, so repeated steps do not pile
    // up sounds.
    if (fx && !fx->isPlaying()) s->PlayEffect(clip);
}

void DragPathTool::playDirectIfQuiet(const ClipRef& clip) {
    SoundManager* s = SoundManager::instance(engine());
    if (!s) return;
    if (SoundChannel* fx = s->effectSource.get(); fx && !fx->isPlaying()) fx->playOneShot(clip);
}

void DragPathTool::stopEffect() {
    if (SoundManager* s = SoundManager::instance(engine())) s->StopEffect();
}

}  // namespace kk
