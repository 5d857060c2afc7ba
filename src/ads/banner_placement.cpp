#include "ads/banner_placement.h"

#include <algorithm>
#include <iterator>

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "run/screen_covers.h"

namespace kk {

namespace {
// An image covers the screen when it is at least this opaque.
constexpr float kCoverAlpha = 0.02f;

bool overAllCorners(const UiImage& img, const Camera& cam) {
    const ScreenRect v = cam.viewport();
    const Vec2 corners[] = {{v.x + 1, v.y + 1},
                            {v.x + v.width - 2, v.y + 1},
                            {v.x + 1, v.y + v.height - 2},
                            {v.x + v.width - 2, v.y + v.height - 2}};
    return std::all_of(std::begin(corners), std::end(corners),
                       [&](Vec2 c) { return img.hitTest(c, cam); });
}

bool sameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A cover announced through ScreenCovers: shown while active, by a picture of its own or of a
// child that covers the screen (a fade at rest, clear, covers nothing).
bool announcedCovers(SceneNode& n, const Camera& cam) {
    if (!n.activeInHierarchy()) return false;
    if (const UiImage* img = n.getComponent<UiImage>(); img && BannerPlacement::covers(*img, cam))
        return true;
    for (const auto& child : n.children())
        if (child->activeSelf() && announcedCovers(*child, cam)) return true;
    return false;
}
}  // namespace

bool BannerPlacement::allowed(const Screen& s, bool overPlayArea, bool overCovers,
                              AdPosition& where) {
    if (!overPlayArea && s.inKitchen) {
        // The kitchen's play area is the 4:3 middle of the screen; the banner may only take a
        // top corner of the strip beside it, when the strip is wide enough to hold it.
        if (s.bannerWidth > s.stripWidth) return false;
        where = AdPosition::TopLeft;
    }
    return overCovers || !s.covered;
}

bool BannerPlacement::covers(const UiImage& img, const Camera& cam) {
    if (!img.enabled() || img.color.a < kCoverAlpha) return false;
    if (sortingOrderOf(img.node()) <= 0) return false;
    return overAllCorners(img, cam);
}

bool BannerPlacement::placesBanners() const {
    const AdRules& r = m_.rules();
    return !r.bannersOverCovers || !r.bannerOverPlayArea;
}

void BannerPlacement::viewReplaced(AdPosition at) {
    shown_ = -1;
    placedAt_ = at;
}

void BannerPlacement::coversChanged() {
    if (MobAdsNetwork::instance(m_.engine()) == &m_ && placesBanners()) place();
}

void BannerPlacement::place() {
    BannerView* view = m_.bannerView.get();
    if (!view) return;
    AdPosition where = m_._bannerPosition;
    const bool on = m_.statusOfBanner == BannerStatus::Show && allowedNow(where);
    if (on && where != placedAt_) {
        view->setPosition(where);
        placedAt_ = where;
    }
    if (int(on) == shown_) return;
    shown_ = on;
    if (on)
        view->show();
    else
        view->hide();
}

bool BannerPlacement::allowedNow(AdPosition& where) {
    const AdRules& r = m_.rules();
    Screen s;
    s.inKitchen = m_.inKitchen();
    if (!r.bannerOverPlayArea && s.inKitchen) {
        const ScreenRect v = m_.engine().camera().viewport();
        s.stripWidth = (v.width - v.height * Camera::kNarrowestAspect) / 2;
        s.bannerWidth = m_.bannerView->widthInPixels();
        // Hidden for want of room: what covers the screen does not matter.
        if (s.bannerWidth > s.stripWidth) return false;
    }
    if (!r.bannersOverCovers) {
        SceneNode* panel = m_.AdPanal.get();
        s.covered = m_.isAdRunning || m_.isAppOpenRunning ||
                    (panel && panel->activeInHierarchy()) || screenCovered();
    }
    return allowed(s, r.bannerOverPlayArea, r.bannersOverCovers, where);
}

bool BannerPlacement::screenCovered() {
    Engine& e = m_.engine();
    // Presses held off, as through a fade between a kitchen's stages.
    if (e.eventSystem().pressesBlocked()) return true;
    const Camera& cam = e.camera();
    Scene* active = &e.activeScene();
    for (const NodeRef& c : ScreenCovers::live(e)) {
        SceneNode* n = c.get();
        if (n && n->scene() == active && announcedCovers(*n, cam)) return true;
    }
    findCandidates();
    for (const Ref<UiImage>& ref : candidates_) {
        const UiImage* img = ref.get();
        if (img && img->node().activeInHierarchy() && covers(*img, cam)) return true;
    }
    return false;
}

// The scene's pictures that may cover the screen: drawn above the backdrop and the size of the
// screen, whether shown yet or not. Found again only when the scene or the screen's size changes,
// or a component was added (a picture made at run time); a picture destroyed drops out by itself.
void BannerPlacement::findCandidates() {
    Engine& e = m_.engine();
    const Camera& cam = e.camera();
    const uint64_t active = e.activeSceneGeneration();
    const ScreenRect v = cam.viewport();
    if (active == candidatesOf_ && sameRect(v, viewportOf_) &&
        e.componentsRegistered() == componentsOf_)
        return;
    candidatesOf_ = active;
    viewportOf_ = v;
    componentsOf_ = e.componentsRegistered();
    candidates_.clear();
    for (UiImage* img : e.findAll<UiImage>(/*includeInactive=*/true)) {
        const SceneNode& n = img->node();
        if (n.scene() != &e.activeScene() || sortingOrderOf(n) <= 0) continue;
        if (overAllCorners(*img, cam)) candidates_.emplace_back(img);
    }
}

}  // namespace kk
