#pragma once
// The game's window: SDL video, a renderer with vsync, the frame loop on real time, and the
// translation of SDL's events into engine input, camera size, pause and quit.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/os/app_pause.h"

namespace kk {

class FrameTimes;

class Engine;

class SdlWindow {
  public:
    static constexpr double kMaxFrameSeconds = 0.1;
    static constexpr double kTargetFrameSeconds = 1.0 / 60.0;

    struct Options {
        int width = 1280;  // desktop window size in screen coordinates
        int height = 720;
        bool fullscreen = false;  // forced on for Android
        const char* title = "Kids Kitchen";
    };

    /// Opens the window and its renderer (accelerated with vsync, else software) and installs
    /// the renderer on `engine`; sets the camera's screen size to the drawable size. Null when
    /// no window can be had, with the reason in `why` when given (the caller says it), else as a
    /// fault line. `engine` must outlive the window.
    static std::unique_ptr<SdlWindow> open(Engine& engine, const Options& options,
                                           std::string* why = nullptr);
    /// Takes the renderer off the engine, then closes the renderer, window and video.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Handles every pending SDL event (see handle()).
    void pumpEvents();
    /// Mouse and touch become the primary pointer (queued input events in drawable pixels),
    /// Escape and the Android back key queue Back, F11 toggles full screen (desktop), a resize
    /// sets the camera's screen size, closing the window requests quit with code 0.
    /// Minimising, hiding or leaving the window, or the app going to the background, pauses
    /// the app (see AppPause: once however many of them hold) and the last of them undone
    /// resumes it; a paused window that is uncovered is drawn again as it stood. A device reset
    /// (the GL context lost, on Android) makes the renderer again; the scene's pictures are
    /// uploaded again on the next draw.
    void handle(const SDL_Event& e);
    /// One frame of `seconds`: pending events, engine.frame (which draws, clipped to the
    /// camera's play area, the bars in the renderer's background colour), present.
    void step(double seconds);
    /// Frames on real time until quit is requested, or until `seconds` of engine time have
    /// passed. Each frame lasts the real time since the last, at most kMaxFrameSeconds; vsync
    /// paces presentation and a 60 fps cap stands in where vsync does not hold. While the app
    /// is paused it runs no frame and blocks waiting for events; the time away does not count.
    void run(std::optional<double> seconds);
    /// Draws the scene as it stands and presents it, running no frame.
    void redraw();
    /// While set, run() records each frame's real time into `times`: from its start to the next
    /// frame's start (the frame's work, its present and the cap's wait), the last one to the end
    /// of the run; time paused does not count.
    void setFrameTimes(FrameTimes* times) { frameTimes_ = times; }
    /// Switches between a window and desktop full screen (not on Android, always full screen).
    void toggleFullscreen();

    /// True while the app is paused by the window (minimised, hidden, unfocused, background).
    bool paused() const { return pause_.paused(); }
    AppPause& appPause() { return pause_; }
    bool fullscreen() const;
    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }
    /// Name of SDL's render driver in use ("opengl", "software", ...).
    const char* driverName() const;

  private:
    explicit SdlWindow(Engine& engine) : engine_(engine), pause_(engine) {}
    /// Starts SDL's video on a driver that shows a window; false with `why` set when none can.
    static bool initVideo(std::string& why);
    /// Opens the SDL renderer (accelerated with vsync, else software) and ours over it, and
    /// installs ours on the engine; false, with an error logged, when there is none.
    bool makeRenderer(std::string& why);
    /// After SDL_RENDER_DEVICE_RESET (Android took the GL context away): both renderers anew.
    void resetRenderer();
    void syncCameraSize();
    Vec2 toPixels(int x, int y) const;
    void clipToPlayArea();
    int fingerIndex(SDL_FingerID id, bool release);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool videoInit_ = false;
    AppPause pause_;
    std::map<SDL_FingerID, int> fingers_;  // touch fingers by SDL id; the mouse is finger 0
    int nextFinger_ = 1;
    FrameTimes* frameTimes_ = nullptr;
};

}  // namespace kk
