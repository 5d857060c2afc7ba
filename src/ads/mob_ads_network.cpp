/*
 * Runs the game's ads over a primary and a fallback network: start-up, banners, interstitials,
 * rewarded and app-open ads. One manager registers in awake and outlives scene changes; start
 * hands over to startUp_, and once the primary network is initialised the first loads go out a
 * frame later. An interstitial takes two steps: ShowInterstitial raises the panel, and DelayForAd
 * picks the ad 2 s later. Each full-screen show is noted in shows_ before it is asked for, so that
 * its callbacks can tell whether it was cancelled meanwhile. Much of the detail is passed on to
 * slots_, rewarded_, appOpen_ and placement_.
 */
#include "ads/mob_ads_network.h"

#include <algorithm>

#include "ads/ad_network_host.h"
#include "ads/ad_units.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/ui_components.h"
#include "run/grown_up_ask.h"
#include "run/run_state.h"
#include "run/screen_covers.h"

namespace kk {

namespace {
struct Registered {
    Ref<MobAdsNetwork> manager;
};
}  // namespace

// Returned by reference because awake assigns the live manager through it.
Ref<MobAdsNetwork>& MobAdsNetwork::registration(Engine& e) { return e.run<Registered>().manager; }

namespace {
// How long the panel stands before DelayForAd picks the ad to show.
constexpr float kPanelSeconds = 2.0f;
// Compared with the active scene's name and also with PreviousScene, which the start-up sets to
// this value as it opens the menu.
const char* const kMainMenu = "0MainScene";
const char* const kLoadingScreen = "1.0LoadingScene";
}  // namespace

// Forwards the fallback network's answers while the manager lives; the network holds it weakly.
class MobAdsNetwork::Listener final : public FallbackListener {
  public:
    // The manager owns the listener, and the listener points back through a Ref, so an answer that
    // arrives after the manager is gone finds null and is dropped.
    explicit Listener(MobAdsNetwork* m) : m_(m) {}
    void OnInitializationComplete() override {
        if (auto* m = m_.get()) m->OnInitializationComplete();
    }
    void OnInitializationFailed(const std::string& e, const std::string& msg) override {
        if (auto* m = m_.get()) m->OnInitializationFailed(e, msg);
    }
    void OnFallbackAdLoaded(const std::string& p) override {
        if (auto* m = m_.get()) m->OnFallbackAdLoaded(p);
    }
    void OnFallbackAdFailedToLoad(const std::string& p, const std::string& e,
                                  const std::string& msg) override {
        if (auto* m = m_.get()) m->OnFallbackAdFailedToLoad(p, e, msg);
    }
    void OnFallbackShowStart(const std::string& p) override {
        if (auto* m = m_.get()) m->OnFallbackShowStart(p);
    }
    void OnFallbackShowClick(const std::string& p) override {
        if (auto* m = m_.get()) m->OnFallbackShowClick(p);
    }
    void OnFallbackShowFailure(const std::string& p, const std::string& e,
                               const std::string& msg) override {
        if (auto* m = m_.get()) m->OnFallbackShowFailure(p, e, msg);
    }
    void OnFallbackShowComplete(const std::string& p, FallbackShowCompletion s) override {
        if (auto* m = m_.get()) m->OnFallbackShowComplete(p, s);
    }

  private:
    Ref<MobAdsNetwork> m_;
};

// The ids set here come from build-time macros and are only defaults: type() exposes them as
// fields for scene data. The three interstitial slots start with the same unit id, and so do the
// two banners.
MobAdsNetwork::MobAdsNetwork()
    : fallbackGameIdAndroid(KK_AD_FALLBACK_GAME_ID),
      fallbackGameIdIos(KK_AD_FALLBACK_GAME_ID),
      bannerUnitId(KK_AD_BANNER_UNIT),
      customBannerUnitId(KK_AD_BANNER_UNIT),
      interstitialUnitId1(KK_AD_INTERSTITIAL_UNIT),
      interstitialUnitId2(KK_AD_INTERSTITIAL_UNIT),
      interstitialUnitId3(KK_AD_INTERSTITIAL_UNIT),
      rewardedUnitId(KK_AD_REWARDED_UNIT),
      appOpenUnitId(KK_AD_APP_OPEN_UNIT),
      listener_(std::make_shared<Listener>(this)) {}

MobAdsNetwork::~MobAdsNetwork() = default;

std::weak_ptr<FallbackListener> MobAdsNetwork::fallbackListener() { return listener_; }

// The networks are installed by the app at start-up, or by a test, before the manager registers.
AdNetworkHost* MobAdsNetwork::host() {
    // An empty host_ is looked up again on each call, so networks installed after an earlier call
    // are still found. Null means that none are installed.
    if (AdNetworkHost* h = host_.get()) return h;
    host_ = AdNetworkHost::find(engine());
    return host_.get();
}
// Neither this nor fallback() checks the host, so networks() has to be tested before either is
// called.
PrimaryAdNetwork& MobAdsNetwork::primary() { return *host()->primary; }
FallbackAdNetwork& MobAdsNetwork::fallback() { return *host()->fallback; }

// Without a host the engine's rules are used, so the rule checks below also work in a run that has
// no networks.
const AdRules& MobAdsNetwork::rules() {
    if (AdNetworkHost* h = host()) return h->rules;
    return adRules(engine());
}

// A second manager removes itself before it touches the registration or the hooks, so the first
// one keeps both.
void MobAdsNetwork::awake() {
    engine().dontDestroyOnLoad(node());
    if (MobAdsNetwork* live = instance(engine()); live && live != this) {
        engine().destroy(node());
        return;
    }
    registration(engine()) = this;
    if (PackageName.empty()) PackageName = engine().os().packageId;
    if (AdNetworkHost* h = host()) {
        // noticeScene runs from this hook as well as once a frame, so a scene change can be acted
        // on before the next update. It returns at once while the scene is the same, which makes
        // extra calls harmless.
        h->beforeAnswers = [self = self()] {
            if (MobAdsNetwork* m = self.get()) m->noticeScene();
        };
    } else {
        engine().log().fault("ad manager: no ad networks installed; no ads in this run");
    }
    ScreenCovers::listen(engine(), [self = self()] {
        if (MobAdsNetwork* m = self.get()) m->placement_.coversChanged();
    });
    useAdRules(engine(), AdRules::profile(families));
    // The scene the manager wakes in is remembered by name, so inKitchen can leave it out, and by
    // load number, so noticeScene does not take it for a new one.
    startScene_ = engine().activeSceneName();
    seenScene_ = engine().activeSceneGeneration();
}

void MobAdsNetwork::start() {
    // A duplicate that awake has given up must not gather consent a second time.
    if (instance(engine()) != this) return;
    InitializeConsentBasedAds();
}

// --- start-up and consent ---

void MobAdsNetwork::InitializeConsentBasedAds() { startUp_.consentBasedStart(); }
void MobAdsNetwork::InitializeAdsConsent() { startUp_.gatherConsent(); }
void MobAdsNetwork::InitializeAds() { startUp_.initializeAds(); }

void MobAdsNetwork::update() {
    if (instance(engine()) == this) noticeScene();
    startUp_.followScene();
    // Covers that announce themselves place the banner at once; this catches those a scene
    // file switches on by itself.
    placement_.coversChanged();
}

// Both networks' loads in this class are given a request built here. The rules are read for each
// request, so a change of rules reaches the next load but not an ad already loaded; the four child
// settings are set together or not at all.
AdRequest MobAdsNetwork::CreateAdRequest() {
    AdRequest r;
    if (rules().childDirectedRequests) {
        r.childDirected = true;
        r.underAgeOfConsent = true;
        r.nonPersonalized = true;
        r.withAdvertisingId = false;
    }
    return r;
}

void MobAdsNetwork::InitComplete() { startRoutine(InitCompleteOnMainThread()); }

Routine MobAdsNetwork::InitCompleteOnMainThread() {
    // The loads start from an engine routine on the next frame, not from inside the network's
    // callback. Initialisation can complete more than once, as start-up may initialise both before
    // and after consent is gathered; the banner and interstitial requests then destroy the ads
    // they replace.
    co_await nextFrame();
    initialized = true;
    RequestBanner();
    RequestCustomBanner();
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
    CreateAndLoadRewardedAd();
    LoadAppOpenAd();
}

// --- banners ---

void MobAdsNetwork::RequestBanner() {
    // The old view goes first, so a repeated request does not leave two banners behind.
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    if (!networks()) return;
    bannerView = primary().createBanner(
        bannerUnitId, _bannerType == AdSizes::Banner ? AdSize::banner() : AdSize::smartBanner(),
        _bannerPosition);
    placement_.viewReplaced(_bannerPosition);
    // The handler is set before loadAd, so an answer that comes at once is not missed.
    bannerView->onBannerAdLoaded = [self = self()] {
        if (MobAdsNetwork* m = self.get()) m->BannerAdLoaded();
    };
    bannerView->loadAd(CreateAdRequest());
}

void MobAdsNetwork::BannerAdLoaded() {
    // The wish may have changed while the ad was loading, so the status is read now and not at the
    // request. A banner that is to be hidden stays loaded, and ShowBanner can bring it up without
    // a new request.
    if (statusOfBanner == BannerStatus::Hide) {
        if (bannerView) bannerView->hide();
        placement_.viewHidden();
    } else {
        ShowBanner();
    }
}

void MobAdsNetwork::ShowBanner() {
    // The wish is stored before anything else. With no view, as after RemoveBanner, this call only
    // starts a load, and BannerAdLoaded shows the banner later because it finds this status.
    statusOfBanner = BannerStatus::Show;
    if (!bannerView)
        RequestBanner();
    else if (placement_.placesBanners())
        placement_.place();
    else
        bannerView->show();
}

void MobAdsNetwork::HideBanner() {
    statusOfBanner = BannerStatus::Hide;
    if (bannerView) bannerView->hide();
    // Told even when there is no view, so that placement_ follows the wish and not just the view.
    placement_.viewHidden();
}

bool MobAdsNetwork::inKitchen() {
    const std::string& name = engine().activeSceneName();
    // A kitchen is whatever is not on this list, so a newly added scene counts as one until it is
    // named here. "0MainScene" and "1.0LoadingScene" give false, as does the scene the manager
    // woke in.
    return name != kMainMenu && name != kLoadingScreen && name != startScene_;
}

void MobAdsNetwork::RemoveBanner() {
    // The status is left as it was, and the next ShowBanner finds no view and requests a new one.
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

void MobAdsNetwork::RequestCustomBanner() {
    // When the rules exclude this size, no view is made, and ShowCustomBanner without a view does
    // no more than record the wish.
    if (!rules().mediumRectangle) return;
    if (customBannerView) {
        customBannerView->destroy();
        customBannerView.reset();
    }
    if (!networks()) return;
    customBannerView = primary().createBanner(customBannerUnitId, AdSize::mediumRectangle(),
                                              _customBannerPosition);
    customBannerView->onBannerAdLoaded = [self = self()] {
        if (MobAdsNetwork* m = self.get()) m->CustomBannerAdLoaded();
    };
    customBannerView->loadAd(CreateAdRequest());
}

void MobAdsNetwork::CustomBannerAdLoaded() {
    // As with the main banner, the status at the time of the answer decides, not the one at the
    // request.
    if (statusOfCustomBanner == BannerStatus::Hide) {
        if (customBannerView) customBannerView->hide();
    } else {
        ShowCustomBanner();
    }
}

void MobAdsNetwork::ShowCustomBanner() {
    statusOfCustomBanner = BannerStatus::Show;
    if (customBannerView)
        customBannerView->show();
    else
        RequestCustomBanner();
}

void MobAdsNetwork::HideCustomBanner() {
    statusOfCustomBanner = BannerStatus::Hide;
    if (customBannerView) customBannerView->hide();
}

// --- interstitials ---

void MobAdsNetwork::RequestInterstitial1() { slots_.request(1); }
void MobAdsNetwork::RequestInterstitial2() { slots_.request(2); }
void MobAdsNetwork::RequestInterstitial3() { slots_.request(3); }

// Hiding an active panel also cancels interstitials that have not opened yet, unless the rules
// allow late ads. A handler for an ad that has just opened must therefore take its show off the
// list before it hides the panel. Without a panel in the scene the call does nothing, and no show
// is cancelled.
void MobAdsNetwork::setPanel(bool shown) {
    SceneNode* p = AdPanal.get();
    if (!p) return;
    // The panel stands for the show it started: when it goes first, so does the show.
    if (!shown && p->activeSelf() && !rules().lateFullScreenAds)
        cancelShows(true, "its panel went before it opened");
    if (shown && !p->activeSelf()) {
        engine().log().info("Ad panel shown.");
        // A negative limit lets the panel stand without a timer. Only the change from hidden to
        // shown starts one, so a repeated setPanel(true) does not extend the time.
        if (const double limit = rules().panelAloneSeconds; limit >= 0)
            startRoutine(hidePanelLeftAlone(++panelTicket_, limit));
    }
    p->setActive(shown);
    placement_.coversChanged();
}

// The panel has nothing to close it: it never stands longer than the rules allow with no ad
// open, whatever the network does with the show.
Routine MobAdsNetwork::hidePanelLeftAlone(uint64_t ticket, double seconds) {
    co_await waitRealSeconds(seconds);
    SceneNode* p = AdPanal.get();
    // The ticket ties a timer to one showing. If the panel is shown with ticket 1, hidden, and
    // shown again with ticket 2, the first timer finds 2 and leaves the new showing alone.
    if (ticket != panelTicket_ || !p || !p->activeSelf()) co_return;
    engine().log().info("Ad panel hidden: no ad opened over it.");
    setPanel(false);
}

bool MobAdsNetwork::fallbackInterstitialReady() {
    return networks() && fallback().isInitialized() && fallbackInterstitialLoaded_;
}

void MobAdsNetwork::ShowInterstitial() {
    // This comes first because a scene change not yet noticed may still cancel dishFinished_,
    // which is read below.
    noticeScene();
    // The panel is shown only for an ad that is ready to be shown now.
    isAdLoad = engine().os().internetReachable &&
               (slots_.firstReady() != 0 || fallbackInterstitialReady());
    // The start-up sets this value when it opens the menu, so no interstitial comes while it
    // stands. The finished dish is not used up by this return.
    if (runState(engine()).PreviousScene == kMainMenu) return;
    if (rules().interstitialNeedsFinishedDish && !dishFinished_) {
        engine().log().info("Interstitial not shown: no dish finished since the last one.");
        setPanel(false);
        return;
    }
    if (!isAdLoad) {
        setPanel(false);
    } else {
        // The dish is used up when the panel goes up, not when an ad opens. If no ad was ready,
        // the branch above leaves it set for the next request.
        dishFinished_ = false;
        setPanel(true);
        // The step is given by name, which has to match its entry in steps().
        invoke("DelayForAd", kPanelSeconds);
    }
}

// If a scene change were still unnoticed when the flag is set, the next noticeScene would take the
// current scene for a new one and clear the flag again.
void MobAdsNetwork::DishFinished() {
    noticeScene();  // the scene the dish was finished in is the one seen now
    dishFinished_ = true;
    engine().log().info("ad manager: a dish was finished");
}

void MobAdsNetwork::DelayForAd() {
    // Readiness is tested anew, because 2 s have passed since ShowInterstitial looked. Slots go
    // first, then the fallback network; the requests at the end are reached only when no slot was
    // ready.
    if (const int i = slots_.firstReady()) {
        // This copy keeps the ad alive during show(), even if a callback empties the slot. The
        // handlers and the entry in shows_ are in place before show(), so an immediate answer
        // finds both.
        std::shared_ptr<InterstitialAd> ad = slots_.ad(i);
        CheckinterstitialStatus(ad);
        showAsked(ShowKind::Interstitial, ad, i);
        ad->show();
        return;
    }
    if (fallbackInterstitialReady()) {
        isAdClosed = true;
        // A loaded fallback ad is good for one show. The flag is cleared as the show is asked for,
        // so the same ad is not counted as ready again before a new load succeeds.
        fallbackInterstitialLoaded_ = false;
        fallbackShowAsked(InterstitialPlacementId);
        fallback().show(InterstitialPlacementId, listener_);
    } else {
        // Nothing is left to show, so the panel comes down and the fallback network is asked for
        // an ad for next time.
        setPanel(false);
        isAdLoad = false;
        LoadFallbackInterstitial();
    }
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
}

void MobAdsNetwork::CheckinterstitialStatus(const std::shared_ptr<InterstitialAd>& ad) {
    // The plain pointer only identifies the show, and the ad does not end up owning itself through
    // its own handler. The close handler is not set here: InterstitialSlots::request adds it when
    // the ad loads.
    ad->onAdFullScreenContentOpened = [self = self(), a = ad.get()] {
        if (MobAdsNetwork* m = self.get()) {
            // This has to come before setPanel(false), which cancels interstitials still waiting
            // to open and could otherwise cancel the one opening now.
            if (!m->showOpened(a, "Interstitial")) return;
            m->isAdRunning = true;
            m->engine().log().info("Interstitial opened.");
            if (m->rules().panelAloneSeconds >= 0) m->setPanel(false);  // the ad covers it now
            m->placement_.coversChanged();
        }
    };
    ad->onAdFullScreenContentFailed = [self = self(), a = ad.get()](const AdError& e) {
        if (MobAdsNetwork* m = self.get()) {
            // A failure reported for a cancelled show changes nothing, since the flags and the
            // panel may by now belong to another show.
            if (!m->showEnded(a)) return;
            m->isAdRunning = false;
            m->engine().log().error("Interstitial failed with error : " + e.message);
            m->isAdLoad = false;
            m->setPanel(false);
            m->placement_.coversChanged();
        }
    };
}

// --- shows not open yet ---

void MobAdsNetwork::showAsked(ShowKind kind, std::shared_ptr<FullScreenAd> ad, int slotIndex) {
    shows_.asked(kind, std::move(ad), slotIndex);
}
void MobAdsNetwork::fallbackShowAsked(const std::string& placement) {
    shows_.fallbackAsked(placement);
}
// On false the calling handler stops at once and leaves the flags and the panel alone.
bool MobAdsNetwork::showOpened(const FullScreenAd* ad, const char* what) {
    return shows_.opened(ad, what);
}
bool MobAdsNetwork::showEnded(const FullScreenAd* ad) { return shows_.ended(ad); }
bool MobAdsNetwork::wasCancelled(const FullScreenAd* ad) const { return shows_.wasCancelled(ad); }
bool MobAdsNetwork::fallbackWasCancelled(const std::string& placement) const {
    return shows_.fallbackWasCancelled(placement);
}
void MobAdsNetwork::forgetFallbackShow(const std::string& placement) {
    shows_.forgetFallback(placement);
}
// With interstitialsOnly set, as when the panel goes, shows of other kinds stay; a kitchen being
// loaded cancels them all.
void MobAdsNetwork::cancelShows(bool interstitialsOnly, const std::string& why) {
    shows_.cancel(interstitialsOnly, why);
}

// Acts once for each change of scene, told by the load number and not the name, so loading the
// same scene again counts as a change too.
void MobAdsNetwork::noticeScene() {
    const uint64_t active = engine().activeSceneGeneration();
    if (active == seenScene_) return;
    seenScene_ = active;
    const std::string& name = engine().activeSceneName();
    // A finished dish lasts through the loading screen that follows it and no further. Going from
    // a kitchen to "1.0LoadingScene" keeps the flag, so an interstitial can be shown there; the
    // next scene clears it if it is still set.
    if (dishFinished_ && name != kLoadingScreen) {
        dishFinished_ = false;
        engine().log().info("ad manager: " + name +
                            " loaded before a loading screen; the finished dish is owed no ad");
    }
    // Unless the rules allow late ads, a show still waiting to open is given up here, so that it
    // does not open over a kitchen.
    if (!rules().lateFullScreenAds && inKitchen() && !shows_.empty())
        cancelShows(false, "a kitchen was loaded before it opened");
}

// --- the fallback network ---

void MobAdsNetwork::LoadFallbackInterstitial() {
    // Only asks for the ad; the flag and the back-off change when the listener gets the answer.
    if (networks()) fallback().load(InterstitialPlacementId, CreateAdRequest(), listener_);
}
void MobAdsNetwork::LoadFallbackRewarded() {
    if (networks()) fallback().load(RewardedPlacementId, CreateAdRequest(), listener_);
}

void MobAdsNetwork::OnInitializationComplete() {
    engine().log().info("Fallback ad network: OnInitializationComplete");
    // The first fallback loads wait for this answer, while those of the primary network start in
    // InitCompleteOnMainThread.
    LoadFallbackInterstitial();
    LoadFallbackRewarded();
}

void MobAdsNetwork::OnInitializationFailed(const std::string& error, const std::string& message) {
    engine().log().info("Fallback ad network: OnInitializationFailed " + error + " " + message);
}

void MobAdsNetwork::OnFallbackAdLoaded(const std::string& placement) {
    engine().log().info("Fallback ad network: OnFallbackAdLoaded " + placement);
    // Only the interstitial placement has a loaded flag and a back-off here; for a rewarded ad the
    // answer is just logged.
    if (placement == InterstitialPlacementId) {
        fallbackInterstitialLoaded_ = true;
        slots_.loaded(InterstitialSlots::kFallback);
    }
}

void MobAdsNetwork::OnFallbackAdFailedToLoad(const std::string& placement, const std::string& error,
                                             const std::string& message) {
    engine().log().info("Fallback ad network: OnFallbackAdFailedToLoad " + placement + " " + error +
                        " " + message);
    // A failed rewarded load ends the rewarded flow as a failure and is not asked again from here,
    // whereas the interstitial goes to the back-off.
    if (placement == RewardedPlacementId) {
        rewarded_.finish(RewardedFlow::Via::Fallback, false);
    } else if (placement == InterstitialPlacementId) {
        isAdLoad = false;
        setPanel(false);
        fallbackInterstitialLoaded_ = false;
        slots_.retryLater(InterstitialSlots::kFallback);
    }
}

void MobAdsNetwork::OnFallbackShowStart(const std::string& placement) {
    // A cancelled show that starts after all must not set isAdRunning or touch the panel.
    if (fallbackWasCancelled(placement)) {
        engine().log().info("Fallback ad network: OnFallbackShowStart of a cancelled show of " +
                            placement + ": ignored.");
        return;
    }
    // The show has to leave the list before setPanel(false) below, which cancels interstitials
    // that have not opened yet.
    forgetFallbackShow(placement);
    engine().log().info("Fallback ad network: OnFallbackShowStart " + placement);
    isAdRunning = true;
    if (rules().panelAloneSeconds >= 0) setPanel(false);  // the ad covers it now
    placement_.coversChanged();
}

void MobAdsNetwork::OnFallbackShowClick(const std::string& placement) {
    engine().log().info("Fallback ad network: OnFallbackShowClick " + placement);
}

void MobAdsNetwork::OnFallbackShowFailure(const std::string& placement, const std::string& error,
                                          const std::string& message) {
    engine().log().info("Fallback ad network: OnFallbackShowFailure " + placement + " " + error +
                        " " + message);
    if (fallbackWasCancelled(placement)) return;
    forgetFallbackShow(placement);
    isAdRunning = false;
    placement_.coversChanged();
    if (placement == RewardedPlacementId) {
        rewarded_.finish(RewardedFlow::Via::Fallback, false);
    } else if (placement == InterstitialPlacementId) {
        isAdLoad = false;
        setPanel(false);
        // The flag must be false for the retry to work: when its wait is over,
        // InterstitialSlots::retry loads only if no fallback interstitial is held.
        fallbackInterstitialLoaded_ = false;
        slots_.retryLater(InterstitialSlots::kFallback);
    }
}

void MobAdsNetwork::OnFallbackShowComplete(const std::string& placement,
                                           FallbackShowCompletion state) {
    const char* how = state == FallbackShowCompletion::Completed ? "COMPLETED"
                      : state == FallbackShowCompletion::Skipped ? "SKIPPED"
                                                                 : "UNKNOWN";
    engine().log().info("Fallback ad network: OnFallbackShowComplete " + placement + " " + how);
    if (fallbackWasCancelled(placement)) return;
    // An interstitial is replaced however it ended, skipped or completed; the state matters only
    // for the reward.
    if (placement == InterstitialPlacementId) {
        LoadFallbackInterstitial();
        setPanel(false);
    } else if (placement == RewardedPlacementId) {
        // Only a view watched to its end earns the reward; a skipped one is a failure.
        rewarded_.finish(RewardedFlow::Via::Fallback, state == FallbackShowCompletion::Completed);
        LoadFallbackRewarded();
    }
    // The flags are set before coversChanged, so the placement is worked out with the ad already
    // gone.
    isAdRunning = false;
    isAdClosed = true;
    placement_.coversChanged();
}

// --- rewarded ---

void MobAdsNetwork::CreateAndLoadRewardedAd() { rewarded_.load(); }
void MobAdsNetwork::CheckRewardAdStatus() { rewarded_.watchShow(); }
void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    rewarded_.show(std::move(Success), std::move(Fail));
}
void MobAdsNetwork::ShowRewardedAd() { rewarded_.showWithoutOutcome(); }
// Takes the same path as any rewarded show, with the outcomes stored in successAction and
// failAction.
void MobAdsNetwork::ShowFallbackRewarded() { ShowRewardedAd(successAction, failAction); }

// Goes straight to the fallback network, with no panel, no 2 s wait and no look at the slots. The
// rule about a finished dish still holds, and one dish pays for one request.
void MobAdsNetwork::ShowFallbackInterstitial() {
    noticeScene();
    if (rules().interstitialNeedsFinishedDish) {
        if (!dishFinished_) {
            engine().log().info("Interstitial not shown: no dish finished since the last one.");
            return;
        }
        dishFinished_ = false;
    }
    if (networks() && fallback().isInitialized()) {
        isAdClosed = true;
        fallbackInterstitialLoaded_ = false;
        // Noted before show(), so that a start or failure reported at once finds its entry.
        fallbackShowAsked(InterstitialPlacementId);
        fallback().show(InterstitialPlacementId, listener_);
    }
}

// --- app-open ---

void MobAdsNetwork::LoadAppOpenAd() { appOpen_.load(); }
void MobAdsNetwork::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    appOpen_.watch(ad);
}
void MobAdsNetwork::ShowAppOpenAd() { appOpen_.show(); }

void MobAdsNetwork::onApplicationPause(bool paused) {
    // Only the registered manager reacts, so a duplicate about to be destroyed cannot handle the
    // same pause twice.
    if (instance(engine()) == this) appOpen_.pauseChanged(paused);
}

// awake fills an empty PackageName with the app's own id, so scene data needs to set it only to
// name a different one.
void MobAdsNetwork::RateUs() { askGrownUpThenOpen(engine(), "market://details?id=" + PackageName); }

// --- scene data ---

const StepTable<MobAdsNetwork>& MobAdsNetwork::steps() {
    // Steps are found by these strings, so renaming one breaks whatever calls it by name, such as
    // the invoke of DelayForAd. The cast picks the ShowRewardedAd overload without arguments, as
    // the address of an overloaded method is otherwise ambiguous.
    static const StepTable<MobAdsNetwork> t{
        {"ShowBanner", &MobAdsNetwork::ShowBanner},
        {"HideBanner", &MobAdsNetwork::HideBanner},
        {"RemoveBanner", &MobAdsNetwork::RemoveBanner},
        {"ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner},
        {"HideCustomBanner", &MobAdsNetwork::HideCustomBanner},
        {"ShowInterstitial", &MobAdsNetwork::ShowInterstitial},
        {"DelayForAd", &MobAdsNetwork::DelayForAd},
        {"ShowRewardedAd", static_cast<void (MobAdsNetwork::*)()>(&MobAdsNetwork::ShowRewardedAd)},
        {"ShowFallbackRewarded", &MobAdsNetwork::ShowFallbackRewarded},
        {"ShowFallbackInterstitial", &MobAdsNetwork::ShowFallbackInterstitial},
        {"InitializeAds", &MobAdsNetwork::InitializeAds},
        {"RateUs", &MobAdsNetwork::RateUs},
        {"LoadAppOpenAd", &MobAdsNetwork::LoadAppOpenAd},
        {"ShowAppOpenAd", &MobAdsNetwork::ShowAppOpenAd},
    };
    return t;
}

const ComponentType& MobAdsNetwork::type() {
    using M = MobAdsNetwork;
    // Built once, on the first call. The strings are the names scene data uses for the fields, so
    // they have to keep their spelling, "AdPanal" included, even if a member is renamed.
    static const ComponentType t =
        TypeBuilder<M>("MobAdsNetwork")
            .field("PackageName", &M::PackageName)
            .field("TestMode", &M::TestMode)
            .field("fallbackGameIdAndroid", &M::fallbackGameIdAndroid)
            .field("fallbackGameIdIos", &M::fallbackGameIdIos)
            .field("RewardedPlacementId", &M::RewardedPlacementId)
            .field("InterstitialPlacementId", &M::InterstitialPlacementId)
            .field("_bannerType", &M::_bannerType)
            .field("_bannerPosition", &M::_bannerPosition)
            .field("statusOfBanner", &M::statusOfBanner)
            .field("bannerUnitId", &M::bannerUnitId)
            .field("_customBannerPosition", &M::_customBannerPosition)
            .field("statusOfCustomBanner", &M::statusOfCustomBanner)
            .field("customBannerUnitId", &M::customBannerUnitId)
            .field("interstitialUnitId1", &M::interstitialUnitId1)
            .field("interstitialUnitId2", &M::interstitialUnitId2)
            .field("interstitialUnitId3", &M::interstitialUnitId3)
            .field("rewardedUnitId", &M::rewardedUnitId)
            .field("AppOpenRequired", &M::AppOpenRequired)
            .field("appOpenUnitId", &M::appOpenUnitId)
            .field("AdPanal", &M::AdPanal)
            .field("families", &M::families)
            .steps(steps())
            .build();
    return t;
}

}  // namespace kk
