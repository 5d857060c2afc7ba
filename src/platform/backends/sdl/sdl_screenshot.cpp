/*
 * Renders the engine's current scenes off-screen into a surface the size of the camera's screen,
 * through a short-lived software renderer, and can write that picture out as a PNG.
 */
#include "platform/backends/sdl/sdl_screenshot.h"

#include <SDL_image.h>

#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/camera.h"

namespace kk {

// The caller owns the returned surface and must free it with SDL_FreeSurface; null means a failure
// already logged.
SDL_Surface* drawToSurface(Engine& engine) {
    const Camera& cam = engine.camera();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cam.screenWidth, cam.screenHeight, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        engine.log().fault(std::string("no surface for a picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(s);
    if (!sw) {
        engine.log().fault(std::string("no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    {
        // As the window shows it: the scene inside the play area, bars of the background colour
        // beyond it (the renderer's clear ignores the clip).
        const ScreenRect v = cam.viewport();
        const SDL_Rect clip{int(v.x), int(v.y), int(v.width), int(v.height)};
        SDL_RenderSetClipRect(sw, &clip);
        // Lives in an inner scope so that its textures, which belong to `sw`, are destroyed before
        // `sw` itself.
        SdlRenderer r(sw, engine.log());
        r.draw(engine);
        // SDL may queue draw commands; flushing makes them land in the surface's pixels.
        SDL_RenderFlush(sw);
    }
    // Destroying a software renderer leaves its surface alive, so `s` can still be returned.
    SDL_DestroyRenderer(sw);
    return s;
}

bool saveScreenshot(Engine& engine, const std::string& file) {
    SDL_Surface* s = drawToSurface(engine);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok)
        engine.log().fault("could not write picture " + file + ": " + IMG_GetError());
    else
        engine.log().info("picture written: " + file);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace kk
