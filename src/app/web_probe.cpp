// The browser build's probe for its tests: where a node is on the canvas, the active scene and
// a stored setting, read from the page's script. It only reads; the game is played through real
// touches.
#ifdef __EMSCRIPTEN__
#include "app/web_probe.h"

#include <emscripten.h>
#include <malloc.h>

#include <cstdio>
#include <string>

#include "app/drivers/input_script.h"
#include "platform/core/engine.h"
#include "platform/storage/stored_settings.h"

namespace kk {
namespace {
Engine* probed = nullptr;
}

void installWebProbe(Engine& engine) { probed = &engine; }

}  // namespace kk

/// "x,y": the centre of the node at `path` ("Scene:path" or a path in the active scene) in the
/// canvas's pixels, as the input script aims at it; "" when it is missing or inactive.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kk_web_where(const char* path) {
    static std::string out;
    out.clear();
    if (!kk::probed || !path) return out.c_str();
    kk::InputTarget t;
    t.node = path;
    if (auto p = kk::targetOnScreen(*kk::probed, t)) {
        char b[64];
        std::snprintf(b, sizeof b, "%.1f,%.1f", p->x, p->y);
        out = b;
    }
    return out.c_str();
}

/// The active scene's name ("" before the first).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kk_web_scene() {
    static std::string out;
    out = kk::probed ? kk::probed->activeSceneName() : std::string();
    return out.c_str();
}

/// Bytes of the game's heap in use now (the memory it holds of its WebAssembly memory).
extern "C" EMSCRIPTEN_KEEPALIVE double kk_web_heap_bytes() {
    return static_cast<double>(mallinfo().uordblks);
}

/// The stored setting `key` as the game reads it (0 when absent).
extern "C" EMSCRIPTEN_KEEPALIVE int kk_web_setting(const char* key) {
    return kk::probed && key ? kk::probed->settings().getInt(key) : 0;
}
#endif
