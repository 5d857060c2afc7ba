#pragma once
// Holds the two ad networks of the run on a node that survives scene loads, so they live and
// die with the engine that runs them.
#include <functional>
#include <memory>

#include "ads/ad_network.h"
#include "platform/core/component.h"

namespace kk {

class Engine;

class AdNetworkHost : public Component {
public:
    std::shared_ptr<PrimaryAdNetwork> primary;
    std::shared_ptr<FallbackAdNetwork> fallback;
    /// Runs every frame (the simulated networks answer from here, on the main thread).
    std::function<void()> onFrame;

    void update() override {
        if (onFrame) onFrame();
    }

    /// The host of the run, or null when none is installed.
    static AdNetworkHost* find(Engine& engine);
};

}  // namespace kk
