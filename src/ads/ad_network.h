#pragma once
// The two mobile ad networks as the ad manager sees them. The primary network serves banners,
// interstitials, rewarded and app-open ads and gathers the user's consent; the fallback network
// serves interstitial and rewarded placements by name to a listener. Both answer on the main
// thread, never from inside the call that asked (a load, show or consent answer comes in a
// later frame). The desktop build runs them on the simulated networks of simulated_ads.h; a
// real network's adapter would implement the same interfaces on a phone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kk {

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner's size in density-independent pixels; a width of -1 is the full screen width.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize banner() { return {320, 50}; }
    static AdSize smartBanner() { return {-1, 50}; }
    static AdSize mediumRectangle() { return {300, 250}; }
    friend bool operator==(AdSize, AdSize) = default;
};

/// What an ad request carries besides its unit. A plain request asks for no targeting: the
/// network may personalise it and the device's advertising id goes with it.
struct AdRequest {
    /// Treat the request as coming from an app directed at children.
    bool childDirected = false;
    /// The user is under the age of consent.
    bool underAgeOfConsent = false;
    /// Non-personalised ads only.
    bool nonPersonalized = false;
    /// The device's advertising id may go with the request.
    bool withAdvertisingId = true;
    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

struct AdError {
    int code = 0;
    std::string message;
};

/// What the network says about the ad it served.
struct ResponseInfo {
    std::string description;
};

/// Revenue of one impression, as the network reports it.
struct AdValue {
    int64_t value = 0;  // micros of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    /// Shows the view (at once when loaded, else as soon as it loads).
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Removes the view for good; later calls do nothing.
    virtual void destroy() = 0;
    /// Moves the view to another place of the screen.
    virtual void setPosition(AdPosition position) = 0;
    /// The view's width in screen pixels at the current screen size.
    virtual float widthInPixels() const = 0;

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
};

/// An interstitial, rewarded or app-open ad that has loaded. Its events are set by the owner.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    /// True while the ad has not been shown yet and has not expired or been destroyed.
    virtual bool canShowAd() const = 0;
    /// Withdraws a show that has not opened yet: the ad does not open and sends no further
    /// events for it; it cannot be shown again. Does nothing once the ad has opened, or when it
    /// was not shown.
    virtual void cancelShow() = 0;
    virtual void destroy() = 0;
    virtual ResponseInfo responseInfo() const = 0;

    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    /// Shows the ad; `onReward` runs when the user has earned the reward.
    virtual void show(std::function<void(const Reward&)> onReward) = 0;
};

class AppOpenAd : public FullScreenAd {
  public:
    virtual void show() = 0;
};

/// The primary network's consent-gathering flow.
class ConsentController {
  public:
    virtual ~ConsentController() = default;
    /// Whether ads may be requested with the consent known now.
    virtual bool canRequestAds() const = 0;
    /// Gathers consent (showing the network's own form where one is needed) and reports back
    /// with an error text, or none when gathering completed.
    virtual void gatherConsent(std::function<void(std::optional<std::string> error)> done) = 0;
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class PrimaryAdNetwork {
  public:
    virtual ~PrimaryAdNetwork() = default;
    virtual ConsentController& consent() = 0;
    /// Asks for every ad event to arrive on the main thread.
    virtual void setDeliverEventsOnMainThread(bool on) = 0;
    /// Starts the network; `done` runs once it is ready. A second call is tolerated and answered
    /// again.
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                  AdLoadCallback<InterstitialAd> done) = 0;
    virtual void loadRewarded(const std::string& unitId, const AdRequest& request,
                              AdLoadCallback<RewardedAd> done) = 0;
    virtual void loadAppOpen(const std::string& unitId, const AdRequest& request,
                             AdLoadCallback<AppOpenAd> done) = 0;
};

enum class FallbackShowCompletion { Completed, Skipped, Unknown };

/// Receives every answer of the fallback network.
class FallbackListener {
  public:
    virtual ~FallbackListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
    virtual void OnFallbackAdLoaded(const std::string& placement) = 0;
    virtual void OnFallbackAdFailedToLoad(const std::string& placement, const std::string& error,
                                          const std::string& message) = 0;
    virtual void OnFallbackShowStart(const std::string& placement) = 0;
    virtual void OnFallbackShowClick(const std::string& placement) = 0;
    virtual void OnFallbackShowFailure(const std::string& placement, const std::string& error,
                                       const std::string& message) = 0;
    virtual void OnFallbackShowComplete(const std::string& placement,
                                        FallbackShowCompletion state) = 0;
};

/// The fallback network. Listeners are held weakly: one that has gone gets no answers.
class FallbackAdNetwork {
  public:
    virtual ~FallbackAdNetwork() = default;
    virtual bool isInitialized() const = 0;
    virtual bool isSupported() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<FallbackListener> listener) = 0;
    virtual void load(const std::string& placement, const AdRequest& request,
                      std::weak_ptr<FallbackListener> listener) = 0;
    virtual void show(const std::string& placement, std::weak_ptr<FallbackListener> listener) = 0;
    /// Withdraws the placement's show that has not started yet: no start, click or completion
    /// follows for it. Does nothing once it has started, or when none was asked for.
    virtual void cancelShow(const std::string& placement) = 0;
};

}  // namespace kk
