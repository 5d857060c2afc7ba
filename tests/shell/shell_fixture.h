#pragma once
// A fresh engine with the game's real scenes, a fresh preferences folder, the recording audio
// backend and the simulated ad networks; every run-wide static starts from its first value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/mob_ads_network.h"
#include "ads/simulated_ads.h"
#include "app/drivers/input_script.h"
#include "game/registry.h"
#include "platform/audio/recording_audio.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/input.h"
#include "shell/generic_functions.h"
#include "shell/shell_registry.h"
#include "shell/sound_manager.h"

namespace kk::test {

inline std::filesystem::path freshFolder(const std::string& tag) {
    static int n = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("kk-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

/// One run of the game: an engine over the shipped scenes.
class GameRun {
  public:
    explicit GameRun(const std::filesystem::path& prefs, SimulatedAdSettings ads = fastAds()) {
        engine.os().preferencesFolder = prefs.string();
        auto a = std::make_unique<RecordingAudio>(engine.clock());
        audio = a.get();
        engine.audio().setBackend(std::move(a));
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        loader =
            std::make_unique<SceneLoader>(registry, std::string(KK_SOURCE_DIR) + "/assets/scenes");
        loader->install(engine);
        installSimulatedAds(engine, ads);
    }

    /// Answers in 0.1 s, test ads close by their control only.
    static SimulatedAdSettings fastAds() {
        SimulatedAdSettings s;
        s.loadDelay = 0.1;
        s.closeAfter = -1;
        return s;
    }

    Engine engine;
    RecordingAudio* audio = nullptr;
    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader;

    void seconds(double s) { engine.runSeconds(s); }
    /// Runs until the real clock reaches `t` seconds since the start.
    void until(double t) { engine.runSeconds(t - engine.clock().realTime()); }
    double now() const { return engine.clock().realTime(); }
    bool in(const std::string& scene) const { return engine.activeSceneName() == scene; }

    /// Runs until `scene` is the active scene (at most `limit` seconds); the time it took.
    double runUntilScene(const std::string& scene, double limit = 30) {
        const double start = now();
        while (!in(scene) && now() - start < limit) engine.runFrames(1);
        return now() - start;
    }
    /// Start-up through to the menu with its buttons shown.
    void toMenu() {
        ASSERT_TRUE(engine.loadSceneNow("Startup"));
        runUntilScene("0MainScene");
        ASSERT_TRUE(in("0MainScene"));
        seconds(1.1);
    }

    /// A tap on a node's centre through the pointer input: press, a frame, release, a frame.
    void tap(const std::string& node) {
        auto at = targetOnScreen(engine, {node, {}});
        ASSERT_TRUE(at) << "no active node " << node;
        engine.input().queue({InputEvent::PointerDown, *at});
        engine.runFrames(1);
        engine.input().queue({InputEvent::PointerUp, *at});
        engine.runFrames(1);
    }
    /// What a kitchen's next button does, whatever the kitchen holds: back to the menu through
    /// the loading screen.
    void nextToMenu() {
        SceneNode& n = engine.createNode("testNextButton");
        auto& gf = n.addComponent<GenericFunctions>();
        engine.runFrames(1);  // started, as a kitchen's own would be
        gf.LoadSelectedScene("0MainScene");
        engine.runFrames(1);
    }
    void back() {
        engine.input().queue({InputEvent::Back, {}});
        engine.runFrames(1);
    }

    SoundManager& sound() { return *SoundManager::instance(engine); }
    MobAdsNetwork& ads() { return *MobAdsNetwork::instance(engine); }
    SoundChannel& channel(const std::string& child) {
        return *engine.findNode("DontDestroyOnLoad:SoundManager/" + child)
                    ->getComponent<SoundChannel>();
    }
    float volume(const std::string& child) { return channel(child).volume; }
    bool shown(const std::string& node) {
        SceneNode* n = engine.findNode(node);
        return n && n->activeInHierarchy();
    }
    /// Lines containing `text`.
    int count(const std::string& text) { return engine.log().count(text); }
    /// Lines that are exactly `text`.
    int lines(const std::string& text) {
        int n = 0;
        for (auto& l : engine.log().lines()) n += l.text == text;
        return n;
    }
};

/// Each test starts from a fresh engine (and with it fresh run-wide values) and a fresh
/// preferences folder.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override { prefs = freshFolder("shell"); }
    void TearDown() override {
        run.reset();
        std::filesystem::remove_all(prefs);
    }
    GameRun& start(SimulatedAdSettings ads = GameRun::fastAds()) {
        run.reset();
        run = std::make_unique<GameRun>(prefs, ads);
        return *run;
    }

    std::filesystem::path prefs;
    std::unique_ptr<GameRun> run;
};

}  // namespace kk::test
