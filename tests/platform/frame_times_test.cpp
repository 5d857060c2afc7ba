// The frame report's figures: nearest-rank median and 99th percentile, the slowest frame and
// the scene it ended on, a scene loaded twice told apart by its load, and an empty run.
#include "platform/core/frame_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kk {
namespace {

struct Frame {
    double ms;
    uint64_t generation;
    const char* scene;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
    size_t count;
    double median, p99, slowest;
    const char* slowestScene;
};

std::vector<Frame> steady(size_t n, double ms, uint64_t gen, const char* scene) {
    return std::vector<Frame>(n, Frame{ms, gen, scene});
}

std::vector<Frame> join(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FrameTimes, SummaryOfTheRunsFrames) {
    // 99 frames of 1 ms and one of 50 ms: the 99th percentile is still 1 ms (99 of 100 frames),
    // a second slow frame makes it the slow one.
    std::vector<Frame> ranks;
    for (int i = 1; i <= 200; ++i) ranks.push_back({double(i), 1, "menu"});
    const Case cases[] = {
        {"one frame", {{4, 1, "menu"}}, 1, 4, 4, 4, "menu"},
        {"one slow frame in a hundred",
         join(join(steady(60, 1, 1, "menu"), {{50, 2, "kitchen"}}), steady(39, 1, 2, "kitchen")),
         100, 1, 1, 50, "kitchen"},
        {"two slow frames in a hundred",
         join(join(steady(98, 1, 1, "menu"), {{30, 1, "menu"}}), {{40, 3, "kitchen"}}), 100, 1, 30,
         40, "kitchen"},
        {"ranks of 1..200 ms", ranks, 200, 100, 198, 200, "menu"},
        // The first of equally slow frames is named; the same scene loaded again is a new entry.
        {"ties name the first",
         {{2, 1, "menu"}, {9, 2, "kitchen"}, {3, 3, "menu"}, {9, 3, "menu"}},
         4,
         3,
         9,
         9,
         "kitchen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimes t("test");
        for (const Frame& f : c.frames) t.add(f.ms / 1000.0, f.generation, f.scene);
        const FrameTimes::Summary s = t.summary();
        EXPECT_EQ(s.frames, c.count);
        EXPECT_NEAR(s.medianMs, c.median, 1e-3);
        EXPECT_NEAR(s.p99Ms, c.p99, 1e-3);
        EXPECT_NEAR(s.slowestMs, c.slowest, 1e-3);
        EXPECT_EQ(s.slowestScene, c.slowestScene);
    }
}

TEST(FrameTimes, ReportIsOneLineSayingWhatItMeasures) {
    FrameTimes empty("headless: work");
    EXPECT_EQ(empty.report(),
              "frame report: 0 frames, median 0.00 ms, 99th percentile 0.00 ms, slowest 0.00 ms; "
              "headless: work");
    FrameTimes t("window: real time");
    t.add(0.0166, 1, "0MainScene");
    t.add(0.0201, 2, "4Dosa");
    EXPECT_EQ(t.report(),
              "frame report: 2 frames, median 16.60 ms, 99th percentile 20.10 ms, slowest 20.10 "
              "ms (4Dosa); window: real time");
}

}  // namespace
}  // namespace kk
