#pragma once
// The engine object: owns the scenes and every service of the frame loop. Tests create a fresh
// one; nothing in the loop is a global.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_index.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/typed_store.h"
#include "platform/time/clock.h"
#include "platform/time/routine_scheduler.h"
#include "platform/time/timed_calls.h"

namespace kk {

class TweenEngine;
class EventSystem;
class Input;
class Camera;
class Physics;
class Audio;
class Assets;
class OsServices;
class Renderer;
class StoredSettings;
struct FileOps;
class HttpClient;
class FrameTimes;

/// Builds scene `name` into `into` (nodes and components); false with `error` set to refuse it.
using SceneSource =
    std::function<bool(Engine&, const std::string& name, Scene& into, std::string& error)>;

class Engine {
  public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    /// This run's object of class T (a run-wide value of a layer above the engine), made on
    /// first use and destroyed with the engine after its scenes.
    template <class T>
    T& run() {
        return runObjects_.get<T>();
    }
    /// What the classes of this engine's scenes registered besides themselves (drag rules,
    /// bites): the extras of the registry whose loader built its scenes, shared with it. Set by
    /// the scene loader; tests that make components by hand set it themselves.
    void setRegistrations(std::shared_ptr<const TypedStore> extras) {
        registrations_ = std::move(extras);
    }
    /// The registered extra of class T, or nullptr (none registered, or no registry known).
    template <class T>
    const T* registered() const {
        return registrations_ ? registrations_->find<T>() : nullptr;
    }
    RoutineScheduler& routines() { return *routines_; }
    TimedCalls& timedCalls() { return *timedCalls_; }
    TweenEngine& tweens() { return *tweens_; }
    EventSystem& eventSystem() { return *eventSystem_; }
    Input& input() { return *input_; }
    Camera& camera() { return *camera_; }
    Physics& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Assets& assets() { return *assets_; }
    OsServices& os() { return *os_; }
    void setOs(std::unique_ptr<OsServices> os);
    /// The device's stored settings, opened on first use in the OS's preferences folder.
    StoredSettings& settings();
    /// The file system calls the settings are read and saved through from their first use on
    /// (the real ones unless set; the browser's make each save durable in its own store).
    /// `ops` must outlive the engine.
    void setSettingsFileOps(FileOps* ops) { settingsOps_ = ops; }
    /// The HTTP client, made on first use by the process's HTTP factory (the offline client,
    /// whose requests all fail, when none was set); finished requests reach their routines in
    /// phase 4.
    HttpClient& http();
    /// Replaces this engine's HTTP client.
    void setHttp(std::unique_ptr<HttpClient> client);
    using HttpFactory = std::unique_ptr<HttpClient> (*)();
    /// Sets how engines make their HTTP client from now on (the app and the tests pick libcurl's;
    /// the headless core has none of its own).
    static void setHttpFactory(HttpFactory factory);
    /// The renderer used by `frame()` to draw; none in plain headless runs.
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }

    // --- scenes ---
    Scene& activeScene() { return *active_; }
    const std::string& activeSceneName() const { return active_->name; }
    /// The active scene's load number (Scene::generation): changes with every scene loaded, even
    /// one of the same name.
    uint64_t activeSceneGeneration() const { return active_->generation; }
    Scene& persistentScene() { return *persistent_; }
    /// Both loaded scenes, active first.
    std::vector<Scene*> loadedScenes() { return {active_.get(), persistent_.get()}; }
    /// Creates a node under `parent`, or as a root of the active scene.
    SceneNode& createNode(std::string name, SceneNode* parent = nullptr);
    /// Creates a root node of `scene` (used while building a scene).
    SceneNode& createRoot(Scene& scene, std::string name);
    /// Moves a root node into the persistent scene so it survives scene loads.
    void dontDestroyOnLoad(SceneNode& node);
    /// Finds a node by "path" in the active scene, or "Scene:path" in any loaded scene.
    SceneNode* findNode(std::string_view path);

    /// Destroys at the end of the frame (after updates, routines, timed calls and tweens).
    void destroy(SceneNode& node);
    void destroy(Component& c);
    /// Destroys now: the node leaves the tree and every Ref to it reads empty at once; its memory
    /// is released at the end of the frame, so a caller still running inside it stays safe.
    void destroyImmediate(SceneNode& node);
    void destroyImmediate(Component& c);

    /// First component of class T in the loaded scenes whose node is active (or any, if asked).
    template <class T>
    T* findFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;

    void setSceneSource(SceneSource s) { sceneSource_ = std::move(s); }
    const SceneSource& sceneSource() const { return sceneSource_; }
    /// Builds scene `name` into `into` without loading it (nothing is woken, enabled or started),
    /// for a look at what it holds; false, with `into` emptied, if it was refused. Hand it to
    /// discardScene once done.
    bool buildDetached(const std::string& name, Scene& into, std::string& error);
    /// Tears down a scene made by buildDetached, at once.
    void discardScene(Scene& scene);
    /// Asks for scene `name` to replace the active scene at the end of this frame.
    void loadScene(std::string name) { pendingScene_ = std::move(name); }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    /// Loads a scene now, outside a frame: at start-up and in tests. False if it was refused.
    /// Inside a frame it is a programming error: an assertion in a development build (NDEBUG not
    /// defined); otherwise logged, and the scene is loaded at the end of the frame as by
    /// loadScene, returning false.
    bool loadSceneNow(const std::string& name);
    /// True while `frame()` runs.
    bool inFrame() const { return inFrame_; }

    // --- frame loop ---
    /// One frame that lasted `realDelta` seconds. The order of its phases is fixed:
    /// 1 input and UI events (after the starts of components enabled since the last frame's
    /// starts, so nothing gets a pointer event before its start), 2 pending starts (of components
    /// enabled by the input), 3 updates, 4 finished HTTP requests handed over,
    /// then timed calls, then routines,
    /// 5 tweens, then trigger contacts, 6 deferred destroys and a pending scene load, 7 draw.
    void frame(double realDelta);
    /// Runs `n` headless frames of 1/60 s.
    void runFrames(int n);
    /// Runs headless frames until `seconds` of real time have passed.
    void runSeconds(double seconds);
    /// Records the wall time of each frame's work (all seven phases) into `times`, with the
    /// scene it ended on; null stops. The window records its real frame times itself.
    void setFrameTimes(FrameTimes* times) { frameTimes_ = times; }
    /// Observes the phases in order (tests of the frame order).
    std::function<void(int phase)> phaseObserver;

    // --- run control ---
    void requestQuit(int code = 0) {
        quitRequested_ = true;
        exitCode_ = code;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    /// Sends app pause or resume to every active component.
    void applicationPause(bool paused);

    // --- lifecycle plumbing used by nodes and components ---
    void refresh(SceneNode& subtreeRoot);
    void registerComponent(Component& c);
    /// Takes `c` off the list of updates: its class has no update of its own.
    void stopUpdates(Component& c);
    size_t componentCount() const { return registry_.size(); }
    /// Components registered since the engine started: changes whenever one is added, so a
    /// caller can tell that the scene's components may have changed without looking at them.
    uint64_t componentsRegistered() const { return registered_; }

  private:
    void runStarts();
    void runUpdates();
    void flushDestroys();
    void performSceneLoad();
    bool switchScene(const std::string& name);
    void destroyNow(SceneNode& node);
    void destroyComponentNow(Component& c);
    void retire(Component& c);
    void clearScene(Scene& scene);
    void compactRegistry();
    void unregister(Component& c);
    // What findFirst and findAll return: a live component of a built scene, on an active node
    // unless inactive ones are asked for.
    static bool foundBy(const Component& c, bool includeInactive);
    void phase(int p) {
        if (phaseObserver) phaseObserver(p);
    }

    Clock clock_;
    Log log_;
    TypedStore runObjects_;
    std::shared_ptr<const TypedStore> registrations_;
    Random random_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TimedCalls> timedCalls_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<OsServices> os_;
    std::unique_ptr<StoredSettings> settings_;
    FileOps* settingsOps_ = nullptr;
    std::unique_ptr<HttpClient> http_;
    Renderer* renderer_ = nullptr;
    FrameTimes* frameTimes_ = nullptr;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    SceneSource sceneSource_;
    std::string pendingScene_;
    uint64_t sceneLoads_ = 0;

    std::vector<Component*> registry_;  // creation order; null where destroyed
    // The registry's components by class, for lookups by type. Mutable: a lookup learns which
    // classes are a T on its first call.
    mutable ComponentIndex index_;
    bool registryHoles_ = false;
    // The registry's components but those whose class has no update: creation order; null where
    // destroyed or found to have no update.
    std::vector<Component*> updates_;
    bool updateHoles_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneNode>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<std::unique_ptr<SceneNode>> nodeGraveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool inFrame_ = false;
    uint64_t registered_ = 0;  // components registered so far
};

namespace detail {
template <class T>
T* asA(Component* c) {
    if constexpr (requires { static_cast<T*>(c); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // a class beside Component: only for those known to be a T
}
}  // namespace detail

template <class T>
T* Engine::findFirst(bool includeInactive) const {
    // The first by creation order: the earliest match of each class's list, then the earliest
    // of those.
    Component* best = nullptr;
    for (const ComponentIndex::Bucket* b : index_.bucketsOf<T>()) {
        for (Component* c : b->members) {
            if (best && c && c->registryIndex_ > best->registryIndex_) break;
            if (c && foundBy(*c, includeInactive)) {
                best = c;
                break;
            }
        }
    }
    return best ? detail::asA<T>(best) : nullptr;
}

template <class T>
std::vector<T*> Engine::findAll(bool includeInactive) const {
    std::vector<Component*> found;
    size_t classes = 0;
    for (const ComponentIndex::Bucket* b : index_.bucketsOf<T>()) {
        const size_t before = found.size();
        for (Component* c : b->members)
            if (c && foundBy(*c, includeInactive)) found.push_back(c);
        classes += found.size() > before;
    }
    if (classes > 1)
        std::sort(found.begin(), found.end(), [](const Component* a, const Component* b) {
            return a->registryIndex_ < b->registryIndex_;
        });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(detail::asA<T>(c));
    return out;
}

}  // namespace kk
