#pragma once
// A flip-book: swaps the sprite of its node's UiImage and SpriteRenderer through a list of
// frames at a fixed rate on the scaled clock.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/assets.h"
#include "platform/time/step_table.h"

namespace kk {

class FrameAnimation : public Component {
  public:
    std::vector<SpriteRef> frames;
    float fps = 12;    // frames per scaled second; <= 0 holds the first frame
    bool loop = true;  // off: stops on the last frame
    bool playOnAwake = true;

    /// Starts from the first frame (shown at once).
    void play();
    /// Stops on the frame now shown.
    void stop();
    bool isPlaying() const { return playing_; }
    /// Index of the frame now shown, -1 before the first play.
    int frameIndex() const { return shown_; }

    /// Plays from the first frame when `playOnAwake`.
    void start() override;
    /// Advances by the scaled frame time and shows the frame due; with neither a UiImage nor a
    /// SpriteRenderer on the node it only keeps time.
    void update() override;
    static const StepTable<FrameAnimation>& steps();
    static const ComponentType& type();

  private:
    void show(int index);
    double time_ = 0;
    int shown_ = -1;
    bool playing_ = false;
};

}  // namespace kk
