#include "platform/backends/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/frame_times.h"
#include "platform/core/log.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"

namespace kk {

namespace {

bool invisibleVideoDriver(const std::string& d) {
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

// Whether a Wayland compositor's socket is there to connect to. Without XDG_RUNTIME_DIR the
// Wayland library prints an error of its own when asked, so it is not asked.
bool waylandSocket() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    std::string name = display && *display ? display : "wayland-0";
    if (name.front() != '/') {
        const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return false;
        name = std::string(runtime) + "/" + name;
    }
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

}  // namespace

bool SdlWindow::initVideo(std::string& why) {
    // A driver named in SDL_VIDEODRIVER (the tests' dummy) is SDL's to open as it is.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        why = SDL_GetError();
        return false;
    }
    // Otherwise SDL's drivers in its order, but for those that show nothing (a player would
    // see no window and no reason) and those with no display to reach.
    std::vector<std::string> tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string d = SDL_GetVideoDriver(i);
        if (invisibleVideoDriver(d)) continue;
        if (d == "x11" && !SDL_getenv("DISPLAY")) continue;
        if (d == "wayland" && !waylandSocket()) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, d.c_str());
        const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (ok) return true;
        tried.push_back(d + ": " + SDL_GetError());
    }
    why = "no video driver reaches a screen";
    for (size_t i = 0; i < tried.size(); ++i)
        why += (i ? "; " : " (") + tried[i] + (i + 1 == tried.size() ? ")" : "");
    return false;
}

std::unique_ptr<SdlWindow> SdlWindow::open(Engine& engine, const Options& o, std::string* whyNot) {
    const auto fail = [&](const std::string& reason) {
        if (whyNot)
            *whyNot = reason;
        else
            engine.log().fault("no window: " + reason);
        return nullptr;
    };
    // One touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    std::unique_ptr<SdlWindow> w(new SdlWindow(engine));
    std::string why;
    if (!initVideo(why)) return fail("no display: " + why);
    w->videoInit_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    bool fullscreen = o.fullscreen;
#ifdef __ANDROID__
    fullscreen = true;
#endif
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(o.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) return fail(SDL_GetError());
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    if (!w->makeRenderer(why)) return fail(why);
    w->syncCameraSize();
    // Making the renderer can hide and show the window again; those events, queued by now,
    // tell nothing of the player and must not pause the app.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    engine.log().info(std::string("window open, renderer ") + w->driverName());
    return w;
}

bool SdlWindow::makeRenderer(std::string& why) {
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdlRenderer_) {
        why = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, engine_.log());
    renderer_->prepareScenes = true;
    engine_.setRenderer(renderer_.get());
    return true;
}

void SdlWindow::resetRenderer() {
    // The old context's textures are gone: both renderers are made anew, and since every
    // picture keeps its file's bytes, the next draw makes the scene's textures again.
    const Rgba background = renderer_ ? renderer_->background : Rgba{1.0f, 0.96f, 0.88f, 1.0f};
    if (renderer_ && engine_.renderer() == renderer_.get()) engine_.setRenderer(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (std::string why; !makeRenderer(why)) {
        engine_.log().fault("the renderer was lost and could not be made again (" + why +
                            "); drawing stops");
        return;
    }
    renderer_->background = background;
    engine_.log().info(std::string("renderer made again after a device reset: ") + driverName());
}

SdlWindow::~SdlWindow() {
    if (renderer_ && engine_.renderer() == renderer_.get()) engine_.setRenderer(nullptr);
    renderer_.reset();  // its textures belong to the SDL renderer below
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlWindow::driverName() const {
    static thread_local SDL_RendererInfo info;
    return sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_, &info) == 0 ? info.name : "none";
}

void SdlWindow::syncCameraSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    Camera& cam = engine_.camera();
    cam.screenWidth = w;
    cam.screenHeight = h;
}

Vec2 SdlWindow::toPixels(int x, int y) const {
    // Mouse coordinates are in window units; the camera works in drawable pixels (HiDPI).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Camera& cam = engine_.camera();
    float sx = ww > 0 ? float(cam.screenWidth) / ww : 1.0f,
          sy = wh > 0 ? float(cam.screenHeight) / wh : 1.0f;
    return {x * sx, y * sy};
}

int SdlWindow::fingerIndex(SDL_FingerID id, bool release) {
    auto it = fingers_.find(id);
    int index;
    if (it == fingers_.end()) {
        index = nextFinger_++;
        if (!release) fingers_[id] = index;
    } else {
        index = it->second;
        if (release) fingers_.erase(it);
    }
    if (fingers_.empty()) nextFinger_ = 1;
    return index;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::toggleFullscreen() {
#ifndef __ANDROID__
    const bool on = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine_.log().fault(std::string("full screen: ") + SDL_GetError());
        return;
    }
    syncCameraSize();
    engine_.log().info(on ? "full screen" : "windowed");
#endif
}

void SdlWindow::clipToPlayArea() {
    // SDL_RenderClear ignores the clip: the bars get the background colour, the scene stays
    // inside. The camera works in drawable pixels, the renderer's output may differ (HiDPI).
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    const Camera& cam = engine_.camera();
    const float sx = cam.screenWidth > 0 ? float(w) / cam.screenWidth : 1.0f;
    const float sy = cam.screenHeight > 0 ? float(h) / cam.screenHeight : 1.0f;
    const ScreenRect v = cam.viewport();
    const SDL_Rect clip{int(std::lround(v.x * sx)), int(std::lround(v.y * sy)),
                        int(std::lround(v.width * sx)), int(std::lround(v.height * sy))};
    SDL_RenderSetClipRect(sdlRenderer_, &clip);
}

void SdlWindow::redraw() {
    if (!renderer_) return;
    syncCameraSize();
    clipToPlayArea();
    renderer_->draw(engine_);
    SDL_RenderPresent(sdlRenderer_);
}

void SdlWindow::handle(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
            engine_.requestQuit(0);
            break;
        case SDL_RENDER_DEVICE_RESET:
            resetRenderer();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            in.queue(
                {e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown : InputEvent::PointerUp,
                 toPixels(e.button.x, e.button.y), 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.queue({InputEvent::PointerMove, toPixels(e.motion.x, e.motion.y), 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are 0..1 of the window; the camera works in pixels.
            const Camera& cam = engine_.camera();
            Vec2 p{e.tfinger.x * cam.screenWidth, e.tfinger.y * cam.screenHeight};
            InputEvent::Kind k = e.type == SDL_FINGERDOWN ? InputEvent::PointerDown
                                 : e.type == SDL_FINGERUP ? InputEvent::PointerUp
                                                          : InputEvent::PointerMove;
            in.queue({k, p, fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERUP)});
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                in.queue({InputEvent::Back, {}, 0});
            if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    syncCameraSize();
                    [[fallthrough]];
                case SDL_WINDOWEVENT_EXPOSED:
                    if (pause_.paused()) redraw();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    pause_.setAway(AwayReason::Minimised, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    pause_.setAway(AwayReason::Minimised, false);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    pause_.setAway(AwayReason::Hidden, true);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    // A window shown again is no longer minimised, whether or not a restore came.
                    pause_.setAway(AwayReason::Minimised, false);
                    pause_.setAway(AwayReason::Hidden, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pause_.setAway(AwayReason::FocusLost, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    pause_.setAway(AwayReason::FocusLost, false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    engine_.requestQuit(0);
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause_.setAway(AwayReason::Background, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause_.setAway(AwayReason::Background, false);
            break;
        case SDL_APP_TERMINATING:
            engine_.requestQuit(0);
            break;
    }
}

void SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlWindow::step(double seconds) {
    pumpEvents();
    if (engine_.quitRequested()) return;
    syncCameraSize();
    clipToPlayArea();
    engine_.frame(seconds);
    SDL_RenderPresent(sdlRenderer_);
}

void SdlWindow::run(std::optional<double> seconds) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    const double end = seconds ? engine_.clock().realTime() + *seconds : 0;
    double last = now();
    const double began = last;
    const uint64_t firstFrame = engine_.clock().frame();
    double deadline = last + kTargetFrameSeconds;
    // The frame before this one, for the frame times: when it started (negative: none to
    // count) and the scene it ended on.
    double frameStart = -1;
    auto recordFrame = [&](double until) {
        if (frameTimes_ && frameStart >= 0)
            frameTimes_->add(until - frameStart, engine_.activeSceneGeneration(),
                             engine_.activeSceneName());
        frameStart = -1;
    };
    while (!engine_.quitRequested()) {
        if (pause_.paused()) {
            recordFrame(now());
            // No frame runs while paused: sleep in SDL until an event comes.
            SDL_Event e;
            if (SDL_WaitEvent(&e)) handle(e);
            last = now();
            deadline = last + kTargetFrameSeconds;
            continue;
        }
        double t = now();
        recordFrame(t);
        frameStart = t;
        step(std::min(kMaxFrameSeconds, t - last));
        last = t;
        if (engine_.quitRequested() || (seconds && engine_.clock().reachedReal(end))) break;
        // Frame cap on absolute deadlines, so the average holds at 60 fps; after a long frame
        // the schedule restarts instead of racing to catch up.
        t = now();
        if (t < deadline) SDL_Delay(static_cast<Uint32>((deadline - t) * 1000.0));
        deadline = std::max(deadline + kTargetFrameSeconds, now());
    }
    recordFrame(now());
    const double took = now() - began;
    const auto frames = static_cast<double>(engine_.clock().frame() - firstFrame);
    char line[96];
    std::snprintf(line, sizeof line, "window ran %.0f frames in %.2f s (%.1f fps)", frames, took,
                  took > 0 ? frames / took : 0.0);
    engine_.log().info(line);
}

}  // namespace kk
