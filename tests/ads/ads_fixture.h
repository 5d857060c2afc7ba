#pragma once
// An ad manager on its own node over the simulated networks, in an engine whose scene loads
// build empty scenes (the manager's menu load is only counted).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ads/ad_network_host.h"
#include "ads/mob_ads_network.h"
#include "ads/simulated_ads.h"
#include "app/drivers/input_script.h"
#include "game/registry.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/input.h"
#include "shell/loading_manager.h"
#include "shell/shell_registry.h"

namespace kk::test {

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int n = 0;
        prefs = std::filesystem::temp_directory_path() /
                ("kk-ads-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(prefs);
        engine.os().preferencesFolder = prefs.string();
        engine.setSceneSource(
            [](Engine&, const std::string&, Scene&, std::string&) { return true; });
    }
    void TearDown() override {
        if (HasFailure())
            for (auto& l : engine.log().lines()) std::printf("  log: %s\n", l.text.c_str());
        std::filesystem::remove_all(prefs);
    }

    static SimulatedAdSettings settings(double delay = 0.1) {
        SimulatedAdSettings s;
        s.loadDelay = delay;
        s.closeAfter = -1;
        return s;
    }

    /// Installs the networks, creates the manager with its panel and lets it start up, under
    /// the rules of `families` (the plain rules unless a test asks for the families rules).
    MobAdsNetwork& make(const SimulatedAdSettings& s = settings(), double startUp = 1.0) {
        installSimulatedAds(engine, s);
        useAdRules(engine, AdRules::profile(families), /*fixed=*/true);
        SceneNode& n = engine.createNode("MobAdsNetwork");
        SceneNode& panel = engine.createNode("AdPanal", &n);
        panel.setActive(false);
        ads = &n.addComponent<MobAdsNetwork>();
        ads->AdPanal = &panel;
        engine.runSeconds(startUp);
        return *ads;
    }

    bool panelShown() const { return ads->AdPanal->activeSelf(); }
    int count(const std::string& text) { return engine.log().count(text); }
    bool has(const std::string& text) { return engine.log().contains(text); }
    bool hasError(const std::string& text) { return engine.log().containsError(text); }
    void seconds(double s) { engine.runSeconds(s); }

    /// Taps the close control of the full-screen test ad on screen.
    void closeAd() {
        auto at = targetOnScreen(engine, {"DontDestroyOnLoad:testAds/fullScreenAd/close", {}});
        ASSERT_TRUE(at) << "no full-screen ad shows";
        engine.input().queue({InputEvent::PointerDown, *at});
        engine.runFrames(1);
        engine.input().queue({InputEvent::PointerUp, *at});
        engine.runFrames(2);
    }
    bool fullScreenShows() {
        return engine.findNode("DontDestroyOnLoad:testAds/fullScreenAd") != nullptr;
    }
    /// Empties a slot as if its ad had been used up.
    static void empty(std::shared_ptr<InterstitialAd>& slot) {
        if (slot) slot->destroy();
        slot.reset();
    }

    std::filesystem::path prefs;
    Engine engine;
    MobAdsNetwork* ads = nullptr;
    bool families = false;
};

}  // namespace kk::test
