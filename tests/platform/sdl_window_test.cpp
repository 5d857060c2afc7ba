// The SDL backend on SDL's dummy video and audio drivers: a window, frames, SDL's events turned
// into engine input, pause and quit, and the demo scene drawn with its art.
#include "platform/backends/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/registry.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_os.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "testkit/testkit_registry.h"

namespace kk {
namespace {

// Appends the argument of each call in arrival order, so a test can tell one merged pause from
// several repeated ones.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void onApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Holds an engine with a 640 by 360 window on it. Tests put events into SDL's own queue and then
// call step or pumpEvents to have them handled.
class DummyWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads these variables when its video and audio subsystems start, so they are set
        // before the backends are made. The last argument, 1, replaces a value the environment
        // already has.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        e.audio().setBackend(std::make_unique<SdlAudio>(e.clock(), e.log()));
        window = SdlWindow::open(e, {640, 360});
        // Calling back() on an empty list is undefined, so the message takes the last log line
        // only when there is one.
        ASSERT_TRUE(window) << (e.log().lines().empty() ? "" : e.log().lines().back().text);
    }
    void TearDown() override {
        // The window was opened on e, so it goes first, while the engine is still alive.
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error. ASSERT leaves only this helper, so the calling test goes on after a failed
    // push.
    void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1); }
    // Window events name their window by id. Taking the id from the open window makes the event
    // look like SDL's own.
    SDL_Event windowEvent(Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        ev.window.windowID = SDL_GetWindowID(window->window());
        return ev;
    }
    Engine e;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(DummyWindow, RunsFramesAndDrawsTheDemo) {
    EXPECT_EQ(e.renderer(), &window->renderer());
    EXPECT_EQ(e.camera().screenWidth, 640);
    EXPECT_EQ(e.camera().screenHeight, 360);
    installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
    ComponentRegistry reg;
    registerPlatformComponents(reg);
    registerTestComponents(reg);  // the demo's own component
    SceneLoader loader(reg, std::string(KK_SOURCE_DIR) + "/tests/fixtures");
    loader.install(e);
    ASSERT_TRUE(e.loadSceneNow("demo"));
    // Five steps of a sixtieth of a second: the frame counter gains one in each and must read 5.
    for (int i = 0; i < 5; ++i) window->step(1.0 / 60);
    EXPECT_EQ(e.clock().frame(), 5u);
    EXPECT_GE(window->renderer().lastStats().quads, 5) << "background, wheel, spoke, star, button";
    EXPECT_FALSE(e.log().containsError("image")) << "the demo's art is all there";
}

TEST_F(DummyWindow, MouseTouchAndKeysBecomeEngineInput) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 50;
    push(down);
    // The ThisFrame answers belong to the latest step, so they are read right after the step that
    // handled the event.
    window->step(1.0 / 60);
    EXPECT_TRUE(e.input().pointerPressedThisFrame());
    EXPECT_EQ(e.input().pointerPosition(), (Vec2{100, 50}));

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    SDL_Event fromTouch = down;  // the mouse copy of a touch is not a second press
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    push(fromTouch);
    // The release and the touch's copy are handled in this one step, so a copy taken for a press
    // would make pointerPressedThisFrame true below.
    window->step(1.0 / 60);
    EXPECT_TRUE(e.input().pointerReleasedThisFrame());
    EXPECT_FALSE(e.input().pointerPressedThisFrame());

    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 of 640 is x 320, and 0.25 of 360
    // is y 90.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    push(touch);
    window->step(1.0 / 60);
    EXPECT_TRUE(e.input().pointerPressedThisFrame());
    EXPECT_EQ(e.input().pointerPosition(), (Vec2{320, 90})) << "normalised touch becomes pixels";
    // The finger id is still 77, so this lifts the finger that went down.
    touch.type = SDL_FINGERUP;
    push(touch);
    window->step(1.0 / 60);
    EXPECT_TRUE(e.input().pointerReleasedThisFrame());

    // Escape and Android's Back key must both arrive as the same engine input.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = key;
        push(k);
        window->step(1.0 / 60);
        EXPECT_TRUE(e.input().backPressedThisFrame()) << SDL_GetKeyName(key);
    }
}

TEST_F(DummyWindow, AwayPausesOnceResizeFollowsAndCloseQuits) {
    auto& probe = e.createNode("probe").addComponent<PauseProbe>();
    // Three signs of being away are queued before a single pump, and the probe must hear one pause
    // for them, not three.
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    push(bg);
    window->pumpEvents();
    EXPECT_TRUE(window->paused());
    EXPECT_TRUE(e.clock().appPaused);
    // Two of the three signs are undone here. Focus is still lost, so the pause has to hold.
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    push(bg);
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    window->pumpEvents();
    EXPECT_TRUE(window->paused()) << "restored but still without focus";
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->pumpEvents();
    EXPECT_FALSE(window->paused());
    EXPECT_FALSE(e.clock().appPaused);
    // The three away events gave one true, the partial return gave nothing, and regaining focus
    // gave one false.
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));

    // Unmapped by the window system and mapped again: shown means no longer minimised either.
    push(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window->pumpEvents();
    EXPECT_TRUE(window->paused());
    push(windowEvent(SDL_WINDOWEVENT_SHOWN));
    window->pumpEvents();
    EXPECT_FALSE(window->paused());
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false, true, false}));

    // No event is pushed by hand: a size set through SDL has to reach the camera within the next
    // step.
    SDL_SetWindowSize(window->window(), 800, 400);
    window->step(1.0 / 60);
    EXPECT_EQ(e.camera().screenWidth, 800);
    EXPECT_EQ(e.camera().screenHeight, 400);
    EXPECT_FLOAT_EQ(e.camera().halfHeight, 5.0f) << "the design height stays";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window->run(std::nullopt);  // returns at once: the quit event ends the loop
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(e.exitCode(), 0);
}

TEST_F(DummyWindow, F11TogglesDesktopFullScreen) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    push(f11);
    window->pumpEvents();
    EXPECT_TRUE(window->fullscreen());
    // SDL's desktop flag contains the plain full screen bit and one more, so the masked value is
    // compared with the whole flag. A test for nonzero would also accept ordinary full screen.
    EXPECT_EQ(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    f11.key.repeat = 1;  // a held key does not flicker
    push(f11);
    window->pumpEvents();
    EXPECT_TRUE(window->fullscreen());
    // With repeat back at 0 the same event counts as a new press and toggles back.
    f11.key.repeat = 0;
    push(f11);
    window->pumpEvents();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(e.input().backPressedThisFrame());
}

// The colour of drawable pixel (x, y) of the last frame.
SDL_Color pixelAt(SdlWindow& w, int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    // If reading fails, px stays 0 and the colour comes out as zero in all channels, which fails
    // both the bar check and the play area check.
    Uint32 px = 0;
    SDL_RenderReadPixels(SDL_GetRenderer(w.window()), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    // ARGB8888 keeps alpha in the top byte, then red, green and blue: 0xFF0000FF gives r 0, g 0, b
    // 255, a 255.
    return {Uint8(px >> 16), Uint8(px >> 8), Uint8(px), Uint8(px >> 24)};
}

TEST_F(DummyWindow, TheSceneIsDrawnOnThePlayAreaAndTheBarsKeepTheBackground) {
    // A blue picture far larger than any view: wherever it shows, the play area is.
    SceneNode& wall = e.createNode("wall");
    wall.rect().size = {100, 100};
    wall.addComponent<Canvas>();
    wall.addComponent<UiImage>().color = {0, 0, 1, 1};
    // Red behind a blue wall: a bar pixel has r 255 and b 0, a play area pixel the reverse, so one
    // pixel settles which it is.
    window->renderer().background = {1, 0, 0, 1};
    struct Shape {
        int w, h;
        std::vector<SDL_Point> bars, inside;
    };
    // The play area is at most 13/6 as wide as it is tall, and at least 4/3. A height of 320 gives
    // 693 px, leaving (960 - 693) / 2 = 133 on each side; a width of 480 gives 360 px, leaving 60
    // above and below.
    const Shape shapes[] = {
        {960, 320, {{10, 160}, {949, 160}}, {{200, 160}}},  // 3:1: 693 px wide, from x 133
        {480, 480, {{240, 10}, {240, 470}}, {{240, 65}}},   // 1:1: 360 px tall, from y 60
        {640, 360, {}, {{1, 1}, {638, 358}}},               // 16:9: all of it
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SDL_SetWindowSize(window->window(), s.w, s.h);
        window->step(1.0 / 60);
        // The points fit this size only, so a resize that did not arrive stops the test before it
        // reads pixels.
        ASSERT_EQ(e.camera().screenWidth, s.w);
        for (SDL_Point p : s.bars) {
            SDL_Color c = pixelAt(*window, p.x, p.y);
            EXPECT_TRUE(c.r == 255 && c.b == 0) << "bar at " << p.x << "," << p.y;
        }
        for (SDL_Point p : s.inside) {
            SDL_Color c = pixelAt(*window, p.x, p.y);
            EXPECT_TRUE(c.r == 0 && c.b == 255) << "play area at " << p.x << "," << p.y;
        }
    }
}

TEST_F(DummyWindow, ADeviceResetMakesTheRendererAgainAndTheSceneStillDraws) {
    // What Android does when it takes the GL context away: every texture is gone.
    installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
    SceneNode& wall = e.createNode("wall");
    wall.rect().size = {100, 100};
    wall.addComponent<Canvas>();
    auto& img = wall.addComponent<UiImage>();
    img.sprite = e.assets().sprite("art/ui/next.png");
    img.color = {0, 0, 1, 1};
    window->renderer().background = {1, 0, 0, 1};
    SDL_SetWindowSize(window->window(), 960, 320);
    window->step(1.0 / 60);
    // A copy, not a reference, because the reset replaces the renderer these numbers came from.
    const SdlRenderer::Stats before = window->renderer().lastStats();
    // With no texture in use before, equal sums after the reset would prove nothing.
    ASSERT_GT(before.textures + before.atlasPages, 0);

    SDL_Event reset{};
    // The event is pushed by hand and must be enough to rebuild the renderer, with the frame drawn
    // in that same step.
    reset.type = SDL_RENDER_DEVICE_RESET;
    push(reset);
    window->step(1.0 / 60);
    EXPECT_TRUE(e.log().contains("renderer made again after a device reset"));
    EXPECT_EQ(e.renderer(), &window->renderer());
    EXPECT_EQ(window->renderer().lastStats().quads, before.quads);
    // Textures and atlas pages are added together, so the picture counts wherever the renderer
    // keeps it.
    EXPECT_EQ(window->renderer().lastStats().textures + window->renderer().lastStats().atlasPages,
              before.textures + before.atlasPages)
        << "the picture's texture made again from its file's bytes";
    SDL_Color bar = pixelAt(*window, 10, 160);
    EXPECT_TRUE(bar.r == 255 && bar.b == 0) << "the bars keep the background colour";
    EXPECT_FALSE(e.log().containsError("image")) << "no picture turned into a placeholder";
}

TEST(SdlOsServices, KeepsTheSchemeCheckAndTheScreenAwakeFlag) {
    Log log;
    SdlOs os(log);
    // The log is not cleared between addresses. Each check looks for the address itself, so an
    // earlier refusal cannot satisfy it. The last one has a web scheme and is refused for its
    // space.
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "http://a b"}) {
        EXPECT_FALSE(os.openUrl(url)) << url;
        EXPECT_TRUE(log.containsError(url)) << "refused before SDL is asked: " << url;
    }
    os.keepScreenOn(true);
    EXPECT_TRUE(os.screenKeptOn());
    os.keepScreenOn(false);
    EXPECT_FALSE(os.screenKeptOn());
}

}  // namespace
}  // namespace kk
