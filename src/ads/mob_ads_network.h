#pragma once
// The game's one ad manager: gathers consent, initialises the primary and the fallback ad
// networks, opens the main menu 4 s (real time) later, keeps the standard and the custom banner,
// three interstitial slots shown first-ready-first behind a short panel, a rewarded ad and an
// app-open ad shown when the app comes back from the background. It lives in the start-up scene,
// survives every scene load and is reached through `instance`. What it may show follows the
// run's ad rules (ad_rules.h): the families profile unless `families` or the run says otherwise.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "ads/ad_rules.h"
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

    std::shared_ptr<InterstitialAd> interstitial1, interstitial2, interstitial3;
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
    /// Under the families rules, shows or hides the banner now as the screen allows, as each
    /// frame does: for a panel shown by a component updated after this one, so the banner is
    /// not drawn over it, nor pressed through it, for a frame.
    void placeBannerNow();

    void ShowBanner();
    void HideBanner();
    void RemoveBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void ShowInterstitial();
    void DelayForAd();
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
    const AdRules& rules() { return adRules(engine()); }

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
    bool mainMenuLoadPending() const { return menuLoadPending_; }

    static const StepTable<MobAdsNetwork>& steps();
    static const ComponentType& type();

  private:
    Routine LoadMainMenu();
    Routine LoadSceneWithoutAds();
    Routine InitCompleteOnMainThread();
    void scheduleMainMenu(bool withAds);
    void requestInterstitial(int slot);
    std::shared_ptr<InterstitialAd>& slot(int index);
    void interstitialClosed(int slot);
    void setPanel(bool shown);
    PrimaryAdNetwork& primary();
    FallbackAdNetwork& fallback();
    AdNetworkHost& host();
    bool ready(const std::shared_ptr<InterstitialAd>& ad) const { return ad && ad->canShowAd(); }
    Ref<MobAdsNetwork> self() { return Ref<MobAdsNetwork>(this); }

    class Listener;
    std::shared_ptr<Listener> listener_;
    // Failed interstitial loads are asked again after a growing wait; index 0 is the fallback
    // network's placement, 1 to 3 the primary network's slots.
    static constexpr double kFirstRetry = 5.0;  // real seconds
    static constexpr double kLongestRetry = 300.0;
    int loadFailures_[4] = {};
    uint64_t retryTicket_[4] = {};
    bool fallbackInterstitialLoaded_ = false;  // the fallback's placement has an ad to show
    void retryLoadLater(int which);
    void loadSucceeded(int which);
    Routine retryLoad(int which, double seconds, uint64_t ticket);
    bool fallbackInterstitialReady();
    /// The rewarded request waiting for its outcome, and on which network.
    enum class RewardedVia { None, Primary, Fallback };
    RewardedVia rewardedPending_ = RewardedVia::None;
    /// Ends the waiting rewarded request (if it is on `via`) with its one outcome.
    void finishRewarded(RewardedVia via, bool earned);
    bool dishFinished_ = false;
    /// Each full-screen show asked of a network that has not opened yet, so it can be cancelled
    /// when the rules forbid it to open late; an interstitial slot's ad keeps its slot.
    enum class ShowKind { Interstitial, Rewarded, AppOpen, FallbackInterstitial, FallbackRewarded };
    struct PendingShow {
        ShowKind kind;
        std::shared_ptr<FullScreenAd> ad;  // empty for the fallback network's placements
        int slot = 0;
    };
    std::vector<PendingShow> pendingShows_;
    /// Shows cancelled here: whatever their network still says of them is ignored.
    std::vector<std::shared_ptr<FullScreenAd>> cancelledAds_;
    std::vector<std::string> cancelledPlacements_;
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
    /// Under the families rules: the banner is shown only when its status wants it and the
    /// screen allows it, in a strip beside a kitchen's play area or not at all.
    void placeBanner();
    bool bannerAllowed(AdPosition& where);
    bool screenCovered();
    bool inKitchen();
    bool placesBanners() { return !rules().bannersOverCovers || !rules().bannerOverPlayArea; }
    int bannerShown_ = -1;  // what was last applied to the view: -1 nothing yet, 0 hidden, 1 shown
    AdPosition bannerPlacedAt_ = AdPosition::Top;
    bool menuLoadPending_ = false;
    uint64_t menuLoadFrom_ = 0;    // the active scene's generation when the load was asked for
    uint64_t menuLoadTicket_ = 0;  // a dropped load's routine finds it changed
    Routine loadMainMenuAfterWait(uint64_t ticket);
    void dropMainMenuLoad();
};

}  // namespace kk
