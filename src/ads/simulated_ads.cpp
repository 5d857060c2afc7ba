/*
 * Stands in for two ad networks, a primary and a fallback, with test pictures drawn on a canvas of
 * the engine and answers that arrive after set delays. One shared core holds the settings, both
 * networks' state, the queue of pending answers and the one full-screen slot, so an ad open for
 * one network blocks the other. A request is recorded, queued, and decided only when its answer
 * falls due in a later tick, from the state at that moment. Queued answers hold the core weakly,
 * so installing the networks again silently drops whatever the old core still owed. Nothing is
 * answered unless the host runs its frame callback, and ads can load only after their network has
 * been initialised.
 */
#include "ads/simulated_ads.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "ads/ad_network_host.h"
#include "ads/ad_rules.h"
#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/os/os_services.h"
#include "platform/render/assets.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"

namespace kk {

AdNetworkHost* AdNetworkHost::find(Engine& engine) { return engine.findFirst<AdNetworkHost>(true); }

namespace {

// Banner sizes are given in density-independent pixels; the design view is 10 units tall, as
// on a tablet of 800 dp.
constexpr float kUnitsPerDp = 1.0f / 80.0f;
constexpr int kAdsSortingOrder = 1000;

const char* const kCloseSprite = "art/ads/close.png";

// The result serves as both anchor and pivot, so the picture's own corner or edge sits on the
// matching one of the view: BottomRight gives {1, 0}, bottom right corner on bottom right corner.
Vec2 anchorFor(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumerators, which is placed at the top centre.
    return {0.5f, 1};
}

// The shared clock, fill draws and drawing of both networks.
class SimCore : public std::enable_shared_from_this<SimCore> {
  public:
    // The engine is kept by reference and must outlive the core. With the same seed, the same
    // sequence of fill draws gives the same results.
    SimCore(Engine& engine, SceneNode& host, const SimulatedAdSettings& s)
        : settings(s), canRequestAds(s.consentKnown), engine_(engine), host_(&host), rng_(s.seed) {}

    // Fixed for the life of the core; other settings need a new core, made by installing the
    // networks again.
    const SimulatedAdSettings settings;
    // The networks' state lives here, so a pending answer only ever needs the core.
    bool primaryInitialized = false;
    // The constructor overrides this default with `consentKnown`; afterwards only the answer to
    // gatherConsent changes it.
    bool canRequestAds = false;
    bool fallbackInitialized = false;
    // True between an accepted initialize call and its answer, so that a second call in that time
    // is not queued as well.
    bool fallbackInitializing = false;
    // Placements with an ad ready: a filled load adds one and an accepted show removes it. Being a
    // set, two loads of one placement still allow only one show.
    std::set<std::string> fallbackLoaded;
    int fallbackLoads = 0;  // loads of the fallback network answered so far
    std::vector<RecordedAdRequest> requests;

    // Called when the request is made, before its outcome is known, so requests that later fail
    // are listed too. The advertising id is filled in only when the request asks for it.
    void record(std::string network, std::string format, std::string unit,
                const AdRequest& request) {
        requests.push_back({std::move(network), std::move(format), std::move(unit), request,
                            request.withAdvertisingId ? kSimulatedAdvertisingId : ""});
    }
    const AdRules& rules() { return adRules(engine_); }

    Engine& engine() { return engine_; }
    double now() const { return engine_.clock().realTime(); }

    /// Runs `fn` in the first frame at least `seconds` of real time from now (never at once).
    void after(double seconds, std::function<void()> fn) {
        pending_.push_back({now() + std::max(0.0, seconds), next_++, std::move(fn)});
    }

    bool online() const { return engine_.os().internetReachable; }
    // Chances of 1 and 0 are settled without a draw, so they leave the random sequence untouched
    // for the other network. Between them a draw from 0 up to but not including 1 must be below
    // the chance: at 0.3, a draw of 0.25 fills and 0.3 does not.
    bool filled(double chance) {
        if (chance >= 1) return true;
        if (chance <= 0) return false;
        return std::uniform_real_distribution<double>(0, 1)(rng_) < chance;
    }

    // Lays out first, so that the answers run against the camera's present view.
    void tick() {
        layout();
        // Answers due now, in the order they were asked; what they ask for waits for a later tick.
        std::vector<Pending> due;
        // The due entries are moved out before any of them runs, because an answer may call
        // after(), which grows `pending_` and would invalidate the iterator.
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (engine_.clock().reachedReal(it->due)) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
            // Equal times fall back to the order of asking. With `closeAfter` 0 the opening and
            // closing of an ad are due together, and the opening must still run first.
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (auto& p : due) p.fn();
    }

    /// A new picture node on the ads canvas, hidden.
    SceneNode* makeImage(const std::string& name, const std::string& sprite, Vec2 size,
                         Vec2 anchor) {
        // Null once the host node is gone; callers must cope with getting no picture.
        SceneNode* host = host_.get();
        if (!host) return nullptr;
        SceneNode& n = engine_.createNode(name, host);
        n.setActive(false);
        RectData& r = n.rect();
        r.size = size;
        r.anchor = anchor;
        r.pivot = anchor;
        n.setAnchoredPosition({0, 0, 0});
        auto& img = n.addComponent<UiImage>();
        img.sprite = engine_.assets().sprite(sprite);
        return &n;
    }

    // --- full-screen ads: one at a time ---
    bool fullScreenOpen() const { return overlay_.alive(); }

    /// Shows a full-screen test ad; it opens `settings.openDelay` seconds later (in a later frame
    /// in any case), when `onOpen` runs. `onTap` runs when its body is tapped, `onClose` with the
    /// seconds it stayed open once it closes (by its close control or by itself). Returns the
    /// show's token, for cancelFullScreen.
    uint64_t openFullScreen(const std::string& sprite, std::function<void()> onTap,
                            std::function<void()> onOpen, std::function<void(double)> onClose) {
        SceneNode* n = makeImage("fullScreenAd", sprite, viewSize(), {0.5f, 0.5f});
        if (!n) return 0;
        // With no delay the picture is visible at once, but `onOpen` still waits for a tick, and
        // until then the show counts as not opened and can be cancelled.
        n->setActive(settings.openDelay <= 0);
        // The listener belongs to the node, which may still exist when the core is gone; the weak
        // pointer makes such a tap do nothing.
        n->addComponent<Button>().addListener([w = weak_from_this(), onTap] {
            if (w.lock() && onTap) onTap();
        });
        SceneNode& close = engine_.createNode("close", n);
        RectData& r = close.rect();
        const float side = rules().closeControlUnits;
        r.size = {side, side};
        // Pinned to the ad's top right corner, then moved a quarter of a unit inwards on both
        // axes.
        r.anchor = r.pivot = {1, 1};
        close.setAnchoredPosition({-0.25f, -0.25f, 0});
        close.addComponent<UiImage>().sprite = engine_.assets().sprite(kCloseSprite);
        // A fresh number per show, starting at 1, so 0 can mean "no show". Timers and close
        // controls carry the token of their own show and have no effect on a later one.
        const uint64_t token = ++overlayToken_;
        close.addComponent<Button>().addListener([w = weak_from_this(), token] {
            if (auto core = w.lock()) core->closeFullScreen(token);
        });
        overlay_ = n;
        overlayOpened_ = false;
        onClose_ = std::move(onClose);
        const double opensIn = std::max(0.0, settings.openDelay);
        // The planned opening time, not the frame in which the ad really appears. Asked at 10 s
        // with a delay of 0.5, it is 10.5 even if the frame comes at 10.52.
        openedAt_ = now() + opensIn;
        after(opensIn, [w = weak_from_this(), token, onOpen] {
            auto core = w.lock();
            // The ad may have been withdrawn, closed or replaced while this waited.
            if (!core || token != core->overlayToken_ || !core->overlay_.alive()) return;
            core->overlay_.get()->setActive(true);
            core->overlayOpened_ = true;
            if (onOpen) onOpen();
        });
        // A negative `closeAfter` sets no timer, so the ad stays until its close control is
        // tapped. Otherwise the time counts from the opening: delay 0.5 and `closeAfter` 5 close
        // it 5.5 s after the request.
        if (settings.closeAfter >= 0)
            after(opensIn + settings.closeAfter, [w = weak_from_this(), token] {
                if (auto core = w.lock()) core->closeFullScreen(token);
            });
        return token;
    }

    /// Withdraws show `token` if it has not opened yet: its ad goes without a word. True when
    /// it was withdrawn.
    bool cancelFullScreen(uint64_t token) {
        // Refuses a token of 0, one from an earlier show, and an ad that is already gone or has
        // opened; an opened ad must end through closeFullScreen so that its owner hears of it.
        if (token == 0 || token != overlayToken_ || !overlay_.alive() || overlayOpened_)
            return false;
        engine_.destroy(*overlay_.get());
        overlay_.reset();
        onClose_ = nullptr;
        ++overlayToken_;  // its opening and closing, still to come, find the token changed
        return true;
    }

    void closeFullScreen(uint64_t token) {
        // Makes a second close harmless: the control and the timer may both fire for the same
        // show, and the later one finds no overlay.
        if (token != overlayToken_ || !overlay_.alive()) return;
        engine_.destroy(*overlay_.get());
        overlay_.reset();
        // Counted from the planned opening, so an ad planned for 10.5 and closed at 15.5 was open
        // for 5 s, whatever frame it first showed in.
        const double open = now() - openedAt_;
        auto done = std::move(onClose_);
        onClose_ = nullptr;
        // Queued rather than called here, so the owner is told in a later tick, after the overlay
        // has gone, and may open another ad from its handler.
        if (done) after(0, [done, open] { done(open); });
    }

    // In world units, from the camera's half extents: a half height of 5 gives a view 10 units
    // tall.
    Vec2 viewSize() const {
        const Camera& c = engine_.camera();
        return {2 * c.halfWidth(), 2 * c.halfHeight};
    }

  private:
    struct Pending {
        // A point on the real-time clock, not a remaining delay.
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };

    // The ads canvas covers the camera's view; pictures keep to their edges when it changes.
    void layout() {
        SceneNode* host = host_.get();
        if (!host) return;
        const Camera& c = engine_.camera();
        host->rect().size = viewSize();
        host->setLocalPosition({c.position.x, c.position.y, 0});
        // Direct children keep only their anchor: x and y offsets are set back to 0 on each tick,
        // so an offset given to a banner would not last. The close control is a child of the ad,
        // not of the canvas, and keeps its offset.
        for (auto& ch : host->children()) {
            if (!ch->hasRect()) continue;
            if (ch.get() == overlay_.get()) ch->rect().size = viewSize();
            // Found by the name createBanner gives it; renaming it in one place only would stop
            // the banner from following the view's width.
            if (ch->name == "smartBanner") ch->rect().size.x = viewSize().x;
            Vec3 ap = ch->anchoredPosition();
            ch->setAnchoredPosition({0, 0, ap.z});
        }
    }

    Engine& engine_;
    NodeRef host_;
    std::mt19937_64 rng_;
    std::vector<Pending> pending_;
    uint64_t next_ = 0;
    NodeRef overlay_;
    uint64_t overlayToken_ = 0;
    // Set when the opening answer runs; from then on cancelFullScreen refuses the show.
    bool overlayOpened_ = false;
    double openedAt_ = 0;
    std::function<void(double)> onClose_;
};

// --- the primary network ---

class SimConsent final : public ConsentController {
  public:
    explicit SimConsent(std::weak_ptr<SimCore> core) : core_(std::move(core)) {}
    bool canRequestAds() const override {
        auto c = core_.lock();
        return c && c->canRequestAds;
    }
    void gatherConsent(std::function<void(std::optional<std::string>)> done) override {
        auto core = core_.lock();
        if (!core) return;
        // Captures the core and not this object, so the answer does not depend on the controller
        // still being alive.
        core->after(core->settings.loadDelay, [w = core_, done] {
            auto c = w.lock();
            if (!c) return;
            switch (c->settings.consent) {
                case SimulatedAdSettings::Consent::Granted:
                    c->canRequestAds = true;
                    break;
                // A refusal is not an error: `done` gets no message, and the caller must read
                // canRequestAds to tell it from a grant.
                case SimulatedAdSettings::Consent::Denied:
                    c->canRequestAds = false;
                    break;
                case SimulatedAdSettings::Consent::Error:
                    // What was known before stays as it was.
                    if (done)
                        done(std::string("Consent form could not be loaded (simulated error)."));
                    // Leaves here so that `done` is not called a second time, without an error,
                    // below the switch.
                    return;
            }
            if (done) done(std::nullopt);
        });
    }

  private:
    std::weak_ptr<SimCore> core_;
};

// Codes 1 to 3 are the reasons a load can fail; present() uses 4 to 6 for shows.
AdError notInitialized() { return {1, "The ad network is not initialised."}; }
AdError networkError() { return {2, "Network error: no internet connection."}; }
AdError noFill() { return {3, "No fill."}; }

// Must be owned by a shared_ptr, since its pending answers reach it through weak_from_this. The
// picture is on screen only while the banner is loaded, not hidden and not destroyed, in whatever
// order those calls come.
class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
  public:
    SimBanner(std::weak_ptr<SimCore> core, SceneNode* node, std::string unit)
        : core_(std::move(core)), node_(node), unit_(std::move(unit)) {}

    void loadAd(const AdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        SceneNode* n = node_.get();
        // The node's name, chosen by createBanner, is what tells the two formats apart in the
        // record; with the node gone it counts as a plain banner.
        core->record("primary", n && n->name == "rectangleBanner" ? "mediumRectangle" : "banner",
                     unit_, request);
        core->after(core->settings.loadDelay, [w = weak_from_this()] {
            auto self = w.lock();
            if (!self || self->destroyed_) return;
            auto c = self->core_.lock();
            if (!c) return;
            std::optional<AdError> err;
            // Checked when the answer is due, not when it was asked for. Initialising and then
            // loading in the same frame works: both answers are due together and the earlier
            // request runs first.
            if (!c->primaryInitialized)
                err = notInitialized();
            else if (!c->online())
                err = networkError();
            else if (!c->filled(c->settings.fill))
                err = noFill();
            // `loaded_` is left alone, so a failed reload keeps a picture that was already
            // showing.
            if (err) {
                if (self->onBannerAdLoadFailed) self->onBannerAdLoadFailed(*err);
                return;
            }
            self->loaded_ = true;
            // Comes before the callback, so that a handler calling hide() has the last word.
            self->apply();
            if (self->onBannerAdLoaded) self->onBannerAdLoaded();
        });
    }
    void show() override {
        visible_ = true;
        apply();
    }
    void hide() override {
        visible_ = false;
        apply();
    }
    // The owner has to call this: letting go of the view does not remove its picture from the
    // canvas. Further calls do nothing, and a load still pending then ends without a callback.
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        auto core = core_.lock();
        if (SceneNode* n = node_.get(); n && core) core->engine().destroy(*n);
    }
    void setPosition(AdPosition position) override {
        if (SceneNode* n = node_.get()) {
            RectData& r = n->rect();
            r.anchor = r.pivot = anchorFor(position);
            n->setAnchoredPosition({0, 0, 0});
        }
    }
    // The node's width in units times the camera's pixels per unit: 4 units at 80 pixels each give
    // 320. It is 0 once the node or the core is gone.
    float widthInPixels() const override {
        SceneNode* n = node_.get();
        auto core = core_.lock();
        if (!n || !core) return 0;
        return n->rect().size.x * core->engine().camera().pixelsPerUnit();
    }

  private:
    void apply() {
        if (SceneNode* n = node_.get()) n->setActive(loaded_ && visible_ && !destroyed_);
    }
    std::weak_ptr<SimCore> core_;
    NodeRef node_;
    std::string unit_;
    bool loaded_ = false;
    bool visible_ = true;  // a loaded banner shows unless it was hidden
    bool destroyed_ = false;
};

// An interstitial, rewarded or app-open test ad.
template <class Base>
class SimFullScreenAd : public Base, public std::enable_shared_from_this<SimFullScreenAd<Base>> {
  public:
    SimFullScreenAd(std::weak_ptr<SimCore> core, std::string sprite, std::string description)
        : core_(std::move(core)),
          sprite_(std::move(sprite)),
          description_(std::move(description)) {}

    // One object serves one show. A refused show leaves `shown_` false and may be tried again,
    // while a cancelled one has used the ad up.
    bool canShowAd() const override { return !shown_ && !destroyed_; }
    void cancelShow() override {
        // Before any show the token is 0, which the core refuses, so an early cancel has no
        // effect.
        if (auto core = core_.lock()) core->cancelFullScreen(showToken_);
    }
    // Only prevents later shows; a screen already open stays, and goes on reporting for as long as
    // this object lives.
    void destroy() override { destroyed_ = true; }
    ResponseInfo responseInfo() const override { return {description_}; }

  protected:
    // Shared by the three formats; an empty `onReward` means the format gives none. The callbacks
    // hold the ad weakly, so the caller must keep it until it closes or will hear neither the
    // reward nor the closing.
    void present(std::function<void(const Reward&)> onReward) {
        auto core = core_.lock();
        if (!core) return;
        std::weak_ptr<SimFullScreenAd> w = this->weak_from_this();
        std::optional<AdError> err;
        if (!canShowAd())
            err = AdError{4, "The ad has already been shown or was destroyed."};
        else if (core->settings.failShow)
            err = AdError{5, "The ad failed to show (simulated failure)."};
        else if (core->fullScreenOpen())
            err = AdError{6, "Another full-screen ad is showing."};
        if (err) {
            // The failure comes in a later tick, so the handler never runs inside the caller's own
            // show().
            core->after(0, [w, e = *err] {
                if (auto self = w.lock(); self && self->onAdFullScreenContentFailed)
                    self->onAdFullScreenContentFailed(e);
            });
            return;
        }
        shown_ = true;
        const double rewardAfter = core->settings.rewardAfter;
        showToken_ = core->openFullScreen(
            sprite_,
            [w] {
                if (auto self = w.lock(); self && self->onAdClicked) self->onAdClicked();
            },
            [w] {
                auto self = w.lock();
                if (!self) return;
                if (self->onAdFullScreenContentOpened) self->onAdFullScreenContentOpened();
                if (self->onAdImpressionRecorded) self->onAdImpressionRecorded();
                if (self->onAdPaid) self->onAdPaid({1500, "USD"});
            },
            [w, onReward, rewardAfter](double openSeconds) {
                auto self = w.lock();
                if (!self) return;
                // The reward comes before the closed event. The small margin absorbs rounding in
                // the clock sums, so an ad closed by its timer exactly at `rewardAfter` still
                // earns it.
                if (onReward && openSeconds + 1e-9 >= rewardAfter) onReward({"coins", 1});
                if (self->onAdFullScreenContentClosed) self->onAdFullScreenContentClosed();
            });
    }

  private:
    std::weak_ptr<SimCore> core_;
    std::string sprite_;
    std::string description_;
    bool shown_ = false;
    bool destroyed_ = false;
    uint64_t showToken_ = 0;  // of the simulated screen, once shown
};

class SimInterstitial final : public SimFullScreenAd<InterstitialAd> {
  public:
    using SimFullScreenAd::SimFullScreenAd;
    void show() override { present(nullptr); }
};
class SimRewarded final : public SimFullScreenAd<RewardedAd> {
  public:
    using SimFullScreenAd::SimFullScreenAd;
    void show(std::function<void(const Reward&)> onReward) override {
        present(onReward ? std::move(onReward) : [](const Reward&) {});
    }
};
class SimAppOpen final : public SimFullScreenAd<AppOpenAd> {
  public:
    using SimFullScreenAd::SimFullScreenAd;
    void show() override { present(nullptr); }
};

// Holds the core strongly, along with the fallback network and the host's frame callback, while
// the queued answers hold it weakly; an owning pointer in the core's own queue would keep it
// alive.
class SimPrimary final : public PrimaryAdNetwork {
  public:
    explicit SimPrimary(std::shared_ptr<SimCore> core) : core_(core), consent_(core) {}

    ConsentController& consent() override { return consent_; }
    SimCore& core() { return *core_; }
    void setDeliverEventsOnMainThread(bool) override {}  // every answer already comes on it
    void initialize(std::function<void()> done) override {
        core_->after(core_->settings.loadDelay, [w = std::weak_ptr<SimCore>(core_), done] {
            if (auto c = w.lock()) {
                c->primaryInitialized = true;
                if (done) done();
            }
        });
    }
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override {
        // A negative width asks for a banner as wide as the view, which the core's layout then
        // keeps at that width.
        const bool smart = size.width < 0;
        // Fixed sizes are converted from dp: 320 by 50 becomes 4 by 0.625 units.
        Vec2 units{smart ? core_->viewSize().x : size.width * kUnitsPerDp,
                   size.height * kUnitsPerDp};
        const bool rectangle = size == AdSize::mediumRectangle();
        // The node starts hidden and stays so until the view's load is filled. Its name matters:
        // layout() and the request record both read it.
        SceneNode* n =
            core_->makeImage(smart       ? "smartBanner"
                             : rectangle ? "rectangleBanner"
                                         : "banner",
                             rectangle ? "art/ads/test_rectangle.png" : "art/ads/test_banner.png",
                             units, anchorFor(position));
        return std::make_shared<SimBanner>(core_, n, unitId);
    }
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> done) override {
        core_->record("primary", "interstitial", unitId, request);
        load<SimInterstitial, InterstitialAd>(unitId, "art/ads/test_interstitial.png",
                                              std::move(done));
    }
    void loadRewarded(const std::string& unitId, const AdRequest& request,
                      AdLoadCallback<RewardedAd> done) override {
        core_->record("primary", "rewarded", unitId, request);
        load<SimRewarded, RewardedAd>(unitId, "art/ads/test_rewarded.png", std::move(done));
    }
    void loadAppOpen(const std::string& unitId, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> done) override {
        core_->record("primary", "appOpen", unitId, request);
        load<SimAppOpen, AppOpenAd>(unitId, "art/ads/test_app_open.png", std::move(done));
    }

  private:
    template <class Sim, class Ad>
    void load(const std::string& unitId, const char* sprite, AdLoadCallback<Ad> done) {
        core_->after(
            core_->settings.loadDelay, [w = std::weak_ptr<SimCore>(core_), unitId, sprite, done] {
                auto c = w.lock();
                if (!c || !done) return;
                // The checks run in order, so a request made offline before initialisation reports
                // the missing initialisation, and the fill draw is made only when nothing else has
                // failed.
                std::optional<AdError> err;
                if (!c->primaryInitialized)
                    err = notInitialized();
                else if (!c->online())
                    err = networkError();
                else if (!c->filled(c->settings.fill))
                    err = noFill();
                if (err) {
                    done(nullptr, err);
                    return;
                }
                // The new ad belongs to whoever receives it in `done`. It must come from
                // make_shared, because present() relies on weak_from_this.
                done(std::make_shared<Sim>(w, sprite, "simulated test ad for unit " + unitId),
                     std::nullopt);
            });
    }

    std::shared_ptr<SimCore> core_;
    SimConsent consent_;
};

// --- the fallback network ---

class SimFallback final : public FallbackAdNetwork {
  public:
    explicit SimFallback(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}

    bool isInitialized() const override { return core_->fallbackInitialized; }
    bool isSupported() const override { return core_->settings.fallbackSupported; }

    void initialize(const std::string& gameId, bool,
                    std::weak_ptr<FallbackListener> listener) override {
        // A repeated call is ignored whether the first is done or still pending, and the later
        // listener gets no answer.
        if (core_->fallbackInitialized || core_->fallbackInitializing) return;
        core_->fallbackInitializing = true;
        core_->after(
            core_->settings.loadDelay, [w = std::weak_ptr<SimCore>(core_), gameId, listener] {
                auto c = w.lock();
                if (!c) return;
                // Cleared on both outcomes, so that a failed start can be tried again.
                c->fallbackInitializing = false;
                auto l = listener.lock();
                if (c->settings.fallbackInitFails || gameId.empty()) {
                    if (l)
                        l->OnInitializationFailed(
                            "INTERNAL_ERROR", gameId.empty()
                                                  ? "No game id."
                                                  : "Initialisation failed (simulated failure).");
                    return;
                }
                c->fallbackInitialized = true;
                if (l) l->OnInitializationComplete();
            });
    }

    void load(const std::string& placement, const AdRequest& request,
              std::weak_ptr<FallbackListener> listener) override {
        core_->record("fallback", placement, placement, request);
        core_->after(core_->settings.loadDelay,
                     [w = std::weak_ptr<SimCore>(core_), placement, listener] {
                         auto c = w.lock();
                         auto l = listener.lock();
                         // Without a listener the load is dropped whole: it is not counted and the
                         // placement does not become ready.
                         if (!c || !l) return;
                         if (!c->fallbackInitialized)
                             return l->OnFallbackAdFailedToLoad(placement, "NOT_INITIALIZED",
                                                                "The network is not initialised.");
                         if (!c->online())
                             return l->OnFallbackAdFailedToLoad(placement, "NETWORK_ERROR",
                                                                "No internet connection.");
                         // Only loads that got past the two checks above count. With
                         // `fallbackUnfilledFirst` at 2, the counter reads 0 and 1 for two certain
                         // refusals; the third load reads 2 and goes to the fill draw. The refused
                         // ones make no draw.
                         if (c->fallbackLoads++ < c->settings.fallbackUnfilledFirst ||
                             !c->filled(c->settings.fallbackFill))
                             return l->OnFallbackAdFailedToLoad(
                                 placement, "NO_FILL", "No fill for placement " + placement + ".");
                         c->fallbackLoaded.insert(placement);
                         l->OnFallbackAdLoaded(placement);
                     });
    }

    void show(const std::string& placement, std::weak_ptr<FallbackListener> listener) override {
        std::string error, message;
        if (!core_->fallbackInitialized)
            error = "NOT_INITIALIZED", message = "The network is not initialised.";
        else if (!core_->fallbackLoaded.count(placement))
            error = "NOT_READY", message = "Placement " + placement + " is not ready.";
        else if (core_->settings.failShow)
            error = "INTERNAL_ERROR", message = "The ad failed to show (simulated failure).";
        else if (core_->fullScreenOpen())
            error = "ALREADY_SHOWING", message = "Another full-screen ad is showing.";
        // The placement is still loaded after a refusal for a failed show or an open screen, so
        // the same ad can be shown later.
        if (!error.empty()) {
            core_->after(0, [listener, placement, error, message] {
                if (auto l = listener.lock()) l->OnFallbackShowFailure(placement, error, message);
            });
            return;
        }
        core_->fallbackLoaded.erase(placement);
        const double rewardAfter = core_->settings.rewardAfter;
        // Keeps the token for cancelShow. The entry outlives the screen, which does no harm,
        // because the core refuses the token of a closed show.
        showing_[placement] = core_->openFullScreen(
            "art/ads/test_fallback.png",
            [listener, placement] {
                if (auto l = listener.lock()) l->OnFallbackShowClick(placement);
            },
            [listener, placement] {
                if (auto l = listener.lock()) l->OnFallbackShowStart(placement);
            },
            [listener, placement, rewardAfter](double openSeconds) {
                // Unlike the primary network, one call reports both the closing and the reward: a
                // screen closed before `rewardAfter` counts as skipped.
                if (auto l = listener.lock())
                    l->OnFallbackShowComplete(placement, openSeconds + 1e-9 >= rewardAfter
                                                             ? FallbackShowCompletion::Completed
                                                             : FallbackShowCompletion::Skipped);
            });
    }

    void cancelShow(const std::string& placement) override {
        auto it = showing_.find(placement);
        if (it == showing_.end()) return;
        core_->cancelFullScreen(it->second);
        showing_.erase(it);
    }

  private:
    std::shared_ptr<SimCore> core_;
    std::map<std::string, uint64_t> showing_;  // each placement's last show, by its token
};

// Settings file reading.
template <class T>
bool readNumber(const nlohmann::json& j, T& out, double lo, double hi) {
    // Both bounds are allowed, and `out` changes only on success. For a whole-number field the
    // cast drops the fraction, so 2.7 is read as 2.
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // NaN compares false with both bounds and would pass the range test, hence the separate check.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = static_cast<T>(d);
    return true;
}

}  // namespace

// Matches the exact lower-case words; for other text `out` keeps its value.
bool SimulatedAdSettings::parseConsent(const std::string& text, Consent& out) {
    if (text == "granted")
        out = Consent::Granted;
    else if (text == "denied")
        out = Consent::Denied;
    else if (text == "error")
        out = Consent::Error;
    else
        return false;
    return true;
}

// The values already in `out` are the defaults for keys the text leaves out. They are replaced
// only when the whole text is good; on failure `out` is untouched and `error` names the first
// problem.
bool SimulatedAdSettings::parse(const std::string& text, SimulatedAdSettings& out,
                                std::string& error) {
    // With exceptions off, malformed text yields a discarded value, which the next test catches.
    nlohmann::json j =
        nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    SimulatedAdSettings s = out;
    constexpr double kLongest = 3600;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        bool ok = true;
        if (k == "fill")
            ok = readNumber(v, s.fill, 0, 1);
        else if (k == "fallbackFill")
            ok = readNumber(v, s.fallbackFill, 0, 1);
        else if (k == "fallbackUnfilledFirst")
            ok = readNumber(v, s.fallbackUnfilledFirst, 0, 1e6);
        else if (k == "loadDelay")
            ok = readNumber(v, s.loadDelay, 0, kLongest);
        else if (k == "rewardAfter")
            ok = readNumber(v, s.rewardAfter, 0, kLongest);
        else if (k == "openDelay")
            ok = readNumber(v, s.openDelay, 0, kLongest);
        else if (k == "seed")
            ok = readNumber(v, s.seed, 0, 9007199254740992.0);
        else if (k == "closeAfter") {
            // Stored as -1, the negative value that makes openFullScreen set no closing timer; a
            // plain number below 0 is refused.
            if (v.is_string() && v.get<std::string>() == "never")
                s.closeAfter = -1;
            else
                ok = readNumber(v, s.closeAfter, 0, kLongest);
        } else if (k == "consent") {
            // The type test must come first, since get<std::string>() throws on a value that is
            // not a string.
            ok = v.is_string() && parseConsent(v.get<std::string>(), s.consent);
        } else if (k == "failShow" || k == "consentKnown" || k == "fallbackSupported" ||
                   k == "fallbackInitFails") {
            ok = v.is_boolean();
            if (ok) {
                bool b = v.get<bool>();
                if (k == "failShow")
                    s.failShow = b;
                else if (k == "consentKnown")
                    s.consentKnown = b;
                else if (k == "fallbackSupported")
                    s.fallbackSupported = b;
                else
                    s.fallbackInitFails = b;
            }
        } else {
            // Unknown keys are refused, so a misspelt setting is reported instead of being
            // ignored; the message quotes at most 40 bytes of the key.
            error = "unknown key \"" + k.substr(0, 40) + "\"";
            return false;
        }
        if (!ok) {
            error = "bad value for \"" + k + "\"";
            return false;
        }
    }
    out = s;
    return true;
}

// The reference points into the current core: it grows with later requests and must not be kept
// across another install, which replaces that core. Without a host, or with a different primary
// network, the list is empty.
const std::vector<RecordedAdRequest>& simulatedAdRequests(Engine& engine) {
    static const std::vector<RecordedAdRequest> none;
    AdNetworkHost* host = AdNetworkHost::find(engine);
    auto* primary = host ? dynamic_cast<SimPrimary*>(host->primary.get()) : nullptr;
    return primary ? primary->core().requests : none;
}

void installSimulatedAds(Engine& engine, const SimulatedAdSettings& settings) {
    AdNetworkHost* host = AdNetworkHost::find(engine);
    if (!host) {
        SceneNode& n = engine.createNode("testAds");
        // Keeps the host, and with it the networks and their pending answers, across scene loads.
        engine.dontDestroyOnLoad(n);
        n.addComponent<Canvas>().sortingOrder = kAdsSortingOrder;
        host = &n.addComponent<AdNetworkHost>();
    }
    SceneNode& node = host->node();
    // Test ads of networks installed before leave with them.
    std::vector<SceneNode*> old;
    // Copied first, because destroying a child changes the list being walked.
    for (auto& ch : node.children()) old.push_back(ch.get());
    for (SceneNode* ch : old) engine.destroyImmediate(*ch);
    auto core = std::make_shared<SimCore>(engine, node, settings);
    host->primary = std::make_shared<SimPrimary>(core);
    host->fallback = std::make_shared<SimFallback>(core);
    // Drives the clock that both networks share; without this call no load, opening or closing
    // would ever be answered. Replacing the callback also lets go of the previous core.
    host->onFrame = [core] { core->tick(); };
}

}  // namespace kk
