#pragma once
// The run-wide cross-promotion feed: fetches the icon records once per run, downloads each
// record's picture, and switches the menu and popup icon placements on and off.
#include <memory>
#include <string>
#include <vector>

#include "ads/icon_ad.h"
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class ServerIconAD : public Component {
  public:
    static constexpr size_t kFeedLimit = 64u << 10;
    static constexpr size_t kImageLimit = 1u << 20;
    static constexpr int kLongestWait = 10;
    /// The longest wait after a failed or refused feed request: past kLongestWait the wait
    /// doubles up to it, so a server that keeps refusing is asked a few times an hour.
    static constexpr int kLongestFailureWait = 300;
    /// Icon side decoded to when no slot tells its drawn size.
    static constexpr int kDefaultIconSide = 256;

    /// What the feed keeps for the run (a run object of the engine).
    struct RunWide {
        /// The live feed component; empty until one registers, and again once it is destroyed.
        Ref<ServerIconAD> serverAdInstance;
        /// The feed address given on the command line; when not empty it replaces `fetchURL`.
        std::string fetchURLOverride;
        /// The build's feed address (the KK_ICON_FEED_URL setting), used when the scene gives
        /// none; empty by default, and then a menu without an address shows no icons.
        std::string buildFetchURL;
    };
    static RunWide& runWide(Engine& e);
    /// The live feed component of the run that `e` runs, or nullptr.
    static ServerIconAD* serverAdInstance(Engine& e) { return runWide(e).serverAdInstance.get(); }
    static std::string& fetchURLOverride(Engine& e) { return runWide(e).fetchURLOverride; }
    static std::string& buildFetchURL(Engine& e) { return runWide(e).buildFetchURL; }

    std::vector<std::shared_ptr<IconAd>> fetchedAds;  // feed order; only appended to
    bool adsFetched = false;
    /// Seconds before the next attempt: offline it grows by 1 up to kLongestWait; after a failed
    /// request it grows the same way, then doubles up to kLongestFailureWait.
    int waitTime = 1;
    std::string fetchURL;  // the scene's address; empty: the build's
    std::string storeURL = "https://play.google.com/store/apps/details?id=";
    /// 0 and 1: the menu placements; 2: the popup placement.
    std::vector<NodeRef> iconsPlacements;
    /// Bytes all the pictures of the run may take together, whatever the feed says; a picture
    /// asked for when too little is left is not fetched.
    size_t downloadBudget = 8u << 20;

    /// Registers the first live instance (which survives scene loads and starts the feed
    /// request, when it has an address); any later one hands its placements (those of the menu
    /// now shown) to the live instance and destroys its own object at once.
    void awake() override;

    void EnableMenuIconAd();
    void DisableMenuIconAd();
    void EnablePopupIconAd();
    void DisablePopupIconAd();

    Routine GetRequest(std::string uri);
    Routine GetTextureForAds(std::shared_ptr<IconAd> ad);

    static const StepTable<ServerIconAD>& steps();
    static const ComponentType& type();

    /// How many records are kept when no icon slot has said which it shows: one per icon slot
    /// of the loaded scenes (the placements on screen), or one per entry of `iconsPlacements`.
    size_t placementsOnScreen() const;
    /// An icon slot shows the record with this `id`: the feed keeps that record when it comes.
    /// The slots of the loaded scenes are asked again when the feed is cut, so a slot need not
    /// have said so; this remembers those of a menu left before the feed answered.
    void slotWants(int id);
    /// The ids the slots have asked for and those of the slots now loaded, each once.
    std::vector<int> idsWanted() const;
    /// The most ids remembered.
    static constexpr size_t kMostIdsWanted = 32;
    /// The largest side, in screen pixels, at which a slot of the loaded scenes draws its icon.
    int iconSideOnScreen() const;

  private:
    void cutFeed(const std::string& body);
    std::vector<int> slotIds_;  // asked for by slots, in the order asked
    void setPlacement(size_t index, bool active);
};

}  // namespace kk
