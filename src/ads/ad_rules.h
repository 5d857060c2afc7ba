#pragma once
// The rules every ad of the run keeps, in one record read by the ad manager, the simulated
// networks and the icon slots. Two profiles: the families rules (the default: the game is played
// by young children who cannot read) and the plain rules the ad manager was first built with.
#include <string>

namespace kk {

class Engine;

struct AdRules {
    /// Which profile this is; the grown-up gate is required under the families profile only.
    bool families = true;
    /// App-open ads are loaded and shown when the app comes back from the background.
    bool appOpenAds = false;
    /// An interstitial needs a dish finished since the last one (so none on the first trip).
    bool interstitialNeedsFinishedDish = true;
    /// Side of a full-screen ad's close control in world units (1.25: 90 px at 1280 x 720).
    float closeControlUnits = 1.25f;
    /// Real seconds the ad panel may stand with no full-screen ad open; negative: no limit.
    double panelAloneSeconds = 3.0;
    /// A full-screen ad may still open after its panel has gone, or over a kitchen loaded since
    /// it was shown; off: such a show is cancelled before it opens.
    bool lateFullScreenAds = false;
    /// Banners may sit over a kitchen; off: only in a strip beside its 4:3 play area, or hidden.
    bool bannerOverPlayArea = false;
    /// The medium-rectangle banner is requested and shown.
    bool mediumRectangle = false;
    /// Banners may be drawn over a panel, a fade, the ad panel or a full-screen ad; off: one
    /// placement on screen at a time and none over anything that covers the screen.
    bool bannersOverCovers = false;
    /// Every request is tagged child-directed and for users under the age of consent, asks for
    /// non-personalised ads and carries no advertising id.
    bool childDirectedRequests = true;
    /// Picture of the frame a cross-promotion icon is shown in; empty: the scene's own.
    std::string iconFrameSprite = "art/ads/icon_ad_frame.png";

    /// The families profile (`families` true) or the plain one.
    static AdRules profile(bool families);
};

/// The rules of `engine`'s run: those of its ad network host, else the families profile.
const AdRules& adRules(Engine& engine);

/// Makes `rules` the run's (on the ad network host, which must be installed) and, when the
/// profile is fixed or changes, switches the grown-up gate with it (on for families). `fixed`:
/// chosen for the whole run (the command line); a later call that is not fixed (the ad
/// manager's own setting) then changes nothing. False when no host is installed or the rules
/// were fixed before.
bool useAdRules(Engine& engine, const AdRules& rules, bool fixed = false);

}  // namespace kk
