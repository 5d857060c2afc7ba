/*
 * Owns the services and the active and persistent scenes, and drives components through their
 * lifecycle frame by frame. refresh compares the state each component should have with the calls
 * it has had, and issues awake, onEnable and onDisable; starts are queued for runStarts, and only
 * started components are updated. destroy queues its target for flushDestroys, near the end of the
 * frame. Torn-down objects wait in graveyards, still allocated, because their own code may be on
 * the call stack. Removal nulls slots in the component lists, and compactRegistry closes them up
 * once no loop is walking them.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/frame_times.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "platform/render/renderer.h"
#include "platform/storage/stored_settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"

namespace kk {

Engine::Engine()
    : routines_(std::make_unique<RoutineScheduler>(clock_, *this)),
      timedCalls_(std::make_unique<TimedCalls>(clock_, log_)),
      tweens_(std::make_unique<TweenEngine>(clock_)),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      input_(std::make_unique<Input>()),
      camera_(std::make_unique<Camera>()),
      physics_(std::make_unique<Physics>(*this)),
      audio_(std::make_unique<Audio>(log_)),
      assets_(std::make_unique<Assets>(log_)),
      os_(std::make_unique<OsServices>(log_)),
      active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

Engine::~Engine() {
    // Routines and tweens hold callbacks into components: drop them before the scenes go.
    routines_->clear();
    tweens_->clear();
    timedCalls_->clear();
    // Clearing a scene still runs onDisable and onDestroy, so the services must exist at this
    // point.
    clearScene(*active_);
    clearScene(*persistent_);
    nodeGraveyard_.clear();
    componentGraveyard_.clear();
    // Last: a component's destroy may still reach a run object.
    runObjects_.clear();
}

// To affect where settings are kept, this has to come before the first settings() call, which
// reads the folders when it creates the store.
void Engine::setOs(std::unique_ptr<OsServices> os) { os_ = std::move(os); }

namespace {
// One factory serves the whole process; an engine reads it only when it has to create its client.
std::atomic<Engine::HttpFactory> httpFactory{nullptr};
}  // namespace

void Engine::setHttpFactory(HttpFactory factory) { httpFactory = factory; }

// The client is made on first use, and is an OfflineHttpClient when no factory is set.
HttpClient& Engine::http() {
    if (!http_) {
        HttpFactory make = httpFactory.load();
        http_ = make ? make() : std::make_unique<OfflineHttpClient>();
    }
    return *http_;
}

void Engine::setHttp(std::unique_ptr<HttpClient> client) { http_ = std::move(client); }

// The store is made on first use. With an empty preferences folder it gets no folder at all, and
// nothing is adopted from the former one.
StoredSettings& Engine::settings() {
    if (!settings_) {
        if (os_->preferencesFolder.empty()) {
            settings_ = std::make_unique<StoredSettings>(log_);
        } else {
            settings_ = settingsOps_
                            ? std::make_unique<StoredSettings>(os_->preferencesFolder, log_,
                                                               "settings.txt", *settingsOps_)
                            : std::make_unique<StoredSettings>(os_->preferencesFolder, log_);
            settings_->adoptFrom(os_->formerPreferencesFolder);
        }
    }
    return *settings_;
}

// Only roots get scene_ here; a child is owned by its parent's children_ list. Neither way of
// creating a node runs a lifecycle call.
SceneNode& Engine::createNode(std::string name, SceneNode* parent) {
    if (!parent) return createRoot(*active_, std::move(name));
    auto n = std::make_unique<SceneNode>(*this, std::move(name));
    SceneNode& ref = *n;
    n->parent_ = parent;
    parent->children_.push_back(std::move(n));
    return ref;
}

SceneNode& Engine::createRoot(Scene& scene, std::string name) {
    auto n = std::make_unique<SceneNode>(*this, std::move(name));
    SceneNode& ref = *n;
    n->scene_ = &scene;
    scene.roots.push_back(std::move(n));
    return ref;
}

// Moves the whole tree that holds the node, not just the node, so that clearing the active scene
// on a switch does not reach it. A tree already in the persistent scene is left alone.
void Engine::dontDestroyOnLoad(SceneNode& node) {
    SceneNode& r = node.root();
    Scene* from = r.scene_;
    if (!from || from == persistent_.get()) return;
    for (auto it = from->roots.begin(); it != from->roots.end(); ++it)
        if (it->get() == &r) {
            r.scene_ = persistent_.get();
            persistent_->roots.push_back(std::move(*it));
            from->roots.erase(it);
            return;
        }
}

// A path without a colon is looked up in the active scene. "Menu:Canvas/Button" is split at index
// 4 and looks up "Canvas/Button" in the first loaded scene named "Menu"; if that scene lacks the
// node, no other scene is tried.
SceneNode* Engine::findNode(std::string_view path) {
    size_t colon = path.find(':');
    if (colon == std::string_view::npos) return active_->find(path);
    std::string_view sceneName = path.substr(0, colon);
    for (Scene* s : loadedScenes())
        if (s->name == sceneName) return s->find(path.substr(colon + 1));
    return nullptr;
}

// --- lifecycle ---

void Engine::registerComponent(Component& c) {
    // The component remembers its slot in each list, so removal needs no search. Every component
    // starts out in updates_; the base update() takes it off again on its first call.
    c.registryIndex_ = static_cast<uint32_t>(registry_.size());
    registry_.push_back(&c);
    ++registered_;
    c.updateIndex_ = static_cast<uint32_t>(updates_.size());
    updates_.push_back(&c);
    index_.add(c);
}

// Nulls the slot rather than erasing it, because the base update() calls this while runUpdates is
// walking the list. The identity check keeps a stale index from removing another component.
void Engine::stopUpdates(Component& c) {
    if (c.updateIndex_ < updates_.size() && updates_[c.updateIndex_] == &c)
        updates_[c.updateIndex_] = nullptr;
    updateHoles_ = true;
}

void Engine::unregister(Component& c) {
    if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c)
        registry_[c.registryIndex_] = nullptr;
    registryHoles_ = true;
    index_.remove(c);
    stopUpdates(c);
}

// Hides components whose destruction is queued or whose scene is still being built. The
// component's own enabled flag plays no part; includeInactive concerns only the node's state.
bool Engine::foundBy(const Component& c, bool includeInactive) {
    if (c.destroyPending()) return false;
    Scene* s = c.node().scene();
    if (!s || s->building) return false;
    return includeInactive || c.node().activeInHierarchy();
}

void Engine::refresh(SceneNode& root) {
    Scene* s = root.scene();
    if (!s || s->building) return;
    // The callbacks below may destroy components or change the tree, so the walk uses a snapshot
    // of handles and checks each one again before use.
    std::vector<Ref<Component>> list;
    auto collect = [&](auto&& self, SceneNode& n) -> void {
        for (auto& c : n.components_) list.emplace_back(c.get());
        for (auto& ch : n.children_) self(self, *ch);
    };
    collect(collect, root);
    auto wants = [](Component& c) { return c.isActiveAndEnabled(); };
    // All awakes of the subtree run before the first onEnable, so an onEnable can rely on its
    // neighbours in the subtree that were active having been awoken.
    for (auto& r : list) {
        Component* c = r.get();
        if (c && !c->awoken_ && wants(*c)) {
            c->awoken_ = true;
            c->awake();
        }
    }
    for (auto& r : list) {
        Component* c = r.get();
        if (!c) continue;
        bool want = wants(*c);
        if (want && !c->enableCalled_) {
            // Set before the callback, so a nested refresh from inside onEnable does not call it a
            // second time.
            c->enableCalled_ = true;
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                pendingStarts_.push_back(r);
            }
            c->onEnable();
        } else if (!want && c->enableCalled_) {
            c->enableCalled_ = false;
            routines_->stopAllOf(*c);
            timedCalls_->cancel(*c);
            tweens_->cancelAllOf(*c);
            c->onDisable();
        }
    }
}

void Engine::runStarts() {
    std::vector<Ref<Component>> list;
    // Starts queued by a start() go into the emptied member list and wait for the next runStarts,
    // which keeps this loop finite.
    list.swap(pendingStarts_);
    for (auto& r : list) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared even when the start is skipped below: a component disabled before its start is
        // queued again by its next onEnable.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        runGuarded([c] { c->start(); });
    }
}

void Engine::runUpdates() {
    // The count is fixed first and slots are read by index, since an update may register
    // components and make the vector reallocate. The newcomers are not visited in this pass.
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) runGuarded([c] { c->update(); });
    }
}

// The mark makes repeated calls harmless, so the node is queued once. Its active state is read
// before the mark is set, and a node that was already inactive needs no refresh.
void Engine::destroy(SceneNode& node) {
    if (node.destroyPending_) return;
    bool wasActive = node.activeInHierarchy();
    node.destroyPending_ = true;
    destroyQueue_.emplace_back(&node);
    if (wasActive) refresh(node);
}

void Engine::destroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    destroyComponentQueue_.emplace_back(&c);
    // In a live scene this calls onDisable right away, since the mark makes the component count as
    // inactive; onDestroy waits for the flush.
    refresh(c.node());
}

void Engine::retire(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    // Done after onDisable, so anything that callback scheduled is dropped too.
    routines_->stopAllOf(c);
    timedCalls_->cancel(c);
    tweens_->cancelAllOf(c);
    // onDestroy is paired with awake: a component that was never awoken gets neither. The flag is
    // set before the call so that a nested teardown cannot repeat it.
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.onDestroy();
    }
    c.destroyed_ = true;
}

void Engine::destroyNow(SceneNode& node) {
    // Torn down from a snapshot of handles: an onDisable or onDestroy may destroy a sibling
    // component, a child, another node or this node itself, at once.
    const NodeRef self(&node);
    std::vector<Ref<Component>> comps;
    auto collectComponents = [&](auto&& rec, SceneNode& n) -> void {
        for (auto& c : n.components_) comps.emplace_back(c.get());
        for (auto& ch : n.children_) rec(rec, *ch);
    };
    collectComponents(collectComponents, node);
    for (auto& r : comps)
        if (Component* c = r.get()) retire(*c);
    if (!self) return;  // destroyed at once from one of the calls above

    // No calls from here on: the subtree as it now stands leaves at once.
    std::vector<SceneNode*> nodes;
    auto collectNodes = [&](auto&& rec, SceneNode& n) -> void {
        nodes.push_back(&n);
        for (auto& ch : n.children_) rec(rec, *ch);
    };
    collectNodes(collectNodes, node);
    for (SceneNode* n : nodes) {
        tweens_->cancelAll(n);
        for (auto& c : n->components_) {
            unregister(*c);
            // From here on handles to the component read as null, although the object stays
            // allocated in the graveyard for callers still on the stack.
            c->lifeToken()->target = nullptr;
        }
        n->lifeToken()->target = nullptr;
    }
    std::unique_ptr<SceneNode> owned;
    // A node without a parent is a root and is owned by its scene's list.
    auto& list = node.parent_ ? node.parent_->children_ : node.scene_->roots;
    // From the back: whole scenes are torn down last root first.
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (it->get() == &node) {
            owned = std::move(*it);
            list.erase(it);
            break;
        }
    }
    if (owned) nodeGraveyard_.push_back(std::move(owned));
}

void Engine::destroyComponentNow(Component& c) {
    retire(c);
    unregister(c);
    c.lifeToken()->target = nullptr;
    auto& list = c.node_->components_;
    // If a callback in retire has already removed this component, the search finds nothing and it
    // is not buried twice.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Engine::destroyImmediate(SceneNode& node) {
    // A null target means the teardown has already been carried out.
    if (!node.lifeToken()->target) return;
    node.destroyPending_ = true;
    destroyNow(node);
}

void Engine::destroyImmediate(Component& c) {
    if (!c.lifeToken()->target) return;
    c.destroyPending_ = true;
    destroyComponentNow(c);
}

void Engine::flushDestroys() {
    // Destroys requested while flushing are flushed too, in the same pass.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // The queue is moved out first, because the callbacks below may append to the member while
        // this batch is being walked.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        auto nodes = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : nodes)
            if (SceneNode* n = r.get()) destroyNow(*n);
    }
    // Freed only after the loop, when no callback from this flush is running any more.
    nodeGraveyard_.clear();
    componentGraveyard_.clear();
    compactRegistry();
}

// Moves slots, so it must not run inside a loop over registry_ or updates_. With A, null, C the
// erase leaves A, C, and C's stored index changes from 2 to 1.
void Engine::compactRegistry() {
    if (registryHoles_) {
        std::erase(registry_, nullptr);
        for (uint32_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = i;
        registryHoles_ = false;
    }
    index_.compact();
    if (updateHoles_) {
        std::erase(updates_, nullptr);
        for (uint32_t i = 0; i < updates_.size(); ++i) updates_[i]->updateIndex_ = i;
        updateHoles_ = false;
    }
}

void Engine::clearScene(Scene& scene) {
    // destroyNow takes the root out of the list, which ends the loop. The last root is read afresh
    // each time because callbacks may add or remove roots.
    while (!scene.roots.empty()) {
        SceneNode& r = *scene.roots.back();
        r.destroyPending_ = true;
        destroyNow(r);
    }
}

bool Engine::loadSceneNow(const std::string& name) {
    if (inFrame_) {
        // Tearing the scene down now would free the nodes and components the frame is running.
        log_.fault("loadSceneNow(" + logQuote(name) +
                   ") inside a frame; loading it at the end of the frame");
        // Stops a build with asserts enabled. With NDEBUG the load is queued, and the false below
        // means not loaded yet rather than refused.
        assert(!"loadSceneNow inside a frame: use loadScene");
        loadScene(name);
        return false;
    }
    return switchScene(name);
}

namespace {
// The old scene's pictures and nodes are gone: hand the freed memory back to the system, so a
// long run that goes from scene to scene for hours keeps the same footprint (glibc keeps freed
// small blocks otherwise).
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

// Builds the new scene completely before touching the current one, so a refused scene leaves the
// current one in place.
bool Engine::switchScene(const std::string& name) {
    if (!sceneSource_) {
        log_.fault("scene refused: " + logQuote(name) + ": no scene source");
        return false;
    }
    auto next = std::make_unique<Scene>(name);
    // While this is set, refresh returns early and foundBy hides the components, so nothing wakes
    // in a half-built scene.
    next->building = true;
    // Refused loads use up a number too: after generation 4, a refused load takes 5 and the next
    // scene gets 6.
    next->generation = ++sceneLoads_;
    std::string error;
    bool ok = sceneSource_(*this, name, *next, error);
    if (!ok) {
        log_.fault("scene refused: " + logQuote(name) + ": " + error);
        clearScene(*next);
        nodeGraveyard_.clear();
        componentGraveyard_.clear();
        compactRegistry();
        return false;
    }
    // The old scene is still active_ during its teardown, so a parentless node created by one of
    // its callbacks lands in it and is cleared by the same loop.
    clearScene(*active_);
    // Cleared while the old nodes are still allocated, before the graveyard frees them.
    eventSystem_->clear();
    nodeGraveyard_.clear();
    componentGraveyard_.clear();
    compactRegistry();
    releaseFreedMemory();
    active_ = std::move(next);
    active_->building = false;
    // All components of the scene are created; now awake, enable, and queue their starts. The
    // roots are taken first: an awake may move its root to the persistent scene or destroy it.
    std::vector<Ref<SceneNode>> roots;
    for (auto& r : active_->roots) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (SceneNode* n = r.get()) refresh(*n);
    log_.info("scene loaded: " + name);
    return true;
}

// On success the scene keeps its building flag, so none of its components wake. On failure its
// contents are destroyed and error says why.
bool Engine::buildDetached(const std::string& name, Scene& into, std::string& error) {
    into.building = true;
    if (sceneSource_ && sceneSource_(*this, name, into, error)) return true;
    if (!sceneSource_) error = "no scene source";
    discardScene(into);
    return false;
}

void Engine::discardScene(Scene& scene) {
    clearScene(scene);
    nodeGraveyard_.clear();
    componentGraveyard_.clear();
    compactRegistry();
}

void Engine::performSceneLoad() {
    if (pendingScene_.empty()) return;
    // Taken out before the switch, so a load requested by an awake of the new scene is kept for
    // later and not wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    switchScene(name);
}

void Engine::applicationPause(bool paused) {
    // Components registered by one of these callbacks lie beyond the count and are not told of
    // this change.
    const size_t n = registry_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
    }
}

void Engine::frame(double realDelta) {
    // Puts back the earlier value even if an exception leaves the frame, and keeps a nested frame
    // from clearing the outer one's flag.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{inFrame_, inFrame_};
    inFrame_ = true;
    const auto began =
        frameTimes_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    // The clock moves first, so everything below works with this frame's time.
    clock_.advance(realDelta);
    phase(1);
    // A component enabled late in the last frame starts before it can get a pointer event.
    runStarts();
    eventSystem_->processInput();
    phase(2);
    // Components enabled by input handlers start here and get their first update in this same
    // frame; those enabled during the updates wait for the next frame.
    runStarts();
    phase(3);
    runUpdates();
    phase(4);
    // Tests the member instead of calling http(), which would create a client nobody asked for.
    if (http_) http_->deliverFinished();
    timedCalls_->runDue();
    routines_->resumeDue();
    phase(5);
    tweens_->advance();
    physics_->dispatchTriggers();
    phase(6);
    // Queued destroys finish before a scene switch, and both come before drawing, so the picture
    // shows the new scene and none of the destroyed nodes.
    flushDestroys();
    performSceneLoad();
    phase(7);
    if (renderer_) renderer_->draw(*this);
    // The measured time includes a scene load and the drawing, and is booked to the scene that is
    // active after the load.
    if (frameTimes_)
        frameTimes_->add(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
            activeSceneGeneration(), activeSceneName());
}

void Engine::runFrames(int n) {
    // A quit request is checked between frames, so the frame that raises it still runs to its end.
    for (int i = 0; i < n && !quitRequested_; ++i) frame(kHeadlessFrame);
}

void Engine::runSeconds(double seconds) {
    // The end is measured on the engine's clock, which each frame moves on by kHeadlessFrame, so
    // the run is not tied to wall time.
    const double end = clock_.realTime() + seconds;
    while (!quitRequested_ && !clock_.reachedReal(end)) frame(kHeadlessFrame);
}

}  // namespace kk
