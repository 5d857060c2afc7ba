// Scene files: any text handed to the loader is refused or built, never a crash, a hang or an
// out-of-bounds read; what it builds is then torn down again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene_data/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kk::ComponentRegistry* registry = [] {
        auto* r = new kk::ComponentRegistry;
        kk::registerPlatformComponents(*r);
        kk::registerGameComponents(*r);
        return r;
    }();
    kk::Engine engine;
    engine.log().setCapture(false);
    kk::SceneLoader loader(*registry, "/nonexistent");
    kk::Scene scene("fuzz");
    std::string error;
    loader.buildFromText(engine, std::string(reinterpret_cast<const char*>(data), size),
                         "fuzz.json", scene, error);
    return 0;
}
