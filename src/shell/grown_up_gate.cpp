#include "shell/grown_up_gate.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/os/os_services.h"
#include "platform/render/assets.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"
#include "run/grown_up_ask.h"
#include "run/screen_covers.h"
#include "shell/gate_words.h"

namespace kk {

namespace {
// World units; the view is 10 units tall, 72 px a unit on a 720-pixel screen. The panel fits
// the narrowest play area (4:3, 13.3 units wide) and every key is over 110 px.
constexpr Vec2 kPanelSize{12.0f, 8.6f};
constexpr Vec2 kCardSize{2.05f, 1.25f};
constexpr float kCardX[GrownUpGate::kWords] = {-4.3f, -2.15f, 0.0f, 2.15f, 4.3f};
constexpr float kCardY = 2.2f;
constexpr float kSlotSize = 0.6f;
constexpr float kSlotY = 0.95f;
constexpr float kKeySize = 1.55f;
constexpr float kKeyX[5] = {-3.6f, -1.8f, 0.0f, 1.8f, 3.6f};
constexpr float kKeyY[2] = {-0.8f, -2.6f};
constexpr float kCloseSize = 1.2f;
// Inside the panel's corner, clear of the menu's buttons under it (the settings button).
constexpr Vec3 kClose{kPanelSize.x / 2 - 0.8f, kPanelSize.y / 2 - 0.7f, 0};
// The hourglass, drawn 2.4 x 3.6 units at 64 px a unit and shown half as large again, about its
// centre; its sand as drawn in its pictures when full.
constexpr float kGlass = 1.5f / 64;
constexpr Vec2 kHourglassSize{154 * kGlass, 230 * kGlass};
constexpr float kHourglassY = -0.3f;
constexpr Vec2 kSandTopSize{82 * kGlass, 63 * kGlass};
constexpr float kSandTopBottom = 2 * kGlass;  // its lower end, at the neck
constexpr Vec2 kSandBottomSize{78 * kGlass, 46 * kGlass};
constexpr float kSandBottomBottom = -89 * kGlass;  // on the floor of the lower bulb
constexpr float kStreamWidth = 4 * kGlass;
constexpr Rgba kSand{0.957f, 0.753f, 0.310f, 1.0f};
constexpr Rgba kBackdrop{0.17f, 0.10f, 0.06f, 0.78f};

SceneNode& image(Engine& engine, SceneNode& parent, std::string name, const std::string& sprite,
                 Vec2 size, Vec3 at, bool takesHits) {
    SceneNode& n = engine.createNode(std::move(name), &parent);
    n.rect().size = size;
    n.setLocalPosition(at);
    auto& img = n.addComponent<UiImage>();
    if (!sprite.empty()) img.sprite = engine.assets().sprite(sprite);
    img.raycastTarget = takesHits;
    return n;
}

void setPicture(Engine& engine, SceneNode* n, const std::string& sprite) {
    if (n) n->getComponent<UiImage>()->sprite = engine.assets().sprite(sprite);
}

/// A part `height` tall whose lower end stays at `bottom`; hidden when it has no height.
void standOn(SceneNode* n, float width, float height, float bottom) {
    if (!n) return;
    n->rect().size = {width, std::max(height, 0.0f)};
    n->setLocalPosition({0, kHourglassY + bottom + height / 2, 0});
    if (n->activeSelf() != (height > 0.005f)) n->setActive(height > 0.005f);
}
}  // namespace

GrownUpGate* openThroughGate(Engine& engine, std::string url, std::function<void()> onPassed) {
    OsServices& os = engine.os();
    if (!os.gateRequired || !OsServices::allowedUrl(url)) {
        if (os.openUrl(url) && onPassed) onPassed();
        return nullptr;
    }
    if (GrownUpGate::showing(engine)) {
        engine.log().info("grown-up gate already showing; not asked again for " + url);
        return nullptr;
    }
    SceneNode& root = engine.createNode(GrownUpGate::kNodeName);
    auto& gate = root.addComponent<GrownUpGate>();
    gate.onPassed_ = std::move(onPassed);
    gate.build(std::move(url));
    ScreenCovers::shown(root);  // no banner over the gate, whoever asked for it
    return &gate;
}

void installGrownUpGate() {
    setGrownUpGate([](Engine& engine, std::string url, std::function<void()> onPassed) {
        openThroughGate(engine, std::move(url), std::move(onPassed));
    });
}

GrownUpGate* GrownUpGate::showing(Engine& engine) {
    // A gate is a root of the active scene under its own name: looked for there, not by a walk
    // through every component (the player and the home button ask each frame).
    for (const auto& root : engine.activeScene().roots)
        if (root && root->name == kNodeName)
            if (GrownUpGate* g = root->getComponent<GrownUpGate>();
                g && g->state_ == State::Showing)
                return g;
    return nullptr;
}

int64_t GrownUpGate::waitAfter(int failures) {
    if (failures <= kFreeFailures) return 0;
    const int doublings = failures - kFreeFailures - 1;
    if (doublings >= 4) return kLongestWaitSeconds;
    return std::min(kFirstWaitSeconds << doublings, kLongestWaitSeconds);
}

int64_t GrownUpGate::waitLeft(Engine& engine) {
    StoredSettings& s = engine.settings();
    if (!s.hasKey(kLockedUntilKey)) return 0;
    const int64_t now = engine.os().wallSeconds(engine.clock());
    const int64_t until = kLockEpoch + s.getInt(kLockedUntilKey);
    const int64_t left = until - now;
    if (left <= 0) return 0;
    if (left > kLongestWaitSeconds) {
        // The clock went back (or the setting was tampered with): the longest wait from now.
        const int64_t capped = now + kLongestWaitSeconds - kLockEpoch;
        if (capped > 0 && capped <= INT32_MAX) s.setInt(kLockedUntilKey, static_cast<int>(capped));
        return kLongestWaitSeconds;
    }
    return left;
}

std::string_view GrownUpGate::word(int i) const {
    if (waiting_ || i < 0 || i >= kWords) return {};
    return language_->words[digits_[i]];
}

void GrownUpGate::build(std::string url) {
    Engine& e = engine();
    url_ = std::move(url);
    timeScaleBefore_ = e.clock().timeScale;
    e.clock().timeScale = 0.0f;
    language_ = &gateLanguage(e.os().language);

    SceneNode& root = node();
    root.addComponent<Canvas>().sortingOrder = kSortingOrder;
    root.rect().size = {40, 12};
    // The backdrop takes every press the panel does not, so nothing under the gate gets one.
    image(e, root, "backdrop", "", {40, 12}, {}, true).getComponent<UiImage>()->color = kBackdrop;
    SceneNode& panel = image(e, root, "panel", "art/ui/gate_panel.png", kPanelSize, {}, true);
    for (int i = 0; i < kWords; ++i) {
        words_[i] = &image(e, panel, "word" + std::to_string(i), "", kCardSize,
                           {kCardX[i], kCardY, 0}, false);
        slots_[i] = &image(e, panel, "slot" + std::to_string(i), "art/ui/gate_slot.png",
                           {kSlotSize, kSlotSize}, {kCardX[i], kSlotY, 0}, false);
    }
    for (int d = 0; d < 10; ++d) {
        keys_[d] =
            &image(e, panel, "key" + std::to_string(d),
                   "art/ui/gate_key_" + std::to_string(d) + ".png", {kKeySize, kKeySize}, {}, true);
        keys_[d]->addComponent<Button>().addListener([self = Ref<GrownUpGate>(this), d] {
            if (GrownUpGate* g = self.get()) g->key(d);
        });
    }
    SceneNode& glass = image(e, panel, "hourglass", "art/ui/gate_hourglass_glass.png",
                             kHourglassSize, {0, kHourglassY, 0}, false);
    hourglass_ = &glass;
    sandTop_ = &image(e, panel, "sandTop", "art/ui/gate_sand_top.png", kSandTopSize, {}, false);
    sandBottom_ =
        &image(e, panel, "sandBottom", "art/ui/gate_sand_bottom.png", kSandBottomSize, {}, false);
    stream_ = &image(e, panel, "stream", "", {kStreamWidth, 1}, {}, false);
    stream_->getComponent<UiImage>()->color = kSand;
    // The wooden frame and the glass's outline go over the sand.
    frame_ = &image(e, panel, "hourglassFrame", "art/ui/gate_hourglass.png", kHourglassSize,
                    {0, kHourglassY, 0}, false);
    SceneNode& close =
        image(e, panel, "close", "art/ui/close.png", {kCloseSize, kCloseSize}, kClose, true);
    close.addComponent<Button>().addListener([self = Ref<GrownUpGate>(this)] {
        if (GrownUpGate* g = self.get()) g->abandon();
    });
    followCamera();
    e.log().info("grown-up gate shown for " + url_);
    if (const int64_t left = waitLeft(e); left > 0)
        startWait(left);
    else
        startTry();
}

void GrownUpGate::startTry() {
    Engine& e = engine();
    waiting_ = false;
    entered_ = 0;
    // The words and the keys' places: drawn from the engine's random numbers, so a seed repeats
    // them. Digits may repeat among the words.
    for (int& d : digits_) d = e.random().range(10);
    std::array<int, 10> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 9; i > 0; --i) std::swap(order[i], order[e.random().range(i + 1)]);
    for (int place = 0; place < 10; ++place)
        if (SceneNode* k = keys_[order[place]].get()) {
            k->setLocalPosition({kKeyX[place % 5], kKeyY[place / 5], 0});
            k->setActive(true);
        }
    for (int i = 0; i < kWords; ++i) {
        setPicture(e, words_[i].get(), language_->picture(digits_[i]));
        setPicture(e, slots_[i].get(), "art/ui/gate_slot.png");
        if (SceneNode* n = words_[i].get()) n->setActive(true);
        if (SceneNode* n = slots_[i].get()) n->setActive(true);
    }
    for (SceneNode* n : {hourglass_.get(), sandTop_.get(), sandBottom_.get(), stream_.get()})
        if (n) n->setActive(false);
    if (SceneNode* f = frame_.get()) f->setActive(false);
}

void GrownUpGate::startWait(int64_t left) {
    Engine& e = engine();
    waiting_ = true;
    entered_ = 0;
    const int failures = std::max(e.settings().getInt(kFailuresKey), 0);
    waitTotal_ = static_cast<double>(std::max(waitAfter(failures), left));
    waitEndReal_ = e.clock().realTime() + static_cast<double>(left);
    e.log().info("grown-up gate shows its hourglass: " + std::to_string(left) + " s to wait");
    for (int i = 0; i < kWords; ++i) {
        if (SceneNode* n = words_[i].get()) n->setActive(false);
        if (SceneNode* n = slots_[i].get()) n->setActive(false);
    }
    for (NodeRef& k : keys_)
        if (SceneNode* n = k.get()) n->setActive(false);
    if (SceneNode* n = hourglass_.get()) n->setActive(true);
    if (SceneNode* f = frame_.get()) f->setActive(true);
    showHourglass();
}

void GrownUpGate::showHourglass() {
    const double left = std::max(0.0, waitEndReal_ - engine().clock().realTime());
    const float full = waitTotal_ > 0 ? static_cast<float>(std::min(1.0, left / waitTotal_)) : 0;
    standOn(sandTop_.get(), kSandTopSize.x, kSandTopSize.y * full, kSandTopBottom);
    const float heap = kSandBottomSize.y * (1 - full);
    standOn(sandBottom_.get(), kSandBottomSize.x, heap, kSandBottomBottom);
    // The stream runs from the neck to the top of the heap while there is sand above.
    const float streamTop = kSandTopBottom, streamBottom = kSandBottomBottom + heap;
    standOn(stream_.get(), kStreamWidth, full > 0 ? streamTop - streamBottom : 0, streamBottom);
}

void GrownUpGate::followCamera() {
    const Camera& c = engine().camera();
    node().setLocalPosition({c.position.x, c.position.y, 0});
}

void GrownUpGate::update() {
    if (state_ != State::Showing) return;
    followCamera();
    if (!waiting_) return;
    showHourglass();
    if (waitLeft(engine()) == 0) startTry();
}

void GrownUpGate::key(int digit) {
    if (state_ != State::Showing || waiting_ || entered_ >= kWords) return;
    if (digit != digits_[entered_]) {
        failed();
        return;
    }
    setPicture(engine(), slots_[entered_].get(), "art/ui/gate_slot_filled.png");
    if (++entered_ == kWords) {
        StoredSettings& s = engine().settings();
        if (s.hasKey(kFailuresKey)) s.deleteKey(kFailuresKey);
        if (s.hasKey(kLockedUntilKey)) s.deleteKey(kLockedUntilKey);
        finish(State::Passed);
    }
}

void GrownUpGate::failed() {
    Engine& e = engine();
    StoredSettings& s = e.settings();
    const int failures = std::clamp(s.getInt(kFailuresKey), 0, 1000) + 1;
    s.setInt(kFailuresKey, failures);
    if (const int64_t wait = waitAfter(failures); wait > 0) {
        const int64_t until = e.os().wallSeconds(e.clock()) + wait - kLockEpoch;
        s.setInt(kLockedUntilKey, static_cast<int>(std::clamp<int64_t>(until, 0, INT32_MAX)));
        e.log().info("grown-up gate waits " + std::to_string(wait) + " s after " +
                     std::to_string(failures) + " failed tries");
    }
    finish(State::Failed);
}

void GrownUpGate::abandon() { finish(State::Abandoned); }

void GrownUpGate::finish(State how) {
    if (state_ != State::Showing) return;
    state_ = how;
    Engine& e = engine();
    static constexpr const char* kEnding[] = {"", "passed", "failed", "left"};
    e.log().info(std::string("grown-up gate ") + kEnding[static_cast<int>(how)] + " for " + url_);
    if (how == State::Passed) {
        e.os().grantOpenFromGate(url_, e.clock());
        if (e.os().openUrl(url_) && onPassed_) std::exchange(onPassed_, {})();
    }
    onPassed_ = {};
    e.clock().timeScale = timeScaleBefore_;
    e.destroy(node());
}

void GrownUpGate::onDestroy() {
    // Torn down with its scene while it still showed: nothing opens, the time scale goes back.
    if (state_ == State::Showing) {
        state_ = State::Abandoned;
        engine().clock().timeScale = timeScaleBefore_;
    }
}

}  // namespace kk
