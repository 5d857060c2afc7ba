#include "recipes/look_harness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "interaction/alpha_button_click_mask.h"
#include "interaction/carry.h"
#include "interaction/guest.h"
#include "interaction/hand_indicator_controller.h"
#include "interaction/indicator_manager.h"
#include "interaction/rubbable_tool.h"
#include "interaction/tap_to_eat.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_cutouts.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "shell/home_button.h"
#include "shell/shell_fixture.h"

namespace kk::test::look {

namespace {

// 90 px on the 1280 x 720 screen.
constexpr float kFinger = 90 / kPixelsPerUnit;
// Where the fingertip lies in the hand picture, as a fraction of its rectangle (y up).
constexpr Vec2 kHandTip{0.26f, 0.82f};
// Frames a piece may still be falling into its pot.
constexpr int kFallingFrames = 30;
// How far a hint's aim may lie from the middle of what it asks for (about 22 px).
constexpr float kHintAimSlack = 0.3f;
// Frames a flame may burn with its pot just lifted off it or not yet set down (a tenth of a
// second).
constexpr int kFlameGrace = 6;
// A pot or pan over a burner: a picture at least this wide (no hand, piece or bowl, not the whole
// kitchen) covering the point this far above the fire, where a pot's body stands.
constexpr float kPotWidth = 2.5f, kPotMaxWidth = 8.0f, kPotAbove = 0.8f;
// Where the bottom of what casts a shadow may be, below and above the shadow's middle.
constexpr float kShadowBelow = 0.45f, kShadowAbove = 0.6f;

// Presses a finger could make around a target: its middle and eight points 44 px out.
std::vector<Vec3> fingerRing(Vec3 c) {
    const float d = 44.0f / kPixelsPerUnit, k = d * 0.7071f;
    return {c,
            {c.x + d, c.y, 0},
            {c.x - d, c.y, 0},
            {c.x, c.y + d, 0},
            {c.x, c.y - d, 0},
            {c.x + k, c.y + k, 0},
            {c.x - k, c.y + k, 0},
            {c.x + k, c.y - k, 0},
            {c.x - k, c.y - k, 0}};
}

// What a press at `w` reaches: the button's node for a UI press, else the collider's node.
SceneNode* reached(Engine& e, Vec3 w) {
    Vec2 s = e.camera().worldToScreen(w);
    if (UiImage* img = e.eventSystem().uiHit(s)) {
        Button* b = img->node().getComponentInParent<Button>();
        return b ? &b->node() : &img->node();
    }
    auto hit = e.physics().raycast(e.camera().screenPointToRay(s), ~0u);
    return hit ? &hit->collider->node() : nullptr;
}

// The button a press on `n` goes to, if any.
Button* buttonOf(SceneNode& n) { return n.getComponentInParent<Button>(); }

// The size a press can land in: a bite's or a tool's collider, or else the largest picture that
// takes presses for the node's button (its own, or an unseen grip under it), by its short side.
Vec2 touchSize(SceneNode& n) {
    const Vec3 s = n.lossyScale();
    if (auto* c = n.getComponent<BoxCollider>(); c && !n.getComponent<Button>())
        return {std::fabs(c->size.x * s.x), std::fabs(c->size.y * s.y)};
    Vec2 best{std::fabs(n.rect().size.x * s.x), std::fabs(n.rect().size.y * s.y)};
    Button* b = buttonOf(n);
    auto walk = [&](auto&& self, SceneNode& m) -> void {
        for (int i = 0; i < m.childCount(); ++i) {
            SceneNode& c = *m.child(i);
            if (!c.activeInHierarchy()) continue;
            auto* img = c.getComponent<UiImage>();
            if (img && img->raycastTarget && b && buttonOf(c) == b) {
                const Vec3 cs = c.lossyScale();
                const Vec2 size{std::fabs(c.rect().size.x * cs.x),
                                std::fabs(c.rect().size.y * cs.y)};
                if (std::min(size.x, size.y) > std::min(best.x, best.y)) best = size;
            }
            self(self, c);
        }
    };
    walk(walk, n);
    return best;
}

// The corners of a collider's box in the screen's plane, in order around it.
std::array<Vec3, 4> boxCorners(const BoxCollider& c) {
    const Affine m = c.node().worldMatrix();
    const Vec3 h = c.size * 0.5f, o = c.center;
    return {m.apply({o.x - h.x, o.y - h.y, 0}), m.apply({o.x + h.x, o.y - h.y, 0}),
            m.apply({o.x + h.x, o.y + h.y, 0}), m.apply({o.x - h.x, o.y + h.y, 0})};
}

}  // namespace

bool insideBox(Vec3 p, const std::array<Vec3, 4>& box) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec3 q = box[i], r = box[(i + 1) % 4];
        const float c = (r.x - q.x) * (p.y - q.y) - (r.y - q.y) * (p.x - q.x);
        const int sg = c > 0 ? 1 : c < 0 ? -1 : 0;
        if (sg == 0) continue;
        if (sign == 0) sign = sg;
        if (sg != sign) return false;
    }
    return true;
}

// Whether two boxes share any of the screen (the sides of neither separate them).
bool boxesOverlap(const std::array<Vec3, 4>& a, const std::array<Vec3, 4>& b) {
    for (const auto* box : {&a, &b})
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = (*box)[i], q = (*box)[(i + 1) % 4];
            const Vec2 axis{q.y - p.y, p.x - q.x};
            auto span = [&](const std::array<Vec3, 4>& r) {
                float lo = 1e9f, hi = -1e9f;
                for (Vec3 v : r) {
                    const float d = v.x * axis.x + v.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = span(a);
            const auto [blo, bhi] = span(b);
            const float slack = 1e-4f * std::hypot(axis.x, axis.y);
            if (ahi <= blo + slack || bhi <= alo + slack) return false;
        }
    return true;
}

namespace {

std::string px(float units) {
    return std::to_string(static_cast<int>(std::lround(units * kPixelsPerUnit)));
}

// What the child is about to touch takes a finger: what takes the press is 90 px across, a
// finger that lands 44 px (about 4 mm) off its middle still reaches it and no neighbour, and a
// bite's area shares no part of the screen with another bite's.
void checkTarget(Engine& e, const Autoplay::Action& a, LookSeen& s) {
    SceneNode* t = a.target.get();
    if (!t) return;
    const Vec2 size = touchSize(*t);
    if (size.x < kFinger - 1e-3f || size.y < kFinger - 1e-3f)
        s.missedTaps.push_back(t->path() + " is " + px(size.x) + " x " + px(size.y) + " px");
    // The middle of what is touched: a bite's area, a tool rubbed at its pivot; a picture that
    // takes taps only where it is drawn (the knife) is taken where the hand points.
    const bool bite = t->getComponent<tapToEat>() != nullptr;
    Vec3 at = bite || t->getComponent<AlphaButtonClickMask>() ? a.at
              : a.kind == Autoplay::Kind::Rub                 ? t->worldPosition()
                                                              : pictureMiddle(*t);
    for (Vec3 w : fingerRing(at)) {
        SceneNode* r = reached(e, w);
        if (r == t) continue;
        char where[64];
        std::snprintf(where, sizeof where, " %+.0f,%+.0f px", (w.x - at.x) * kPixelsPerUnit,
                      (w.y - at.y) * kPixelsPerUnit);
        s.missedTaps.push_back(t->path() + where + " reaches " + (r ? r->path() : "nothing"));
    }
    if (!bite) return;
    auto* mine = t->getComponent<BoxCollider>();
    for (tapToEat* other : e.findAll<tapToEat>()) {
        auto* col = other->node().getComponent<BoxCollider>();
        if (&other->node() == t || !col || !col->isActiveAndEnabled() || !mine) continue;
        if (boxesOverlap(boxCorners(*mine), boxCorners(*col)))
            s.missedTaps.push_back(t->path() + " overlaps " + other->node().path());
    }
}

// The hands that show now: the hint pointers, the tools' hands and the kitchen's own.
std::vector<SceneNode*> handsShown(Engine& e, const LookKitchen& k) {
    std::vector<SceneNode*> hands;
    for (IndicatorManager* im : e.findAll<IndicatorManager>())
        if (SceneNode* p = im->pointer(); p && p->activeInHierarchy()) hands.push_back(p);
    for (handIndicatorController* h : e.findAll<handIndicatorController>())
        if (shown(&h->node())) hands.push_back(&h->node());
    if (k.hands)
        for (SceneNode* h : k.hands(e)) hands.push_back(h);
    return hands;
}

// Every hand that shows, a hint pointer, a tool's or the kitchen's own, is one size; a hint
// pointer starts on its object, its fingertip on the object's middle.
void checkHands(Engine& e, const LookKitchen& k, LookSeen& s) {
    const std::vector<SceneNode*> hands = handsShown(e, k);
    for (SceneNode* h : hands) {
        if (!h) {
            s.oddHands.push_back("a hand without a picture");
            continue;
        }
        const float w = std::fabs(h->rect().size.x * h->lossyScale().x);
        if (std::fabs(w - kHandWidth) > kHandSlack)
            s.oddHands.push_back(h->path() + " is " + std::to_string(w * kPixelsPerUnit) + " px");
        if (h->getComponent<UiImage>() == nullptr || h->name != "hint") continue;
        const RectData& r = h->rect();
        const Vec3 sc = h->lossyScale();
        const Vec3 tipFromPivot{(kHandTip.x - r.pivot.x) * r.size.x * sc.x,
                                (kHandTip.y - r.pivot.y) * r.size.y * sc.y, 0};
        SceneNode* obj = h->parent();
        const float off = dist(obj->worldPosition() + tipFromPivot, pictureMiddle(*obj));
        if (off > 0.15f)
            s.oddHands.push_back(h->path() + " points " + std::to_string(off * kPixelsPerUnit) +
                                 " px off its object's middle");
    }
}

// Where a hand's fingertip is when the hand's pivot stands at `pivotAt`.
Vec3 fingertip(const SceneNode& hand, Vec3 pivotAt) {
    const RectData r = hand.rectData().value_or(RectData{});
    const Vec3 sc = hand.lossyScale();
    return {pivotAt.x + (kHandTip.x - r.pivot.x) * r.size.x * sc.x,
            pivotAt.y + (kHandTip.y - r.pivot.y) * r.size.y * sc.y, 0};
}

bool within(const SceneNode& n, const SceneNode* of) {
    for (const SceneNode* p = &n; p; p = p->parent())
        if (p == of) return true;
    return false;
}

// The things a child could take or tap besides `mine` (and what holds `holder`, and what the
// point `in` lies in: the pot a spoon stirs): every shown object it can drag, every button that
// takes a press. A hint whose fingertip rests on one of them points at two things at once.
std::string otherThingAt(Engine& e, Vec3 tip, const SceneNode* mine, const SceneNode* holder,
                         const Vec3* in = nullptr) {
    auto excluded = [&](const SceneNode& n) {
        if (within(n, mine) || (mine && within(*mine, &n))) return true;
        if (in && insideBox(*in, rectCorners(n))) return true;
        return holder && within(*holder, &n);
    };
    for (UiImage* img : e.findAll<UiImage>()) {
        SceneNode& n = img->node();
        if (!shown(&n) || !img->enabled() || excluded(n)) continue;
        Button* b = buttonOf(n);
        const bool draggable = n.tag == "SelectAble" && img->sprite && img->color.a > 0.05f;
        const bool tappable = img->raycastTarget && b && b->interactable &&
                              b->isActiveAndEnabled() && !excluded(b->node());
        if ((draggable || tappable) && insideBox(tip, rectCorners(n))) return n.path();
    }
    return {};
}

// A hint points at the middle of what it asks for and at nothing else: a rubbed tool's hand
// shows and bobs with its fingertip on the tool, its path's middle on the tool's middle; a drag's
// pointer ends, and its ring stands, on the middle of the target's collider. Neither rests on
// another thing the child could take or tap.
void checkHintAims(Engine& e, const Autoplay::Action& a, LookSeen& s) {
    SceneNode* t = a.target.get();
    if (!t) return;
    auto note = [&](const std::string& line) {
        if (std::find(s.strayHints.begin(), s.strayHints.end(), line) == s.strayHints.end())
            s.strayHints.push_back(line);
    };
    if (a.kind == Autoplay::Kind::Rub) {
        RubbableTool* tool = nullptr;
        for (auto& c : t->components())
            if (auto* r = dynamic_cast<RubbableTool*>(c.get())) tool = r;
        // The tool's own hand; before the tool has started it may not know it yet, and then the
        // hand that bobs is the one showing.
        SceneNode* hand = tool ? tool->rubHandHint() : nullptr;
        if (!hand)
            for (handIndicatorController* h : e.findAll<handIndicatorController>())
                if (shown(&h->node())) hand = &h->node();
        auto* bob = hand ? hand->getComponent<handIndicatorController>() : nullptr;
        if (!bob || !shown(hand) || !bob->miniPos.get() || !bob->maxPos.get()) {
            note(t->path() + " waits with no bobbing hand on it");
            return;
        }
        const Vec3 a0 = fingertip(*hand, bob->miniPos->worldPosition()),
                   a1 = fingertip(*hand, bob->maxPos->worldPosition());
        const Vec3 mid{(a0.x + a1.x) / 2, (a0.y + a1.y) / 2, 0};
        const float off = dist(mid, pictureMiddle(*t));
        if (off > kHintAimSlack)
            note(hand->path() + " bobs " + px(off) + " px off the middle of " + t->path());
        const auto box = rectCorners(*t);
        const Vec3 middle = pictureMiddle(*t);
        // Where it points now (where it first shows, as the tool appears) and as it bobs.
        const Vec3 now = fingertip(*hand, hand->worldPosition());
        for (Vec3 tip : {now, a0, mid, a1}) {
            if (!insideBox(tip, box)) note(hand->path() + " leaves " + t->path() + " as it bobs");
            if (std::string o = otherThingAt(e, tip, t, nullptr, &middle); !o.empty())
                note(hand->path() + " points at " + o + " besides " + t->path());
        }
        return;
    }
    if (a.kind != Autoplay::Kind::Drag) return;
    auto* im = t->getComponent<IndicatorManager>();
    SceneNode* dest = im ? im->finalPos.get() : nullptr;
    if (!dest) return;
    const Vec3 end = dest->worldPosition();
    if (auto* col = dest->getComponent<BoxCollider>()) {
        const float off = dist(end, dest->worldMatrix().apply(col->center));
        if (off > kHintAimSlack)
            note(t->path() + "'s hint ends " + px(off) + " px off the middle of " + dest->path());
    }
    SceneNode* ring = im->glow();
    if (!shown(ring) || dist(ring->worldPosition(), end) > 1e-3f)
        note(t->path() + "'s hint shows no ring at " + dest->path());
    if (std::string o = otherThingAt(e, end, t, dest); !o.empty())
        note(t->path() + "'s hint ends on " + o + ", not only on " + dest->path());
}

std::string at(Engine& e) {
    char t[32];
    std::snprintf(t, sizeof t, " at %.1f s", e.clock().time());
    return t;
}

// The home button takes a finger, stands inside the 4:3 play area that every screen shows, and a
// finger on it reaches it and nothing else.
void checkHomeAtStart(Engine& e, LookSeen& s) {
    SceneNode* home = homeButton(e);
    if (!home) {
        s.homeFaults.push_back("no home button");
        return;
    }
    const Vec2 size = touchSize(*home);
    if (size.x < kFinger - 1e-3f || size.y < kFinger - 1e-3f)
        s.homeFaults.push_back("the home button is " + px(size.x) + " x " + px(size.y) + " px");
    const float halfW = e.camera().halfHeight * Camera::kNarrowestAspect,
                halfH = e.camera().halfHeight;
    for (Vec3 c : rectCorners(*home))
        if (std::fabs(c.x) > halfW || std::fabs(c.y) > halfH) {
            s.homeFaults.push_back("the home button reaches out of the 4:3 play area");
            break;
        }
}

// At every moment nothing the child is asked to touch, no hand or hint and nothing carried
// shares the home button's part of the screen, and a finger on it still reaches it.
void checkHomeClear(Engine& e, const LookKitchen& k, LookSeen& s, bool fingers) {
    SceneNode* home = homeButton(e);
    if (!home || !home->activeInHierarchy()) {
        if (home) s.homeFaults.push_back("the home button is hidden" + at(e));
        return;
    }
    const auto box = rectCorners(*home);
    auto report = [&](const std::string& what, const SceneNode& n) {
        const std::string line = what + " " + n.path() + " is over the home button";
        for (const auto& f : s.homeFaults)
            if (f.rfind(line, 0) == 0) return;  // once each
        s.homeFaults.push_back(line + at(e));
    };
    auto isHome = [&](const SceneNode& n) {
        for (const SceneNode* p = &n; p; p = p->parent())
            if (p == home) return true;
        return false;
    };
    const std::vector<SceneNode*> hands = handsShown(e, k);
    for (SceneNode* h : hands)
        if (h && boxesOverlap(rectCorners(*h), box)) report("the hand", *h);
    for (UiImage* img : e.findAll<UiImage>()) {
        SceneNode& n = img->node();
        if (!n.activeInHierarchy() || !img->enabled() || isHome(n)) continue;
        Button* b = buttonOf(n);
        const bool target = img->raycastTarget && b && b->interactable && b->isActiveAndEnabled();
        bool carried = false;
        for (const SceneNode* p = &n; p && !carried; p = p->parent()) carried = carry::lifted(p);
        if (!target && !(carried && img->sprite && img->color.a > 0.05f)) continue;
        if (boxesOverlap(rectCorners(n), box)) report(target ? "the target" : "the carried", n);
    }
    for (BoxCollider* c : e.findAll<BoxCollider>())
        if (c->isActiveAndEnabled() && boxesOverlap(boxCorners(*c), box))
            report("the collider of", c->node());
    if (!fingers) return;
    for (Vec3 w : fingerRing(pictureMiddle(*home))) {
        SceneNode* r = reached(e, w);
        if (r == home) continue;
        const std::string line =
            "a finger on the home button reaches " + (r ? r->path() : "nothing");
        if (std::find(s.homeFaults.begin(), s.homeFaults.end(), line) == s.homeFaults.end())
            s.homeFaults.push_back(line);
    }
}

}  // namespace

std::vector<std::pair<std::string, std::array<Vec3, 4>>> guestMustNotCover(Engine& e,
                                                                           const LookKitchen& k) {
    std::vector<std::pair<std::string, std::array<Vec3, 4>>> out;
    auto isGuest = [](const SceneNode& n) {
        for (const SceneNode* p = &n; p; p = p->parent())
            if (p->getComponent<Guest>()) return true;
        return false;
    };
    const std::vector<SceneNode*> hands = handsShown(e, k);
    for (SceneNode* h : hands)
        if (h) out.push_back({"the hand " + h->path(), rectCorners(*h)});
    if (SceneNode* home = homeButton(e); home && home->activeInHierarchy())
        out.push_back({"the home button", rectCorners(*home)});
    for (UiImage* img : e.findAll<UiImage>()) {
        SceneNode& n = img->node();
        if (!n.activeInHierarchy() || !img->enabled() || isGuest(n)) continue;
        Button* b = buttonOf(n);
        const bool target = img->raycastTarget && b && b->interactable && b->isActiveAndEnabled();
        bool carried = false;
        for (const SceneNode* p = &n; p && !carried; p = p->parent()) carried = carry::lifted(p);
        if (!target && !(carried && img->sprite && img->color.a > 0.05f)) continue;
        out.push_back({(target ? "the target " : "the carried ") + n.path(), rectCorners(n)});
    }
    for (BoxCollider* c : e.findAll<BoxCollider>())
        if (c->isActiveAndEnabled())
            out.push_back({"the collider of " + c->node().path(), boxCorners(*c)});
    return out;
}

namespace {

// At every moment the guest stands inside the 4:3 play area (so never under the banner, which
// in a kitchen keeps to the strip beside it) and covers nothing the child is asked to touch, no
// hand or hint, nothing carried, no drop's target and not the home button; and it sits at the
// table for the meal.
void checkGuestClear(Engine& e, const LookKitchen& k, LookSeen& s) {
    auto guests = e.findAll<Guest>();
    if (guests.empty()) {
        if (s.guestFaults.empty()) s.guestFaults.push_back("no guest" + at(e));
        return;
    }
    auto once = [&](const std::string& line) {
        for (const auto& f : s.guestFaults)
            if (f.rfind(line, 0) == 0) return;
        s.guestFaults.push_back(line + at(e));
    };
    for (Guest* g : guests) {
        const auto box = g->box();
        const float halfW = e.camera().halfHeight * Camera::kNarrowestAspect,
                    halfH = e.camera().halfHeight;
        for (Vec3 c : box)
            if (std::fabs(c.x) > halfW + 1e-3f || std::fabs(c.y) > halfH + 1e-3f) {
                once("the guest reaches out of the 4:3 play area");
                break;
            }
        for (const auto& [what, other] : guestMustNotCover(e, k))
            if (boxesOverlap(box, other)) once("the guest is over " + what);
        // While a bite waits to be taken, the guest sits at the table (from the frame after the
        // plate shows, under the fade, on).
        const GuestSpot* spot = g->spot();
        bool off = false;
        std::string waiting;
        for (tapToEat* t : e.findAll<tapToEat>())
            if (auto* c = t->node().getComponent<BoxCollider>();
                c && c->isActiveAndEnabled() && !(spot && spot->table)) {
                off = true;
                waiting = t->node().path();
                break;
            }
        s.guestOffTable = off ? s.guestOffTable + 1 : 0;
        if (s.guestOffTable > 2) once("the guest is not at the table while " + waiting + " waits");
    }
}

bool isShadow(const UiImage& img) {
    return img.sprite && img.sprite->name == "art/cholay/shadow.png";
}

// A shadow shows only under something: a picture whose bottom edge is near the shadow's middle
// and which stands over it.
void checkShadows(Engine& e, LookSeen& s) {
    std::vector<UiImage*> images = e.findAll<UiImage>();
    for (UiImage* sh : images) {
        SceneNode& n = sh->node();
        if (!isShadow(*sh) || !shown(&n) || n.lossyScale().x < 0.3f) continue;
        const Vec3 c = pictureMiddle(n);
        const float half = n.rect().size.x * n.lossyScale().x / 2;
        bool owned = false;
        for (UiImage* img : images) {
            SceneNode& o = img->node();
            if (isShadow(*img) || !shown(&o) || img->color.a < 0.05f || !img->sprite) continue;
            const Vec3 m = pictureMiddle(o);
            const float h = o.rect().size.y * o.lossyScale().y,
                        w = o.rect().size.x * o.lossyScale().x;
            if (w > 8) continue;  // the kitchen itself
            const float bottom = m.y - h / 2;
            owned = owned || (std::fabs(m.x - c.x) < half && bottom > c.y - kShadowBelow &&
                              bottom < c.y + kShadowAbove);
        }
        if (!owned) {
            char at[48];
            std::snprintf(at, sizeof at, " at %.1f s", e.clock().time());
            s.lostShadows.push_back(n.path() + at);
        }
    }
}

// Where a picture or a particle is drawn, as the renderer sorts it: first by its layer (the
// outermost enabled sorting group above it, else its own order), then by its own order (a
// particle's, or its nearest canvas's).
std::pair<int, int> drawKey(const SceneNode& n, const ParticleEffect* fx) {
    std::optional<int> group;
    int canvas = 0;
    bool canvasFound = false;
    for (const SceneNode* p = &n; p; p = p->parent()) {
        if (auto* g = p->getComponent<SortingGroup>(); g && g->enabled()) group = g->sortingOrder;
        if (auto* c = p->getComponent<Canvas>(); c && !canvasFound) {
            canvas = c->sortingOrder;
            canvasFound = true;
        }
    }
    const int own = fx ? fx->settings.sortingOrder : canvas;
    return {group.value_or(own), own};
}

int drawLayer(const SceneNode& n, const ParticleEffect* fx) { return drawKey(n, fx).first; }

// Steam drawn over the food it rises from: a live particle in front of a shown food picture
// that it covers.
void checkSteamOverFood(const Steam& now, LookSeen& s) {
    if (!now.fx || !now.steaming) return;
    const int steamLayer = drawLayer(now.fx->node(), now.fx);
    std::vector<SceneNode*> food;
    for (SceneNode* f : now.food) {
        if (!f) continue;
        if (f->hasRect()) food.push_back(f);
        for (int i = 0; !f->hasRect() && i < f->childCount(); ++i) food.push_back(f->child(i));
    }
    for (SceneNode* f : food) {
        if (!shown(f) || drawLayer(*f, nullptr) > steamLayer) continue;
        const auto box = rectCorners(*f);
        for (const auto& p : now.fx->particles())
            if (insideBox(p.pos, box)) {
                if (std::find(s.steamOverFood.begin(), s.steamOverFood.end(), f->path()) ==
                    s.steamOverFood.end())
                    s.steamOverFood.push_back(f->path());
                break;
            }
    }
}

// Every piece that has landed in a pot is drawn inside it: its picture's middle in the pot's
// open top or behind its front wall, wherever the pot is carried or turned. A piece still
// falling the last of its way in (half a second) is let be.
void checkPiecesInPots(Engine& e, const LookKitchen& k, LookSeen& s,
                       std::map<const SceneNode*, int>& outside) {
    for (const PotOpening& o : k.pots) {
        SceneNode* layer = e.findNode(o.pieces);
        SceneNode* pot = e.findNode(o.pot);
        if (!layer || !pot) {
            const std::string line = "no " + o.pieces + " in " + o.pot;
            if (std::find(s.piecesOutsidePots.begin(), s.piecesOutsidePots.end(), line) ==
                s.piecesOutsidePots.end())
                s.piecesOutsidePots.push_back(line);
            continue;
        }
        const Affine toPot = pot->worldMatrix().inverse();
        SceneNode* front = o.front.empty() ? nullptr : e.findNode(o.front);
        for (int i = 0; i < layer->childCount(); ++i) {
            SceneNode* piece = layer->child(i);
            auto* img = piece->getComponent<UiImage>();
            if (!shown(piece) || !img || !img->sprite || img->color.a < 0.05f) continue;
            Vec3 mid{};
            for (Vec3 c : rectCorners(*piece)) mid = mid + c * 0.25f;
            const Vec3 l = toPot.apply(mid);
            const float dx = (l.x - o.centre.x) / o.radii.x, dy = (l.y - o.centre.y) / o.radii.y;
            const bool inTop = dx * dx + dy * dy <= 1;
            const bool behindFront = l.y <= o.centre.y && l.y >= o.bottom && std::fabs(dx) <= 1;
            // Behind the front wall means drawn before it.
            const bool hidden = !front || drawKey(*piece, nullptr) < drawKey(*front, nullptr);
            if (inTop && (hidden || l.y >= o.centre.y)) {
                outside[piece] = 0;
                continue;
            }
            if (behindFront && hidden) {
                outside[piece] = 0;
                continue;
            }
            if (++outside[piece] <= kFallingFrames) continue;
            const std::string line =
                piece->path() +
                (inTop || behindFront ? " is drawn over the front of " : " is drawn outside ") +
                o.pot;
            bool known = false;
            for (const auto& f : s.piecesOutsidePots) known = known || f.rfind(line, 0) == 0;
            char where[48];
            std::snprintf(where, sizeof where, " (%.2f, %.2f in it)", l.x, l.y);
            if (!known) s.piecesOutsidePots.push_back(line + where + at(e));
        }
    }
}

// No open flame burns under nothing: a burner whose flame shows longer than the grace with no
// pot or pan over it is noted with the kitchen, the burner and when it began.
struct FlameWatch {
    std::map<const SceneNode*, int> uncovered;  // frames each burner has burned under nothing
    std::map<const SceneNode*, size_t> line;    // its open line in the faults
};
void checkFlames(Engine& e, const LookKitchen& k, LookSeen& s, FlameWatch& w) {
    bool anyLit = false;
    for (const Burner& b : burners(e)) {
        anyLit = anyLit || b.lit;
        int& n = w.uncovered[b.fire];
        if (!b.lit || b.covered) {
            n = 0;
            w.line.erase(b.fire);
            continue;
        }
        if (++n <= kFlameGrace) continue;
        if (auto it = w.line.find(b.fire); it != w.line.end()) {
            std::string& l = s.flamesUnderNothing[it->second];
            l = l.substr(0, l.rfind(" for ")) + " for " + std::to_string(n) + " frames";
            continue;
        }
        char when[48];
        std::snprintf(when, sizeof when, " at %.2f s", e.clock().time() - n / 60.0);
        w.line[b.fire] = s.flamesUnderNothing.size();
        s.flamesUnderNothing.push_back(k.scene + ": " + b.fire->path() + " burns under nothing" +
                                       when + " for " + std::to_string(n) + " frames");
    }
    if (anyLit) ++s.framesLit;
}

// The food of the finale as drawn (the alpha of its picture with the bites taken out), by food.
struct Meal {
    struct Food {
        double first = 0, last = 0;
        int spots = 0;
    };
    std::map<const SceneNode*, Food> foods;
    int bites = 0;
    bool served = false;
};

double drawnAlpha(SceneNode& food) {
    auto* img = food.getComponent<UiImage>();
    if (!img || !img->sprite || !img->sprite->readable()) return 0;
    SpriteRef drawn = img->sprite;
    const RectData r = food.rectData().value_or(RectData{});
    if (auto* cut = food.getComponent<SpriteCutouts>()) drawn = cut->masked(drawn, r.size, r.pivot);
    double sum = 0;
    const auto& px = drawn->pixels();
    for (size_t i = 3; i < px.size(); i += 4) sum += px[i];
    return sum;
}

// Each bite takes at least most of a fair share of its food (its drawn pixels over its number of
// bites), and the last leaves at most a tenth of every food.
void checkBites(Engine& e, Meal& m, LookSeen& s) {
    const auto spots = e.findAll<tapToEat>();
    if (spots.empty()) return;
    if (!m.served) {
        m.served = true;
        for (tapToEat* t : spots)
            if (SceneNode* f = t->food.get()) {
                auto& food = m.foods[f];
                ++food.spots;
                food.first = food.last = drawnAlpha(*f);
            }
        m.bites = tapToEat::tapToEatCounter(e);
    }
    const int now = tapToEat::tapToEatCounter(e);
    if (now == m.bites) return;
    m.bites = now;
    for (auto& [node, food] : m.foods) {
        const double left = drawnAlpha(const_cast<SceneNode&>(*node));
        if (left < food.last - 1) {
            ++s.bitesMeasured;
            const double share = (food.last - left) / food.first, fair = 1.0 / food.spots;
            if (share < 0.75 * fair) {
                char b[160];
                std::snprintf(b, sizeof b, "a bite of %s took %.0f%% of it, a fair share is %.0f%%",
                              node->path().c_str(), 100 * share, 100 * fair);
                s.biteFaults.push_back(b);
            }
        }
        food.last = left;
    }
    bool all = true;
    for (tapToEat* t : e.findAll<tapToEat>(true))
        if (auto* c = t->node().getComponent<BoxCollider>(); t->food.get() && c && c->enabled())
            all = false;
    if (now < static_cast<int>(spots.size()) || !all) return;
    for (auto& [node, food] : m.foods)
        if (food.first > 0 && food.last > 0.1 * food.first) {
            char b[160];
            std::snprintf(b, sizeof b, "%.0f%% of %s is left after the last bite",
                          100 * food.last / food.first, node->path().c_str());
            s.biteFaults.push_back(b);
        }
}

LookSeen play(Engine& e, const LookKitchen& k, const LookWatch& watch) {
    LookSeen s;
    installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
    if (!e.loadSceneNow(k.scene)) return s;
    checkHomeAtStart(e, s);
    Autoplay* player = nullptr;
    AutoplayOptions opt;
    opt.onStage = [&](int, const char* moment) {
        if (std::string(moment) == "end") return;
        checkHands(e, k, s);
        checkHomeClear(e, k, s, true);
        if (std::string(moment) != "before") return;
        checkShadows(e, s);
        if (auto a = player->findAction()) {
            checkTarget(e, *a, s);
            checkHintAims(e, *a, s);
            if (watch.beforeAction) watch.beforeAction(e, *a);
        }
    };
    Autoplay p(
        e, [&](const std::string& line) { s.actions.push_back(line); }, opt);
    player = &p;
    std::function<Steam()> steam = k.steam ? k.steam(e) : nullptr;
    s.steamWatched = static_cast<bool>(steam);
    int steamNoFood = 0, foodNoSteam = 0;
    std::map<const SceneNode*, int> outside;  // frames each piece has been outside its pot
    FlameWatch flames;
    Meal meal;
    for (int i = 0; i < 60 * 300 && !p.finished(); ++i) {
        p.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
        if (steam) {
            const Steam now = steam();
            steamNoFood = now.steaming && !now.foodUnder ? steamNoFood + 1 : 0;
            if (steamNoFood > k.steamGrace) ++s.framesOfSteamWithoutFood;
            foodNoSteam = now.foodOnFire && !now.steaming ? foodNoSteam + 1 : 0;
            if (k.fireGrace >= 0 && foodNoSteam > k.fireGrace) ++s.framesOfFoodOnFireWithoutSteam;
            checkSteamOverFood(now, s);
        }
        checkHomeClear(e, k, s, false);
        checkPiecesInPots(e, k, s, outside);
        checkFlames(e, k, s, flames);
        checkGuestClear(e, k, s);
        checkBites(e, meal, s);
        if (watch.afterFrame) watch.afterFrame(e);
    }
    s.finished = p.finished() && p.exitCode() == 0;
    return s;
}

}  // namespace

SceneNode* homeButton(Engine& e) {
    auto all = e.findAll<HomeButton>();
    return all.size() == 1 ? &all.front()->node() : nullptr;
}

std::array<Vec3, 4> rectCorners(const SceneNode& n) {
    const RectData r = n.rectData().value_or(RectData{});
    const Affine m = n.worldMatrix();
    const float x0 = -r.pivot.x * r.size.x, y0 = -r.pivot.y * r.size.y;
    return {m.apply({x0, y0, 0}), m.apply({x0 + r.size.x, y0, 0}),
            m.apply({x0 + r.size.x, y0 + r.size.y, 0}), m.apply({x0, y0 + r.size.y, 0})};
}

bool flameShown(SceneNode& fire) {
    if (!shown(&fire)) return false;
    auto* fx = fire.getComponent<ParticleEffect>();
    bool flame = fx && fx->isPlaying();
    for (auto& f : fire.children()) {
        auto* img = f->getComponent<UiImage>();
        flame = flame || (shown(f.get()) && img && img->sprite && img->color.a > 0.05f);
    }
    return flame;
}

std::vector<Burner> burners(Engine& e) {
    std::vector<Burner> out;
    std::vector<UiImage*> images;
    for (ParticleEffect* fx : e.findAll<ParticleEffect>(true)) {
        SceneNode& fire = fx->node();
        if (fire.name != "firePs") continue;
        Burner b{&fire, flameShown(fire), false};
        if (b.lit) {
            if (images.empty()) images = e.findAll<UiImage>();
            const Vec3 f = fire.worldPosition();
            const Vec3 above{f.x, f.y + kPotAbove, 0};
            for (UiImage* img : images) {
                SceneNode& n = img->node();
                if (within(n, &fire) || !shown(&n) || !img->sprite || img->color.a < 0.05f)
                    continue;
                const float w = std::fabs(n.rect().size.x * n.lossyScale().x);
                if (w < kPotWidth || w > kPotMaxWidth) continue;
                if (insideBox(above, rectCorners(n))) {
                    b.covered = true;
                    break;
                }
            }
        }
        out.push_back(b);
    }
    return out;
}

float dist(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Vec3 pictureMiddle(SceneNode& n) {
    const RectData& r = n.rect();
    Vec3 s = n.lossyScale();
    Vec3 p = n.worldPosition();
    return {p.x + (0.5f - r.pivot.x) * r.size.x * s.x, p.y + (0.5f - r.pivot.y) * r.size.y * s.y,
            0};
}

bool shown(const SceneNode* n) {
    return n && n->activeInHierarchy() && std::fabs(n->lossyScale().x) > 0.05f;
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& x : v) out += "\n  " + x;
    return out;
}

std::vector<SceneNode*> shownHand(Engine& e, const std::string& path) {
    SceneNode* hand = e.findNode(path);
    if (!shown(hand)) return {};
    return {hand};
}

std::vector<SceneNode*> activeHand(Engine& e, const std::string& path) {
    SceneNode* hand = e.findNode(path);
    if (!hand || !hand->activeInHierarchy()) return {};
    return {hand->getComponent<UiImage>() ? hand : hand->child(0)};
}

LookKitchen kitKitchen(std::string scene, std::function<std::function<Steam()>(Engine&)> steam) {
    LookKitchen k;
    k.scene = std::move(scene);
    k.hands = [](Engine& e) { return activeHand(e, "kitchen/hand"); };
    k.steam = std::move(steam);
    k.steamGrace = 0;
    k.fireGrace = -1;
    return k;
}

float fullShare(Engine& e, const std::string& path) {
    SceneNode* n = e.findNode(path);
    return n ? n->lossyScale().y / n->parent()->lossyScale().y : -1.0f;
}

int clearPieces(SceneNode& layer, float apart, const std::function<bool(Vec3)>& inside) {
    std::vector<Vec3> kept;
    for (int i = 0; i < layer.childCount(); ++i) {
        SceneNode* piece = layer.child(i);
        if (!shown(piece) || piece->name == "powderGrain") continue;  // a powder's, not a piece
        const Vec3 c = pictureMiddle(*piece);
        if (!inside(c)) continue;
        bool alone = true;
        for (Vec3 k : kept) alone = alone && dist(k, c) >= apart;
        if (alone) kept.push_back(c);
    }
    return static_cast<int>(kept.size());
}

LookSeen playLooking(const LookKitchen& k, const LookWatch& watch) {
    auto prefs = freshFolder("look");
    LookSeen s;
    {
        GameRun run(prefs);
        s = play(run.engine, k, watch);
    }
    std::filesystem::remove_all(prefs);
    return s;
}

}  // namespace kk::test::look
