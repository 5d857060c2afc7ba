/*
 * Turns a seeded random generator into wrong-headed pointer play. Each frame beforeFrame first
 * feeds the gestures under way, then the taps left over from a repeat, then checks the time limit,
 * and only with nothing pending counts down the pause and lets startNext choose again. startNext
 * leaves its work in fingers_ or repeatAt_, which beforeFrame drains on later frames. Choices draw
 * from the one generator, so the number and order of draws are part of what a seed reproduces.
 */
#include "app/drivers/clumsy_child.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/physics/physics.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "shell/home_button.h"

namespace kk {

namespace {

// The node's own position must lie in the play area; a large object whose origin is outside does
// not count, even if part of it is visible. Scale is compared without its sign, so a mirrored node
// (x scale -1) passes while one shrunk below 0.05 on either axis fails.
bool shown(const SceneNode& n, const Camera& c) {
    if (!n.activeInHierarchy()) return false;
    const Vec3 s = n.lossyScale();
    if (std::fabs(s.x) < 0.05f || std::fabs(s.y) < 0.05f) return false;
    const Vec2 p = c.worldToScreen(n.worldPosition());
    return c.onPlayArea(p);
}

// On a kitchen's home button: a child who leaves the kitchen is another test.
bool onHomeButton(Engine& e, Vec2 s) {
    for (HomeButton* h : e.findAll<HomeButton>())
        if (UiImage* img = h->node().getComponent<UiImage>(); img && img->hitTest(s, e.camera()))
            return true;
    return false;
}
}  // namespace

ClumsyChild::ClumsyChild(Engine& engine, ClumsyOptions options,
                         std::function<void(const std::string&)> print)
    : engine_(engine), opt_(options), print_(std::move(print)), rng_(options.seed) {}

// The shift keeps the top 53 bits, as many as a double holds exactly, and the factor is 1 / 2^53,
// so u is at least 0 and below 1.
double ClumsyChild::uniform(double lo, double hi) {
    // Our own mapping of the generator's bits: the same numbers on every standard library.
    const double u = double(rng_() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * u;
}

// Gives 0 to n - 1: with n = 8 and u = 0.7, 5.6 is cut to 5. For n of 1 or less it gives 0 without
// drawing a number.
int ClumsyChild::below(int n) { return n <= 1 ? 0 : std::min(n - 1, int(uniform(0, n))); }

Vec2 ClumsyChild::randomPoint() {
    const ScreenRect v = engine_.camera().viewport();
    Vec2 p;
    do {
        // Braces evaluate left to right, so x takes the first draw and y the second; each rejected
        // point uses up two draws.
        p = {float(uniform(v.x, v.x + v.width)), float(uniform(v.y, v.y + v.height))};
    } while (onHomeButton(engine_, p));
    return p;
}

// The pick is even over the list, so a node with both a button and an enabled collider is entered
// twice and is twice as likely. With nothing to touch it falls back to a random point and leaves
// `picked` unset.
Vec2 ClumsyChild::somethingTouchable(SceneNode** picked) {
    const Camera& cam = engine_.camera();
    std::vector<SceneNode*> things;
    for (Button* b : engine_.findAll<Button>())
        if (shown(b->node(), cam) && !b->node().getComponent<HomeButton>())
            things.push_back(&b->node());
    for (BoxCollider* c : engine_.findAll<BoxCollider>())
        if (c->enabled() && shown(c->node(), cam)) things.push_back(&c->node());
    if (things.empty()) return randomPoint();
    SceneNode* n = things[size_t(below(int(things.size())))];
    if (picked) *picked = n;
    return cam.worldToScreen(n->worldPosition());
}

Vec2 ClumsyChild::somewhere() { return below(3) == 0 ? randomPoint() : somethingTouchable(); }

void ClumsyChild::startNext() {
    auto say = [&](const std::string& what) {
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", engine_.clock().time());
        print_(std::string("clumsy: ") + t + " s " + what);
    };
    switch (below(8)) {
        case 0:
            say("taps anywhere");
            fingers_.push_back(PointerGesture::tap(randomPoint(), 0.1));
            break;
        case 1:
            say("taps quickly");
            fingers_.push_back(PointerGesture::tap(somethingTouchable(), 0));
            break;
        case 2:
            say("presses long");
            fingers_.push_back(PointerGesture::tap(somewhere(), uniform(1.0, 3.0)));
            break;
        case 3: {
            say("drags across the screen");
            PointerGesture g(somethingTouchable());
            g.moveTo(randomPoint(), uniform(0.3, 1.5)).hold(uniform(0, 0.5));
            fingers_.push_back(g);
            break;
        }
        case 4: {
            say("drags onto something else");
            PointerGesture g(somethingTouchable());
            g.moveTo(somethingTouchable(), uniform(0.5, 1.5)).hold(0.3);
            fingers_.push_back(g);
            break;
        }
        case 5: {
            say("lets go half way");
            const Vec2 from = somethingTouchable(), to = somethingTouchable();
            PointerGesture g(from);
            // Released at the midpoint: from (100, 200) towards (300, 400) the finger lifts at
            // (200, 300).
            g.moveTo(from + (to - from) * 0.5f, uniform(0.3, 1.0));
            fingers_.push_back(g);
            break;
        }
        case 6: {
            say("presses with two fingers");
            const double hold = uniform(0.1, 1.5);
            fingers_.push_back(PointerGesture::tap(somethingTouchable(), hold));
            // Both gestures get their first feed in the same frame and last equally long, so the
            // two fingers also lift in the same frame.
            PointerGesture second(somewhere(), 1);
            second.hold(hold);
            fingers_.push_back(second);
            break;
        }
        default: {
            say("taps one thing again and again");
            const Vec2 at = somethingTouchable();
            // Three to six copies of one point; beforeFrame takes them off one by one, so the
            // place stays fixed even if the object moves.
            repeatAt_.assign(size_t(3 + below(4)), at);
            break;
        }
    }
    pause_ = uniform(0.05, 0.8);
}

void ClumsyChild::beforeFrame(double dt) {
    if (done_) return;
    elapsed_ += dt;
    Input& in = engine_.input();
    if (!fingers_.empty()) {
        bool any = false;
        // feed stands before the `||` so that it runs for every finger; the other way round, the
        // first true would starve the fingers after it.
        for (PointerGesture& g : fingers_) any = g.feed(in, dt) || any;
        std::erase_if(fingers_, [](const PointerGesture& g) { return g.finished(); });
        // A release also counts as fed, so the frame that lifts the last finger ends here and the
        // next press comes in a later one.
        if (any || !fingers_.empty()) return;
    }
    if (!repeatAt_.empty()) {
        fingers_.push_back(PointerGesture::tap(repeatAt_.back(), 0.05));
        repeatAt_.pop_back();
        fingers_.back().feed(in, dt);
        return;
    }
    // Reached only with no gesture or repeat pending, so mischief begun just before the limit
    // plays out past it and no finger is left down.
    if (elapsed_ >= opt_.seconds) {
        done_ = true;
        print_("clumsy: done; the player takes over");
        return;
    }
    if ((pause_ -= dt) > 0) return;
    startNext();
    for (PointerGesture& g : fingers_) g.feed(in, dt);
}

}  // namespace kk
