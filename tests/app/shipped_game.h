#pragma once
// The shipped game on the headless clock: every component class, the scenes of assets/scenes
// and the pictures built from assets/art (or another folder of built pictures), with a screen
// of the given size.
#include <string>

#include "game/registry.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/core/engine.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"

namespace kk::test {

struct ShippedGame {
    explicit ShippedGame(int width, int height, const std::string& artDir = KK_BUILT_ART_DIR) {
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        loader.install(e);
        installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", artDir});
        e.camera().screenWidth = width;
        e.camera().screenHeight = height;
    }
    Engine e;
    ComponentRegistry registry;
    SceneLoader loader{registry, std::string(KK_SOURCE_DIR) + "/assets/scenes"};
};

}  // namespace kk::test
