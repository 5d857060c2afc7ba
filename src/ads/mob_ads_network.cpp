#include "ads/mob_ads_network.h"

#include <algorithm>
#include <exception>

#include "ads/ad_network_host.h"
#include "ads/ad_units.h"
#include "ads/simulated_ads.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "run/grown_up_ask.h"
#include "run/run_state.h"

namespace kk {

namespace {
struct Registered {
    Ref<MobAdsNetwork> manager;
};
}  // namespace

Ref<MobAdsNetwork>& MobAdsNetwork::registration(Engine& e) { return e.run<Registered>().manager; }

namespace {
constexpr double kMainMenuDelay = 4.0;  // real seconds
constexpr float kPanelSeconds = 2.0f;
const char* const kMainMenu = "0MainScene";
const char* const kLoadingScreen = "1.0LoadingScene";
// An image covers the screen when it is at least this opaque.
constexpr float kCoverAlpha = 0.02f;
}  // namespace

// Forwards the fallback network's answers while the manager lives; the network holds it weakly.
class MobAdsNetwork::Listener final : public FallbackListener {
  public:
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

AdNetworkHost& MobAdsNetwork::host() {
    AdNetworkHost* h = AdNetworkHost::find(engine());
    if (!h) {
        // A run that installed no networks gets the simulated ones with their default settings.
        installSimulatedAds(engine(), SimulatedAdSettings{});
        h = AdNetworkHost::find(engine());
    }
    return *h;
}
PrimaryAdNetwork& MobAdsNetwork::primary() { return *host().primary; }
FallbackAdNetwork& MobAdsNetwork::fallback() { return *host().fallback; }

void MobAdsNetwork::awake() {
    engine().dontDestroyOnLoad(node());
    if (MobAdsNetwork* live = instance(engine()); live && live != this) {
        engine().destroy(node());
        return;
    }
    registration(engine()) = this;
    if (PackageName.empty()) PackageName = engine().os().packageId;
    host().beforeAnswers = [self = self()] {
        if (MobAdsNetwork* m = self.get()) m->noticeScene();
    };
    useAdRules(engine(), AdRules::profile(families));
    startScene_ = engine().activeSceneName();
    seenScene_ = engine().activeSceneGeneration();
}

void MobAdsNetwork::start() {
    if (instance(engine()) != this) return;
    InitializeConsentBasedAds();
}

// --- start-up and consent ---

void MobAdsNetwork::InitializeConsentBasedAds() {
    if (primary().consent().canRequestAds()) InitializeAds();
    InitializeAdsConsent();
}

void MobAdsNetwork::InitializeAdsConsent() {
    primary().consent().gatherConsent([self = self()](std::optional<std::string> error) {
        MobAdsNetwork* m = self.get();
        if (!m) return;
        if (error) {
            m->engine().log().error("Failed to gather consent with error: " + *error);
            m->engine().settings().setInt("Consent", 0);
        } else {
            m->engine().log().info("Primary ad network consent updated.");
        }
        if (m->primary().consent().canRequestAds())
            m->InitializeAds();
        else
            m->scheduleMainMenu(false);
    });
}

void MobAdsNetwork::InitializeAds() {
    primary().setDeliverEventsOnMainThread(true);
    primary().initialize([self = self()] {
        if (MobAdsNetwork* m = self.get()) m->InitComplete();
    });
    _gameId = fallbackGameIdAndroid;
    if (!fallback().isInitialized() && fallback().isSupported())
        fallback().initialize(_gameId, TestMode, listener_);
    scheduleMainMenu(true);
}

// Every caller of InitializeAds asks for the menu 4 s later; while one such load is waiting, a
// second one is not started, so the menu appears once, 4 s after the first call, instead of
// starting over a moment later.
void MobAdsNetwork::scheduleMainMenu(bool withAds) {
    if (menuLoadPending_) return;
    menuLoadPending_ = true;
    menuLoadFrom_ = engine().activeSceneGeneration();
    startRoutine(withAds ? LoadMainMenu() : LoadSceneWithoutAds());
}

void MobAdsNetwork::update() {
    if (instance(engine()) == this) noticeScene();
    if (menuLoadPending_ && engine().activeSceneGeneration() != menuLoadFrom_) dropMainMenuLoad();
    placeBannerNow();
}

void MobAdsNetwork::placeBannerNow() {
    if (instance(engine()) == this && placesBanners()) placeBanner();
}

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

void MobAdsNetwork::dropMainMenuLoad() {
    engine().log().info("ad manager: the main menu load is dropped, " + engine().activeSceneName() +
                        " has replaced the scene it was asked from");
    menuLoadPending_ = false;
    menuLoadFrom_ = 0;
    ++menuLoadTicket_;
}

Routine MobAdsNetwork::LoadMainMenu() { return loadMainMenuAfterWait(menuLoadTicket_); }

Routine MobAdsNetwork::LoadSceneWithoutAds() { return loadMainMenuAfterWait(menuLoadTicket_); }

Routine MobAdsNetwork::loadMainMenuAfterWait(uint64_t ticket) {
    co_await waitRealSeconds(kMainMenuDelay);
    if (ticket != menuLoadTicket_) co_return;
    if (engine().activeSceneGeneration() != menuLoadFrom_) {
        dropMainMenuLoad();
        co_return;
    }
    menuLoadPending_ = false;
    menuLoadFrom_ = 0;
    runState(engine()).PreviousScene = kMainMenu;
    engine().loadScene(kMainMenu);
}

void MobAdsNetwork::InitComplete() { startRoutine(InitCompleteOnMainThread()); }

Routine MobAdsNetwork::InitCompleteOnMainThread() {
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
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    bannerView = primary().createBanner(
        bannerUnitId, _bannerType == AdSizes::Banner ? AdSize::banner() : AdSize::smartBanner(),
        _bannerPosition);
    bannerShown_ = -1;
    bannerPlacedAt_ = _bannerPosition;
    bannerView->onBannerAdLoaded = [self = self()] {
        if (MobAdsNetwork* m = self.get()) m->BannerAdLoaded();
    };
    bannerView->loadAd(CreateAdRequest());
}

void MobAdsNetwork::BannerAdLoaded() {
    if (statusOfBanner == BannerStatus::Hide) {
        if (bannerView) bannerView->hide();
        bannerShown_ = 0;
    } else {
        ShowBanner();
    }
}

void MobAdsNetwork::ShowBanner() {
    statusOfBanner = BannerStatus::Show;
    if (!bannerView)
        RequestBanner();
    else if (placesBanners())
        placeBanner();
    else
        bannerView->show();
}

void MobAdsNetwork::HideBanner() {
    statusOfBanner = BannerStatus::Hide;
    if (bannerView) bannerView->hide();
    bannerShown_ = 0;
}

void MobAdsNetwork::placeBanner() {
    if (!bannerView) return;
    AdPosition where = _bannerPosition;
    const bool on = statusOfBanner == BannerStatus::Show && bannerAllowed(where);
    if (on && where != bannerPlacedAt_) {
        bannerView->setPosition(where);
        bannerPlacedAt_ = where;
    }
    if (int(on) == bannerShown_) return;
    bannerShown_ = on;
    if (on)
        bannerView->show();
    else
        bannerView->hide();
}

bool MobAdsNetwork::bannerAllowed(AdPosition& where) {
    const AdRules& r = rules();
    if (!r.bannerOverPlayArea && inKitchen()) {
        // The kitchen's play area is the 4:3 middle of the screen; the banner may only take a
        // top corner of the strip beside it, when the strip is wide enough to hold it.
        const ScreenRect v = engine().camera().viewport();
        const float strip = (v.width - v.height * Camera::kNarrowestAspect) / 2;
        if (bannerView->widthInPixels() > strip) return false;
        where = AdPosition::TopLeft;
    }
    if (r.bannersOverCovers) return true;
    SceneNode* panel = AdPanal.get();
    return !isAdRunning && !isAppOpenRunning && !(panel && panel->activeInHierarchy()) &&
           !screenCovered();
}

// A panel, a question or a fade of the scene: an image at least faintly opaque over the whole
// play area, drawn above the scene's backdrop (sorting order above 0); or presses held off, as a
// fade between a kitchen's stages does.
bool MobAdsNetwork::screenCovered() {
    if (engine().eventSystem().pressesBlocked()) return true;
    const Camera& cam = engine().camera();
    const ScreenRect v = cam.viewport();
    const Vec2 corners[] = {{v.x + 1, v.y + 1},
                            {v.x + v.width - 2, v.y + 1},
                            {v.x + 1, v.y + v.height - 2},
                            {v.x + v.width - 2, v.y + v.height - 2}};
    Scene* active = &engine().activeScene();
    for (UiImage* img : engine().findAll<UiImage>()) {
        if (!img->enabled() || img->color.a < kCoverAlpha) continue;
        const SceneNode& n = img->node();
        if (n.scene() != active || sortingOrderOf(n) <= 0) continue;
        if (std::all_of(std::begin(corners), std::end(corners),
                        [&](Vec2 c) { return img->hitTest(c, cam); }))
            return true;
    }
    return false;
}

bool MobAdsNetwork::inKitchen() {
    const std::string& name = engine().activeSceneName();
    return name != kMainMenu && name != kLoadingScreen && name != startScene_;
}

void MobAdsNetwork::RemoveBanner() {
    try {
        if (bannerView) bannerView->destroy();
        bannerView.reset();
    } catch (const std::exception& e) {
        engine().log().info(e.what());
    }
}

void MobAdsNetwork::RequestCustomBanner() {
    if (!rules().mediumRectangle) return;
    if (customBannerView) {
        customBannerView->destroy();
        customBannerView.reset();
    }
    customBannerView = primary().createBanner(customBannerUnitId, AdSize::mediumRectangle(),
                                              _customBannerPosition);
    customBannerView->onBannerAdLoaded = [self = self()] {
        if (MobAdsNetwork* m = self.get()) m->CustomBannerAdLoaded();
    };
    customBannerView->loadAd(CreateAdRequest());
}

void MobAdsNetwork::CustomBannerAdLoaded() {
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

std::shared_ptr<InterstitialAd>& MobAdsNetwork::slot(int index) {
    return index == 1 ? interstitial1 : index == 2 ? interstitial2 : interstitial3;
}

void MobAdsNetwork::RequestInterstitial1() { requestInterstitial(1); }
void MobAdsNetwork::RequestInterstitial2() { requestInterstitial(2); }
void MobAdsNetwork::RequestInterstitial3() { requestInterstitial(3); }

void MobAdsNetwork::requestInterstitial(int index) {
    std::shared_ptr<InterstitialAd>& s = slot(index);
    if (s) {
        s->destroy();
        s.reset();
    }
    const std::string& unit = index == 1   ? interstitialUnitId1
                              : index == 2 ? interstitialUnitId2
                                           : interstitialUnitId3;
    const std::string n = std::to_string(index);
    primary().loadInterstitial(
        unit, CreateAdRequest(),
        [self = self(), index, n](std::shared_ptr<InterstitialAd> ad,
                                  std::optional<AdError> error) {
            MobAdsNetwork* m = self.get();
            if (!m) return;
            if (error || !ad) {
                m->isAdRunning = false;
                m->engine().log().error("interstitial ad" + n +
                                        " failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                m->isAdLoad = false;
                m->retryLoadLater(index);
                return;
            }
            m->engine().log().info("Interstitial ad" + n + " loaded with response : ");
            m->slot(index) = ad;
            m->isAdLoad = true;
            m->loadSucceeded(index);
            ad->onAdFullScreenContentClosed = [self, index, a = ad.get()] {
                MobAdsNetwork* mm = self.get();
                if (mm && !mm->wasCancelled(a)) mm->interstitialClosed(index);
            };
        });
}

void MobAdsNetwork::interstitialClosed(int index) {
    engine().log().info("Interstitial ad" + std::to_string(index) + " full screen content closed.");
    isAdLoad = false;
    setPanel(false);
    requestInterstitial(index);
    isAdRunning = false;
    isAdClosed = true;
}

void MobAdsNetwork::setPanel(bool shown) {
    SceneNode* p = AdPanal.get();
    if (!p) return;
    // The panel stands for the show it started: when it goes first, so does the show.
    if (!shown && p->activeSelf() && !rules().lateFullScreenAds)
        cancelShows(true, "its panel went before it opened");
    if (shown && !p->activeSelf()) {
        engine().log().info("Ad panel shown.");
        if (const double limit = rules().panelAloneSeconds; limit >= 0)
            startRoutine(hidePanelLeftAlone(++panelTicket_, limit));
    }
    p->setActive(shown);
}

// The panel has nothing to close it: it never stands longer than the rules allow with no ad
// open, whatever the network does with the show.
Routine MobAdsNetwork::hidePanelLeftAlone(uint64_t ticket, double seconds) {
    co_await waitRealSeconds(seconds);
    SceneNode* p = AdPanal.get();
    if (ticket != panelTicket_ || !p || !p->activeSelf()) co_return;
    engine().log().info("Ad panel hidden: no ad opened over it.");
    setPanel(false);
}

bool MobAdsNetwork::fallbackInterstitialReady() {
    return fallback().isInitialized() && fallbackInterstitialLoaded_;
}

// A failed load is asked again after 5 s, then 10, 20 ... up to 5 minutes; the wait starts over
// from 5 s once a load succeeds. Real time: the ads load while the game is paused too.
void MobAdsNetwork::retryLoadLater(int which) {
    const double wait =
        std::min(kLongestRetry, kFirstRetry * double(1 << std::min(loadFailures_[which], 10)));
    ++loadFailures_[which];
    const uint64_t ticket = ++retryTicket_[which];
    engine().log().info((which == 0 ? std::string("Fallback interstitial")
                                    : "Interstitial ad" + std::to_string(which)) +
                        " load asked again in " + std::to_string(int(wait)) + " s.");
    startRoutine(retryLoad(which, wait, ticket));
}

void MobAdsNetwork::loadSucceeded(int which) {
    loadFailures_[which] = 0;
    ++retryTicket_[which];  // a retry still waiting is not needed any more
}

Routine MobAdsNetwork::retryLoad(int which, double seconds, uint64_t ticket) {
    co_await waitRealSeconds(seconds);
    if (ticket != retryTicket_[which]) co_return;
    if (which == 0) {
        if (!fallbackInterstitialLoaded_) LoadFallbackInterstitial();
    } else if (!ready(slot(which))) {
        requestInterstitial(which);
    }
}

void MobAdsNetwork::ShowInterstitial() {
    noticeScene();
    // The panel is shown only for an ad that is ready to be shown now.
    isAdLoad =
        engine().os().internetReachable && (ready(interstitial1) || ready(interstitial2) ||
                                            ready(interstitial3) || fallbackInterstitialReady());
    if (runState(engine()).PreviousScene == kMainMenu) return;
    if (rules().interstitialNeedsFinishedDish && !dishFinished_) {
        engine().log().info("Interstitial not shown: no dish finished since the last one.");
        setPanel(false);
        return;
    }
    if (!isAdLoad) {
        setPanel(false);
    } else {
        dishFinished_ = false;
        setPanel(true);
        invoke("DelayForAd", kPanelSeconds);
    }
}

void MobAdsNetwork::DishFinished() {
    noticeScene();  // the scene the dish was finished in is the one seen now
    dishFinished_ = true;
    engine().log().info("ad manager: a dish was finished");
}

void MobAdsNetwork::DelayForAd() {
    try {
        for (int i = 1; i <= 3; ++i) {
            std::shared_ptr<InterstitialAd> ad = slot(i);
            if (ready(ad)) {
                CheckinterstitialStatus(ad);
                showAsked(ShowKind::Interstitial, ad, i);
                ad->show();
                return;
            }
        }
        if (fallbackInterstitialReady()) {
            isAdClosed = true;
            fallbackInterstitialLoaded_ = false;
            fallbackShowAsked(InterstitialPlacementId);
            fallback().show(InterstitialPlacementId, listener_);
        } else {
            setPanel(false);
            isAdLoad = false;
            LoadFallbackInterstitial();
        }
        RequestInterstitial1();
        RequestInterstitial2();
        RequestInterstitial3();
    } catch (const std::exception& e) {
        engine().log().info(e.what());
    }
}

void MobAdsNetwork::CheckinterstitialStatus(const std::shared_ptr<InterstitialAd>& ad) {
    ad->onAdFullScreenContentOpened = [self = self(), a = ad.get()] {
        if (MobAdsNetwork* m = self.get()) {
            if (!m->showOpened(a, "Interstitial")) return;
            m->isAdRunning = true;
            m->engine().log().info("Interstitial opened.");
            if (m->rules().panelAloneSeconds >= 0) m->setPanel(false);  // the ad covers it now
        }
    };
    ad->onAdFullScreenContentFailed = [self = self(), a = ad.get()](const AdError& e) {
        if (MobAdsNetwork* m = self.get()) {
            if (!m->showEnded(a)) return;
            m->isAdRunning = false;
            m->engine().log().error("Interstitial failed with error : " + e.message);
            m->isAdLoad = false;
            m->setPanel(false);
        }
    };
}

// --- shows not open yet ---

void MobAdsNetwork::showAsked(ShowKind kind, std::shared_ptr<FullScreenAd> ad, int slotIndex) {
    pendingShows_.push_back({kind, std::move(ad), slotIndex});
}

void MobAdsNetwork::fallbackShowAsked(const std::string& placement) {
    // A new show of the placement: what comes for it from now on is this show's.
    std::erase(cancelledPlacements_, placement);
    pendingShows_.push_back({placement == InterstitialPlacementId ? ShowKind::FallbackInterstitial
                                                                  : ShowKind::FallbackRewarded,
                             nullptr, 0});
}

bool MobAdsNetwork::showOpened(const FullScreenAd* ad, const char* what) {
    if (wasCancelled(ad)) {
        engine().log().info(std::string(what) + " opened after its show was cancelled: ignored.");
        return false;
    }
    showEnded(ad);
    return true;
}

bool MobAdsNetwork::showEnded(const FullScreenAd* ad) {
    if (wasCancelled(ad)) return false;
    std::erase_if(pendingShows_, [ad](const PendingShow& p) { return p.ad.get() == ad; });
    return true;
}

bool MobAdsNetwork::wasCancelled(const FullScreenAd* ad) const {
    return std::any_of(cancelledAds_.begin(), cancelledAds_.end(),
                       [ad](const auto& c) { return c.get() == ad; });
}

bool MobAdsNetwork::fallbackWasCancelled(const std::string& placement) const {
    return std::find(cancelledPlacements_.begin(), cancelledPlacements_.end(), placement) !=
           cancelledPlacements_.end();
}

void MobAdsNetwork::forgetFallbackShow(const std::string& placement) {
    const ShowKind kind = placement == InterstitialPlacementId ? ShowKind::FallbackInterstitial
                                                               : ShowKind::FallbackRewarded;
    std::erase_if(pendingShows_, [kind](const PendingShow& p) { return p.kind == kind; });
}

void MobAdsNetwork::cancelShows(bool interstitialsOnly, const std::string& why) {
    std::vector<PendingShow> cancel;
    std::erase_if(pendingShows_, [&](PendingShow& p) {
        const bool interstitial =
            p.kind == ShowKind::Interstitial || p.kind == ShowKind::FallbackInterstitial;
        if (interstitialsOnly && !interstitial) return false;
        cancel.push_back(std::move(p));
        return true;
    });
    constexpr size_t kKeptCancelled = 8;  // a network that still answers does so soon
    for (PendingShow& p : cancel) {
        switch (p.kind) {
            case ShowKind::Interstitial:
                engine().log().info("Interstitial show cancelled: " + why + ".");
                p.ad->cancelShow();
                cancelledAds_.push_back(p.ad);
                isAdLoad = false;
                if (slot(p.slot) == p.ad) requestInterstitial(p.slot);  // its ad is used up
                break;
            case ShowKind::Rewarded:
                engine().log().info("Rewarded show cancelled: " + why + ".");
                p.ad->cancelShow();
                cancelledAds_.push_back(p.ad);
                finishRewarded(RewardedVia::Primary, false);
                CreateAndLoadRewardedAd();
                break;
            case ShowKind::AppOpen:
                engine().log().info("App open ad show cancelled: " + why + ".");
                p.ad->cancelShow();
                cancelledAds_.push_back(p.ad);
                LoadAppOpenAd();
                break;
            case ShowKind::FallbackInterstitial:
            case ShowKind::FallbackRewarded: {
                const bool interstitial = p.kind == ShowKind::FallbackInterstitial;
                const std::string& placement =
                    interstitial ? InterstitialPlacementId : RewardedPlacementId;
                engine().log().info("Fallback ad network: show of " + placement +
                                    " cancelled: " + why + ".");
                fallback().cancelShow(placement);
                cancelledPlacements_.push_back(placement);
                if (interstitial) {
                    LoadFallbackInterstitial();
                } else {
                    finishRewarded(RewardedVia::Fallback, false);
                    LoadFallbackRewarded();
                }
                break;
            }
        }
    }
    if (cancelledAds_.size() > kKeptCancelled)
        cancelledAds_.erase(cancelledAds_.begin(),
                            cancelledAds_.end() - std::ptrdiff_t(kKeptCancelled));
}

void MobAdsNetwork::noticeScene() {
    const uint64_t active = engine().activeSceneGeneration();
    if (active == seenScene_) return;
    seenScene_ = active;
    const std::string& name = engine().activeSceneName();
    if (dishFinished_ && name != kLoadingScreen) {
        dishFinished_ = false;
        engine().log().info("ad manager: " + name +
                            " loaded before a loading screen; the finished dish is owed no ad");
    }
    if (!rules().lateFullScreenAds && inKitchen() && !pendingShows_.empty())
        cancelShows(false, "a kitchen was loaded before it opened");
}

// --- the fallback network ---

void MobAdsNetwork::LoadFallbackInterstitial() {
    fallback().load(InterstitialPlacementId, CreateAdRequest(), listener_);
}
void MobAdsNetwork::LoadFallbackRewarded() {
    fallback().load(RewardedPlacementId, CreateAdRequest(), listener_);
}

void MobAdsNetwork::OnInitializationComplete() {
    engine().log().info("Fallback ad network: OnInitializationComplete");
    LoadFallbackInterstitial();
    LoadFallbackRewarded();
}

void MobAdsNetwork::OnInitializationFailed(const std::string& error, const std::string& message) {
    engine().log().info("Fallback ad network: OnInitializationFailed " + error + " " + message);
}

void MobAdsNetwork::OnFallbackAdLoaded(const std::string& placement) {
    engine().log().info("Fallback ad network: OnFallbackAdLoaded " + placement);
    if (placement == InterstitialPlacementId) {
        fallbackInterstitialLoaded_ = true;
        loadSucceeded(0);
    }
}

void MobAdsNetwork::OnFallbackAdFailedToLoad(const std::string& placement, const std::string& error,
                                             const std::string& message) {
    engine().log().info("Fallback ad network: OnFallbackAdFailedToLoad " + placement + " " + error +
                        " " + message);
    if (placement == RewardedPlacementId) {
        finishRewarded(RewardedVia::Fallback, false);
    } else if (placement == InterstitialPlacementId) {
        isAdLoad = false;
        setPanel(false);
        fallbackInterstitialLoaded_ = false;
        retryLoadLater(0);
    }
}

void MobAdsNetwork::OnFallbackShowStart(const std::string& placement) {
    if (fallbackWasCancelled(placement)) {
        engine().log().info("Fallback ad network: OnFallbackShowStart of a cancelled show of " +
                            placement + ": ignored.");
        return;
    }
    forgetFallbackShow(placement);
    engine().log().info("Fallback ad network: OnFallbackShowStart " + placement);
    isAdRunning = true;
    if (rules().panelAloneSeconds >= 0) setPanel(false);  // the ad covers it now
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
    if (placement == RewardedPlacementId) {
        finishRewarded(RewardedVia::Fallback, false);
    } else if (placement == InterstitialPlacementId) {
        isAdLoad = false;
        setPanel(false);
        fallbackInterstitialLoaded_ = false;
        retryLoadLater(0);
    }
}

void MobAdsNetwork::OnFallbackShowComplete(const std::string& placement,
                                           FallbackShowCompletion state) {
    const char* how = state == FallbackShowCompletion::Completed ? "COMPLETED"
                      : state == FallbackShowCompletion::Skipped ? "SKIPPED"
                                                                 : "UNKNOWN";
    engine().log().info("Fallback ad network: OnFallbackShowComplete " + placement + " " + how);
    if (fallbackWasCancelled(placement)) return;
    if (placement == InterstitialPlacementId) {
        LoadFallbackInterstitial();
        setPanel(false);
    } else if (placement == RewardedPlacementId) {
        // Only a view watched to its end earns the reward; a skipped one is a failure.
        finishRewarded(RewardedVia::Fallback, state == FallbackShowCompletion::Completed);
        LoadFallbackRewarded();
    }
    isAdRunning = false;
    isAdClosed = true;
}

// --- rewarded ---

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    primary().loadRewarded(
        rewardedUnitId, CreateAdRequest(),
        [self = self()](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            MobAdsNetwork* m = self.get();
            if (!m) return;
            if (error || !ad) {
                m->isAdRunning = false;
                m->engine().log().error("Rewarded ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                m->isRewardedAdLoaded = false;
                return;
            }
            m->engine().log().info("Rewarded ad loaded with response : ");
            m->rewardedAd = ad;
            m->isRewardedAdLoaded = true;
            ad->onAdFullScreenContentClosed = [self, a = ad.get()] {
                MobAdsNetwork* mm = self.get();
                if (!mm || mm->wasCancelled(a)) return;
                mm->CreateAndLoadRewardedAd();
                mm->engine().log().info("Rewarded ad full screen content closed.");
                mm->isAdRunning = false;
                mm->isAdClosed = true;
                // Closed before the reward was earned.
                mm->finishRewarded(RewardedVia::Primary, false);
            };
        });
}

void MobAdsNetwork::CheckRewardAdStatus() {
    if (!rewardedAd) return;
    rewardedAd->onAdFullScreenContentOpened = [self = self(), a = rewardedAd.get()] {
        if (MobAdsNetwork* m = self.get()) {
            if (!m->showOpened(a, "Rewarded")) return;
            m->isAdRunning = true;
            m->engine().log().info("Rewarded opened.");
        }
    };
    rewardedAd->onAdFullScreenContentFailed = [self = self(), a = rewardedAd.get()](const AdError& e) {
        if (MobAdsNetwork* m = self.get()) {
            if (!m->showEnded(a)) return;
            m->isAdRunning = false;
            m->engine().log().error("Rewarded failed  with error : " + e.message);
            m->finishRewarded(RewardedVia::Primary, false);
        }
    };
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    try {
        if (rewardedPending_ != RewardedVia::None) {
            engine().log().info(
                "Rewarded ad request refused: another rewarded ad is still showing.");
            if (Fail) Fail();
            return;
        }
        successAction = std::move(Success);
        failAction = std::move(Fail);
        if (rewardedAd && rewardedAd->canShowAd()) {
            CheckRewardAdStatus();
            rewardedPending_ = RewardedVia::Primary;
            isRewardedAdLoaded = false;  // this ad is used up; the next load sets it again
            showAsked(ShowKind::Rewarded, rewardedAd);
            rewardedAd->show([self = self()](const Reward&) {
                if (MobAdsNetwork* m = self.get()) m->finishRewarded(RewardedVia::Primary, true);
            });
        } else if (fallback().isInitialized()) {
            isAdClosed = true;
            rewardedPending_ = RewardedVia::Fallback;
            fallbackShowAsked(RewardedPlacementId);
            fallback().show(RewardedPlacementId, listener_);
        } else {
            rewardedPending_ = RewardedVia::Primary;
            finishRewarded(RewardedVia::Primary, false);
            CreateAndLoadRewardedAd();
        }
    } catch (const std::exception& e) {
        engine().log().info(e.what());
        finishRewarded(rewardedPending_, false);
    }
}

void MobAdsNetwork::finishRewarded(RewardedVia via, bool earned) {
    if (via == RewardedVia::None || rewardedPending_ != via) return;
    rewardedPending_ = RewardedVia::None;
    // A copy: the call may ask for the next rewarded ad, which replaces the stored actions.
    std::function<void()> outcome = earned ? successAction : failAction;
    if (outcome) outcome();
}

void MobAdsNetwork::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->canShowAd()) {
        CheckRewardAdStatus();
        showAsked(ShowKind::Rewarded, rewardedAd);
        rewardedAd->show([](const Reward&) {});
    } else {
        CreateAndLoadRewardedAd();
    }
}

void MobAdsNetwork::ShowFallbackRewarded() { ShowRewardedAd(successAction, failAction); }

void MobAdsNetwork::ShowFallbackInterstitial() {
    noticeScene();
    if (rules().interstitialNeedsFinishedDish) {
        if (!dishFinished_) {
            engine().log().info("Interstitial not shown: no dish finished since the last one.");
            return;
        }
        dishFinished_ = false;
    }
    try {
        if (fallback().isInitialized()) {
            isAdClosed = true;
            fallbackInterstitialLoaded_ = false;
            fallbackShowAsked(InterstitialPlacementId);
            fallback().show(InterstitialPlacementId, listener_);
        }
    } catch (const std::exception& e) {
        engine().log().info(e.what());
    }
}

// --- app-open ---

void MobAdsNetwork::LoadAppOpenAd() {
    if (!rules().appOpenAds) return;
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    engine().log().info("Loading the app open ad.");
    primary().loadAppOpen(
        appOpenUnitId, CreateAdRequest(),
        [self = self()](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
            MobAdsNetwork* m = self.get();
            if (!m) return;
            if (error || !ad) {
                m->engine().log().error("app open ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                return;
            }
            m->engine().log().info("App open ad loaded with response : " +
                                   ad->responseInfo().description);
            m->appOpenAd = ad;
            m->RegisterEventHandlers(ad);
        });
}

void MobAdsNetwork::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    auto s = self();
    ad->onAdPaid = [s](const AdValue& v) {
        if (MobAdsNetwork* m = s.get())
            m->engine().log().info("App open ad paid " + std::to_string(v.value) + " " +
                                   v.currencyCode + ".");
    };
    ad->onAdImpressionRecorded = [s] {
        if (MobAdsNetwork* m = s.get())
            m->engine().log().info("App open ad recorded an impression.");
    };
    ad->onAdClicked = [s] {
        if (MobAdsNetwork* m = s.get()) m->engine().log().info("App open ad was clicked.");
    };
    ad->onAdFullScreenContentOpened = [s, a = ad.get()] {
        if (MobAdsNetwork* m = s.get()) {
            if (!m->showOpened(a, "App open ad")) return;
            m->isAppOpenRunning = true;
            m->engine().log().info("App open ad full screen content opened.");
        }
    };
    ad->onAdFullScreenContentClosed = [s, a = ad.get()] {
        if (MobAdsNetwork* m = s.get()) {
            if (m->wasCancelled(a)) return;
            m->isAppOpenRunning = false;
            m->engine().log().info("App open ad full screen content closed.");
            m->LoadAppOpenAd();
        }
    };
    ad->onAdFullScreenContentFailed = [s, a = ad.get()](const AdError& e) {
        if (MobAdsNetwork* m = s.get(); m && m->showEnded(a))
            m->engine().log().error("App open ad failed to open full screen content with error : " +
                                    e.message);
    };
}

void MobAdsNetwork::ShowAppOpenAd() {
    if (!rules().appOpenAds) return;
    if (!appOpenAd || !appOpenAd->canShowAd()) {
        engine().log().info("App open ad is not ready yet.");
        return;
    }
    engine().log().info("Showing app open ad.");
    showAsked(ShowKind::AppOpen, appOpenAd);
    appOpenAd->show();
}

void MobAdsNetwork::onApplicationPause(bool paused) {
    if (instance(engine()) != this) return;
    if (!AppOpenRequired || paused || isAdRunning) return;
    if (isAdClosed) {
        isAdClosed = false;
        return;
    }
    if (!isAppOpenRunning) ShowAppOpenAd();
}

void MobAdsNetwork::RateUs() {
    askGrownUpThenOpen(engine(), "market://details?id=" + PackageName);
}

// --- scene data ---

const StepTable<MobAdsNetwork>& MobAdsNetwork::steps() {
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
