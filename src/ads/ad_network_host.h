#pragma once
// Holds the two ad networks of the run and the rules they keep on a node that survives scene
// loads, so they live and die with the engine that runs them.
#include <functional>
#include <memory>

#include "ads/ad_network.h"
#include "ads/ad_rules.h"
#include "platform/core/component.h"

namespace kk {

class Engine;

class AdNetworkHost : public Component {
  public:
    std::shared_ptr<PrimaryAdNetwork> primary;
    std::shared_ptr<FallbackAdNetwork> fallback;
    /// Runs every frame (the simulated networks answer from here, on the main thread).
    std::function<void()> onFrame;
    /// Runs every frame just before onFrame: the ad manager looks at the scene there, so a
    /// scene loaded in the last frame is known to it before any answer of this one.
    std::function<void()> beforeAnswers;
    /// The rules of the run (set through useAdRules); the families profile until one is chosen.
    AdRules rules;
    /// The rules were chosen for the whole run; the ad manager's own setting no longer changes
    /// them.
    bool rulesFixed = false;

    void update() override {
        if (beforeAnswers) beforeAnswers();
        if (onFrame) onFrame();
    }

    /// The host of the run, or null when none is installed.
    static AdNetworkHost* find(Engine& engine);
};

}  // namespace kk
