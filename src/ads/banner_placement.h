#pragma once
// Where the standard banner may show under the families rules: only when its status wants it and
// nothing covers the screen (the ad panel, a full-screen ad, a panel, a question, a fade, the
// grown-up gate), and in a kitchen only in the top-left corner of the strip beside the 4:3 play
// area when that strip is wide enough for it, else hidden. It is told when something opens or
// closes: the ad manager's own panel and full-screen ads, and every cover that announces itself
// through ScreenCovers (the shell's panels and exit question, the kit's fades, the gate). For
// pictures of a scene that cover the screen without code saying so (a scene file activating a
// node), it keeps the scene's screen-sized pictures drawn above its backdrop, found once at
// each scene load (and again when the screen's size or the scene's pictures change), and looks
// at those few each frame.
#include <cstdint>
#include <vector>

#include "ads/ad_network.h"
#include "platform/core/ref.h"
#include "platform/ui/camera.h"

namespace kk {

class MobAdsNetwork;
class Scene;
class UiImage;

class BannerPlacement {
  public:
    /// What decides the banner's place, gathered from the screen.
    struct Screen {
        bool inKitchen = false;
        /// Width of the strip beside the 4:3 play area, and the banner's, in pixels.
        float stripWidth = 0;
        float bannerWidth = 0;
        /// A full-screen ad, the ad panel or anything else covers the screen.
        bool covered = false;
    };
    /// Whether the banner may show, and where (`where` starts as its own position).
    static bool allowed(const Screen& s, bool overPlayArea, bool overCovers, AdPosition& where);
    /// An image covers the screen: enabled, at least faintly opaque, drawn above the scene's
    /// backdrop (sorting order above 0) and over all four corners of the play area.
    static bool covers(const UiImage& image, const Camera& camera);

    explicit BannerPlacement(MobAdsNetwork& owner) : m_(owner) {}

    /// Applies the wanted status and the screen to the banner view (when the rules place it).
    void place();
    /// Something that covers the screen opened or closed: placed again now.
    void coversChanged();
    /// A new banner view, placed nowhere yet.
    void viewReplaced(AdPosition at);
    /// The view was hidden by the game.
    void viewHidden() { shown_ = 0; }
    /// The rules place banners (not the plain rules, where the banner shows as asked).
    bool placesBanners() const;
    /// Something covers the screen now.
    bool screenCovered();
    /// The scene's pictures kept as possible covers (for tests).
    size_t coverCandidates() const { return candidates_.size(); }

  private:
    bool allowedNow(AdPosition& where);
    void findCandidates();

    MobAdsNetwork& m_;
    int shown_ = -1;  // what was last applied to the view: -1 nothing yet, 0 hidden, 1 shown
    AdPosition placedAt_ = AdPosition::Top;
    std::vector<Ref<UiImage>> candidates_;
    uint64_t candidatesOf_ = ~uint64_t{0};  // the load number of the scene they were found in
    ScreenRect viewportOf_;
    uint64_t componentsOf_ = 0;
};

}  // namespace kk
