// Lookups by type through the engine's index by class give what a scan of every component in
// creation order with dynamic_cast gives, in the same order, as components come and go: added
// across classes, destroyed at once or at the end of a frame (also from inside a frame), their
// scene replaced, their nodes switched off, their class asked for only after all its members
// went.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_node.h"

namespace kk {
namespace {

struct Base : Component {};
struct DerivedA : Base {};
struct DerivedB : Base {};
struct Other : Component {};
struct Marker {  // an interface beside Component: found by a cross-cast
    virtual ~Marker() = default;
};
struct MarkedOther : Other, Marker {};
struct MarkedBase : DerivedA, Marker {};
struct Never : Component {};  // never added

/// Every component the case made, in creation order: the scan the index must agree with.
struct Made {
    std::vector<Ref<Component>> all;
    template <class T>
    T& add(SceneNode& n) {
        T& c = n.addComponent<T>();
        all.emplace_back(&c);
        return c;
    }
    template <class T>
    std::vector<T*> scan(bool includeInactive) const {
        std::vector<T*> out;
        for (const Ref<Component>& r : all) {
            Component* c = r.get();
            if (!c || c->destroyPending()) continue;
            Scene* s = c->node().scene();
            if (!s || s->building) continue;
            if (!includeInactive && !c->node().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
};

template <class T>
void expectSame(const Engine& e, const Made& m, const std::string& where) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> want = m.scan<T>(inactive);
        EXPECT_EQ(e.findAll<T>(inactive), want) << where << " inactive=" << inactive;
        EXPECT_EQ(e.findFirst<T>(inactive), want.empty() ? nullptr : want.front())
            << where << " inactive=" << inactive;
    }
}

void expectAllSame(const Engine& e, const Made& m, const std::string& where) {
    expectSame<Component>(e, m, where);
    expectSame<Base>(e, m, where);
    expectSame<DerivedA>(e, m, where);
    expectSame<DerivedB>(e, m, where);
    expectSame<Other>(e, m, where);
    expectSame<Marker>(e, m, where);
    expectSame<MarkedBase>(e, m, where);
    expectSame<Never>(e, m, where);
}

/// Runs a check from inside a frame's updates.
struct MidFrame : Component {
    std::function<void()> act;
    void update() override {
        if (act) std::exchange(act, nullptr)();
    }
};

struct Case {
    const char* name;
    std::function<void(Engine&, Made&)> run;  // calls expectAllSame where it matters
};

// Interleaved classes on several nodes: base-type lookups must merge the classes' lists back
// into creation order.
void interleaved(Engine& e, Made& m) {
    SceneNode& a = e.createNode("a");
    SceneNode& b = e.createNode("b", &a);
    m.add<DerivedB>(a);
    m.add<Other>(b);
    m.add<DerivedA>(b);
    m.add<MarkedOther>(a);
    m.add<Base>(b);
    m.add<MarkedBase>(a);
    m.add<DerivedB>(b);
    m.add<DerivedA>(a);
    expectAllSame(e, m, "before a frame");
    e.runFrames(1);
    expectAllSame(e, m, "after a frame");
}

// Destroyed at the end of the frame and at once, from inside the frame; looked up in between,
// while the deferred ones are still there but pending, and then added again to the same node.
void removedMidFrame(Engine& e, Made& m) {
    SceneNode& a = e.createNode("a");
    SceneNode& b = e.createNode("b");
    DerivedA& first = m.add<DerivedA>(a);
    DerivedB& second = m.add<DerivedB>(b);
    m.add<DerivedA>(b);
    MarkedOther& marked = m.add<MarkedOther>(a);
    MidFrame& probe = m.add<MidFrame>(a);
    e.runFrames(1);
    probe.act = [&] {
        e.destroy(first);
        e.destroyImmediate(second);
        e.destroy(marked);
        expectAllSame(e, m, "mid-frame, after the destroys");
        m.add<DerivedB>(a);
        m.add<MarkedOther>(b);
        expectAllSame(e, m, "mid-frame, after adding again");
    };
    e.runFrames(1);
    expectAllSame(e, m, "after the frame");
    e.destroy(b);
    expectAllSame(e, m, "node destroyed, pending");
    e.runFrames(1);
    expectAllSame(e, m, "node gone");
}

// A scene replaced: the old scene's components go, the persistent ones stay ahead of the new
// scene's, and a scene still being built is never found.
void sceneSwitch(Engine& e, Made& m) {
    int loads = 0;
    e.setSceneSource([&](Engine& en, const std::string& name, Scene& into, std::string&) {
        SceneNode& root = en.createRoot(into, name);
        m.add<DerivedB>(root);
        expectAllSame(en, m, "while " + name + " is built");
        m.add<Other>(root);
        if (++loads == 1) {
            SceneNode& keep = en.createRoot(into, "keep");
            m.add<DerivedA>(keep);
            m.add<MarkedBase>(keep);
        }
        return true;
    });
    ASSERT_TRUE(e.loadSceneNow("menu"));
    e.dontDestroyOnLoad(*e.findNode("keep"));
    expectAllSame(e, m, "menu loaded");
    ASSERT_TRUE(e.loadSceneNow("kitchen"));
    expectAllSame(e, m, "kitchen loaded");
    e.loadScene("menu");
    e.runFrames(1);
    expectAllSame(e, m, "menu loaded at the end of a frame");
}

// Switched-off nodes and disabled components: the lookups skip a node that is not active in
// the hierarchy unless asked not to, and do not look at a component's own switch.
void activity(Engine& e, Made& m) {
    SceneNode& a = e.createNode("a");
    SceneNode& b = e.createNode("b", &a);
    SceneNode& c = e.createNode("c");
    m.add<DerivedA>(b);
    DerivedB& off = m.add<DerivedB>(c);
    m.add<Base>(a);
    e.runFrames(1);
    a.setActive(false);
    off.setEnabled(false);
    expectAllSame(e, m, "parent switched off");
    a.setActive(true);
    c.setActive(false);
    expectAllSame(e, m, "the other switched off");
}

// A class whose components all went before its base was first looked up: found again once it
// has a member.
void classAskedForAfterItsMembersWent(Engine& e, Made& m) {
    SceneNode& a = e.createNode("a");
    DerivedB& gone = m.add<DerivedB>(a);
    MarkedBase& goneToo = m.add<MarkedBase>(a);
    e.destroyImmediate(gone);
    e.destroyImmediate(goneToo);
    e.runFrames(1);
    expectAllSame(e, m, "every member gone before the first lookup");
    m.add<Other>(a);
    m.add<MarkedBase>(a);
    m.add<DerivedB>(a);
    expectAllSame(e, m, "members again");
}

// Many of one class, most destroyed: the holes are dropped and the survivors keep their order.
void manyComeAndGo(Engine& e, Made& m) {
    SceneNode& a = e.createNode("a");
    std::vector<Component*> made;
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0)
            made.push_back(&m.add<DerivedA>(a));
        else if (i % 3 == 1)
            made.push_back(&m.add<DerivedB>(a));
        else
            made.push_back(&m.add<MarkedOther>(a));
    }
    for (size_t i = 0; i < made.size(); i += 2) e.destroy(*made[i]);
    e.runFrames(1);
    expectAllSame(e, m, "every other one gone");
    for (int i = 0; i < 5; ++i) m.add<DerivedA>(a);
    e.runFrames(1);
    expectAllSame(e, m, "more added after the compaction");
}

const Case kCases[] = {
    {"interleaved classes", interleaved},
    {"removed mid-frame", removedMidFrame},
    {"scene switch", sceneSwitch},
    {"inactive nodes and disabled components", activity},
    {"class asked for after its members went", classAskedForAfterItsMembersWent},
    {"many come and go", manyComeAndGo},
};

TEST(ComponentIndex, LookupsByTypeMatchAScanInCreationOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Made m;  // outlives the engine: its handles read empty once the engine is gone
        Engine e;
        c.run(e, m);
    }
}

// The index is the engine's own: two engines never see each other's components, even of a
// class both have asked for.
TEST(ComponentIndex, EachEngineIndexesOnlyItsOwnComponents) {
    Engine one, two;
    one.createNode("a").addComponent<DerivedA>();
    EXPECT_NE(one.findFirst<Base>(), nullptr);
    EXPECT_EQ(two.findFirst<Base>(), nullptr);
    two.createNode("b").addComponent<DerivedB>();
    ASSERT_EQ(two.findAll<Base>().size(), 1u);
    EXPECT_NE(dynamic_cast<DerivedB*>(two.findAll<Base>()[0]), nullptr);
    ASSERT_EQ(one.findAll<Base>().size(), 1u);
    EXPECT_NE(dynamic_cast<DerivedA*>(one.findAll<Base>()[0]), nullptr);
}

}  // namespace
}  // namespace kk
