// The object model and the frame loop: lifecycle order, frame phases, destroys, handles.
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "support/probe.h"

namespace kk {
namespace {

using test::Probe;
using Journal = std::vector<std::string>;

// Scenes built by a test: the source runs the given function into the new scene.
void useBuilder(Engine& e, std::function<void(Engine&, Scene&)> build) {
    // The build function is captured by value, so the source stays usable after this helper
    // returns. It answers true for every name, so a scene asked for through it is not refused
    // here. Whatever the build function itself captures by reference must still outlive the loads.
    e.setSceneSource([build](Engine& en, const std::string&, Scene& into, std::string&) {
        build(en, into);
        return true;
    });
}

TEST(EngineLifecycle, SceneLoadAwakesAllThenEnablesThenStartsBeforeFirstUpdate) {
    Journal j;  // outlives the engine, whose teardown still notes calls
    Engine e;
    useBuilder(e, [&](Engine& en, Scene& s) {
        SceneNode& a = en.createRoot(s, "a");
        a.addComponent<Probe>(&j, "a");
        SceneNode& b = en.createNode("b", &a);
        b.addComponent<Probe>(&j, "b");
        SceneNode& hidden = en.createRoot(s, "hidden");
        // Switched off while the scene is still being built, before the probe is added. That is
        // why "h" is missing from the journal after the load: a component on an inactive node gets
        // neither awake nor enable.
        hidden.setActiveSilently(false);
        hidden.addComponent<Probe>(&j, "h");
    });
    ASSERT_TRUE(e.loadSceneNow("s"));
    // Two passes over the whole scene, parent before child: both awakes come before the first
    // enable. Code in an enable handler can therefore count on the other active components of the
    // scene being awake already.
    EXPECT_EQ(j, (Journal{"a:awake", "b:awake", "a:enable", "b:enable"}));
    j.clear();
    e.runFrames(2);
    // Starts also form a pass of their own ahead of the updates, and happen once: two frames give
    // one pair of starts and two pairs of updates.
    EXPECT_EQ(j, (Journal{"a:start", "b:start", "a:update", "b:update", "a:update", "b:update"}));
    j.clear();
    // An inactive node's components wake the first time it is activated, and start next frame.
    e.activeScene().find("hidden")->setActive(true);
    // No frame has run since the clear, so awake and enable were called inside setActive itself.
    // Start is not part of that call.
    EXPECT_EQ(j, (Journal{"h:awake", "h:enable"}));
    e.runFrames(1);
    // The journal was not cleared after the check above, so entries 0 and 1 are still h's awake
    // and enable, and entry 2 is the first thing the new frame noted.
    EXPECT_EQ(j[2], "h:start");
}

TEST(EngineLifecycle, DisableEnableAndStartOnlyOnce) {
    Journal j;  // outlives the engine, whose teardown still notes calls
    Engine e;
    SceneNode& n = e.createNode("n");
    auto& p = n.addComponent<Probe>(&j);
    e.runFrames(1);
    n.setActive(false);
    e.runFrames(1);
    n.setActive(true);
    e.runFrames(1);
    // The second frame leaves no entry, since the node was off. Switching it on again gives enable
    // alone: awake and start belong to the first time and are not repeated.
    EXPECT_EQ(j, (Journal{"p:awake", "p:enable", "p:start", "p:update", "p:disable", "p:enable",
                          "p:update"}));
    // Three frames ran with the node on, off and on, which makes 1 + 0 + 1 = 2 updates.
    EXPECT_EQ(p.updates, 2);
}

TEST(EngineFrame, PhasesRunInTheirFixedOrder) {
    Journal j;  // outlives the engine, whose teardown still notes calls
    Engine e;
    SceneNode& n = e.createNode("n");
    auto& p = n.addComponent<Probe>(&j);
    // Run before the observer is set, so that p's start is out of the way and the observed frame
    // holds nothing but an ordinary update.
    e.runFrames(1);  // p started
    e.phaseObserver = [&](int phase) { j.push_back("phase" + std::to_string(phase)); };
    // A delay of zero does not call the step on the spot. It waits for the next frame, where the
    // journal shows it after the update, at the head of phase 4's work.
    p.invoke("Step", 0.0f);
    struct Waiter : Component {
        Journal* j;
        Routine r() {
            co_await nextFrame();
            j->push_back("routine");
        }
    };
    auto& w = n.addComponent<Waiter>();
    // The pointer is set before the routine is started, so its body cannot run with j unset.
    w.j = &j;
    w.startRoutine(w.r());
    SceneNode& t = e.createNode("t");
    // Even a tween of zero length completes in the frame and not in this call: its note is
    // expected after the phase 5 mark, although the journal is cleared before the frame runs.
    e.tweens().get(e.tweens().moveTo(&t, {1, 0, 0}, 0.0f))->onCompleteDo([&] {
        j.push_back("tween");
    });
    SceneNode& doomed = e.createNode("doomed");
    doomed.addComponent<Probe>(&j, "d");
    e.destroy(doomed);
    // Drops what the setup noted, including d's disable, which destroy() brings about at once.
    // What is left for the frame is the deferred half, "d:destroy". Since d never lives through a
    // frame, no start or update of it is expected either.
    j.clear();
    e.runFrames(1);
    // The observer is told of a phase before that phase's work is done, so the entries after a
    // mark belong to it: the update to phase 3, the step and then the routine to phase 4, the
    // tween to phase 5 and the destroy to phase 6. Moving work between phases breaks this list.
    EXPECT_EQ(j, (Journal{"phase1", "phase2", "phase3", "p:update", "phase4", "p:Step@2", "routine",
                          "phase5", "tween", "phase6", "d:destroy", "phase7"}));
}

TEST(EngineDestroy, DeferredUntilEndOfFrameAndSafeFromOwnUpdate) {
    Journal j;  // outlives the engine, whose teardown still notes calls
    Engine e;
    SceneNode& a = e.createNode("a");
    auto& pa = a.addComponent<Probe>(&j, "a");
    SceneNode& b = e.createNode("b");
    b.addComponent<Probe>(&j, "b");
    e.runFrames(1);
    // Taken while the node is alive. After the frame the plain reference `a` refers to a freed
    // node and must not be touched, so the checks go through this handle and a lookup by name.
    NodeRef ra(&a);
    pa.onUpdate = [&](Probe& self) { self.engine().destroy(self.node()); };
    j.clear();
    e.runFrames(1);
    // a destroyed itself during its update; b still updated in that frame; a is gone after it.
    EXPECT_EQ(j, (Journal{"a:update", "a:disable", "b:update", "a:destroy"}));
    EXPECT_FALSE(ra);
    EXPECT_EQ(e.activeScene().find("a"), nullptr);
}

TEST(EngineDestroy, ImmediateEmptiesHandlesAtOnceButKeepsMemoryForTheCaller) {
    Engine e;
    SceneNode& parent = e.createNode("parent");
    SceneNode& child = e.createNode("child", &parent);
    auto& probe = child.addComponent<Probe>();
    Ref<Probe> rp(&probe);
    NodeRef rc(&child);
    bool survived = false;
    // The hook runs inside the probe's own update, the hardest moment to destroy it. The result
    // goes into a local because `probe` must not be read once the frame is over.
    probe.onUpdate = [&](Probe& self) {
        self.engine().destroyImmediate(self.node());
        // The handles must already read empty on the line after the destroy, while the count in
        // `self` can still be read. An update that destroys its own node may thus finish, but
        // others holding a Ref see the object as gone.
        survived = !rc && !rp && self.updates == 1;  // `self` is still readable here
    };
    e.runFrames(1);
    EXPECT_TRUE(survived);
    EXPECT_EQ(parent.childCount(), 0);
}

// Tears down parts of the scene from its onDestroy, at once or at the end of the frame.
struct Wrecker : Component {
    struct Parts {
        Ref<Probe> sibling;    // another component of its node
        NodeRef child, other;  // a child of its node, a root beside it
    };
    Journal* j = nullptr;
    Parts parts;
    std::function<void(Engine&, const Parts&)> wreck;
    void onDestroy() override {
        // Noted before the wreck runs, so the entry stands whatever the wreck does. If tearing
        // down its own node led back into this method, a second entry would give it away.
        j->push_back("w:destroy");
        if (wreck) wreck(engine(), parts);
    }
};

// Runs six kinds of wreck, each with its node destroyed at once and at the end of the frame:
// twelve runs, each with a fresh engine. Whatever the order, w, b and c must be told of their end
// exactly once.
TEST(EngineDestroy, OnDestroyMayDestroySiblingsChildrenAndOtherNodes) {
    using Parts = Wrecker::Parts;
    struct Case {
        const char* name;
        // Sets the order in which the wrecker and its sibling are added to the node, so that the
        // sibling is hit both from a component added before it and from one added after it.
        bool wreckerFirst;
        std::function<void(Engine&, const Parts&)> wreck;
        // Whether the wreck reaches the root beside the node. Where it doesn't, "other" and its
        // probe must come through untouched.
        bool otherDies;
    };
    const Case cases[] = {
        {"sibling after it, at once", true,
         [](Engine& e, const Parts& p) { e.destroyImmediate(*p.sibling); }, false},
        {"sibling before it, at once", false,
         [](Engine& e, const Parts& p) { e.destroyImmediate(*p.sibling); }, false},
        {"sibling, at the end of the frame", true,
         [](Engine& e, const Parts& p) { e.destroy(*p.sibling); }, false},
        {"child, at once", true, [](Engine& e, const Parts& p) { e.destroyImmediate(*p.child); },
         false},
        {"another node, at once", true,
         [](Engine& e, const Parts& p) { e.destroyImmediate(*p.other); }, true},
        {"its own node, at once", false,
         [](Engine& e, const Parts& p) { e.destroyImmediate(p.child->parent()->root()); }, false},
    };
    // This is how the node itself goes, which is separate from how the wreck destroys its parts: a
    // deferred wreck may start from an immediate destroy and the reverse.
    for (bool immediate : {true, false})
        for (const Case& c : cases) {
            const std::string what =
                std::string(c.name) + (immediate ? ", node destroyed at once" : ", node destroyed");
            Journal j;  // outlives the engine, whose teardown still notes calls
            Engine e;
            SceneNode& n = e.createNode("n");
            auto addWrecker = [&] { return &n.addComponent<Wrecker>(); };
            // Adds the wrecker here or, when the case wants it second, after the probe below. The
            // order of these calls is the point, so they can't be merged into one.
            Wrecker* w = c.wreckerFirst ? addWrecker() : nullptr;
            Probe& b = n.addComponent<Probe>(&j, "b");
            if (!w) w = addWrecker();
            SceneNode& child = e.createNode("child", &n);
            child.addComponent<Probe>(&j, "c");
            SceneNode& other = e.createNode("other");
            other.addComponent<Probe>(&j, "o");
            w->j = &j;
            w->parts = {&b, &child, &other};
            w->wreck = c.wreck;
            e.runFrames(1);
            // Handles are taken while the three nodes are alive, since the plain references can't
            // be used to ask about them after the teardown.
            NodeRef rn(&n), rc(&child), ro(&other);
            j.clear();
            if (immediate)
                e.destroyImmediate(n);
            else
                e.destroy(n);
            // Needed in both runs: it carries out the deferred destroy of the node, and also a
            // deferred destroy asked for by the wreck when the node itself went at once.
            e.runFrames(1);
            // Counted instead of searched for, so a handler called twice (2) fails just as one
            // left out (0) does.
            for (const char* id : {"w", "b", "c"})
                EXPECT_EQ(std::count(j.begin(), j.end(), std::string(id) + ":destroy"), 1)
                    << id << ": " << what;
            EXPECT_EQ(std::count(j.begin(), j.end(), "o:destroy"), c.otherDies ? 1 : 0) << what;
            EXPECT_FALSE(rn || rc) << what;
            EXPECT_EQ(bool(ro), !c.otherDies) << what;
            // Four components were made: w, b, c and o. The first three end with the node, so 1 is
            // left while "other" lives and 0 when it was wrecked too. A higher count would mean
            // that a component stayed registered after its destroy.
            EXPECT_EQ(e.componentCount(), c.otherDies ? 0u : 1u) << what;
        }
}

TEST(EngineRefs, ReferencesToDestroyedObjectsReadEmpty) {
    Engine e;
    SceneNode& n = e.createNode("n");
    auto& p = n.addComponent<Probe>();
    NodeRef rn(&n);
    Ref<Component> rp(&p);
    Ref<Probe> never;
    EXPECT_TRUE(rn && rp);
    // assigned() tells a Ref that was never pointed at anything from one whose target died. Both
    // test as false, so the bool alone can't say which it is; compare rn at the end, which is dead
    // but still assigned.
    EXPECT_FALSE(never.assigned());
    e.destroy(n);
    EXPECT_TRUE(rn) << "a deferred destroy keeps the node until the end of the frame";
    e.runFrames(1);
    EXPECT_FALSE(rn);
    EXPECT_FALSE(rp);
    EXPECT_TRUE(rn.assigned());
    EXPECT_EQ(rn.get(), nullptr);
}

// Records what the dead-Ref handler is told, and returns so that the dereference throws.
class DeadRefRecorder {
  public:
    // Static because the handler captures nothing and so has no recorder object to write to. The
    // list is shared by the tests of the process, which is why a new recorder empties it.
    static inline std::vector<std::string> seen;
    DeadRefRecorder()
        : previous_(setDeadRefHandler([](std::string_view m) { seen.emplace_back(m); })) {
        seen.clear();
    }
    // Puts back the handler that was there before, also when a failed ASSERT leaves the test
    // early, so later tests meet the usual behaviour.
    ~DeadRefRecorder() { setDeadRefHandler(previous_); }

  private:
    DeadRefHandler previous_;
};

TEST(EngineRefs, DereferencingADeadOrEmptyRefIsAReportedErrorThatNeverGoesThrough) {
    // Declared before the engine and so destroyed after it: the recording handler is still in
    // place during the engine's teardown.
    DeadRefRecorder recorder;
    Engine e;
    SceneNode& n = e.createNode("n");
    auto& p = n.addComponent<Probe>();
    NodeRef rn(&n);
    Ref<Probe> rp(&p), empty;
    EXPECT_EQ(rn->name, "n");
    EXPECT_EQ(&*rp, &p);
    EXPECT_TRUE(DeadRefRecorder::seen.empty());
    e.destroyImmediate(n);
    EXPECT_THROW((void)rn->name, DeadRefError);
    EXPECT_THROW((void)*rp, DeadRefError);
    EXPECT_THROW((void)empty->updates, DeadRefError);
    // One report for each throw, in order, and none from the live dereferences above. The text
    // separates a Ref whose target died from one that was never set, and names the target's type.
    EXPECT_EQ(DeadRefRecorder::seen,
              (std::vector<std::string>{"dereference of a dead Ref<kk::SceneNode>",
                                        "dereference of a dead Ref<kk::test::Probe>",
                                        "dereference of an empty Ref<kk::test::Probe>"}));
}

// Dereferences a dead Ref in its update, in a routine and in a step; counts how far it got.
class CarelessUser : public Component {
  public:
    NodeRef gone;
    int updates = 0, routineSteps = 0, stepRuns = 0;
    void update() override {
        ++updates;
        (void)gone->name;
        ++updates;  // never reached
    }
    Routine careless() {
        ++routineSteps;
        // The wait moves the dereference into a resumption by the frame loop. Without it the error
        // could come up inside the test's own call that starts the routine.
        co_await waitSeconds(0.1);
        (void)gone->name;
        ++routineSteps;
    }
    void Careless() {
        ++stepRuns;
        (void)gone->name;
        ++stepRuns;
    }
    // Maps the name given to invoke() to the method. It is a function-local static, built on first
    // use and kept afterwards, so the pointer to it that type() stores stays valid.
    static const StepTable<CarelessUser>& steps() {
        static const StepTable<CarelessUser> t{{"Careless", &CarelessUser::Careless}};
        return t;
    }
    static const ComponentType& type() {
        static const ComponentType t = [] {
            ComponentType c;
            c.name = "CarelessUser";
            c.steps = &steps();
            return c;
        }();
        return t;
    }
};

TEST(EngineRefs, ADeadDereferenceEndsOnlyTheCallItHappensIn) {
    DeadRefRecorder recorder;
    Engine e;
    SceneNode& n = e.createNode("n");
    auto& careless = n.addComponent<CarelessUser>();
    auto& other = n.addComponent<Probe>();
    SceneNode& gone = e.createNode("gone");
    // Set while the node is alive and destroyed on the next line, so the Ref is dead and not
    // merely empty.
    careless.gone = &gone;
    e.destroyImmediate(gone);
    careless.startRoutine(careless.careless());
    careless.invoke("Careless", 0.05f);
    // At 1/60 s a frame, 12 frames are 0.2 s, enough for both the step due at 0.05 s and the
    // routine due at 0.1 s.
    e.runFrames(12);
    EXPECT_EQ(careless.updates, 12) << "every update ran up to the dereference";
    EXPECT_EQ(careless.routineSteps, 1) << "the routine ended at the dereference";
    EXPECT_EQ(careless.stepRuns, 1) << "the step ended at the dereference";
    EXPECT_EQ(e.routines().count(), 0u);
    EXPECT_EQ(other.updates, 12) << "the other component went on";
    // Twelve updates, one routine and one step make 12 + 1 + 1 = 14 reports: the component keeps
    // being updated after a failure, and fails again in each frame.
    EXPECT_EQ(DeadRefRecorder::seen.size(), 14u);
}

// No recorder here, so the default handler is the one under test. With assertions on it ends the
// process, which EXPECT_DEATH runs in a child; with NDEBUG the dereference throws as it does in
// the tests above.
TEST(EngineRefsDeathTest, DeadRefIsAnAssertionInADevelopmentBuild) {
    NodeRef r;
    {
        Engine e;
        r = &e.createNode("n");
    }
#ifdef NDEBUG
    EXPECT_THROW((void)r->name, DeadRefError);
#else
    EXPECT_DEATH((void)r->name, "error: dereference of a dead Ref<kk::SceneNode>");
#endif
}

TEST(EngineScenes, PersistentNodesSurviveLoadsAndOthersEndWithTheirScene) {
    Journal j;  // outlives the engine, whose teardown still notes calls
    Engine e;
    // Numbers the roots, so the first load makes "scene1" and the second "scene2", and the old
    // scene's node can't be mistaken for the new one's.
    int loads = 0;
    useBuilder(e, [&](Engine& en, Scene& s) {
        SceneNode& n = en.createRoot(s, "scene" + std::to_string(++loads));
        n.addComponent<Probe>(&j, n.name);
    });
    ASSERT_TRUE(e.loadSceneNow("one"));
    SceneNode& keep = e.createNode("keeper");
    keep.addComponent<Probe>(&j, "k");
    e.dontDestroyOnLoad(keep);
    e.runFrames(1);
    j.clear();
    // Only asks for the load. The scene is exchanged during the frame that follows, unlike with
    // loadSceneNow above, which has finished when it returns.
    e.loadScene("two");
    e.runFrames(1);
    EXPECT_EQ(e.activeSceneName(), "two");
    EXPECT_TRUE(e.log().contains("scene loaded: two"));
    EXPECT_NE(e.findNode("DontDestroyOnLoad:keeper"), nullptr);
    EXPECT_EQ(e.findNode("scene1"), nullptr);
    EXPECT_NE(e.findNode("scene2"), nullptr);
    EXPECT_NE(std::find(j.begin(), j.end(), "scene1:destroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "k:destroy"), j.end());
}

TEST(EngineScenes, RefusedSceneKeepsTheCurrentOne) {
    Engine e;
    e.setSceneSource([](Engine& en, const std::string& name, Scene& into, std::string& err) {
        // The root is made before the refusal, so the refused load leaves a partly built scene
        // that has to be thrown away.
        en.createRoot(into, "half-built");
        if (name == "bad") return err = "broken on purpose", false;
        return true;
    });
    ASSERT_TRUE(e.loadSceneNow("good"));
    EXPECT_FALSE(e.loadSceneNow("bad"));
    EXPECT_EQ(e.activeSceneName(), "good");
    EXPECT_TRUE(e.log().containsFault("scene refused: \"bad\": broken on purpose"));
    // One root, the one from "good". Two would mean that the refused scene's root had leaked into
    // the active one.
    EXPECT_EQ(e.activeScene().roots.size(), 1u);
}

// A scene is known by its load number, never by its address, which a later scene may take over
// once the first is freed.
TEST(EngineScenes, EveryLoadGivesTheSceneANewGenerationAndARefusedOneChangesNothing) {
    Engine e;
    e.setSceneSource([](Engine&, const std::string& name, Scene&, std::string& err) {
        if (name == "bad") return err = "broken on purpose", false;
        return true;
    });
    EXPECT_EQ(e.activeSceneGeneration(), 0u);
    std::vector<uint64_t> seen;
    // "menu" comes up three times, twice in a row, so neither a known name nor reloading the
    // current scene may reuse a number. Only growth is checked, not a step of one.
    for (const char* name : {"menu", "kitchen", "menu", "menu"}) {
        ASSERT_TRUE(e.loadSceneNow(name));
        seen.push_back(e.activeSceneGeneration());
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << i;
    EXPECT_FALSE(e.loadSceneNow("bad"));
    EXPECT_EQ(e.activeSceneGeneration(), seen.back());
    e.loadScene("kitchen");
    e.runFrames(1);
    EXPECT_GT(e.activeSceneGeneration(), seen.back());
}

// Each engine keeps its own run objects, made on first use and ended with it, last made first.
TEST(EngineRunObjects, EachEngineMakesItsOwnOnFirstUseAndEndsThemWithIt) {
    // Static because a local class can't use the automatic variables of the function around it,
    // and the destructors below write here. It outlasts the test, hence the clear before use.
    static std::vector<std::string> ended;
    struct Counter {
        int n = 0;
    };
    struct Noted {
        std::string name = "noted";
        ~Noted() { ended.push_back(name); }
    };
    struct Later {
        ~Later() { ended.push_back("later"); }
    };
    ended.clear();
    {
        Engine a, b;
        a.run<Counter>().n = 3;
        EXPECT_EQ(b.run<Counter>().n, 0);
        EXPECT_EQ(&a.run<Counter>(), &a.run<Counter>()) << "one per engine";
        a.run<Noted>();
        a.run<Later>();
        EXPECT_TRUE(ended.empty());
    }
    // Noted was first used before Later, so Later ends first. Engine b made only a Counter, which
    // leaves no note.
    EXPECT_EQ(ended, (std::vector<std::string>{"later", "noted"}));
}

TEST(EngineScenesDeathTest, LoadingASceneNowInsideAFrameIsAnError) {
    struct Loader : Component {
        // Both flags start with the value opposite to the expected one, so the checks can't pass
        // unless update() really ran.
        bool loaded = true;
        bool sawFrame = false;
        void update() override {
            sawFrame = engine().inFrame();
            loaded = engine().loadSceneNow("two");
        }
    };
    Engine e;
    useBuilder(e, [](Engine& en, Scene& s) { en.createRoot(s, "root"); });
    ASSERT_TRUE(e.loadSceneNow("one"));
    EXPECT_FALSE(e.inFrame());
    Loader& loader = e.createNode("loader").addComponent<Loader>();
#ifdef NDEBUG
    e.runFrames(1);
    EXPECT_TRUE(loader.sawFrame);
    EXPECT_FALSE(loader.loaded);
    EXPECT_TRUE(e.log().containsError("loadSceneNow(\"two\") inside a frame"));
    EXPECT_EQ(e.activeSceneName(), "two") << "loaded at the end of the frame instead";
#else
    EXPECT_DEATH(e.runFrames(1), "loadSceneNow inside a frame");
    (void)loader;
#endif
}

TEST(EngineFind, FirstComponentOfAClassSkipsInactiveNodes) {
    Engine e;
    SceneNode& off = e.createNode("off");
    off.addComponent<Probe>();
    off.setActive(false);
    SceneNode& on = e.createNode("on");
    auto& p = on.addComponent<Probe>();
    EXPECT_EQ(e.findFirst<Probe>(), &p);
    // With inactive nodes included the answer changes to "off", which was created first.
    EXPECT_EQ(e.findFirst<Probe>(true), off.getComponent<Probe>());
}

TEST(SceneNodeTransform, WorldAndLocalThroughRotatedScaledParents) {
    Engine e;
    SceneNode& parent = e.createNode("parent");
    parent.setLocalPosition({2, 1, 0});
    parent.setLocalEuler({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    SceneNode& child = e.createNode("child", &parent);
    child.setLocalPosition({1, 0, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubled is (2, 0,
    // 0), turned by 90 degrees it is (0, 2, 0), and moved by (2, 1, 0) it is (2, 3, 0).
    Vec3 w = child.worldPosition();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    child.setWorldPosition({0, 0, 5});
    EXPECT_NEAR(child.worldPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.worldPosition().z, 5, 1e-5);
    child.setWorldEuler({0, 0, 30});
    // The parent already turns by 90 degrees, so a world angle of 30 needs a local one of 30 - 90
    // = -60.
    EXPECT_NEAR(child.localEuler().z, -60, 1e-5);
    // Reparenting keeps the world position by default.
    SceneNode& other = e.createNode("other");
    other.setLocalPosition({-4, 0, 0});
    child.setParent(&other);
    EXPECT_NEAR(child.worldPosition().x, 0, 1e-5);
    // The child stays at world x 0 under a parent at -4, so its local x becomes 0 - (-4) = 4.
    EXPECT_NEAR(child.localPosition().x, 4, 1e-5);
}

TEST(SceneNodeHierarchy, SiblingOrderChildrenByIndexAndPaths) {
    Engine e;
    SceneNode& root = e.createNode("root");
    for (auto name : {"a", "b", "c"}) e.createNode(name, &root);
    root.child(2)->setAsFirstSibling();
    EXPECT_EQ(root.child(0)->name, "c");
    EXPECT_EQ(root.child(1)->name, "a");
    EXPECT_EQ(root.child(3), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);
    EXPECT_EQ(e.findNode("root/a")->path(), "root/a");
    EXPECT_EQ(e.findNode("root/zzz"), nullptr);
    // An index past the end means the last place: c, a, b becomes c, b, a.
    root.child(1)->setSiblingIndex(99);
    EXPECT_EQ(root.child(2)->name, "a");
}

TEST(SceneNodeRect, AnchoredPositionIsThePivotOffsetFromTheAnchor) {
    Engine e;
    SceneNode& panel = e.createNode("panel");
    panel.rect().size = {10, 4};
    SceneNode& item = e.createNode("item", &panel);
    item.rect().anchor = {1, 1};  // top right corner of the panel
    item.setAnchoredPosition({-1, -0.5f, 0});
    // The panel's corner lies half its size from its middle, at (5, 2). The offset of (-1, -0.5)
    // from there gives (4, 1.5).
    EXPECT_NEAR(item.localPosition().x, 4, 1e-6);
    EXPECT_NEAR(item.localPosition().y, 1.5, 1e-6);
    EXPECT_NEAR(item.anchoredPosition().x, -1, 1e-6);
}

}  // namespace
}  // namespace kk

namespace kk {
namespace {

// A component switched on after a frame's starts (here between frames, as a timed call or a
// tween's completion would) starts before the next frame's input reaches it, so a tap in that
// frame never lands on an unstarted component.
TEST(EngineFrame, ComponentEnabledLateStartsBeforeTheNextFramesPointerEvents) {
    std::vector<std::string> j;
    Engine e;
    struct Tappable : Component {
        std::vector<std::string>* j;
        void start() override { j->push_back("start"); }
        void onPointerDown(const PointerEvent&) override { j->push_back("down"); }
    };
    SceneNode& spot = e.createNode("spot");
    spot.addComponent<BoxCollider>();
    // Switched off before the Tappable is added, so the two frames below can't start it and its
    // start is still due when the tap is queued.
    spot.setActive(false);
    spot.addComponent<Tappable>().j = &j;
    e.runFrames(2);
    spot.setActive(true);
    // The node sits at the world origin, so the origin's screen position lands on its collider.
    // The event is only queued, and is delivered in the next frame.
    e.input().queue({InputEvent::PointerDown, e.camera().worldToScreen({0, 0, 0})});
    e.runFrames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"start", "down"}));
}

}  // namespace
}  // namespace kk
