// The frame's updates: only components whose class has an update are visited, in creation
// order, however components come and go around them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "support/probe.h"

namespace kk {
namespace {

using test::Probe;
using Journal = std::vector<std::string>;

struct Quiet : Component {};

// The update comes from a base class between Component and the class added.
struct Noting : Component {
    Journal* j = nullptr;
    std::string id;
    void update() override { j->push_back(id + ":update"); }
};
struct Inherits : Noting {};

Journal updatesOf(const Journal& j) {
    Journal out;
    std::copy_if(j.begin(), j.end(), std::back_inserter(out),
                 [](const std::string& s) { return s.ends_with(":update"); });
    return out;
}

TEST(EngineUpdates, CreationOrderKeptAsComponentsWithoutUpdateAndDestroyedOnesDrop) {
    Journal j;  // outlives the engine, whose teardown still notes calls
    Engine e;
    SceneNode& n0 = e.createNode("n0");
    n0.addComponent<Probe>(&j, "a");
    n0.addComponent<Quiet>();
    SceneNode& n1 = e.createNode("n1");
    n1.addComponent<Quiet>();
    auto& b = n1.addComponent<Probe>(&j, "b");
    SceneNode& n2 = e.createNode("n2", &n1);
    auto& c = n2.addComponent<Inherits>();
    c.j = &j;
    c.id = "c";
    n2.addComponent<Quiet>();

    struct Frame {
        std::function<void()> before;
        Journal updates;
    };
    const std::vector<Frame> frames = {
        {[] {}, {"a:update", "b:update", "c:update"}},
        {[] {}, {"a:update", "b:update", "c:update"}},
        // Destroyed at the end of the frame: not updated in it once disabled.
        {[&] {
             e.destroy(n0);
             e.createNode("n3").addComponent<Probe>(&j, "d");
             e.createNode("n4").addComponent<Quiet>();
         },
         {"b:update", "c:update", "d:update"}},
        // The lists were compacted: a component destroyed now must leave at once.
        {[&] {
             e.destroyImmediate(b);
             e.createNode("n5").addComponent<Probe>(&j, "e");
         },
         {"c:update", "d:update", "e:update"}},
        {[] {}, {"c:update", "d:update", "e:update"}},
        {[&] { n2.setActive(false); }, {"d:update", "e:update"}},
        {[&] { n2.setActive(true); }, {"c:update", "d:update", "e:update"}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].before();
        j.clear();
        e.runFrames(1);
        EXPECT_EQ(updatesOf(j), frames[i].updates) << "frame " << i;
    }
}

TEST(EngineUpdates, AComponentWithoutUpdateAddedLaterLeavesTheOthersInOrder) {
    Journal j;
    Engine e;
    SceneNode& n = e.createNode("n");
    for (const char* id : {"a", "b"}) {
        n.addComponent<Quiet>();
        n.addComponent<Probe>(&j, id);
    }
    e.runFrames(1);
    for (int i = 0; i < 3; ++i) {
        SceneNode& m = e.createNode("m" + std::to_string(i));
        m.addComponent<Quiet>();
        m.addComponent<Probe>(&j, "c" + std::to_string(i));
        e.runFrames(1);
        // Each frame drops the new component without an update; the next destroy compacts.
        e.destroyImmediate(*m.getComponent<Quiet>());
    }
    j.clear();
    e.runFrames(2);
    const Journal once = {"a:update", "b:update", "c0:update", "c1:update", "c2:update"};
    Journal twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(updatesOf(j), twice);
}

}  // namespace
}  // namespace kk
