/*
 * Animates a guest who stands at the spot of the current stage, watches what moves and reacts to
 * events. The figure is five stacked pictures built once; reactions choose a face, and update
 * turns the face and the time it has been held into pictures, a hop and a scale. Walking moves the
 * guest's own node, while hops and the peek move the figure inside it, so the two add up. In each
 * update the spot is settled first, then expired faces, then what is watched, and the pictures
 * last.
 */
#include "interaction/guest.h"

#include <algorithm>
#include <cmath>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/idle_hint.h"
#include "interaction/indicator_manager.h"
#include "interaction/recipe_manager_link.h"
#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_components.h"
#include "shell/sound_manager.h"

namespace kk {

/// A spot, as an object: {"when": PATH, "position": [x, y, 0], "scale": S, "order": N, "table":
/// true, "hiddenBelow": Y}; absent keys keep their defaults.
template <>
struct FieldCodec<GuestSpot> {
    // Returns an empty text on success, otherwise the first problem with its key in front, such as
    // "scale: outside 0.1..4". The spot is reset first, so nothing from an earlier read shows
    // through absent keys.
    static std::string read(GuestSpot& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) return "expected a guest spot";
        out = GuestSpot{};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            std::string e;
            if (k == "when")
                e = FieldCodec<NodeRef>::read(out.when, *it, ctx);
            else if (k == "position")
                e = FieldCodec<Vec3>::read(out.position, *it, ctx);
            else if (k == "scale")
                e = FieldCodec<float>::read(out.scale, *it, ctx);
            else if (k == "order")
                e = FieldCodec<int>::read(out.order, *it, ctx);
            else if (k == "table")
                e = FieldCodec<bool>::read(out.table, *it, ctx);
            else if (k == "hiddenBelow")
                e = FieldCodec<float>::read(out.hiddenBelow, *it, ctx);
            else
                e = "unknown key";
            // Both ends are excluded, and the negated form also refuses a NaN.
            if (e.empty() && k == "scale" && !(out.scale > 0.1f && out.scale < 4))
                e = "outside 0.1..4";
            if (!e.empty()) return k.substr(0, 40) + ": " + e;
        }
        if (!out.when.assigned() && j.find("when") == j.end()) return "a spot needs \"when\"";
        return {};
    }
};

namespace {

// The guest's own pictures.
constexpr const char* kArt = "art/guest/";

// The mouth and the eyes in the frame, world units from its bottom middle at scale 1.
constexpr float kMouthY = 1.45f;
constexpr float kEyesY = 2.0f;
// How far the eyes move towards what they watch, world units at scale 1.
constexpr float kEyeReachX = 0.08f, kEyeReachY = 0.06f;
// The highest hop, world units at scale 1 (kept inside box()).
constexpr float kHop = 0.28f;
constexpr double kBlinkEvery = 3.4, kBlinkSeconds = 0.14;
constexpr double kHungrySeconds = 2.5, kFullRubSeconds = 1.6, kFullCheerSeconds = 0.9;

SpriteRef art(Engine& e, const char* name) { return e.assets().sprite(std::string(kArt) + name); }

}  // namespace

const ComponentType& Guest::type() {
    static const ComponentType t = TypeBuilder<Guest>("Guest")
                                       .field("spots", &Guest::spots)
                                       .field("giggle", &Guest::giggle)
                                       .field("mmm", &Guest::mmm)
                                       .field("gasp", &Guest::gasp)
                                       .field("chew", &Guest::chew)
                                       .build();
    return t;
}

std::string_view Guest::reactionName(Reaction r) {
    switch (r) {
        case Reaction::Happy:
            return "happy";
        case Reaction::Wow:
            return "wow";
        case Reaction::Hungry:
            return "hungry";
        case Reaction::Chew:
            return "chew";
        case Reaction::Full:
            return "full";
    }
    return "";
}

// Lets code that holds no guest trigger a reaction; in a scene without one the loop does nothing.
void Guest::cue(Engine& e, Reaction r) {
    for (Guest* g : e.findAll<Guest>()) g->react(r);
}

void Guest::awake() { build(); }

void Guest::build() {
    // Both awake and start call this, and the figure's existence makes the second call harmless.
    if (figure_.get()) return;
    Engine& e = engine();
    if (!node().getComponent<Canvas>()) node().addComponent<Canvas>();
    SceneNode& fig = e.createNode("figure", &node());
    fig.setActive(false);  // shown once it stands at a spot
    figure_ = &fig;
    auto part = [&](const char* name, const char* picture) {
        SceneNode& n = e.createNode(name, &fig);
        n.rect().size = {kWidth, kHeight};
        // The pivot at the bottom middle puts the node's position at the guest's feet, so scaling
        // stretches the picture upwards from there.
        n.rect().pivot = {0.5f, 0};
        UiImage& img = n.addComponent<UiImage>();
        img.raycastTarget = false;  // the guest never takes a press
        img.sprite = art(e, picture);
        return &img;
    };
    body_ = part("body", "body.png");
    arms_ = part("arms", "arms_down.png");
    head_ = part("head", "head.png");
    eyes_ = part("eyes", "eyes_open.png");
    mouth_ = part("mouth", "mouth_smile.png");
}

void Guest::start() {
    build();
    findWatchers();
    place(true);
    // Comes after place, which sets the Hungry face when the first spot is a table; the guest
    // therefore opens with the idle face.
    setFace(Face::Idle);
}

Vec3 Guest::mouth() const {
    // The scale of the spot is already in lossyScale, so at scale 2 the mouth is 2.9 units above
    // the feet.
    const float s = node().lossyScale().y;
    return node().worldPosition() + Vec3{0, kMouthY * s, 0};
}

std::array<Vec3, 4> Guest::box() const {
    // The top leaves room for the highest hop, so the box covers the guest in mid-air too. Corners
    // run from bottom left to bottom right, then top right and top left.
    const Vec3 p = node().worldPosition();
    const float s = node().lossyScale().y;
    const float hw = kWidth * s / 2, top = (kHeight + kHop) * s;
    // Behind a table the table hides what is below its edge.
    const float bottom = std::max(p.y, spot_ ? spot_->hiddenBelow : p.y);
    return {Vec3{p.x - hw, bottom, 0}, Vec3{p.x + hw, bottom, 0}, Vec3{p.x + hw, p.y + top, 0},
            Vec3{p.x - hw, p.y + top, 0}};
}

bool Guest::watching(Vec3* at) const {
    // The position is written just when something is watched; otherwise the caller's value stays
    // untouched. A null pointer asks for the answer alone.
    if (at && watching_) *at = watchedAt_;
    return watching_;
}

void Guest::place(bool instantly) {
    const GuestSpot* now = nullptr;
    // There is no early exit, so the last spot in the list whose node is active wins: with the
    // first and third active, the guest goes to the third. Later entries can thus override a
    // stage's basic spot.
    for (const GuestSpot& s : spots)
        if (SceneNode* w = s.when.get(); w && w->activeInHierarchy()) now = &s;
    // With no active spot the guest stays where it is. The comparison is by address and spot_ is
    // kept between frames, so the spots list must not be resized while the guest lives.
    if (!now || now == spot_) return;
    const GuestSpot* before = spot_;
    // A stage swapped under the fade: the guest is simply there when the screen clears. A spot
    // shown on top of the one it stands at (the plate served on the same stage): it walks over.
    SceneNode* beforeWhen = before ? before->when.get() : nullptr;
    const bool jump = instantly || !beforeWhen || !beforeWhen->activeInHierarchy();
    spot_ = now;
    if (SceneNode* fig = figure_.get()) fig->setActive(true);
    if (auto* c = node().getComponent<Canvas>()) c->sortingOrder = now->order;
    node().setLocalScale({now->scale, now->scale, 1});
    if (jump) {
        node().setWorldPosition(now->position);
        // A negative moveFor_ means no walk is under way, and zero in peekFor_ starts the peek
        // that update plays.
        moveFor_ = -1;
        peekFor_ = 0;
    } else {
        moveFrom_ = node().worldPosition();
        moveTo_ = now->position;
        moveFor_ = 0;
    }
    // Reached just on a change of spot, so one arrival at a table gives one Hungry reaction, and
    // none once the guest is full.
    if (now->table && !full_) react(Reaction::Hungry);
}

void Guest::play(const ClipRef& clip) {
    // A reaction with no clip assigned, or a scene with no sound manager, stays silent and still
    // shows its face.
    if (!clip) return;
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayEffect(clip);
}

void Guest::react(Reaction r) {
    engine().log().info("guest: " + std::string(reactionName(r)));
    switch (r) {
        case Reaction::Happy:
            play(giggle);
            setFace(Face::Happy);
            break;
        case Reaction::Wow:
            play(gasp);
            setFace(Face::Wow);
            break;
        case Reaction::Hungry:
            setFace(Face::Hungry);
            break;
        case Reaction::Chew:
            play(chew);
            setFace(Face::Chewing);
            break;
        case Reaction::Full:
            // Told at once; the face waits for the last mouthful to be chewed.
            full_ = true;
            // The flag is set even when the face has to wait, so from now on the resting mouth and
            // arms are the full ones; update calls showFull when the chewing time is over.
            if (face_ == Face::Chewing) {
                fullAfterChew_ = true;
                break;
            }
            showFull();
            break;
    }
}

void Guest::showFull() {
    play(mmm);
    setFace(Face::Full);
}

void Guest::setFace(Face f) {
    // Restarts the face's clock even when the face is the same, so a second Happy during the first
    // begins its hop again.
    face_ = f;
    faceFor_ = 0;
}

// Done once at the start, so that findWatched can check a short list each frame instead of
// searching the scene. The lists hold references, which is why each use tests for a node or
// component that has gone.
void Guest::findWatchers() {
    Engine& e = engine();
    drag_ = e.findFirst<GernalDragAndDropManager>(true);
    hints_.clear();
    for (IndicatorManager* im : e.findAll<IndicatorManager>(true)) hints_.push_back(im);
    hands_.clear();
    for (RecipeManagerLink* m : e.findAll<RecipeManagerLink>(true))
        if (SceneNode* h = m->handNode()) hands_.push_back(h);
    for (IdleHint* ih : e.findAll<IdleHint>(true))
        if (SceneNode* h = ih->hand.get()) hands_.push_back(h);
}

// The order is the priority: a held element beats a hint pointer, and that beats a hand. On false
// the output keeps its old value.
bool Guest::findWatched(Vec3& at) const {
    if (GernalDragAndDropManager* g = drag_.get())
        if (SceneNode* held = g->SelectedReference.get(); held && held->activeInHierarchy()) {
            at = held->worldPosition();
            return true;
        }
    for (const Ref<IndicatorManager>& r : hints_)
        if (IndicatorManager* im = r.get(); im && im->isActiveAndEnabled())
            if (SceneNode* p = im->pointer(); p && p->activeInHierarchy()) {
                at = p->worldPosition();
                return true;
            }
    for (const NodeRef& r : hands_)
        if (SceneNode* h = r.get(); h && h->activeInHierarchy()) {
            at = h->worldPosition();
            return true;
        }
    return false;
}

void Guest::update() {
    const double dt = engine().clock().deltaTime();
    time_ += dt;
    faceFor_ += dt;
    place(false);
    SceneNode* fig = figure_.get();
    // Without a figure or its parts there is nothing to draw, but the clocks and the spot above
    // have already advanced.
    if (!fig || !eyes_ || !mouth_ || !arms_) return;
    const float s = std::max(0.1f, node().lossyScale().y);

    if (moveFor_ >= 0) {
        moveFor_ += dt;
        const float t = ease(Ease::InOutSine, static_cast<float>(moveFor_ / kMoveSeconds));
        // Worked out from the stored start and end rather than step by step, so frame length does
        // not change the path.
        node().setWorldPosition(moveFrom_ + (moveTo_ - moveFrom_) * t);
        if (moveFor_ >= kMoveSeconds) moveFor_ = -1;
    }

    // A face that has had its time goes back to watching (or to a full tummy).
    const float held = static_cast<float>(faceFor_);
    // Chewing and Full are missing here because each has its own ending: Chewing may lead on to
    // Full, and Full finishes inside the switch below.
    if ((face_ == Face::Happy && held >= kHappySeconds) ||
        (face_ == Face::Wow && held >= kWowSeconds) ||
        (face_ == Face::Hungry && held >= kHungrySeconds))
        setFace(Face::Idle);
    if (face_ == Face::Chewing && held >= kChewSeconds) {
        setFace(Face::Idle);
        if (fullAfterChew_) {
            fullAfterChew_ = false;
            showFull();
        }
    }

    // Where the eyes go: what is carried, the hint pointer or a hand.
    watching_ = findWatched(watchedAt_);
    // Assigned without setFace because neither of these two faces uses its held time; the timed
    // faces are left alone until they expire.
    if (face_ == Face::Idle && watching_) face_ = Face::Watching;
    if (face_ == Face::Watching && !watching_) face_ = Face::Idle;

    Engine& e = engine();
    // The half-period offset keeps the eyes open at first: they close at 1.7 s for 0.14 s, then
    // again at 5.1 s.
    const bool blink = std::fmod(time_ + kBlinkEvery / 2, kBlinkEvery) < kBlinkSeconds;
    const char* eyes = "eyes_open.png";
    const char* mouth = full_ ? "mouth_grin.png" : "mouth_smile.png";
    const char* arms = full_ ? "arms_tummy.png" : "arms_down.png";
    Vec3 lift{0, 0, 0};
    // The body stretches by up to 1.8 per cent and back in a cycle of 2.6 s.
    float pop = 1, breath = 1 + 0.018f * static_cast<float>(std::sin(time_ * 2 * 3.14159265 / 2.6));
    float armsX = 0;
    switch (face_) {
        case Face::Idle:
        case Face::Watching:
            if (blink) eyes = "eyes_closed.png";
            break;
        case Face::Happy: {
            eyes = "eyes_happy.png";
            mouth = "mouth_grin.png";
            arms = "arms_up.png";
            // One hop: up quickly, down softly.
            const float h = held < 0.25f ? ease(Ease::OutQuad, held / 0.25f)
                                         : 1 - ease(Ease::InOutSine, (held - 0.25f) / 0.35f);
            // The hop peaks at 0.28 after 0.25 s and lands at 0.6 s; halfway down, at 0.425 s, it
            // is at 0.14. The max keeps the guest from sinking below the ground.
            lift.y = kHop * std::max(0.0f, h);
            break;
        }
        case Face::Wow:
            eyes = "eyes_wide.png";
            mouth = "mouth_wow.png";
            arms = "arms_up.png";
            // Swells to 1.08 by 0.4 s and is back at 1 by 1.2 s, the two halves meeting at the
            // same size.
            pop = held < 0.4f ? 1 + 0.08f * ease(Ease::OutBack, held / 0.4f)
                              : 1 + 0.08f * (1 - ease(Ease::InOutSine, (held - 0.4f) / 0.8f));
            break;
        case Face::Hungry:
            mouth = "mouth_open.png";
            pop = 1 + 0.04f * ease(Ease::OutBack, held / 0.3f);
            break;
        case Face::Chewing: {
            eyes = "eyes_happy.png";
            // The two chewing pictures swap every 0.15 s, and the body squashes and stretches by
            // one per cent with them.
            const bool a = std::fmod(held, 0.3) < 0.15;
            mouth = a ? "mouth_chew_a.png" : "mouth_chew_b.png";
            breath *= a ? 0.99f : 1.01f;
            break;
        }
        case Face::Full:
            eyes = "eyes_happy.png";
            mouth = "mouth_grin.png";
            if (held < kFullRubSeconds) {
                arms = "arms_tummy.png";
                // At 2.5 strokes a second, the 1.6 s of rubbing hold four whole strokes, so the
                // arms end back at the middle before the cheer.
                armsX = 0.06f * static_cast<float>(std::sin(held * 2 * 3.14159265 * 2.5));
            } else if (held < kFullRubSeconds + kFullCheerSeconds) {
                arms = "arms_up.png";
                const float c = (held - kFullRubSeconds) / kFullCheerSeconds;
                // The sine is zero at both ends of the cheer, so the hop starts and ends on the
                // ground; the easing brings its peak forward to about 0.26 s.
                lift.y = kHop * std::sin(3.14159265f * ease(Ease::OutQuad, c));
            } else {
                setFace(Face::Idle);
            }
            break;
    }
    // A picture is looked up only when its part changes (the names are the constants above).
    auto show = [&](UiImage* img, const char*& shown, const char* name) {
        // Compares addresses, not text; should equal names have different addresses, the cost is
        // one more lookup. An empty sprite is asked for again each frame.
        if (shown == name && img->sprite) return;
        img->sprite = art(e, name);
        shown = name;
    };
    show(eyes_, shownEyes_, eyes);
    show(mouth_, shownMouth_, mouth);
    show(arms_, shownArms_, arms);
    // Come to a new place (the stage swapped under the fade), it peeks in from below as the
    // screen clears: from the screen's edge in a kitchen, from behind the table at a meal.
    if (peekFor_ >= 0) {
        peekFor_ += dt;
        // Negative until kPeekDelay has passed, and 1 once kPeekSeconds more have gone by. The
        // depth is subtracted from lift, so a hop during the peek still shows.
        const float t = static_cast<float>((peekFor_ - kPeekDelay) / kPeekSeconds);
        lift.y -= kPeekDepth * (1 - ease(Ease::OutBack, t));
        if (t >= 1) peekFor_ = -1;
    }
    fig->setLocalPosition(lift);
    fig->setLocalScale({pop, pop * breath, 1});
    arms_->node().setLocalPosition({armsX, 0, 0});

    Vec3 look{0, 0, 0};
    // Just the open-eyes picture is turned towards a target; closed, happy and wide eyes stay
    // centred.
    if (watching_ && std::string_view(eyes) == "eyes_open.png") {
        const Vec3 from = node().worldPosition() + Vec3{0, kEyesY * s, 0};
        Vec3 d = watchedAt_ - from;
        const float len = std::hypot(d.x, d.y);
        // Uses the direction alone, not the distance: a target 3 across and 4 up gives 0.048 both
        // ways. The length test avoids dividing by zero when the target is right at the eyes.
        if (len > 1e-3f) look = {kEyeReachX * d.x / len, kEyeReachY * d.y / len, 0};
    } else if (spot_ && spot_->table && face_ == Face::Idle) {
        look = {0, -kEyeReachY, 0};  // on the plate
    }
    eyes_->node().setLocalPosition(look);
}

}  // namespace kk
