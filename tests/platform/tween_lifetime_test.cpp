// A tween that ends, however it ends, lets go of its callbacks and what they hold by the end of
// the frame: nothing of it stays behind in the tween engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/tween/tween.h"

namespace kk {
namespace {

struct Owner : Component {};

// The engine comes first because the node and owner references are initialised from it.
struct World {
    Engine engine;
    SceneNode& node = engine.createNode("n");
    Owner& owner = node.addComponent<Owner>();
};

TEST(TweenLifetime, AnEndedTweenReleasesItsCallbacks) {
    struct Case {
        std::string name;
        std::function<void(World&, TweenHandle)> end;
        // Ties the tween to the owner component, for the cases that end it by disabling or
        // destroying that owner.
        bool owned = false;
    };
    const std::vector<Case> cases = {
        {"finishes", [](World& w, TweenHandle) { w.engine.runFrames(10); }},
        {"cancelled", [](World& w, TweenHandle h) { w.engine.tweens().cancel(h); }},
        {"its node's tweens cancelled",
         [](World& w, TweenHandle) { w.engine.tweens().cancelAll(&w.node); }},
        {"all cancelled", [](World& w, TweenHandle) { w.engine.tweens().clear(); }},
        {"its node destroyed", [](World& w, TweenHandle) { w.engine.destroy(w.node); }},
        {"its node destroyed at once",
         [](World& w, TweenHandle) { w.engine.destroyImmediate(w.node); }},
        {"its owner disabled", [](World& w, TweenHandle) { w.owner.setEnabled(false); }, true},
        {"its owner destroyed", [](World& w, TweenHandle) { w.engine.destroy(w.owner); }, true},
        {"cancelled by its own update",
         [](World& w, TweenHandle h) {
             TweenEngine* tweens = &w.engine.tweens();
             Tween& t = *tweens->get(h);
             // Wraps the callback already set, moving it into the new one so that the held pointer
             // stays owned by the tween. The cancel then comes from inside the very function being
             // run, which must finish before it can be released.
             t.onUpdate = [tweens, h, before = std::move(t.onUpdate)](float p) {
                 before(p);
                 tweens->cancel(h);
             };
         }},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so the final count covers this tween alone.
        World w;
        auto held = std::make_shared<int>(0);
        // Observes the integer without owning it, so it expires exactly when the last callback
        // copy is gone.
        std::weak_ptr<int> watch = held;
        TweenHandle h = w.engine.tweens().moveTo(&w.node, {1, 0, 0}, 0.1f);
        Tween& tw = *w.engine.tweens().get(h);
        tw.onUpdateDo([held](float) { ++*held; }).onCompleteDo([held] { ++*held; });
        if (c.owned) tw.ownedBy(w.owner);
        // Drops the test's own share; from now on only the two callbacks keep the integer alive.
        held.reset();
        w.engine.runFrames(1);
        // The tween lasts 0.1 s, 6 frames, so after one frame it must still hold its callbacks.
        // Without this check an early release would let the case pass without testing its ending.
        ASSERT_FALSE(watch.expired()) << c.name;
        c.end(w, h);
        // Cancelling and destroying may leave the release to the frame, so one more is run before
        // checking.
        w.engine.runFrames(1);
        EXPECT_TRUE(watch.expired()) << c.name;
        EXPECT_EQ(w.engine.tweens().count(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace kk
