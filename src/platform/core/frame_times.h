#pragma once
// The times of a run's frames, for --frame-report: how many, the median, the 99th percentile,
// the slowest and the scene it showed. What a time is depends on who records it: the window
// records the real time from one frame's start to the next (the child's frame), a headless run
// the engine's own work in each frame (there is no display to wait for).
#include <cstdint>
#include <string>
#include <vector>

namespace kk {

class FrameTimes {
  public:
    /// `measures` says in a few words what each time is (printed with the report).
    explicit FrameTimes(std::string measures) : measures_(std::move(measures)) {}

    /// One frame of `seconds`, which ended showing scene `scene` (the scene's load number tells
    /// one load from the next without comparing names each frame).
    void add(double seconds, uint64_t sceneGeneration, const std::string& scene);

    struct Summary {
        size_t frames = 0;
        double medianMs = 0;
        double p99Ms = 0;  // nearest rank: 99% of the frames took this long or less
        double slowestMs = 0;
        std::string slowestScene;
    };
    Summary summary() const;
    /// One line: "frame report: N frames, median M ms, 99th percentile P ms, slowest S ms
    /// (SCENE); WHAT".
    std::string report() const;

  private:
    struct Frame {
        float ms;
        uint32_t scene;  // into scenes_
    };
    std::string measures_;
    std::vector<Frame> frames_;
    std::vector<std::string> scenes_;
    uint64_t lastGeneration_ = ~uint64_t(0);
};

}  // namespace kk
