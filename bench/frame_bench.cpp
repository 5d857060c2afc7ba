// One headless frame of a synthetic scene of N nodes (1,000, 10,000 and 100,000) with work in
// proportion: N/5 running tweens, N/20 suspended routines, N/50 pending timed calls and N/10
// updating components; ten times the work should cost at most twelve times the time. And the
// load of a scene file of N nodes, up to the largest a scene file may hold.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene_data/scene_loader.h"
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
    const int n = static_cast<int>(state.range(0));
    Engine e;
    SceneNode& canvas = e.createNode("canvas");
    canvas.addComponent<Canvas>();
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < n; ++i) {
        SceneNode* parent = i < 100 ? &canvas : nodes[static_cast<size_t>(i % 100)];
        SceneNode& n = e.createNode("n" + std::to_string(i), parent);
        n.rect().size = {1, 1};
        n.addComponent<UiImage>();
        nodes.push_back(&n);
    }
    std::vector<Idler*> idlers;
    for (int i = 0; i < n / 10; ++i)
        idlers.push_back(&nodes[static_cast<size_t>(i * 10)]->addComponent<Idler>());
    e.runFrames(1);
    for (int i = 0; i < n / 5; ++i) {
        auto h = e.tweens().moveTo(nodes[static_cast<size_t>(i * 5)],
                                   {float(i % 7), float(i % 5), 0}, 1.5f);
        e.tweens().get(h)->setLoops(-1, LoopMode::PingPong).setEase(Ease::InOutQuad);
    }
    for (int i = 0; i < n / 20; ++i)
        idlers[static_cast<size_t>(i)]->startRoutine(idlers[static_cast<size_t>(i)]->sleepLong());
    for (int i = 0; i < n / 50; ++i) idlers[static_cast<size_t>(n / 20 + i)]->invoke("Tick", 1e6f);
    e.runFrames(2);
    for (auto _ : state) e.frame(Engine::kHeadlessFrame);
    state.counters["tweens"] = static_cast<double>(e.tweens().count());
    state.counters["routines"] = static_cast<double>(e.routines().count());
    state.counters["timedCalls"] = static_cast<double>(e.timedCalls().count());
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A scene file of N nodes in all: a canvas with 100 groups of pictures with buttons.
std::string sceneText(int n) {
    std::string s =
        R"({"name": "big", "nodes": [{"name": "canvas", "rect": {"size": [17.8, 10]}, "canvas": {"sortingOrder": 0}, "children": [)";
    const int groups = 100;
    for (int g = 0; g < groups; ++g) {
        s += (g ? "," : "") + std::string(R"({"name": "g)") + std::to_string(g) +
             R"(", "children": [)";
        const int inGroup =
            n / groups - 1 - (g == 0 ? 1 : 0);  // the canvas and the groups count too
        for (int i = 0; i < inGroup; ++i)
            s +=
                (i ? "," : "") + std::string(R"({"name": "n)") + std::to_string(i) +
                R"(", "position": [1, 2, 0], "rect": {"size": [1, 1]}, "image": {"color": "#ff8800"}, "button": {}})";
        s += "]}";
    }
    return s + "]}]}";
}

void BM_SceneLoad(benchmark::State& state) {
    const std::string text = sceneText(static_cast<int>(state.range(0)));
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    SceneLoader loader(registry, "unused");
    for (auto _ : state) {
        Engine e;
        Scene scene("big");
        std::string error;
        if (!loader.buildFromText(e, text, "big.json", scene, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scene.roots.size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
// Scene files hold at most SceneLoader::kMaxNodes nodes: the largest load timed is that one.
BENCHMARK(BM_SceneLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(static_cast<int64_t>(SceneLoader::kMaxNodes))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kk
