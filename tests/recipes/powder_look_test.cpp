// Every powder leaves its mark: the follow-the-hints player cooks each kitchen with the real
// pictures, and as each powder starts to pour the screen around where it falls is drawn (by
// SDL's software renderer, without particles and hands, so only what stays counts), then again
// half a second later: enough of those pixels must have changed (grains of salt on the milk,
// sugar in the water, a tint of spice on the vegetables).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "app/drivers/autoplay.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/render/render_components.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// Compares two snapshots of a running scene, one taken as a given particle effect starts playing
// and one half a second of game time later, and measures how much of the picture under the effect
// has changed. Each test parameter gets its own run, in which pourAndLook drives the engine frame
// by frame with the autoplayer. Screen renders the engine's current state into memory and hands
// back a copy of the pixels, so the two snapshots can be held side by side for changed. The
// camera, the drawing surface and the pixel box must agree on one size, which these constants set.
constexpr int kW = 1280, kH = 720;

struct Powder {
    const char* scene;
    const char* pour;  // the pour's particle effect
};

// Both defaults make the test fail: a run that stops early leaves poured false, and a pour whose
// second snapshot is never reached keeps a share of 0.
struct Marks {
    bool poured = false;
    double changedShare = 0;  // of the pixels around where it falls
};

// Keeps a reference to the engine, so it must not outlive it; pourAndLook declares it after the
// run for that reason.
class Screen {
  public:
    Screen(Engine& e) : e_(e) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        sw_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<SdlRenderer>(sw_, e.log());
    }
    ~Screen() {
        // The SdlRenderer works on sw_, and sw_ draws into surface_, so they go in that order.
        // Left to the member's own destruction, renderer_ would outlive both.
        renderer_.reset();
        if (sw_) SDL_DestroyRenderer(sw_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The screen's pixels, drawn without particles or hands (what moves, not what stays).
    std::vector<uint32_t> draw() {
        std::vector<Component*> off;
        // Only components that are enabled now are collected, so switching them back on below
        // leaves those already off untouched.
        for (ParticleEffect* p : e_.findAll<ParticleEffect>())
            if (p->enabled()) off.push_back(p);
        for (UiImage* img : e_.findAll<UiImage>())
            if (img->enabled() && (img->node().name == "hand" || img->node().name == "hint" ||
                                   (img->node().parent() && img->node().parent()->name == "hand")))
                off.push_back(img);
        for (Component* c : off) c->setEnabled(false);
        renderer_->draw(e_);
        // SDL may queue draw commands, so they are flushed before the surface's pixels are read.
        SDL_RenderFlush(sw_);
        for (Component* c : off) c->setEnabled(true);
        const auto* px = static_cast<const uint32_t*>(surface_->pixels);
        std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
        // Copied row by row because pitch is a row's length in bytes and may include padding;
        // dividing by 4 turns it into 32-bit pixels.
        for (int y = 0; y < kH; ++y)
            std::copy_n(px + y * (surface_->pitch / 4), kW, out.begin() + y * kW);
        return out;
    }

  private:
    Engine& e_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sw_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// The share of pixels in the box that differ by more than a faint step in some channel.
double changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0,
               int x1, int y1) {
    int n = 0, all = 0;
    // The box is clipped to the screen, so one partly outside counts only its visible pixels, and
    // one wholly outside gives 0.
    for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) {
            const uint32_t p = a[y * kW + x], q = b[y * kW + x];
            int d = 0;
            // Shifts 0, 8 and 16 cover the three colour channels and leave alpha out. The largest
            // difference decides: 200 against 224 is 24 and does not count, 200 against 225 does.
            for (int s = 0; s < 24; s += 8)
                d = std::max(d, std::abs(static_cast<int>((p >> s) & 255) -
                                         static_cast<int>((q >> s) & 255)));
            n += d > 24;
            ++all;
        }
    return all ? static_cast<double>(n) / all : 0;
}

Marks pourAndLook(const Powder& w) {
    Marks m;
    auto prefs = test::freshFolder("powder");
    {
        test::GameRun run(prefs);
        Engine& e = run.engine;
        // worldToScreen results are used below as indices into the drawn pixels, so the camera
        // takes the surface's size.
        e.camera().screenWidth = kW;
        e.camera().screenHeight = kH;
        const AssetPaths paths{std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR};
        installSpriteLoader(e.assets(), paths);
        installHeadlessClipLoader(e.assets(), paths);
        if (!e.loadSceneNow(w.scene)) return m;
        SceneNode* node = e.findNode(w.pour);
        ParticleEffect* pour = node ? node->getComponent<ParticleEffect>() : nullptr;
        if (!pour) return m;
        Screen screen(e);
        Autoplay player(
            e, [](const std::string&) {}, AutoplayOptions{});
        bool was = false;
        double lookAt = -1;
        std::vector<uint32_t> before;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int i = 0; i < 60 * 900 && !player.finished(); ++i) {
            player.beforeFrame(Engine::kHeadlessFrame);
            const bool now = pour->isPlaying();
            // Catches the change from still to playing, and only the first time, since lookAt
            // stays set afterwards.
            if (now && !was && lookAt < 0) {
                // Around where its grains fall: a box under the pour, down to where they end.
                const Vec3 o = pour->node().worldPosition();
                // Distance fallen is speed times lifetime plus half gravity times lifetime
                // squared: lifetime 0.5, speed 2 and gravity 4 give 1 + 0.5 = 1.5 units, so the
                // box ends 2.5 below the pour.
                const float fall = pour->settings.lifetime * pour->settings.speed +
                                   0.5f * std::fabs(pour->settings.gravity.y) *
                                       pour->settings.lifetime * pour->settings.lifetime;
                const Vec2 a = e.camera().worldToScreen({o.x - 0.8f, o.y - 0.2f, 0});
                const Vec2 b = e.camera().worldToScreen({o.x + 0.8f, o.y - fall - 1.0f, 0});
                // Sorted by min and max, as changed needs x0 below x1 and y0 below y1 whichever
                // way the screen's axes run.
                x0 = static_cast<int>(std::min(a.x, b.x));
                x1 = static_cast<int>(std::max(a.x, b.x));
                y0 = static_cast<int>(std::min(a.y, b.y));
                y1 = static_cast<int>(std::max(a.y, b.y));
                before = screen.draw();
                lookAt = e.clock().time() + 0.5;
                m.poured = true;
            }
            was = now;
            e.frame(Engine::kHeadlessFrame);
            if (lookAt >= 0 && e.clock().time() >= lookAt) {
                m.changedShare = changed(before, screen.draw(), x0, y0, x1, y1);
                break;
            }
        }
    }
    // Runs after the inner block has closed, so the game run using the folder is already gone.
    std::filesystem::remove_all(prefs);
    return m;
}

class PowderLook : public ::testing::TestWithParam<Powder> {};

TEST_P(PowderLook, ThePowderMarksWhatItFallsOnWithinHalfASecond) {
    const Marks m = pourAndLook(GetParam());
    ASSERT_TRUE(m.poured) << GetParam().pour << " never poured";
    // One pixel in a hundred is enough: 200 in a box of 100 by 200.
    EXPECT_GE(m.changedShare, 0.01) << GetParam().pour;
}

INSTANTIATE_TEST_SUITE_P(Powders, PowderLook,
                         ::testing::Values(Powder{"2CholayBathuray", "kitchen/demo1/saltPS"},
                                           Powder{"2CholayBathuray", "kitchen/demo3/haldiPs"},
                                           Powder{"2CholayBathuray", "kitchen/demo3/lalMirchiPs"},
                                           Powder{"3Samosay", "kitchen/demo1/saltPs"},
                                           Powder{"3Samosay", "kitchen/demo1/flourPs"},
                                           Powder{"3Samosay", "kitchen/demo3/redMirchiPs"},
                                           Powder{"4Dosa", "kitchen/demo1/sugarPS"},
                                           Powder{"4Dosa", "kitchen/demo4/saltPs1"},
                                           Powder{"4Dosa", "kitchen/demo4/redMirchiPs"},
                                           Powder{"5VadaPau", "kitchen/demo3/saltPs1"},
                                           Powder{"5VadaPau", "kitchen/demo3/redMirchiPs"},
                                           Powder{"6Baryani", "kitchen/demo1/sugarPS"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the pour's path is kept whole: the first row becomes
                             // CholayBathuray_kitchen_demo1_saltPS.
                             std::string n =
                                 std::string(info.param.scene).substr(1) + "_" + info.param.pour;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace kk
