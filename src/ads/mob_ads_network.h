#pragma once
// The game's one ad manager: gathers consent, initialises the primary and the fallback ad
// networks, opens the main menu 4 s (real time) later, keeps the standard and the custom banner,
// three interstitial slots shown first-ready-first behind a short panel, a rewarded ad and an
// app-open ad shown when the app comes back from the background. It lives in the start-up scene,
// survives every scene load and is reached through `instance`. What it may show follows the
// run's ad rules (ad_rules.h): the families profile unless `families` or the run says otherwise.
// It is the facade the scenes and the shell call; its parts have their own files: the menu
// start-up (menu_start_up.h), the interstitial slots and their back-off (interstitial_slots.h),
// the banner placement (banner_placement.h), the rewarded flow (rewarded_flow.h), the app-open
// flow (app_open_flow.h) and the full-screen shows not open yet (full_screen_shows.h). The
// networks are installed by the app (or a test) before the manager registers; with none
// installed, the menu opens without ads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "ads/ad_rules.h"
#include "ads/app_open_flow.h"
#include "ads/banner_placement.h"
#include "ads/full_screen_shows.h"
#include "ads/interstitial_slots.h"
#include "ads/menu_start_up.h"
#include "ads/rewarded_flow.h"
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/scene_data/fields.h"
#include "platform/time/step_table.h"

namespace kk {

class AdNetworkHost;
class Scene;

enum class AdSizes { Banner = 0, SmartBanner = 1 };
enum class BannerStatus { Show = 0, Hide = 1 };

template <>
struct EnumNames<AdSizes> {
    static std::vector<std::pair<std::string_view, AdSizes>> values() {
        return {{"Banner", AdSizes::Banner}, {"SmartBanner", AdSizes::SmartBanner}};
    }
};
template <>
struct EnumNames<BannerStatus> {
    static std::vector<std::pair<std::string_view, BannerStatus>> values() {
        return {{"Show", BannerStatus::Show}, {"Hide", BannerStatus::Hide}};
    }
};
template <>
struct EnumNames<AdPosition> {
    static std::vector<std::pair<std::string_view, AdPosition>> values() {
        return {{"Top", AdPosition::Top},
                {"Bottom", AdPosition::Bottom},
                {"TopLeft", AdPosition::TopLeft},
                {"TopRight", AdPosition::TopRight},
                {"BottomLeft", AdPosition::BottomLeft},
                {"BottomRight", AdPosition::BottomRight},
                {"Center", AdPosition::Center}};
    }
};

class MobAdsNetwork : public Component {
  public:
    /// The live manager of the run that `e` runs; nullptr until one registers, and again once
    /// it is destroyed.
    static MobAdsNetwork* instance(Engine& e) { return registration(e).get(); }
    /// The run's registration of its manager (a run object of the engine).
    static Ref<MobAdsNetwork>& registration(Engine& e);

  private:
    // First: the slot fields below refer into it.
    InterstitialSlots slots_{*this};

  public:
    std::shared_ptr<InterstitialAd>& interstitial1 = slots_.ad(1);
    std::shared_ptr<InterstitialAd>& interstitial2 = slots_.ad(2);
    std::shared_ptr<InterstitialAd>& interstitial3 = slots_.ad(3);
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> customBannerView;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<AppOpenAd> appOpenAd;

    /// The app's store package name; when left empty, the build's package identifier.
    std::string PackageName;
    bool TestMode = false;
    std::string fallbackGameIdAndroid;
    std::string fallbackGameIdIos;
    std::string _gameId;
    std::string RewardedPlacementId = "Rewarded_Android";
    std::string InterstitialPlacementId = "Interstitial_Android";
    AdSizes _bannerType = AdSizes::Banner;
    AdPosition _bannerPosition = AdPosition::Top;
    BannerStatus statusOfBanner = BannerStatus::Show;
    std::string bannerUnitId;
    AdPosition _customBannerPosition = AdPosition::Top;
    BannerStatus statusOfCustomBanner = BannerStatus::Show;
    std::string customBannerUnitId;
    std::string interstitialUnitId1, interstitialUnitId2, interstitialUnitId3;
    std::string rewardedUnitId;
    bool AppOpenRequired = false;
    std::string appOpenUnitId;
    /// The families rules for ads (on) or the plain rules (off), applied when the manager
    /// registers unless the run fixed a profile on its command line.
    bool families = true;

    bool initialized = false;
    bool isAdRunning = false;
    bool isAdClosed = false;
    bool isAppOpenRunning = false;
    bool isAdLoad = false;
    NodeRef AdPanal;
    bool isRewardedAdLoaded = false;
    std::function<void()> successAction;
    std::function<void()> failAction;

    /// Unit ids start as the build's settings (the primary network's test units by default).
    MobAdsNetwork();
    ~MobAdsNetwork() override;

    /// Registers the first live manager and makes its `families` profile the run's ad rules
    /// (unless the run fixed them); a later one removes its own object at the end of the frame.
    void awake() override;
    void start() override;
    /// Drops a waiting main-menu load once the scene it was asked from has been replaced. Under
    /// the families rules, shows or hides the banner each frame as the screen allows.
    void update() override;
    void onApplicationPause(bool paused) override;

    void ShowBanner();
    void HideBanner();
    void RemoveBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void ShowInterstitial();
    void DelayForAd();
    /// The parts, for their tests.
    const InterstitialSlots& slots() const { return slots_; }
    const BannerPlacement& placement() const { return placement_; }
    /// Shows a rewarded ad: the primary network's when one is ready, else the fallback's. Every
    /// request ends in exactly one call: `Success` once the reward is earned (a view watched to
    /// its end), `Fail` when no ad can be shown, it fails to open, or it is closed or skipped
    /// before the reward. A request made while another is still on screen fails at once.
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void ShowRewardedAd();
    void ShowFallbackRewarded();
    void ShowFallbackInterstitial();
    void InitializeAds();
    void RateUs();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    /// The child has finished a dish (its last bite eaten): the next trip through the loading
    /// screen may show an interstitial where the rules ask for a finished dish first. That trip
    /// must start from the kitchen the dish was finished in: once any other scene but the loading
    /// screen loads (a kitchen left straight for the menu, the menu, another kitchen), the dish
    /// is owed nothing.
    void DishFinished();
    bool dishFinishedSinceLastAd() const { return dishFinished_; }
    /// The run's ad rules.
    const AdRules& rules();

    // Internal steps, public so tests can drive them one by one.
    void InitializeConsentBasedAds();
    void InitializeAdsConsent();
    void InitComplete();
    /// A new request: no targeting under the plain rules; child-directed, for users under the
    /// age of consent, non-personalised and without the advertising id under the families rules.
    AdRequest CreateAdRequest();
    void RequestBanner();
    void BannerAdLoaded();
    void RequestCustomBanner();
    void CustomBannerAdLoaded();
    void RequestInterstitial1();
    void RequestInterstitial2();
    void RequestInterstitial3();
    void CheckinterstitialStatus(const std::shared_ptr<InterstitialAd>& ad);
    void CreateAndLoadRewardedAd();
    void CheckRewardAdStatus();
    void RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad);
    void LoadFallbackInterstitial();
    void LoadFallbackRewarded();

    // The fallback network's listener calls.
    void OnInitializationComplete();
    void OnInitializationFailed(const std::string& error, const std::string& message);
    void OnFallbackAdLoaded(const std::string& placement);
    void OnFallbackAdFailedToLoad(const std::string& placement, const std::string& error,
                                  const std::string& message);
    void OnFallbackShowStart(const std::string& placement);
    void OnFallbackShowClick(const std::string& placement);
    void OnFallbackShowFailure(const std::string& placement, const std::string& error,
                               const std::string& message);
    void OnFallbackShowComplete(const std::string& placement, FallbackShowCompletion state);

    /// True while a main-menu load of the start-up (or of a later InitializeAds) is waiting. It
    /// replaces only the scene it was asked from: once that scene is gone (the child has left
    /// the menu for a kitchen), the load is dropped.
    bool mainMenuLoadPending() const { return startUp_.pending(); }

    static const StepTable<MobAdsNetwork>& steps();
    static const ComponentType& type();

  private:
    friend class MenuStartUp;
    friend class InterstitialSlots;
    friend class BannerPlacement;
    friend class RewardedFlow;
    friend class AppOpenFlow;
    friend class FullScreenShows;

    Routine LoadMainMenu() { return startUp_.LoadMainMenu(); }
    Routine LoadSceneWithoutAds() { return startUp_.LoadSceneWithoutAds(); }
    Routine InitCompleteOnMainThread();
    void setPanel(bool shown);
    /// The installed networks; null when the run installed none (then no ad is asked for).
    AdNetworkHost* host();
    bool networks() { return host() != nullptr; }
    PrimaryAdNetwork& primary();
    FallbackAdNetwork& fallback();
    bool ready(const std::shared_ptr<InterstitialAd>& ad) const { return ad && ad->canShowAd(); }
    Ref<MobAdsNetwork> self() { return Ref<MobAdsNetwork>(this); }
    Ref<AdNetworkHost> host_;

    class Listener;
    std::shared_ptr<Listener> listener_;
    /// The listener the fallback network answers, as it holds it.
    std::weak_ptr<FallbackListener> fallbackListener();
    bool fallbackInterstitialLoaded_ = false;  // the fallback's placement has an ad to show
    bool fallbackInterstitialReady();
    bool dishFinished_ = false;
    /// The full-screen shows not open yet (full_screen_shows.h), reached through the calls below.
    using ShowKind = FullScreenShows::Kind;
    void showAsked(ShowKind kind, std::shared_ptr<FullScreenAd> ad, int slot = 0);
    void fallbackShowAsked(const std::string& placement);
    /// The ad's show has opened; false (with a log line) when it was cancelled before.
    bool showOpened(const FullScreenAd* ad, const char* what);
    /// The ad's show ended without opening; false when it was cancelled before.
    bool showEnded(const FullScreenAd* ad);
    bool wasCancelled(const FullScreenAd* ad) const;
    bool fallbackWasCancelled(const std::string& placement) const;
    void forgetFallbackShow(const std::string& placement);
    /// Cancels the shows not open yet (only the interstitials when asked), each followed by what
    /// its format does after an ad that was used up.
    void cancelShows(bool interstitialsOnly, const std::string& why);
    /// Follows the active scene: a kitchen loaded cancels the shows left over (unless the rules
    /// allow late ads), any scene but the loading screen ends what a finished dish is owed.
    void noticeScene();
    uint64_t seenScene_ = 0;    // the generation of the last scene noticed
    uint64_t panelTicket_ = 0;  // a panel shown later finds it changed
    Routine hidePanelLeftAlone(uint64_t ticket, double seconds);
    std::string startScene_;  // the scene the manager registered in
    bool inKitchen();

    MenuStartUp startUp_{*this};
    BannerPlacement placement_{*this};
    RewardedFlow rewarded_{*this};
    AppOpenFlow appOpen_{*this};
    FullScreenShows shows_{*this};
};

}  // namespace kk
