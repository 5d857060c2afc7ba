/*
 * Collects frame durations in milliseconds and condenses them into a one-line report. Each frame
 * stores an index into a list of names that gains an entry per scene load, which leads from the
 * slowest frame back to its scene. Summaries are recomputed from all the frames on each request.
 */
#include "platform/core/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kk {

void FrameTimes::add(double seconds, uint64_t sceneGeneration, const std::string& scene) {
    // The empty check covers a first generation equal to lastGeneration_'s initial value, which
    // would otherwise leave no name to index.
    if (sceneGeneration != lastGeneration_ || scenes_.empty()) {
        lastGeneration_ = sceneGeneration;
        scenes_.push_back(scene);
    }
    frames_.push_back({float(seconds * 1000.0), uint32_t(scenes_.size() - 1)});
}

FrameTimes::Summary FrameTimes::summary() const {
    Summary s;
    s.frames = frames_.size();
    if (frames_.empty()) return s;
    std::vector<float> ms;
    ms.reserve(frames_.size());
    for (const Frame& f : frames_) ms.push_back(f.ms);
    // Nearest rank: the smallest time at least p of the frames do not exceed.
    auto rank = [&](double p) {
        // With 150 frames, p = 0.99 gives ceil(148.5) = 149, hence index 148.
        const size_t k = size_t(std::ceil(p * double(ms.size())));
        const size_t i = std::clamp<size_t>(k, 1, ms.size()) - 1;
        // Reorders only the copy, so frames_ keeps its recording order.
        std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(i), ms.end());
        return double(ms[i]);
    };
    s.medianMs = rank(0.5);
    s.p99Ms = rank(0.99);
    // The first of the slowest, if several took as long.
    const auto slowest = std::max_element(
        frames_.begin(), frames_.end(), [](const Frame& a, const Frame& b) { return a.ms < b.ms; });
    s.slowestMs = slowest->ms;
    s.slowestScene = scenes_[slowest->scene];
    return s;
}

std::string FrameTimes::report() const {
    const Summary s = summary();
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame report: %zu frames, median %.2f ms, 99th percentile %.2f ms, slowest "
                  "%.2f ms",
                  s.frames, s.medianMs, s.p99Ms, s.slowestMs);
    std::string out = line;
    // Without frames there is no slowest scene to name.
    if (s.frames)
        out += " (" + (s.slowestScene.empty() ? std::string("no scene") : s.slowestScene) + ")";
    return out + "; " + measures_;
}

}  // namespace kk
