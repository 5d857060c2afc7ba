/*
 * Plays the game with simulated pointer gestures, choosing each one from what the scene currently
 * indicates and ending with an exit code. Each frame, beforeFrame either advances the gesture in
 * progress or, once pauses have run out, looks for the next action: open panels first, then hints,
 * then the menu's dish button. describe turns an action into the text used for both logging and
 * repeat detection, and start turns it into a timed gesture fed to the engine's Input. Either
 * runAutoplay calls beforeFrame ahead of each fixed-length frame, or a component calls it from
 * inside the engine's own loop.
 */
#include "app/drivers/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/hand_indicator_controller.h"
#include "interaction/indicator_manager.h"
#include "interaction/recipe_manager_link.h"
#include "interaction/rubbable_tool.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "shell/exit_pop_up.h"
#include "shell/gate_words.h"
#include "shell/generic_functions.h"
#include "shell/grown_up_gate.h"

namespace kk {

namespace {

// How often the player looks again while nothing is indicated, seconds.
constexpr double kLookSeconds = 0.1;
// A rub lasts until its tool completes and hides, or at most this long.
constexpr double kMaxRubSeconds = 20;
// Where a pointed hand's fingertip is, from the hand's own position: hands are put a quarter
// unit right of and below what they point at, or right on it.
constexpr Vec3 kFingertips[] = {{-0.25f, 0.25f, 0}, {0, 0, 0}};

// The format must consume exactly one double. Output is cut at 63 characters, since snprintf keeps
// the terminator inside the buffer.
std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// Only x and y are given, to two decimals, so points closer than that can read alike, including in
// the action text that beforeFrame compares for repeats.
std::string where(Vec3 p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.2f, %.2f)", p.x, p.y);
    return b;
}

template <class I>
Component* asComponent(I* i) {
    return dynamic_cast<Component*>(i);
}

}  // namespace

// The options are moved into opt_ first, so the body reads opt_ and not the emptied parameter. The
// script is then moved on out of opt_, and script_ being set is what marks a script as still to be
// run. The clumsy player gets a copy of print_, the member, because the print parameter has been
// moved from as well.
Autoplay::Autoplay(Engine& engine, std::function<void(const std::string&)> print,
                   AutoplayOptions options)
    : engine_(engine), print_(std::move(print)), opt_(std::move(options)) {
    if (!opt_.script.empty()) script_.emplace(engine_, std::move(opt_.script));
    if (opt_.clumsy) clumsy_.emplace(engine_, *opt_.clumsy, print_);
}

Vec2 Autoplay::screen(Vec3 world) const { return engine_.camera().worldToScreen(world); }

namespace {

// What a child can see of a node: it is shown, not shrunk away, not transparent, and on screen.
bool visible(Engine& e, const SceneNode& n) {
    // Tests the node's own position, not its extent: a picture whose centre is just outside the
    // camera's rectangle counts as unseen even if part of it shows. Scale is compared by
    // magnitude, so a mirrored node with x scale -1 passes. On a node with both a UiImage and a
    // SpriteRenderer only the UiImage is judged, and a node with neither depends on activity,
    // scale and position alone.
    if (!n.activeInHierarchy()) return false;
    Vec3 s = n.lossyScale();
    if (std::fabs(s.x) < 0.05f || std::fabs(s.y) < 0.05f) return false;
    if (auto* img = n.getComponent<UiImage>();
        img && (!img->isActiveAndEnabled() || img->color.a < 0.05f))
        return false;
    if (auto* sr = n.getComponent<SpriteRenderer>();
        sr && !n.getComponent<UiImage>() && (!sr->isActiveAndEnabled() || sr->color.a < 0.05f))
        return false;
    const Camera& c = e.camera();
    Vec3 p = n.worldPosition();
    return std::fabs(p.x - c.position.x) <= c.halfWidth() &&
           std::fabs(p.y - c.position.y) <= c.halfHeight;
}

// The interactable button that a press at `world` would take, or nullptr (also while presses
// are blocked, as during a stage fade).
Button* buttonAt(Engine& e, Vec3 world) {
    // Goes by the UI image that is hit at the point and then searches upward for its Button, so an
    // image inside a button leads to that button, while an unrelated image in front gives its own
    // button or nullptr. Callers compare the result with the button they meant to press, which is
    // how covered buttons get rejected.
    if (e.eventSystem().pressesBlocked()) return nullptr;
    UiImage* img = e.eventSystem().uiHit(e.camera().worldToScreen(world));
    if (!img) return nullptr;
    Button* b = img->node().getComponentInParent<Button>();
    return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

// The collider that a press at `world` would reach (no UI element above it), or nullptr.
BoxCollider* colliderAt(Engine& e, Vec3 world) {
    if (e.eventSystem().pressesBlocked()) return nullptr;
    Vec2 s = e.camera().worldToScreen(world);
    if (e.eventSystem().uiHit(s)) return nullptr;
    // The mask ~0u has all bits set, so no layer is filtered out and the collider returned may
    // belong to any kind of object. Callers have to check that it is the one they want.
    auto hit = e.physics().raycast(e.camera().screenPointToRay(s), ~0u);
    return hit ? hit->collider : nullptr;
}

// Hands come from two sources that may name the same node, hence the duplicate check. The order
// matters: findAction acts on the first hand that leads to something, so the recipe managers'
// hands are tried before the free-standing ones.
std::vector<SceneNode*> visibleHands(Engine& e) {
    std::vector<SceneNode*> out;
    auto add = [&](SceneNode* n) {
        if (n && visible(e, *n) && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    };
    for (RecipeManagerLink* m : e.findAll<RecipeManagerLink>()) add(m->handNode());
    for (handIndicatorController* h : e.findAll<handIndicatorController>()) add(&h->node());
    return out;
}

// Lets the hand loop in findAction leave a tool's own hint alone. The tool loop before it has
// already judged that hint, including whether the tool is covered, and following it as a plain
// hand would go round that check.
bool isToolHint(Engine& e, const SceneNode* n) {
    for (RubbableTool* t : e.findAll<RubbableTool>())
        if (t->rubHandHint() == n) return true;
    return false;
}

}  // namespace

// A button qualifies when one of its bindings carries the chosen dish as its argument and a press
// at its own centre would land on it. A dish button under a panel or during a blocked fade is
// therefore passed over until it can be reached.
SceneNode* Autoplay::dishButton() const {
    for (Button* b : engine_.findAll<Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled() || !visible(engine_, b->node())) continue;
        for (const auto& binding : b->bindings)
            if (binding.arg == opt_.dish && buttonAt(engine_, b->node().worldPosition()) == b)
                return &b->node();
    }
    return nullptr;
}

// Visibility is enough here; whether a tap would reach the button is checked separately in
// beforeFrame before it is pressed.
bool Autoplay::nextButtonShows() const {
    for (RecipeManagerLink* m : engine_.findAll<RecipeManagerLink>())
        if (SceneNode* next = m->nextButtonNode(); next && visible(engine_, *next)) return true;
    return false;
}

// Finds the button that closes an open panel, so that a panel opened by a stray tap does not hide
// the hints for good. A panel whose closing button cannot be reached yet yields nothing, and the
// search goes on to the next panel and then back to the caller.
std::optional<Autoplay::Action> Autoplay::panelAction() const {
    Engine& e = engine_;
    auto shown = [](const NodeRef& n) { return n.get() && n.get()->activeInHierarchy(); };
    // A button bound to `step` that a tap would reach.
    auto closer = [&](const char* step) -> std::optional<Action> {
        for (Button* b : e.findAll<Button>()) {
            if (!b->interactable || !b->isActiveAndEnabled() || !visible(e, b->node())) continue;
            for (const auto& binding : b->bindings) {
                if (binding.step != step) continue;
                const Vec3 at = b->node().worldPosition();
                if (buttonAt(e, at) == b) return Action{Kind::Tap, &b->node(), nullptr, at};
            }
        }
        return std::nullopt;
    };
    // The lists are gathered once per scene generation rather than on each look. They hold Refs,
    // and each one is tested for null before use because its object may have gone since.
    if (panels_.scene != e.activeSceneGeneration()) {
        panels_ = {e.activeSceneGeneration(), {}, {}};
        for (ExitPopUp* x : e.findAll<ExitPopUp>()) panels_.exits.emplace_back(x);
        for (GenericFunctions* g : e.findAll<GenericFunctions>()) panels_.functions.emplace_back(g);
    }
    // The exit question first: it stands above the panels.
    for (const Ref<ExitPopUp>& ref : panels_.exits)
        if (ExitPopUp* x = ref.get(); x && shown(x->ExitPopBg))
            if (auto a = closer("NoButton")) return a;
    for (const Ref<GenericFunctions>& ref : panels_.functions) {
        GenericFunctions* g = ref.get();
        if (!g) continue;
        if (shown(g->privacyPolicyPanal))
            if (auto a = closer("PrivacyOkBtn")) return a;
        if (shown(g->settingPanel))
            if (auto a = closer("CloseSettingsPanel")) return a;
    }
    return std::nullopt;
}

// Safe to call after a normal end: a finished player just returns its stored code. Otherwise the
// early quit is recorded as a failure with code 1, and finish still sends the "end" stage.
int Autoplay::quitBeforeFinished() {
    if (finished_) return exitCode_;
    print_("autoplay: the game was quit at " + fmt("%.1f", engine_.clock().time()) +
           " s game time, before the dish was done");
    finish(1);
    return 1;
}

// Returns the first action that a press would really reach, in a fixed order: gate, tools with a
// hint, hands, hint pointers, bites. While the gate shows, each path returns from its branch, so
// nothing behind it is tried. nullopt means nothing can be done at this look, which beforeFrame
// counts as idle time.
std::optional<Autoplay::Action> Autoplay::findAction() const {
    Engine& e = engine_;
    // The grown-up gate, as a parent meets it: read the next word, tap its digit on the pad; while
    // the hourglass runs, wait for it.
    if (GrownUpGate* gate = GrownUpGate::showing(e)) {
        // The check against kWords comes before word(entered()) is read, so the index stays below
        // the number of words once all of them have been entered.
        if (gate->waiting() || gate->entered() >= GrownUpGate::kWords) return std::nullopt;
        const int digit = gate->language().digitOf(gate->word(gate->entered()));
        SceneNode* key =
            e.findNode(std::string(GrownUpGate::kNodeName) + "/panel/key" + std::to_string(digit));
        if (!key) return std::nullopt;
        const Vec3 at = key->worldPosition();
        if (Button* b = buttonAt(e, at); b && &b->node() == key)
            return Action{Kind::Tap, key, nullptr, at};
        return std::nullopt;
    }
    // A tool whose hand hint shows is rubbed along its path.
    for (RubbableTool* t : e.findAll<RubbableTool>()) {
        SceneNode* hint = t->rubHandHint();
        Component* c = asComponent(t);
        if (!hint || !c || !visible(e, *hint) || !visible(e, c->node())) continue;
        BoxCollider* under = colliderAt(e, c->node().worldPosition());
        if (!under || &under->node() != &c->node()) continue;  // covered: a press would miss it
        auto [a, b] = t->rubPath();
        // The press is at the tool's own position, so the offset that start works out for the rub
        // is zero.
        Action act{Kind::Rub, &c->node(), nullptr, c->node().worldPosition(), {}, a, b};
        return act;
    }
    // A hand is followed to what its fingertip is on: a button to tap, or a tool or spot below.
    for (SceneNode* hand : visibleHands(e)) {
        if (isToolHint(e, hand)) continue;
        const Vec3 p = hand->worldPosition();
        // The offsets are tried in turn, each for a button and then for a collider. A hand at (2,
        // 1) is tested at (1.75, 1.25) first and at (2, 1) only if nothing was there.
        for (Vec3 tip : kFingertips) {
            const Vec3 at = p + tip;
            if (Button* b = buttonAt(e, at)) return Action{Kind::Tap, &b->node(), nullptr, at};
            if (BoxCollider* col = colliderAt(e, at)) {
                SceneNode& n = col->node();
                if (auto* tool = n.getComponent<RubbableTool>()) {
                    auto [a, b] = tool->rubPath();
                    // Here the press is at the fingertip, which may be away from the tool's
                    // position; start shifts the rub path by that difference.
                    return Action{Kind::Rub, &n, nullptr, at, {}, a, b};
                }
                return Action{Kind::Tap, &n, nullptr, at};
            }
        }
    }
    // A hint pointer shows which object to drag, and where to.
    for (IndicatorManager* im : e.findAll<IndicatorManager>()) {
        SceneNode* ptr = im->pointer();
        SceneNode* dest = im->finalPos.get();
        if (!im->isActiveAndEnabled() || !ptr || !dest || !visible(e, *ptr)) continue;
        SceneNode& obj = im->node();
        const Vec3 from = obj.worldPosition();
        // The dragged object must itself be the button hit at its centre. If something else lies
        // over it, the drag would pick up the wrong thing, so the pointer is skipped.
        Button* b = buttonAt(e, from);
        if (!b || &b->node() != &obj) continue;
        return Action{Kind::Drag, &obj, dest, from, dest->worldPosition()};
    }
    // The bites of the plate.
    for (tapToEat* spot : e.findAll<tapToEat>()) {
        SceneNode& n = spot->node();
        auto* col = n.getComponent<BoxCollider>();
        if (!col || !col->isActiveAndEnabled() || !n.activeInHierarchy()) continue;
        // The collider's centre is local to its node and may differ from the node's position, so
        // it is carried through the world matrix to get the point to bite.
        const Vec3 at = n.worldMatrix().apply(col->center);
        if (colliderAt(e, at) != col) continue;
        return Action{Kind::Tap, &n, nullptr, at};
    }
    return std::nullopt;
}

// The text doubles as the key for counting repeats in beforeFrame, so it must stay the same for
// the same action. A target that has gone is written as "?", and a drag whose destination has gone
// falls back to coordinates.
std::string Autoplay::describe(const Action& a) {
    SceneNode* t = a.target.get();
    std::string path = t ? t->path() : "?";
    switch (a.kind) {
        case Kind::Tap:
            return "tap " + path;
        case Kind::Rub:
            return "rub " + path;
        case Kind::Drag:
            return "drag " + path + " to " + (a.toward ? a.toward->path() : where(a.to));
    }
    return path;
}

// Screen points are computed once, when the gesture is built, so a camera that moves during the
// gesture is not followed.
void Autoplay::start(const Action& a) {
    // The floor of 0.1 keeps a zero or negative speed from giving endless or negative leg times.
    const double speed = std::max(0.1f, opt_.fingerSpeed);
    auto leg = [&](Vec3 from, Vec3 to) { return distance(from, to) / speed; };
    switch (a.kind) {
        case Kind::Tap:
            gesture_ = PointerGesture::tap(screen(a.at));
            break;
        case Kind::Drag: {
            PointerGesture g(screen(a.at));
            // The time is the two holds plus the travel: 3 units at speed 6 take 0.5 s, making
            // 0.15 + 0.5 + 0.6 = 1.25 s in all.
            g.hold(0.15).moveTo(screen(a.to), leg(a.at, a.to)).hold(0.6);
            gesture_ = g;
            break;
        }
        case Kind::Rub: {
            PointerGesture g(screen(a.at));
            g.hold(0.1);
            // The press point carries the tool with it: rub the pointer between the path's ends,
            // offset as the tool is from the press.
            Vec3 off = a.at - (a.target ? a.target->worldPosition() : a.at);
            // With the tool at (1, 1) and the press at (1.5, 1), the offset is (0.5, 0) and both
            // ends move right by half a unit, which brings the tool itself to the path's ends.
            Vec3 ends[2] = {a.pathA + off, a.pathB + off};
            Vec3 cur = a.at;
            for (int i = 0; g.duration() < kMaxRubSeconds; ++i) {
                const Vec3 next = ends[i % 2];
                // The minimum of 0.1 s per leg also guarantees that the loop ends. If both path
                // ends coincide with the press point, each leg would otherwise last 0 s and the
                // duration would never reach kMaxRubSeconds; with the minimum it stops after about
                // 200 legs.
                g.moveTo(screen(next), std::max(0.1, leg(cur, next)));
                cur = next;
            }
            gesture_ = g;
            // Remembering the tool lets beforeFrame end the rub early once the tool hides. Taps
            // and drags leave this unset.
            rubbing_ = a.target;
            break;
        }
    }
    print_("autoplay: " + fmt("%.1f", engine_.clock().time()) + " s " + describe(a));
}

void Autoplay::fail(const std::string& why) {
    print_("autoplay: " + why + " at " + fmt("%.1f", engine_.clock().time()) +
           " s game time; on screen:");
    print_(describeScreen());
    finish(1);
}

// Sets the state before calling onStage, so a callback that asks the player sees it as finished.
// Callers return straight afterwards, which keeps "end" from being sent twice.
void Autoplay::finish(int code) {
    finished_ = true;
    exitCode_ = code;
    if (opt_.onStage) opt_.onStage(actions_, "end");
}

// The report is deliberately wider than what findAction accepts: bite spots and buttons are listed
// even when covered, and hint pointers need only be active. Comparing the lists with the action
// that was not taken shows which condition stood in the way.
std::string Autoplay::describeScreen() const {
    Engine& e = engine_;
    std::string out;
    auto list = [&](const std::string& title, const std::vector<std::string>& items) {
        out += "  " + title + ":";
        if (items.empty()) out += " none";
        for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : " ") + items[i];
        out += "\n";
    };
    std::vector<std::string> hands, hints, tools, bites, buttons, calls;
    for (SceneNode* h : visibleHands(e)) {
        std::string s = h->path() + " at " + where(h->worldPosition());
        bool points = false;
        for (Vec3 tip : kFingertips) {
            const Vec3 at = h->worldPosition() + tip;
            if (Button* b = buttonAt(e, at)) {
                s += " on " + b->node().path();
                points = true;
                break;
            }
            if (BoxCollider* c = colliderAt(e, at)) {
                s += " on " + c->node().path();
                points = true;
                break;
            }
        }
        if (!points) s += " on nothing that takes a tap";
        hands.push_back(s);
    }
    for (IndicatorManager* im : e.findAll<IndicatorManager>())
        if (im->isActiveAndEnabled() && im->pointer() && im->pointer()->activeInHierarchy())
            hints.push_back(im->node().path() + " -> " +
                            (im->finalPos ? im->finalPos->path() : std::string("?")));
    for (RubbableTool* t : e.findAll<RubbableTool>())
        if (Component* c = asComponent(t))
            tools.push_back(c->node().path() + (t->rubHandHint() && visible(e, *t->rubHandHint())
                                                    ? " (hand shows)"
                                                    : ""));
    for (tapToEat* spot : e.findAll<tapToEat>())
        if (auto* col = spot->node().getComponent<BoxCollider>(); col && col->isActiveAndEnabled())
            bites.push_back(spot->node().path());
    for (Button* b : e.findAll<Button>())
        if (b->interactable && b->isActiveAndEnabled() && visible(e, b->node()))
            buttons.push_back(b->node().path());
    for (const auto& p : e.timedCalls().describe())
        calls.push_back(p.owner + "." + p.step + " at " + fmt("%.2f", p.due) + " s");
    list("active hand", hands);
    list("hint pointers", hints);
    list("drag-path tools", tools);
    list("bite spots", bites);
    list("interactable buttons", buttons);
    list("pending timed calls", calls);
    std::vector<std::string> pending;
    for (GernalDragAndDropManager* g : e.findAll<GernalDragAndDropManager>())
        if (SceneNode* n = g->indicatorObject.get())
            pending.push_back(n->path() + (n->getComponent<IndicatorManager>()
                                               ? ""
                                               : " (it has no hint pointer)"));
    list("drag manager's pending hint", pending);
    if (e.eventSystem().pressesBlocked()) out += "  presses: blocked\n";
    // The last newline is dropped because printLine adds one of its own.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The order of the stages is the control flow: stop time, script, clumsy player, running gesture,
// time limit, pause, look delay, and only then a new decision. Each stage returns while it still
// has work, so at most one of them drives the input in a frame. dt is real time, while the printed
// times are game time.
void Autoplay::beforeFrame(double dt) {
    if (finished_) return;
    playedFor_ += dt;
    // Comes before everything else so that it also cuts short a script or a gesture. Reaching this
    // time counts as success, code 0, unlike running out of maxSeconds.
    if (opt_.stopAt && engine_.clock().reachedReal(*opt_.stopAt)) {
        print_("autoplay: stopped at " + fmt("%.1f", engine_.clock().time()) +
               " s game time, the dish still going");
        finish(0);
        return;
    }
    if (script_) {
        // A script's lines are at real times, so it ends by itself; the player's own limit
        // counts from when it takes over.
        script_->beforeFrame(dt);
        if (!script_->finished()) return;
        script_.reset();
        playedFor_ = 0;
        print_("autoplay: " + fmt("%.1f", engine_.clock().time()) +
               " s the input script has run; following the hints from here");
    }
    if (clumsy_) {
        // Unlike the script, the clumsy player's time is not taken off playedFor_, so it uses up
        // part of maxSeconds. With a limit of 600 s and 40 s of clumsy play, 560 s remain for
        // following the hints.
        clumsy_->beforeFrame(dt);
        if (!clumsy_->finished()) {
            if (playedFor_ >= opt_.maxSeconds)
                fail("no dish complete after " + fmt("%.0f", opt_.maxSeconds) + " s");
            return;
        }
        clumsy_.reset();
    }
    Input& in = engine_.input();
    if (gesture_) {
        SceneNode* tool = rubbing_.get();
        // assigned() tells a rub from a tap or drag, where an empty Ref would otherwise look like
        // a tool that has gone. A null or inactive tool ends the rub, but only once the pointer is
        // down, so there is a press to release.
        if (rubbing_.assigned() && gesture_->pressed() && (!tool || !tool->activeInHierarchy())) {
            gesture_->releaseNow(in);  // the tool completed and hid itself
        } else if (gesture_->feed(in, dt)) {
            // Reported once per action, at the first frame past the halfway point. A rub that is
            // released before then has no "during" stage.
            if (!duringShown_ && gesture_->elapsed() >= gesture_->duration() * 0.5) {
                duringShown_ = true;
                if (opt_.onStage) opt_.onStage(actions_, "during");
            }
            return;
        }
        gesture_.reset();
        rubbing_.reset();
        pause_ = opt_.pauseSeconds;
        return;
    }
    // Checked only between gestures, so a rub or drag that has begun is completed first and the
    // run can pass the limit by that gesture's length.
    if (playedFor_ >= opt_.maxSeconds) {
        fail("no dish complete after " + fmt("%.0f", opt_.maxSeconds) + " s");
        return;
    }
    if (pause_ > 0) {
        pause_ -= dt;
        return;
    }
    // Nothing was indicated at the last look: a child looks again a moment later, not every frame.
    if (lookIn_ > 0) {
        lookIn_ -= dt;
        // Waiting between looks counts as idle too, so idle_ measures elapsed time and not the
        // number of looks.
        idle_ += dt;
        return;
    }
    if (!started_) {
        started_ = true;
        // Decided once, at the first look after any script or clumsy play. No recipe manager in
        // the scene means the run starts outside a dish and must go into one and back to the menu;
        // otherwise the run ends as soon as the dish is complete.
        journey_ = engine_.findAll<RecipeManagerLink>().empty();
    }
    if (journey_ && dishDone_) {
        if (engine_.activeSceneName() == "0MainScene") {
            print_("back in menu: 0MainScene at " + fmt("%.1f", engine_.clock().time()) +
                   " s game time");
            finish(0);
            return;
        }
    } else if (nextButtonShows()) {
        if (!dishDone_)
            print_("dish complete: " + engine_.activeSceneName() + " in " +
                   fmt("%.1f", engine_.clock().time()) + " s game time");
        if (!journey_) {
            finish(0);
            return;
        }
        // Set before the tap so that the following looks take the branch above and wait for the
        // menu scene instead of handling the next button again. It also stops the menu's dish
        // button from being chosen a second time.
        dishDone_ = true;
        for (RecipeManagerLink* m : engine_.findAll<RecipeManagerLink>())
            if (SceneNode* next = m->nextButtonNode()) {
                Vec3 at = next->worldPosition();
                if (Button* b = buttonAt(engine_, at); b && &b->node() == next) {
                    idle_ = 0;
                    // This tap is started directly, so it is neither counted in actions_ nor
                    // checked against the repeat limit.
                    start(Action{Kind::Tap, next, nullptr, at});
                    gesture_->feed(in, dt);
                    return;
                }
            }
        dishDone_ = false;  // the next button is still coming in: look again next frame
        return;
    }
    std::optional<Action> a = panelAction();
    if (!a) a = findAction();
    if (!a && journey_ && !dishDone_)
        if (SceneNode* dish = dishButton())
            a = Action{Kind::Tap, dish, nullptr, dish->worldPosition()};
    if (!a) {
        lookIn_ = kLookSeconds;
        // The gate's hourglass tells a parent to wait; its wait is bounded, and --seconds and the
        // player's own limit still end the run.
        if (GrownUpGate* gate = GrownUpGate::showing(engine_); gate && gate->waiting()) idle_ = 0;
        idle_ += dt;
        if (idle_ >= opt_.idleLimitSeconds)
            fail("nothing indicated for " + fmt("%.0f", opt_.idleLimitSeconds) + " s");
        return;
    }
    idle_ = 0;
    const std::string key = describe(*a);
    // The count restarts at 1 whenever a different action comes between. With a repeatLimit of 5,
    // the sixth identical action in a row is refused and the run fails.
    repeats_ = key == lastKey_ ? repeats_ + 1 : 1;
    lastKey_ = key;
    if (repeats_ > opt_.repeatLimit) {
        fail("no progress after " + std::to_string(opt_.repeatLimit) + " times \"" + key + "\"");
        return;
    }
    // Raised before the "before" stage, so that "before" and "during" of one action carry the same
    // number.
    ++actions_;
    duringShown_ = false;
    if (opt_.onStage) opt_.onStage(actions_, "before");
    start(*a);
    // Feeding at once lets the gesture begin in the frame that chose it, rather than one frame
    // later.
    gesture_->feed(in, dt);
}

namespace {
void printLine(const std::string& s) {
    std::printf("%s\n", s.c_str());
    std::fflush(stdout);
}

// Runs the player once per frame from inside the frame loop; its events reach the next frame.
class AutoplayDriver : public Component {
  public:
    explicit AutoplayDriver(AutoplayOptions opt) : opt_(std::move(opt)) {}
    // The player is built here rather than in the constructor because it needs engine(). opt_ is
    // moved away, so it must not be read afterwards.
    void awake() override { player_.emplace(engine(), printLine, std::move(opt_)); }
    Autoplay* player() { return player_ ? &*player_ : nullptr; }
    void update() override {
        if (!player_ || player_->finished()) return;
        // Unscaled time keeps the finger at its real speed even when the game's clock is slowed or
        // stopped.
        player_->beforeFrame(engine().clock().unscaledDeltaTime());
        if (player_->finished()) engine().requestQuit(player_->exitCode());
    }

  private:
    AutoplayOptions opt_;
    std::optional<Autoplay> player_;
};
}  // namespace

void installAutoplayDriver(Engine& engine, AutoplayOptions options) {
    SceneNode& n = engine.createNode("autoplay");
    // The run crosses from the menu to a dish and back, so the driver's node has to outlive scene
    // loads.
    engine.dontDestroyOnLoad(n);
    n.addComponent<AutoplayDriver>(std::move(options));
}

// Meant for after the frame loop has ended: asking earlier would mark a player that is still going
// as quit, with code 1. Without a player the engine's own exit code is used.
int autoplayDriverResult(Engine& engine) {
    for (AutoplayDriver* d : engine.findAll<AutoplayDriver>())
        if (Autoplay* p = d->player()) return p->quitBeforeFinished();
    return engine.exitCode();
}

int runAutoplay(Engine& engine, AutoplayOptions options) {
    Autoplay player(engine, printLine, std::move(options));
    // The player acts before each frame, so its input is there for that same frame. The fixed step
    // makes the pace independent of the machine's speed. If the game asks to quit first, the loop
    // ends and quitBeforeFinished turns that into code 1.
    while (!player.finished() && !engine.quitRequested()) {
        player.beforeFrame(Engine::kHeadlessFrame);
        engine.frame(Engine::kHeadlessFrame);
    }
    return player.quitBeforeFinished();
}

}  // namespace kk
