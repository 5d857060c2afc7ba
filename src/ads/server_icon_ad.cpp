#include "ads/server_icon_ad.h"

#include <algorithm>
#include <cmath>

#include "ads/icon_ad_slot.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/camera.h"

namespace kk {

#ifndef KK_ICON_FEED_URL
#define KK_ICON_FEED_URL ""
#endif

namespace {
// Made with the build's address on first use.
struct FeedRun {
    ServerIconAD::RunWide wide{{}, {}, KK_ICON_FEED_URL};
};

// A request that never reached a server (offline, no route) is the phone's everyday lot and
// retried; one refused for safety, or answered with an error or with what is not a feed or a
// picture, is a fault of the feed.
LogLevel levelOf(const HttpResponse& r) {
    const bool refused = r.error.starts_with("refused") || r.error.starts_with("response larger") ||
                         r.error.starts_with("the server's reply");
    return r.transferred || refused ? LogLevel::Fault : LogLevel::Error;
}
}  // namespace

ServerIconAD::RunWide& ServerIconAD::runWide(Engine& e) { return e.run<FeedRun>().wide; }

const StepTable<ServerIconAD>& ServerIconAD::steps() {
    static const StepTable<ServerIconAD> t{
        {"EnableMenuIconAd", &ServerIconAD::EnableMenuIconAd},
        {"DisableMenuIconAd", &ServerIconAD::DisableMenuIconAd},
        {"EnablePopupIconAd", &ServerIconAD::EnablePopupIconAd},
        {"DisablePopupIconAd", &ServerIconAD::DisablePopupIconAd},
    };
    return t;
}

const ComponentType& ServerIconAD::type() {
    static const ComponentType t = TypeBuilder<ServerIconAD>("ServerIconAD")
                                       .field("fetchURL", &ServerIconAD::fetchURL)
                                       .field("storeURL", &ServerIconAD::storeURL)
                                       .field("iconsPlacements", &ServerIconAD::iconsPlacements)
                                       .steps(steps())
                                       .build();
    return t;
}

void ServerIconAD::awake() {
    RunWide& run = runWide(engine());
    if (ServerIconAD* live = run.serverAdInstance.get()) {
        // A menu loaded again brings its own placements; the live feed switches those from now
        // on, not the ones of the first menu, which are gone.
        live->iconsPlacements = iconsPlacements;
        engine().destroyImmediate(node());
        return;
    }
    run.serverAdInstance = this;
    engine().dontDestroyOnLoad(node());
    if (!run.fetchURLOverride.empty())
        fetchURL = run.fetchURLOverride;
    else if (fetchURL.empty())
        fetchURL = run.buildFetchURL;
    if (!fetchURL.empty()) startRoutine(GetRequest(fetchURL));
}

void ServerIconAD::setPlacement(size_t index, bool active) {
    if (index >= iconsPlacements.size()) return;
    if (SceneNode* n = iconsPlacements[index].get()) n->setActive(active);
}

void ServerIconAD::EnableMenuIconAd() {
    setPlacement(0, true);
    setPlacement(1, true);
}

void ServerIconAD::DisableMenuIconAd() {
    setPlacement(0, false);
    setPlacement(1, false);
}

void ServerIconAD::EnablePopupIconAd() { setPlacement(2, true); }

void ServerIconAD::DisablePopupIconAd() { setPlacement(2, false); }

Routine ServerIconAD::GetRequest(std::string uri) {
    bool failed = false;
    if (engine().os().internetReachable) {
        // A feed larger than the limit is read up to the records that fit in it.
        HttpRequest req = engine().http().get(uri, kFeedLimit, /*keepFirst=*/true);
        HttpResponse res = co_await awaitResult(req);
        // An empty body is no feed at all ("[]" is one without records).
        if (res.ok() && res.body.find_first_not_of(" \t\r\n") == std::string::npos)
            res.error = "empty body";
        if (res.ok()) {
            if (res.truncated)
                engine().log().info("icon feed: the feed is larger than " +
                                    std::to_string(kFeedLimit) +
                                    " bytes; its records within them are read");
            cutFeed(res.body);
            // Records that share a picture share one download.
            for (size_t i = 0; i < fetchedAds.size(); ++i) {
                const auto first = std::find_if(
                    fetchedAds.begin(), fetchedAds.begin() + i,
                    [&](const auto& a) { return a->image_link == fetchedAds[i]->image_link; });
                if (first == fetchedAds.begin() + i) startRoutine(GetTextureForAds(fetchedAds[i]));
            }
            adsFetched = true;
            co_return;
        }
        // A failing server is asked again after a growing wait, never in a tight loop.
        failed = true;
        engine().log().write(
            levelOf(res),
            "icon feed: request failed (" +
                (res.error.empty() ? "status " + std::to_string(res.status) : res.error) +
                "), next attempt in " + std::to_string(waitTime) + " s");
    }
    co_await waitSeconds(waitTime);
    if (waitTime < kLongestWait)
        ++waitTime;
    else if (failed)
        waitTime = std::min(kLongestFailureWait, waitTime * 2);
    startRoutine(GetRequest(std::move(uri)));
}

// The body is a compact array of flat objects: each "}" ends a record, and each record's text
// starts one character after the previous "}" (after the "[" or the ","). The piece after the
// last "}" holds the closing "]" and is dropped. Only the records the icon slots ask for are
// kept: for each id a slot shows, the first active record with that id (a slot shows one
// record, and a tap is one action), wherever it stands in the feed. A feed of hundreds of
// records costs no more than the few icons on screen. When no slot has said what it shows, the
// first active records are kept, one per placement.
void ServerIconAD::cutFeed(const std::string& body) {
    const std::vector<int> wanted = idsWanted();
    const size_t keep = wanted.empty() ? placementsOnScreen() : wanted.size();
    auto isWanted = [&](int id) {
        return wanted.empty() ? fetchedAds.size() < keep
                              : std::find(wanted.begin(), wanted.end(), id) != wanted.end();
    };
    size_t left = 0;  // active records not kept
    size_t from = 0;
    for (size_t close = body.find('}'); close != std::string::npos; close = body.find('}', from)) {
        std::string_view piece(body.data() + from, close - from);
        from = close + 1;
        std::string text = piece.empty() ? std::string() : std::string(piece.substr(1));
        text += '}';
        std::string why;
        auto ad = IconAd::CreateIconFromJSON(text, &why);
        if (!ad) {
            engine().log().fault("icon feed: skipped a piece that is not an icon record (" + why +
                                 "): " + logQuote(text, 120));
        } else if (ad->active) {
            const int id = ad->id;
            if (std::any_of(fetchedAds.begin(), fetchedAds.end(),
                            [&](const auto& a) { return a->id == id; }))
                engine().log().fault("icon feed: skipped a second record with id " +
                                     std::to_string(id));
            else if (isWanted(id))
                fetchedAds.push_back(std::move(ad));
            else
                ++left;
        }
    }
    if (left)
        engine().log().info("icon feed: kept " + std::to_string(fetchedAds.size()) +
                            " active records, " +
                            (wanted.empty() ? std::string("the first, one per placement")
                                            : std::string("those the icon slots show")) +
                            "; " + std::to_string(left) + " more left out");
}

void ServerIconAD::slotWants(int id) {
    if (slotIds_.size() >= kMostIdsWanted ||
        std::find(slotIds_.begin(), slotIds_.end(), id) != slotIds_.end())
        return;
    slotIds_.push_back(id);
}

std::vector<int> ServerIconAD::idsWanted() const {
    std::vector<int> ids = slotIds_;
    for (IconAdSlot* slot : engine().findAll<IconAdSlot>(true))
        if (ids.size() < kMostIdsWanted &&
            std::find(ids.begin(), ids.end(), slot->indexOfAd) == ids.end())
            ids.push_back(slot->indexOfAd);
    return ids;
}

size_t ServerIconAD::placementsOnScreen() const {
    const size_t slots = engine().findAll<IconAdSlot>(true).size();
    return slots ? slots : iconsPlacements.size();
}

int ServerIconAD::iconSideOnScreen() const {
    const float ppu = engine().camera().pixelsPerUnit();
    float side = 0;
    for (IconAdSlot* slot : engine().findAll<IconAdSlot>(true)) {
        SceneNode& n = slot->node();
        const Vec3 scale = n.lossyScale();
        const Vec2 size = n.rect().size;
        side = std::max({side, std::abs(size.x * scale.x) * ppu, std::abs(size.y * scale.y) * ppu});
    }
    if (!(side >= 1)) return kDefaultIconSide;
    return std::min(kMaxDecodedImageSide, static_cast<int>(std::ceil(side)));
}

Routine ServerIconAD::GetTextureForAds(std::shared_ptr<IconAd> ad) {
    const size_t cap = std::min(kImageLimit, downloadBudget);
    if (cap < kImageLimit) {
        engine().log().fault("icon ad " + std::to_string(ad->id) +
                             ": the pictures' download budget is spent");
        co_return;
    }
    downloadBudget -= cap;
    HttpRequest req = engine().http().getImage(ad->image_link, cap, iconSideOnScreen());
    HttpResponse res = co_await awaitResult(req);
    if (!res.ok() || !res.image) {
        engine().log().write(
            levelOf(res),
            "icon ad " + std::to_string(ad->id) + ": no picture from " +
                logQuote(ad->image_link, 120) + " (" +
                (res.error.empty() ? "status " + std::to_string(res.status) : res.error) + ")");
        co_return;
    }
    auto texture = std::make_shared<SpriteAsset>();
    texture->name = "icon:" + ad->image_link.substr(0, 120);  // quoted wherever it is logged
    texture->width = res.image->width;
    texture->height = res.image->height;
    texture->rgba = std::move(res.image->rgba);
    // Every record with this picture gets the one texture; the sprite covers the whole picture,
    // so it shares the texture's pixels.
    for (auto& other : fetchedAds) {
        if (other->image_link != ad->image_link || other->ready) continue;
        other->myTexture = texture;
        other->spriteRunTime = texture;
        other->ready = true;
    }
}

}  // namespace kk
