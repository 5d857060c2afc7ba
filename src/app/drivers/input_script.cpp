#include "app/drivers/input_script.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/core/scene_node.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"

namespace kk {

namespace {

constexpr double kDragHold = 0.15;  // a still moment after the press and before the release
constexpr double kLongest = 1e6;

bool number(const std::string& s, double& out) {
    return parseDecimal(s, out) && std::fabs(out) < kLongest;
}

// "x,y" in world units, or a node path.
bool target(const std::string& word, InputTarget& out) {
    if (size_t comma = word.find(','); comma != std::string::npos) {
        double x, y;
        if (!number(word.substr(0, comma), x) || !number(word.substr(comma + 1), y)) return false;
        out = {{}, {static_cast<float>(x), static_cast<float>(y)}};
        return true;
    }
    if (word.empty()) return false;
    out = {word, {}};
    return true;
}

// At most kInputScriptQuoteChars of a script's word, escaped, so a huge or binary line never
// floods the log or reaches the terminal as it is.
std::string clip(const std::string& word) { return logQuote(word, kInputScriptQuoteChars); }

// A target as the log shows a played action: a node path (printable: the parser refuses any
// other) with no quotes, or the point.
std::string describe(const InputTarget& t) {
    if (!t.node.empty()) return t.node.size() <= kInputScriptQuoteChars ? t.node : clip(t.node);
    std::ostringstream s;
    s << t.point.x << "," << t.point.y;
    return s.str();
}

}  // namespace

bool parseInputScript(const std::string& text, std::vector<InputAction>& out, std::string& error) {
    std::vector<InputAction> actions;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++n;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(n) + ": " + why;
            return false;
        };
        // A word only a terminal's escape could show (a control byte, broken UTF-8) is no node
        // name or number: a binary file is refused at its first such word.
        for (const std::string& word : w)
            if (!printable(word)) return fail("not a word of text: " + clip(word));
        InputAction a;
        a.line = n;
        if (!number(w[0], a.time) || a.time < 0)
            return fail("expected a time in seconds, not " + clip(w[0]));
        if (a.time < last) return fail("times must not go back");
        last = a.time;
        if (w.size() < 2) return fail("expected tap, drag or back after the time");
        const std::string& verb = w[1];
        if (verb == "tap") {
            if (w.size() < 3 || w.size() > 4 || !target(w[2], a.from))
                return fail("tap takes one node or point and an optional number of seconds");
            if (w.size() == 4 && (!number(w[3], a.holdSeconds) || a.holdSeconds < 0))
                return fail("a tap's seconds must be a number, 0 or more");
            a.kind = InputAction::Tap;
        } else if (verb == "drag") {
            if (w.size() < 4 || w.size() > 5 || !target(w[2], a.from) || !target(w[3], a.to))
                return fail("drag takes two nodes or points and an optional number of seconds");
            if (w.size() == 5 && (!number(w[4], a.seconds) || a.seconds < 0))
                return fail("a drag's seconds must be a number, 0 or more");
            a.kind = InputAction::Drag;
        } else if (verb == "back") {
            if (w.size() != 2) return fail("back takes nothing more");
            a.kind = InputAction::Back;
        } else {
            return fail("unknown action " + clip(verb) + " (tap, drag or back)");
        }
        actions.push_back(std::move(a));
    }
    out = std::move(actions);
    return true;
}

bool readInputScript(const std::string& path, std::vector<InputAction>& out, std::string& error) {
    // Only a regular file: a device such as /dev/zero never ends, a FIFO blocks the open, and a
    // folder reads as nothing.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot open";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    // Reads one byte past the limit, so a file that grew since the check is caught too.
    std::string text(kInputScriptMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = "cannot read";
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kInputScriptMaxBytes) {
        error = "larger than " + std::to_string(kInputScriptMaxBytes) + " bytes";
        return false;
    }
    return parseInputScript(text, out, error);
}

std::optional<Vec2> targetOnScreen(Engine& engine, const InputTarget& t) {
    const Camera& cam = engine.camera();
    if (t.node.empty()) return cam.worldToScreen({t.point.x, t.point.y, 0});
    SceneNode* n = engine.findNode(t.node);
    if (!n || !n->activeInHierarchy()) return std::nullopt;
    Vec3 at = n->worldPosition();
    if (const auto& r = n->rectData())
        at = n->worldMatrix().apply(
            {(0.5f - r->pivot.x) * r->size.x, (0.5f - r->pivot.y) * r->size.y, 0});
    return cam.worldToScreen(at);
}

std::optional<PointerGesture> gestureFor(Engine& engine, const InputAction& a, std::string& error) {
    auto from = targetOnScreen(engine, a.from);
    if (!from) {
        error = "no active node " + clip(a.from.node);
        return std::nullopt;
    }
    if (a.kind == InputAction::Tap) return PointerGesture::tap(*from, a.holdSeconds);
    auto to = targetOnScreen(engine, a.to);
    if (!to) {
        error = "no active node " + clip(a.to.node);
        return std::nullopt;
    }
    PointerGesture g(*from);
    g.hold(kDragHold).moveTo(*to, a.seconds).hold(kDragHold);
    return g;
}

InputScriptPlayer::InputScriptPlayer(Engine& engine, std::vector<InputAction> actions)
    : engine_(engine), actions_(std::move(actions)) {}

void InputScriptPlayer::beforeFrame(double dt) {
    Input& input = engine_.input();
    const double frameTime = engine_.clock().realTime() + dt;
    // A finished gesture is dropped a frame after its release, so the next press never shares
    // a frame with it.
    if (gesture_ && !gesture_->feed(input, dt)) gesture_.reset();
    while (next_ < actions_.size() && frameTime + Clock::kDueEpsilon >= actions_[next_].time) {
        const InputAction& a = actions_[next_];
        if (a.kind == InputAction::Back) {
            engine_.log().info("input: back");
            input.queue({InputEvent::Back, {}});
            ++next_;
            continue;
        }
        if (gesture_) break;  // one finger: this one waits for the gesture before it
        std::string error;
        auto g = gestureFor(engine_, a, error);
        ++next_;
        if (!g) {
            engine_.log().fault("input script: line " + std::to_string(a.line) + ": " + error +
                                "; skipped");
            continue;
        }
        engine_.log().info(std::string("input: ") +
                           (a.kind == InputAction::Tap ? "tap " : "drag ") + describe(a.from) +
                           (a.kind == InputAction::Drag ? " to " + describe(a.to) : ""));
        gesture_ = std::move(g);
        gesture_->feed(input, dt);  // the press, in the frame the action is due
        break;
    }
}

namespace {

// Feeds the player from inside the frame loop, so the same script drives windowed runs.
class InputScriptDriver : public Component {
  public:
    explicit InputScriptDriver(std::vector<InputAction> actions) : actions_(std::move(actions)) {}
    void start() override { player_.emplace(engine(), std::move(actions_)); }
    void update() override {
        if (player_) player_->beforeFrame(engine().clock().unscaledDeltaTime());
    }

  private:
    std::vector<InputAction> actions_;
    std::optional<InputScriptPlayer> player_;
};

}  // namespace

void installInputScript(Engine& engine, std::vector<InputAction> actions) {
    SceneNode& n = engine.createNode("inputScript");
    engine.dontDestroyOnLoad(n);
    n.addComponent<InputScriptDriver>(std::move(actions));
}

}  // namespace kk
