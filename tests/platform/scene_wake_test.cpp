// Loading a scene wakes every root, also when a component's awake moves its own root to the
// persistent scene or destroys it (run-wide objects do both).
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/probe.h"

namespace kk {
namespace {

using test::Probe;

struct Mover : Component {
    enum Kind { Persist, Remove } kind = Persist;
    void awake() override {
        if (kind == Persist)
            engine().dontDestroyOnLoad(node());
        else
            engine().destroyImmediate(node());
    }
};

TEST(SceneWake, RootsAfterOneThatLeavesDuringAwakeStillWake) {
    std::vector<std::string> j;
    Engine e;
    e.setSceneSource([&](Engine& en, const std::string&, Scene& s, std::string&) {
        en.createRoot(s, "keeper").addComponent<Mover>().kind = Mover::Persist;
        en.createRoot(s, "a").addComponent<Probe>(&j, "a");
        en.createRoot(s, "quitter").addComponent<Mover>().kind = Mover::Remove;
        en.createRoot(s, "b").addComponent<Probe>(&j, "b");
        en.createRoot(s, "c").addComponent<Probe>(&j, "c");
        return true;
    });
    ASSERT_TRUE(e.loadSceneNow("s"));
    EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "c:awake",
                                           "c:enable"}));
    EXPECT_NE(e.findNode("DontDestroyOnLoad:keeper"), nullptr);
    EXPECT_EQ(e.findNode("quitter"), nullptr);
    e.runFrames(1);
    EXPECT_EQ(j.size(), 12u);  // each started and updated
}

}  // namespace
}  // namespace kk
