// One headless frame of a synthetic scene: 1,000 nodes, 200 running tweens, 50 suspended
// routines and 20 pending timed calls.
#include <benchmark/benchmark.h>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/time/step_table.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

struct Idler : Component {
    int ticks = 0;
    void update() override { ++ticks; }
    void Tick() { ++ticks; }
    Routine sleepLong() {
        for (;;) co_await waitSeconds(1e6);
    }
    static const StepTable<Idler>& steps() {
        static const StepTable<Idler> t{{"Tick", &Idler::Tick}};
        return t;
    }
    static const ComponentType& type() {
        static const ComponentType t = [] {
            ComponentType c;
            c.name = "Idler";
            c.steps = &steps();
            return c;
        }();
        return t;
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Engine e;
    SceneNode& canvas = e.createNode("canvas");
    canvas.addComponent<Canvas>();
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < 1000; ++i) {
        SceneNode* parent = i < 100 ? &canvas : nodes[static_cast<size_t>(i % 100)];
        SceneNode& n = e.createNode("n" + std::to_string(i), parent);
        n.rect().size = {1, 1};
        n.addComponent<UiImage>();
        nodes.push_back(&n);
    }
    std::vector<Idler*> idlers;
    for (int i = 0; i < 100; ++i) idlers.push_back(&nodes[static_cast<size_t>(i * 10)]->addComponent<Idler>());
    e.runFrames(1);
    for (int i = 0; i < 200; ++i) {
        auto h = e.tweens().moveTo(nodes[static_cast<size_t>(i * 5)], {float(i % 7), float(i % 5), 0}, 1.5f);
        e.tweens().get(h)->setLoops(-1, LoopMode::PingPong).setEase(Ease::InOutQuad);
    }
    for (int i = 0; i < 50; ++i) idlers[static_cast<size_t>(i)]->startRoutine(idlers[static_cast<size_t>(i)]->sleepLong());
    for (int i = 0; i < 20; ++i) idlers[static_cast<size_t>(50 + i)]->invoke("Tick", 1e6f);
    e.runFrames(2);
    for (auto _ : state) e.frame(Engine::kHeadlessFrame);
    state.counters["tweens"] = static_cast<double>(e.tweens().count());
    state.counters["routines"] = static_cast<double>(e.routines().count());
    state.counters["timedCalls"] = static_cast<double>(e.timedCalls().count());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kk
