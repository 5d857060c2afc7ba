/*
 * Plays a list of sprites by summing scaled frame time and working out the due frame from the
 * total, so a slow frame skips pictures instead of delaying the rest. play() resets the total,
 * update() advances it, and both put the picture on the node through show().
 */
#include "platform/render/frame_animation.h"

#include <cmath>

#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/ui_components.h"

namespace kk {

const StepTable<FrameAnimation>& FrameAnimation::steps() {
    static const StepTable<FrameAnimation> t{{"Play", &FrameAnimation::play},
                                             {"Stop", &FrameAnimation::stop}};
    return t;
}

const ComponentType& FrameAnimation::type() {
    static const ComponentType t = TypeBuilder<FrameAnimation>("FrameAnimation")
                                       .field("frames", &FrameAnimation::frames)
                                       .field("fps", &FrameAnimation::fps)
                                       .field("loop", &FrameAnimation::loop)
                                       .field("playOnAwake", &FrameAnimation::playOnAwake)
                                       .steps(steps())
                                       .build();
    return t;
}

void FrameAnimation::start() {
    if (playOnAwake) play();
}

void FrameAnimation::play() {
    time_ = 0;
    // An empty list never starts playing, which keeps show(0) from indexing an empty vector.
    playing_ = !frames.empty();
    if (playing_) show(0);
}

void FrameAnimation::stop() { playing_ = false; }

void FrameAnimation::update() {
    if (!playing_ || frames.empty()) return;
    const int n = static_cast<int>(frames.size());
    if (fps <= 0) return show(0);
    time_ += engine().clock().deltaTime();
    // The epsilon keeps a frame that is due exactly on a frame boundary from showing late.
    auto index = static_cast<long long>(std::floor(time_ * fps + 1e-6));
    // With 4 frames at 12 fps, 0.5 s gives index 6: looping shows 6 % 4 = 2, otherwise frame 3 is
    // shown and playing ends.
    if (loop) {
        show(static_cast<int>(index % n));
    } else if (index >= n) {
        show(n - 1);
        playing_ = false;
    } else {
        show(static_cast<int>(index));
    }
}

// `index` must lie within `frames`. The components are looked up on each call, so one added during
// play is picked up.
void FrameAnimation::show(int index) {
    shown_ = index;
    const SpriteRef& s = frames[static_cast<size_t>(index)];
    if (auto* img = node().getComponent<UiImage>()) img->sprite = s;
    if (auto* sr = node().getComponent<SpriteRenderer>()) sr->sprite = s;
}

}  // namespace kk
