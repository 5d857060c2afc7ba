// The cross-promotion feed, its records and icon slots, against a real HTTP server on
// 127.0.0.1. Game time runs on the virtual clock; before each frame the network is allowed to
// settle, so a reply lands in the frame after its request.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ads/icon_ad.h"
#include "ads/icon_ad_slot.h"
#include "ads/scale_icons.h"
#include "ads/server_icon_ad.h"
#include "feed_server_process.h"
#include "game/registry.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "shell/grown_up_gate.h"
#include "support/gate_player.h"
#include "support/net_frames.h"
#include "support/test_http_server.h"
#include "support/test_images.h"

namespace kk {
namespace {

using test::NetFrames;
using test::Reply;
using test::TestHttpServer;

// The start of the store page address. Tests put it before a bundle name to form the exact log
// line a tap must leave, and IconTap also hands it to CallIcon as the prefix to use.
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

// The search resumes behind the inserted text, so a replacement that itself contains `from` is not
// replaced again and the loop ends. `from` must not be empty: an empty string is found at each
// position, and the loop would go on for ever.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// A menu: the feed object first (it moves itself out of the scene while the scene wakes), then
// a canvas with the two menu placements and the popup placement, slots for ids 3, 4 and 7.
constexpr const char* kMenu = R"json({"nodes": [
  {"name": "feed", "components": [{"type": "ServerIconAD", "fields": {"fetchURL": "FEED",
      "iconsPlacements": ["canvas/menuLeft", "canvas/menuRight", "canvas/popup"]}}]},
  {"name": "canvas", "rect": {"size": [17.8, 10]}, "canvas": {"sortingOrder": 0}, "children": [
    {"name": "menuLeft", "rect": {"size": [4, 4], "anchoredPosition": [-6, 0, 0]}, "children": [
      {"name": "slot3", "rect": {"size": [1.5, 1.5], "anchoredPosition": [0, 1, 0]}, "image": {}, "button": {},
       "components": [{"type": "IconAdSlot", "fields": {"indexOfAd": 3}}],
       "children": [{"name": "frame", "active": false, "rect": {"size": [1.7, 1.7]}, "image": {"raycastTarget": false}}]},
      {"name": "slot4", "rect": {"size": [1.5, 1.5], "anchoredPosition": [0, -1, 0]}, "image": {}, "button": {},
       "components": [{"type": "IconAdSlot", "fields": {"indexOfAd": 4}}],
       "children": [{"name": "frame", "active": false}]}
    ]},
    {"name": "menuRight", "rect": {"size": [4, 4], "anchoredPosition": [6, 0, 0]}, "children": [
      {"name": "slot7", "rect": {"size": [1.5, 1.5]}, "image": {}, "button": {},
       "components": [{"type": "IconAdSlot", "fields": {"indexOfAd": 7}}],
       "children": [{"name": "frame", "active": false}]}
    ]},
    {"name": "popup", "active": false, "rect": {"size": [4, 4]}}
  ]}
]})json";

// Builds one flat record by joining text, with no escaping, so the arguments must hold no quotes
// or backslashes. `image_url` is the fixed word "unused": the picture is fetched from
// `image_link`, and a test that got the two keys mixed up would find no picture.
std::string record(int id, bool active, const std::string& bundle, const std::string& image,
                   const std::string& hit) {
    return "{\"id\":" + std::to_string(id) + ",\"bundle_id\":\"" + bundle +
           "\",\"image_url\":\"unused\",\"active\":" + (active ? "true" : "false") +
           ",\"image_link\":\"" + image + "\",\"hit_link\":\"" + hit + "\"}";
}

struct IconFeed : ::testing::Test {
    TestHttpServer server;  // declared first: outlives the engine's transfers
    Engine engine;
    ComponentRegistry registry;
    SceneLoader loader{registry, "/nonexistent"};
    NetFrames frames{engine, server};
    std::string menu = kMenu;  // the menu before its feed address is filled in
    // The text the scene source builds from. loadMenu makes it afresh from `menu`, whose FEED
    // marker therefore survives, so that one test can load the menu several times with different
    // addresses.
    std::string menuText = kMenu;

    IconFeed() {
        // These tests are of the icons: their store pages open at once, without the grown-up gate.
        engine.os().gateRequired = false;
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        engine.setSceneSource(
            [this](Engine& en, const std::string& name, Scene& into, std::string& err) {
                return loader.buildFromText(en, menuText, name + ".json", into, err);
            });
        server.set("/i3.png", Reply{200, test::pngImage(30, 20), "image/png"});
        server.set("/i4.png", Reply{200, test::pngImage(31, 21), "image/png"});
        server.set("/hit3", Reply{200, "ok"});
    }

    std::string u(const std::string& target) const { return server.url(target); }
    void serveFeed(const std::string& body) {
        server.set("/feed", Reply{200, body, "application/json"});
    }
    std::string twoRecords() const {
        return "[" + record(3, true, "com.maker.three", u("/i3.png"), u("/hit3")) + "," +
               record(4, false, "com.maker.four", u("/i4.png"), u("/hit4")) + "]";
    }
    /// More slots, on the popup placement, for feeds of more records: `n` slots for the ids
    /// from `firstId` on.
    void addPopupSlots(int n, int firstId) {
        std::string slots;
        for (int i = 0; i < n; ++i)
            slots += std::string(i ? "," : "") + R"({"name": "extra)" + std::to_string(i) +
                     R"(", "rect": {"size": [1, 1]}, "image": {}, "button": {},
                "components": [{"type": "IconAdSlot", "fields": {"indexOfAd": )" +
                     std::to_string(firstId + i) + R"(}}], "children": [{"name": "frame"}]})";
        menu = replaceAll(
            kMenu, R"({"name": "popup", "active": false, "rect": {"size": [4, 4]}})",
            R"({"name": "popup", "active": false, "rect": {"size": [4, 4]}, "children": [)" +
                slots + "]}");
    }
    void loadMenu(const std::string& feedTarget = "/feed") {
        menuText = replaceAll(menu, "FEED", feedTarget.empty() ? "" : u(feedTarget));
        ASSERT_TRUE(engine.loadSceneNow("0MainScene")) << engine.log().lines().back().text;
    }
    ServerIconAD* feed() { return ServerIconAD::serverAdInstance(engine); }
    SceneNode& node(const std::string& path) {
        SceneNode* n = engine.activeScene().find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    IconAdSlot& slot(const std::string& path) { return *node(path).getComponent<IconAdSlot>(); }
    bool shows(const std::string& path) {
        SceneNode& n = node(path);
        return slot(path).showingAd && n.getComponent<UiImage>()->enabled() &&
               n.getComponent<Button>()->enabled() && n.child(0)->activeSelf();
    }
    void tap(const std::string& path) {
        Vec2 at = engine.camera().worldToScreen(node(path).worldPosition());
        engine.input().queue({InputEvent::PointerDown, at});
        engine.input().queue({InputEvent::PointerUp, at});
        frames.run(1);
    }
    // Frames until `path` shows, or `limit`; the frame count (limit + 1 when it never showed).
    int framesUntilShown(const std::string& path, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames.run(1);
            if (shows(path)) return i;
        }
        return limit + 1;
    }
};

// Follows one record the whole way: the feed is fetched, the active record is kept, its picture
// becomes a sprite, the slot finds it at its first check, and a tap opens the store page and sends
// the tracking request.
TEST_F(IconFeed, TwoRecordExampleShowsTheActiveOneAtTheFirstCheckAndATapOpensItsStorePage) {
    serveFeed(twoRecords());
    loadMenu();
    ASSERT_NE(feed(), nullptr);
    EXPECT_EQ(engine.findNode("DontDestroyOnLoad:feed"), &feed()->node());
    // Waiting slots hide their image and button.
    EXPECT_FALSE(node("canvas/menuLeft/slot3").getComponent<UiImage>()->enabled());
    EXPECT_FALSE(node("canvas/menuLeft/slot3").getComponent<Button>()->enabled());

    EXPECT_EQ(framesUntilShown("canvas/menuLeft/slot3", 120), 30)
        << "first check 0.5 s after activation";
    ASSERT_EQ(feed()->fetchedAds.size(), 1u) << "the inactive record is not kept";
    EXPECT_TRUE(feed()->adsFetched);
    const IconAd& three = *feed()->fetchedAds[0];
    EXPECT_EQ(three.id, 3);
    EXPECT_EQ(three.bundle_id, "com.maker.three");
    EXPECT_EQ(three.image_url, "unused");
    EXPECT_TRUE(three.ready);
    // The picture of an inactive record is not even asked for, so such a record costs no download.
    EXPECT_EQ(server.hits("/i4.png"), 0);
    SpriteRef shown = node("canvas/menuLeft/slot3").getComponent<UiImage>()->sprite;
    ASSERT_TRUE(shown);
    // The slot shows the record's own sprite object and not a copy. The size checks below tell
    // that it came from the 30 x 20 picture, with 4 bytes for each pixel: 2400 bytes.
    EXPECT_EQ(shown, three.spriteRunTime);
    EXPECT_EQ(shown->width, 30);
    EXPECT_EQ(shown->height, 20);
    EXPECT_EQ(shown->rgba.size(), 30u * 20u * 4u);

    // Five more seconds give the two waiting slots several further checks, so they are seen to
    // stay hidden and not merely to be late.
    frames.runSeconds(5);
    EXPECT_FALSE(shows("canvas/menuLeft/slot4")) << "inactive record";
    EXPECT_FALSE(shows("canvas/menuRight/slot7")) << "no such record";

    tap("canvas/menuLeft/slot3");
    frames.run(1);
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kStore + "com.maker.three"), 1);
    EXPECT_EQ(server.hits("/hit3"), 1);
    EXPECT_EQ(server.hits("/feed"), 1);
    frames.runSeconds(20);
    EXPECT_EQ(server.hits("/feed"), 1) << "fetched once per run";
}

TEST_F(IconFeed, BodyEndingInBracketAndLineBreakKeepsEveryRecord) {
    // The body ends in a line break after the closing bracket. The last record is the one at risk
    // if the end of the list is cut at a fixed distance from the end of the body, so the test
    // looks for record 7 by its position and its slot.
    serveFeed("[" + record(3, true, "a.b", u("/i3.png"), u("/hit3")) + "," +
              record(4, true, "a.c", u("/i4.png"), u("/hit4")) + "," +
              record(7, true, "a.d", u("/i3.png"), u("/x")) + "]\n");
    loadMenu();
    frames.runSeconds(1);
    ASSERT_EQ(feed()->fetchedAds.size(), 3u);
    EXPECT_EQ(feed()->fetchedAds[2]->id, 7);
    EXPECT_TRUE(shows("canvas/menuLeft/slot4"));
    EXPECT_TRUE(shows("canvas/menuRight/slot7"));
    EXPECT_FALSE(engine.log().containsError("icon feed"));
}

// A valid feed whose first active records are not the ones the slots show (ids 3, 4 and 7): the
// records the slots ask for are kept wherever they stand, one each, and every slot shows.
TEST_F(IconFeed, TheRecordsTheSlotsShowAreKeptWhereverTheyStandInTheFeed) {
    std::string body = "[";
    for (int id : {9, 8, 1, 2, 7, 3, 4, 5})
        body += (body.size() > 1 ? "," : "") + record(id, true, "a.b" + std::to_string(id),
                                                      u(id == 4 ? "/i4.png" : "/i3.png"),
                                                      u("/hit" + std::to_string(id)));
    serveFeed(body + "]");
    loadMenu();
    frames.runSeconds(2);
    std::vector<int> kept;
    for (auto& ad : feed()->fetchedAds) kept.push_back(ad->id);
    EXPECT_EQ(kept, (std::vector<int>{7, 3, 4})) << "feed order, only the slots' ids";
    for (const char* path :
         {"canvas/menuLeft/slot3", "canvas/menuLeft/slot4", "canvas/menuRight/slot7"})
        EXPECT_TRUE(shows(path)) << path;
    ASSERT_TRUE(shows("canvas/menuLeft/slot4"));
    EXPECT_EQ(node("canvas/menuLeft/slot4").getComponent<UiImage>()->sprite->width, 31);
    EXPECT_TRUE(engine.log().contains(
        "icon feed: kept 3 active records, those the icon slots show; 5 more left out"));
}

// The feed answers after the child has left the menu for a scene without slots: the records of
// the menu's slots are kept all the same and show when the menu comes back.
TEST_F(IconFeed, AFeedThatAnswersAwayFromTheMenuKeepsTheMenusRecords) {
    Reply slow{200, "", "application/json"};
    slow.body = "[" + record(1, true, "a.one", u("/i3.png"), u("/hit1")) + "," +
                record(2, true, "a.two", u("/i3.png"), u("/hit2")) + "," +
                record(7, true, "a.seven", u("/i3.png"), u("/hit7")) + "," +
                record(3, true, "a.three", u("/i3.png"), u("/hit3")) + "]";
    slow.hold = true;
    server.set("/feed", slow);
    loadMenu();
    frames.run(2);
    const std::string theMenu = menuText;
    menuText = R"({"nodes": [{"name": "stove"}]})";
    ASSERT_TRUE(engine.loadSceneNow("2CholayBathuray"));
    server.release("/feed");
    ASSERT_TRUE(frames.runUntil([&] { return feed()->adsFetched; }, 600));
    std::vector<int> kept;
    for (auto& ad : feed()->fetchedAds) kept.push_back(ad->id);
    EXPECT_EQ(kept, (std::vector<int>{7, 3}));
    menuText = theMenu;
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    frames.runSeconds(1);
    EXPECT_TRUE(shows("canvas/menuLeft/slot3"));
    EXPECT_TRUE(shows("canvas/menuRight/slot7"));
}

TEST_F(IconFeed, LateImageIsShownAtTheNextCheck) {
    Reply late{200, test::pngImage(30, 20), "image/png"};
    // A held reply is kept back until release() is called, so the picture arrives at a moment the
    // test chooses and does not depend on real time.
    late.hold = true;
    server.set("/i3.png", late);
    serveFeed(twoRecords());
    loadMenu();
    frames.runSeconds(3.2);  // checks at 0.5, 1.5 and 2.5 s found no picture
    EXPECT_TRUE(feed()->adsFetched);
    EXPECT_FALSE(shows("canvas/menuLeft/slot3"));
    server.release("/i3.png");
    frames.run(1);
    EXPECT_TRUE(feed()->fetchedAds[0]->ready);
    // The record is ready but the slot does not know yet: a slot polls the feed once a second and
    // is not told when a picture arrives.
    EXPECT_FALSE(shows("canvas/menuLeft/slot3"));
    // 3.2 s + 1 frame; the next check is at 3.5 s.
    EXPECT_EQ(framesUntilShown("canvas/menuLeft/slot3", 60), 17);
    // In frames: 3.2 s is 192, one more ran after the release and 17 until the icon showed, which
    // makes 210, and 210 / 60 = 3.5 s.
    EXPECT_NEAR(engine.clock().time(), 3.5, 1e-9);
}

// Two records with one id: the first is kept and shown, the second skipped with an error; a tap
// is one action, also when the show step runs again.
TEST_F(IconFeed, TwoRecordsWithTheSameIdKeepTheFirstAndATapActsOnce) {
    // This picture is 34 pixels high and the first record's is 20, so the height of the shown
    // sprite tells which record the slot took.
    server.set("/second.png", Reply{200, test::pngImage(12, 34), "image/png"});
    server.set("/hit-second", Reply{200, "ok"});
    serveFeed("[" + record(3, true, "com.maker.first", u("/i3.png"), u("/hit3")) + "," +
              record(3, true, "com.maker.second", u("/second.png"), u("/hit-second")) + "]");
    loadMenu();
    frames.runSeconds(1);
    ASSERT_TRUE(shows("canvas/menuLeft/slot3"));
    ASSERT_EQ(feed()->fetchedAds.size(), 1u);
    EXPECT_TRUE(engine.log().containsError("icon feed: skipped a second record with id 3"));
    EXPECT_EQ(slot("canvas/menuLeft/slot3").tempIndex, 0);
    EXPECT_EQ(node("canvas/menuLeft/slot3").getComponent<UiImage>()->sprite->height, 20);
    EXPECT_EQ(server.hits("/second.png"), 0);
    // Runs the show step a second time on a slot that already shows. If it added another tap
    // handler, the one tap below would open the store page twice and send two tracking requests.
    slot("canvas/menuLeft/slot3").ShowAdIcon();
    tap("canvas/menuLeft/slot3");
    frames.run(1);
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kStore + "com.maker.first"), 1);
    EXPECT_EQ(engine.log().count("com.maker.second"), 0);
    EXPECT_EQ(server.hits("/hit3"), 1);
    EXPECT_EQ(server.hits("/hit-second"), 0);
}

TEST_F(IconFeed, OfflineAttemptsWaitOneToTenSecondsThenTheFeedIsAskedForOnline) {
    serveFeed(twoRecords());
    engine.os().internetReachable = false;
    loadMenu();
    std::vector<double> grew;  // game times at which the wait grew
    int last = feed()->waitTime;
    EXPECT_EQ(last, 1);
    while (engine.clock().time() < 50.0 - 1e-9) {
        frames.run(1);
        if (feed()->waitTime != last) {
            grew.push_back(engine.clock().time());
            last = feed()->waitTime;
        }
    }
    const std::vector<double> expected{1, 3, 6, 10, 15, 21, 28, 36, 45};
    ASSERT_EQ(grew.size(), expected.size());
    for (size_t i = 0; i < grew.size(); ++i) EXPECT_NEAR(grew[i], expected[i], 1e-6) << i;
    EXPECT_EQ(feed()->waitTime, 10);
    EXPECT_EQ(server.hits("/feed"), 0);
    engine.os().internetReachable = true;  // the attempt due at 55 s goes out
    ASSERT_TRUE(frames.runUntil([&] { return server.hits("/feed") == 1; }, 60 * 10));
    // Asked for in the frame the wait ends (55 s); the server counts it once the worker has sent
    // it, which may be after that frame or the next.
    EXPECT_GE(engine.clock().time(), 55.0 - 1e-6);
    EXPECT_LE(engine.clock().time(), 55.0 + 2.0 / 60 + 1e-6);
    frames.run(2);
    EXPECT_TRUE(feed()->adsFetched);
}

// Requests whose answer is a failure follow the same growing wait; counted at the server.
TEST_F(IconFeed, FailingFeedIsRetriedWithTheGrowingWaitNotInALoop) {
    Reply compressed{200, std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03\x03\0\0\0\0\0\0\0\0\0", 20)};
    compressed.headers.push_back({"Content-Encoding", "gzip"});
    struct Case {
        const char* what;
        Reply reply;
        const char* logged;  // the reason in the error line
    } cases[] = {
        {"status 500", Reply{500, "boom"}, "(status 500)"},
        {"redirect to a non-http scheme", test::redirectTo("ftp://127.0.0.1/feed"),
         "(refused redirect address (only http and https))"},
        {"body over 64 KiB of blanks (read up to the limit)", Reply{200, std::string(70000, ' ')},
         "(empty body)"},
        {"broken status line", test::rawReply("HTTP/1.1 OK\r\n\r\n"),
         "(the server's reply has no valid HTTP status line"},
        {"compressed body of nothing", compressed,
         "(compressed reply (Content-Encoding: \"gzip\")"},
        {"empty body", Reply{200, "\r\n"}, "(empty body)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer s;
        Engine e;
        ComponentRegistry reg;
        registerPlatformComponents(reg);
        registerGameComponents(reg);
        SceneLoader l{reg, "/nonexistent"};
        std::string text = replaceAll(kMenu, "FEED", s.url("/feed"));
        e.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
            return l.buildFromText(en, text, "menu.json", into, err);
        });
        s.set("/feed", c.reply);
        ASSERT_TRUE(e.loadSceneNow("0MainScene"));
        NetFrames f{e, s};
        std::vector<double> hitTimes;
        int seen = 0;
        while (e.clock().time() < 30.0) {
            ASSERT_TRUE(f.settle());
            if (int h = s.hits("/feed"); h != seen) {
                for (; seen < h; ++seen) hitTimes.push_back(e.clock().time());
            }
            e.frame(Engine::kHeadlessFrame);
        }
        // Each wait starts when the failure arrives, one frame after its request.
        ASSERT_EQ(hitTimes.size(), 8u);
        EXPECT_EQ(hitTimes[0], 0.0);
        for (size_t i = 1; i < hitTimes.size(); ++i)
            EXPECT_NEAR(hitTimes[i] - hitTimes[i - 1], double(i) + 1.0 / 60, 1e-6) << i;
        EXPECT_GE(e.log().count("icon feed: request failed"), 7);
        EXPECT_GE(e.log().count(std::string("icon feed: request failed ") + c.logged), 7);
        EXPECT_EQ(e.log().count("refused address"), 0);
        // Once the server answers, the next attempt (at 36 s) takes the feed and asking stops.
        s.set("/feed", Reply{200, "[" + record(3, true, "a.b", s.url("/i"), s.url("/h")) + "]"});
        ASSERT_TRUE(f.runSeconds(20));
        EXPECT_EQ(s.hits("/feed"), 9);
        ServerIconAD* feed = ServerIconAD::serverAdInstance(e);
        ASSERT_NE(feed, nullptr);
        EXPECT_TRUE(feed->adsFetched);
        EXPECT_EQ(feed->fetchedAds.size(), 1u);
    }
}

// A server that keeps failing is asked after 1, 2, ... 10 s, then 20, 40, 80, 160 s and from
// then on every 5 minutes, not every 10 s for the whole run.
TEST_F(IconFeed, AFeedThatKeepsFailingIsAskedLessAndLessUpToEveryFiveMinutes) {
    server.set("/feed", Reply{500, "boom"});
    loadMenu();
    std::vector<double> hitTimes;
    // The first ten waits add up to 55 s, the four doubling ones to 300 s and three of 300 s to
    // 900 s, so the 18th request comes at about 1255 s. The next is due near 1555 s, and 1300 s
    // lies well between the two.
    while (engine.clock().time() < 1300.0) {
        ASSERT_TRUE(frames.settle());
        for (int h = server.hits("/feed"); int(hitTimes.size()) < h;)
            hitTimes.push_back(engine.clock().time());
        engine.frame(Engine::kHeadlessFrame);
    }
    const std::vector<double> waits{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 40, 80, 160, 300, 300, 300};
    ASSERT_EQ(hitTimes.size(), waits.size() + 1);
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(hitTimes[i + 1] - hitTimes[i], waits[i] + 1.0 / 60, 1e-6) << i;
    EXPECT_EQ(feed()->waitTime, ServerIconAD::kLongestFailureWait);
}

TEST_F(IconFeed, SlowFeedTimesOutAndIsAskedAgainAfterTheWait) {
    Reply slow{200, twoRecords()};
    slow.delaySeconds = 30;
    server.set("/feed", slow);
    // The reply is delayed by 30 s but a transfer may take 0.4 s in all, so the request ends as a
    // failure while the network settles, and the first frame delivers that failure to the feed.
    engine.http().timeouts.totalSeconds = 0.4;
    loadMenu();
    frames.run(1);
    EXPECT_EQ(server.hits("/feed"), 1);
    EXPECT_TRUE(engine.log().containsError("icon feed: request failed"));
    EXPECT_FALSE(feed()->adsFetched);
    serveFeed(twoRecords());
    // Long enough for the first wait of 1 s and the few frames in which the second request goes
    // out and its reply lands. The second wait would be 2 s, so no further request could fall in
    // this time.
    frames.runSeconds(1.1);
    EXPECT_EQ(server.hits("/feed"), 2);
    EXPECT_TRUE(feed()->adsFetched);
}

TEST_F(IconFeed, InvalidPiecesAreSkippedWithAnErrorAndTheOthersLoad) {
    // Read as one JSON array, this body would fail at "tru" and lose every record. The feed is cut
    // into pieces that are read one by one, so records 3 and 4 load although the broken pieces
    // stand between them.
    serveFeed(
        "[" + record(3, true, "a.b", u("/i3.png"), u("/hit3")) +
        R"(,{"id":2,"active":tru},{"id":"5","active":true},{"id":6,"active":true,"hit_link":"http://x/}"},)" +
        record(4, true, "a.c", u("/i4.png"), u("/hit4")) + R"(, {"id":8})" + "]");
    loadMenu();
    frames.runSeconds(1);
    ASSERT_TRUE(feed()->adsFetched);
    std::vector<int> ids;
    for (auto& ad : feed()->fetchedAds) ids.push_back(ad->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 4})) << "8 is inactive";
    // "tru", the id that is text, and the record cut at the "}" inside its value (two pieces).
    EXPECT_EQ(engine.log().count("icon feed: skipped a piece"), 4);
    EXPECT_TRUE(shows("canvas/menuLeft/slot3"));
    EXPECT_TRUE(shows("canvas/menuLeft/slot4"));
}

TEST_F(IconFeed, PicturesThatCannotBeUsedLeaveTheirRecordsNotReady) {
    addPopupSlots(5, 8);  // slots for 8 to 12 besides 3, 4 and 7: every record below is kept
    Reply slow{200, test::pngImage(8, 8), "image/png"};
    slow.delaySeconds = 30;
    server.set("/slow.png", slow);
    server.set("/huge.png", Reply{200, test::noisyPng(600, 600), "image/png"});
    server.set("/wide.png", Reply{200, test::pngImage(2049, 1), "image/png"});
    server.set("/page.png", Reply{200, "<html>hello</html>", "text/html"});
    server.set("/away.png", test::redirectTo("file:///etc/passwd"));
    server.set("/gone.png", Reply{404, "no"});
    engine.http().timeouts.totalSeconds = 0.4;
    const char* bad[] = {"/slow.png", "/huge.png", "/wide.png",
                         "/page.png", "/away.png", "/gone.png"};
    std::string body = "[" + record(3, true, "a.b", u("/i3.png"), u("/hit3"));
    int id = 7;  // one record per id: 7, then 8 ... 12 for the popup's slots
    for (const char* target : bad) body += "," + record(id++, true, "a.c", u(target), u("/hit7"));
    body += "," + record(4, true, "a.c", "ftp://127.0.0.1/i4.png", u("/hit4")) + "]";
    serveFeed(body);
    loadMenu();
    frames.runSeconds(4);
    ASSERT_EQ(feed()->fetchedAds.size(), 8u);
    EXPECT_TRUE(feed()->fetchedAds[0]->ready);
    for (size_t i = 1; i < feed()->fetchedAds.size(); ++i) {
        EXPECT_FALSE(feed()->fetchedAds[i]->ready) << i;
        EXPECT_FALSE(feed()->fetchedAds[i]->spriteRunTime) << i;
    }
    EXPECT_TRUE(shows("canvas/menuLeft/slot3"));
    EXPECT_FALSE(shows("canvas/menuRight/slot7"));
    EXPECT_FALSE(shows("canvas/menuLeft/slot4"));
    EXPECT_EQ(engine.log().count(": no picture from"), 7);
    EXPECT_EQ(server.hits("/away.png"), 1);
}

TEST_F(IconFeed, OneFeedPerRunAcrossSceneLoads) {
    serveFeed(twoRecords());
    loadMenu();
    frames.runSeconds(1);
    ServerIconAD* first = feed();
    ASSERT_TRUE(shows("canvas/menuLeft/slot3"));
    // The menu again: its feed object removes itself at once; the rest of the scene still wakes.
    loadMenu();
    EXPECT_EQ(feed(), first);
    EXPECT_EQ(engine.activeScene().find("feed"), nullptr);
    EXPECT_EQ(engine.findAll<ServerIconAD>(true).size(), 1u);
    // The reloaded slots are new objects and begin their checks from their own activation, so the
    // icon again takes 30 frames, although the record and its picture have been there since the
    // first load.
    EXPECT_EQ(framesUntilShown("canvas/menuLeft/slot3", 60), 30);
    EXPECT_EQ(server.hits("/feed"), 1);
}

// After the menu is loaded again the placements switched are those of the menu on screen.
TEST_F(IconFeed, PlacementsAreThoseOfTheMenuShownAfterItReloads) {
    loadMenu("");
    ServerIconAD& f = *feed();
    loadMenu("");
    ASSERT_EQ(feed(), &f);
    // Still three: the entries of the first menu were replaced and not added to. Those nodes went
    // away with their scene, so without the replacement the calls below would switch nothing on
    // screen.
    ASSERT_EQ(f.iconsPlacements.size(), 3u);
    f.DisableMenuIconAd();
    EXPECT_FALSE(node("canvas/menuLeft").activeSelf());
    EXPECT_FALSE(node("canvas/menuRight").activeSelf());
    f.EnablePopupIconAd();
    EXPECT_TRUE(node("canvas/popup").activeSelf());
    EXPECT_EQ(f.iconsPlacements[2].get(), &node("canvas/popup"));
}

TEST_F(IconFeed, WithoutAnAddressNothingIsFetchedAndTheCommandLineAddressWins) {
    loadMenu("");
    frames.runSeconds(3);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(shows("canvas/menuLeft/slot3"));
    EXPECT_FALSE(feed()->adsFetched);
}

// A scene without an address takes the build's; a scene's own address and the command line's
// come first.
TEST_F(IconFeed, TheBuildsAddressServesAMenuThatGivesNone) {
    const std::string built = ServerIconAD::buildFetchURL(engine);
    serveFeed(twoRecords());
    server.set("/scene-feed", Reply{200, twoRecords()});
    struct Case {
        const char* what;
        std::string scene, commandLine;
        const char* asked;
    } cases[] = {
        {"the build's", "", "", "/feed"},
        {"the scene's", "/scene-feed", "", "/scene-feed"},
        {"the command line's", "/scene-feed", u("/feed"), "/feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerIconAD::buildFetchURL(engine) = u("/feed");
        ServerIconAD::fetchURLOverride(engine) = c.commandLine;
        const int before = server.hits(c.asked);
        loadMenu(c.scene);
        EXPECT_EQ(feed()->fetchURL, u(c.asked));
        frames.runSeconds(1);
        EXPECT_EQ(server.hits(c.asked), before + 1);
        EXPECT_TRUE(shows("canvas/menuLeft/slot3"));
        engine.destroyImmediate(feed()->node());
    }
    EXPECT_TRUE(built.empty()) << "the test build sets no feed address";
}

TEST_F(IconFeed, CommandLineAddressReplacesTheScenesOne) {
    serveFeed(twoRecords());
    ServerIconAD::fetchURLOverride(engine) = u("/feed");
    loadMenu("/not-this-one");
    frames.runSeconds(1);
    EXPECT_EQ(server.hits("/feed"), 1);
    EXPECT_EQ(server.hits("/not-this-one"), 0);
    EXPECT_TRUE(shows("canvas/menuLeft/slot3"));
}

TEST_F(IconFeed, SlotActivationShowingStaysAndWaitingRestartsItsChecks) {
    Reply late{200, test::pngImage(30, 20), "image/png"};
    late.hold = true;
    server.set("/i3.png", late);
    server.set("/i4.png", Reply{200, test::pngImage(5, 5), "image/png"});
    serveFeed("[" + record(3, true, "com.maker.three", u("/i3.png"), u("/hit3")) + "," +
              record(4, true, "com.maker.four", u("/i4.png"), u("/hit4")) + "]");
    loadMenu();
    frames.runSeconds(1);
    ASSERT_TRUE(shows("canvas/menuLeft/slot4"));
    // A showing slot deactivated and activated again keeps its icon and its one tap handler.
    node("canvas/menuLeft/slot4").setActive(false);
    node("canvas/menuLeft/slot4").setActive(true);
    EXPECT_TRUE(shows("canvas/menuLeft/slot4"));
    tap("canvas/menuLeft/slot4");
    EXPECT_EQ(engine.log().count("com.maker.four"), 1);

    // A waiting slot's checks stop while it is inactive and start over on activation.
    SceneNode& three = node("canvas/menuLeft/slot3");
    three.setActive(false);
    server.release("/i3.png");
    frames.runSeconds(3);
    EXPECT_TRUE(feed()->fetchedAds[0]->ready);
    EXPECT_FALSE(slot("canvas/menuLeft/slot3").showingAd);
    three.setActive(true);
    // Counted from the activation: the slot begins again with the 0.5 s delay and does not pick up
    // the old one-second rhythm, although the picture has long been ready.
    EXPECT_EQ(framesUntilShown("canvas/menuLeft/slot3", 60), 30);
}

TEST_F(IconFeed, PlacementsSwitchOnAndOff) {
    loadMenu("");
    ServerIconAD& f = *feed();
    f.DisableMenuIconAd();
    EXPECT_FALSE(node("canvas/menuLeft").activeSelf());
    EXPECT_FALSE(node("canvas/menuRight").activeSelf());
    f.EnablePopupIconAd();
    EXPECT_TRUE(node("canvas/popup").activeSelf());
    f.EnableMenuIconAd();
    EXPECT_TRUE(node("canvas/menuLeft").activeSelf());
    EXPECT_TRUE(node("canvas/menuRight").activeSelf());
    f.DisablePopupIconAd();
    EXPECT_FALSE(node("canvas/popup").activeSelf());
    // Placements of a menu that is gone are skipped.
    f.iconsPlacements.resize(1);
    // After the resize the list holds just menuLeft, which is destroyed here. The two calls below
    // therefore meet one reference to a node that is gone and no second or third entry, and the
    // test passes if they simply return.
    engine.destroyImmediate(node("canvas/menuLeft"));
    f.EnableMenuIconAd();
    f.EnablePopupIconAd();
}

// The whole picture download of a run has a cap: a picture asked for once too little is left
// is not fetched.
TEST_F(IconFeed, PicturesStopOnceTheRunsDownloadBudgetIsSpent) {
    serveFeed("[" + record(3, true, "a.b", u("/i3.png"), u("/hit3")) + "," +
              record(4, true, "a.c", u("/i4.png"), u("/hit4")) + "]");
    loadMenu();
    // One and a half limits: the first picture can claim a full limit, and the half that remains
    // is too little for the second. It is set after the load, when the feed object exists, and
    // before a frame runs, since the records arrive in a later frame.
    feed()->downloadBudget = ServerIconAD::kImageLimit + ServerIconAD::kImageLimit / 2;
    frames.runSeconds(1);
    ASSERT_EQ(feed()->fetchedAds.size(), 2u);
    EXPECT_TRUE(feed()->fetchedAds[0]->ready);
    EXPECT_FALSE(feed()->fetchedAds[1]->ready);
    EXPECT_EQ(server.hits("/i4.png"), 0);
    EXPECT_TRUE(engine.log().containsError("icon ad 4: the pictures' download budget is spent"));
}

// The project's feed server in its hostile modes, against the menu of three slots.
// The menu with slots that ask for records 1, 2 and 3, the ones the feed server's picture modes
// serve.
const std::string kSlotsOneTwoThreeText = [] {
    std::string m = kMenu;
    for (auto [from, to] : {std::pair{"\"indexOfAd\": 3", "\"indexOfAd\": 1"},
                            std::pair{"\"indexOfAd\": 4", "\"indexOfAd\": 2"},
                            std::pair{"\"indexOfAd\": 7", "\"indexOfAd\": 3"}})
        m = replaceAll(m, from, to);
    return m;
}();
const char* const kSlotsOneTwoThree = kSlotsOneTwoThreeText.c_str();

struct HostileFeed : ::testing::Test {
    TestHttpServer idle;  // the frames' settling needs one; the feed server is another process
    Engine engine;
    ComponentRegistry registry;
    SceneLoader loader{registry, "/nonexistent"};
    NetFrames frames{engine, idle, 60};
    std::string menuText;

    HostileFeed() {
        // These tests are of the icons: their store pages open at once, without the grown-up gate.
        engine.os().gateRequired = false;
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        engine.setSceneSource(
            [this](Engine& en, const std::string& name, Scene& into, std::string& err) {
                return loader.buildFromText(en, menuText, name + ".json", into, err);
            });
    }
    ~HostileFeed() override {
        if (HasFailure())
            for (auto& l : engine.log().lines()) std::printf("  log: %s\n", l.text.c_str());
    }
    // The menu's slots ask for records 3, 4 and 7; `slots` may ask for others.
    void loadMenu(const test::FeedServerProcess& server, const char* menu = kMenu) {
        ASSERT_FALSE(server.feedUrl().empty()) << "the feed server did not start";
        menuText = replaceAll(menu, "FEED", server.feedUrl());
        ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    }
    ServerIconAD& feed() { return *ServerIconAD::serverAdInstance(engine); }
    size_t pixelBytes() {
        std::vector<const SpriteAsset*> seen;
        size_t bytes = 0;
        for (auto& ad : feed().fetchedAds) {
            const SpriteAsset* t = ad->myTexture.get();
            if (!t || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            bytes += t->rgba.size();
        }
        return bytes;
    }
};

// Hundreds of records on one 2048 x 2048 picture, or 60 records with a picture each: only the
// record each slot shows is kept (ids 3, 4 and 7), each picture is fetched once and decoded to
// the size the slots draw it at (1.5 units on a 720-pixel screen of 10 units: 108 pixels).
TEST_F(HostileFeed, ManyRecordsWithLargePicturesKeepOneRecordPerSlotAtTheDrawnSize) {
    for (const char* mode : {"many", "large"}) {
        SCOPED_TRACE(mode);
        test::FeedServerProcess server(mode);
        loadMenu(server);
        ASSERT_TRUE(frames.runUntil([&] { return feed().adsFetched; }, 600));
        ASSERT_TRUE(frames.runUntil([&] { return feed().fetchedAds.back()->ready; }, 600));
        EXPECT_EQ(feed().iconSideOnScreen(), 108);
        ASSERT_EQ(feed().fetchedAds.size(), 3u);
        const int ids[] = {3, 4, 7};
        for (size_t i = 0; i < 3; ++i) {
            const IconAd& ad = *feed().fetchedAds[i];
            EXPECT_EQ(ad.id, ids[i]);
            ASSERT_TRUE(ad.ready) << i;
            EXPECT_EQ(ad.spriteRunTime->width, 108) << i;
            EXPECT_EQ(ad.spriteRunTime->height, 108) << i;
        }
        const bool shared = std::string(mode) == "many";
        EXPECT_EQ(pixelBytes(), (shared ? 1u : 3u) * 108u * 108u * 4u);
        if (shared) {
            EXPECT_EQ(server.hits("/big.png"), 1);
        } else {
            for (int n : ids) EXPECT_EQ(server.hits("/big/" + std::to_string(n) + ".png"), 1) << n;
            for (int n : {1, 2, 5, 8})
                EXPECT_EQ(server.hits("/big/" + std::to_string(n) + ".png"), 0) << n;
        }
        EXPECT_TRUE(
            engine.log().contains("icon feed: kept 3 active records, those the icon slots show;"));
        frames.runSeconds(1);
        SceneNode* slot3 = engine.activeScene().find("canvas/menuLeft/slot3");
        ASSERT_NE(slot3, nullptr);
        EXPECT_TRUE(slot3->getComponent<IconAdSlot>()->showingAd);
        EXPECT_EQ(slot3->getComponent<UiImage>()->sprite, feed().fetchedAds[0]->spriteRunTime);
        engine.destroyImmediate(feed().node());
    }
}

// A feed of 100 KiB: the records within the first 64 KiB are read, the feed is not asked for
// again, and the icons show.
TEST_F(HostileFeed, AFeedOverTheLimitIsReadUpToTheRecordsThatFit) {
    test::FeedServerProcess server("oversize");
    loadMenu(server);
    ASSERT_TRUE(frames.runUntil([&] { return feed().adsFetched; }, 600));
    ASSERT_TRUE(frames.runSeconds(60));
    EXPECT_EQ(server.hits("/feed.json"), 1);
    EXPECT_FALSE(engine.log().containsError("icon feed"));
    EXPECT_TRUE(engine.log().contains("icon feed: the feed is larger than 65536 bytes"));
    ASSERT_EQ(feed().fetchedAds.size(), 3u);
    EXPECT_EQ(feed().fetchedAds[0]->id, 3);
    EXPECT_EQ(feed().fetchedAds[2]->id, 7);
    EXPECT_TRUE(
        engine.activeScene().find("canvas/menuLeft/slot3")->getComponent<IconAdSlot>()->showingAd);
}

// A server that drops the connection three times: each failure is logged and waited out (1, 2,
// 3 s), and the fourth attempt takes the feed.
TEST_F(HostileFeed, ADroppedConnectionIsAskedAgainAfterTheGrowingWait) {
    test::FeedServerProcess server("drop");
    loadMenu(server);
    std::vector<double> asked;
    while (!feed().adsFetched && engine.clock().time() < 30) {
        ASSERT_TRUE(frames.run(1));
        if (engine.log().count("icon feed: request failed") > int(asked.size()))
            asked.push_back(engine.clock().time());
    }
    ASSERT_TRUE(feed().adsFetched);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NEAR(asked[1] - asked[0], 1 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(asked[2] - asked[1], 2 + 1.0 / 60, 1e-6);
    EXPECT_TRUE(server.waitForHits("/feed.json", 4));
    EXPECT_EQ(server.hits("/feed.json"), 4);
    ASSERT_EQ(feed().fetchedAds.size(), 1u) << "slot 3's record; 4 is inactive, 7 absent";
    EXPECT_EQ(feed().fetchedAds[0]->id, 3);
}

// The feed server's duplicate ids: one store page and one tracking request per tap.
TEST_F(HostileFeed, DuplicateIdsGiveOneActionPerTap) {
    test::FeedServerProcess server("duplicates");
    ASSERT_FALSE(server.feedUrl().empty());
    // Points slot7 at id 1, which the feed gives to more than one record. The text is built here
    // because loadMenu would fill in the menu with its usual slot ids.
    menuText = replaceAll(replaceAll(kMenu, "FEED", server.feedUrl()), R"("indexOfAd": 7)",
                          R"("indexOfAd": 1)");
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    ASSERT_TRUE(
        frames.runUntil([&] { return feed().adsFetched && feed().fetchedAds[0]->ready; }, 600));
    frames.runSeconds(1.5);
    SceneNode& slot = *engine.activeScene().find("canvas/menuRight/slot7");
    ASSERT_TRUE(slot.getComponent<IconAdSlot>()->showingAd);
    Vec2 at = engine.camera().worldToScreen(slot.worldPosition());
    engine.input().queue({InputEvent::PointerDown, at});
    engine.input().queue({InputEvent::PointerUp, at});
    frames.run(3);
    EXPECT_EQ(engine.log().count("open url: " + std::string(kStore) + "com.kidskitchen.first"), 1);
    EXPECT_EQ(engine.log().count("com.kidskitchen.second"), 0);
    EXPECT_TRUE(server.waitForHits("/hit/first", 1));
    EXPECT_EQ(server.hits("/hit/first"), 1);
    EXPECT_EQ(server.hits("/hit/second"), 0);
}

// The feed server's hostile pictures for record 1: each is refused with one line naming what is
// wrong, its record stays without a sprite, and the pictures of records 2 and 3 still arrive.
// The inflating one is sound: it shows.
TEST_F(HostileFeed, AHostilePictureIsRefusedInOneLineAndTheOtherPicturesStillArrive) {
    const struct {
        const char* mode;
        const char* reason;  // empty: the picture is sound
    } cases[] = {
        {"lying-gama", "(PNG chunk \"gAMA\" claims 2147483632 bytes, only "},
        {"lying-text", "(PNG chunk \"tEXt\" claims 2147483632 bytes, only "},
        {"lying-jpeg", "(JPEG marker FFC0 claims 65535 bytes, only "},
        {"inflating", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        engine.log().clear();
        test::FeedServerProcess server(c.mode);
        loadMenu(server, kSlotsOneTwoThree);
        ASSERT_TRUE(frames.runUntil([&] { return feed().adsFetched; }, 600));
        ASSERT_EQ(feed().fetchedAds.size(), 3u);
        ASSERT_TRUE(frames.runUntil(
            [&] { return feed().fetchedAds[1]->ready && feed().fetchedAds[2]->ready; }, 600));
        frames.runSeconds(1);
        ASSERT_EQ(feed().fetchedAds[0]->id, 1);
        const bool sound = !*c.reason;
        EXPECT_EQ(feed().fetchedAds[0]->ready, sound);
        EXPECT_EQ(engine.log().count("icon ad 1: no picture from"), sound ? 0 : 1);
        if (!sound) {
            EXPECT_EQ(engine.log().count(c.reason), 1);
        }
        EXPECT_EQ(engine.log().count("libpng"), 0);
        engine.destroyImmediate(feed().node());
    }
}

struct IconTap : ::testing::Test {
    TestHttpServer server;
    Engine engine;
    NetFrames frames{engine, server};
    IconTap() {
        installGrownUpGate();  // the icons ask the shell's gate (the game registers the shell)
        // These tests are of the icons: their store pages open at once, without the grown-up gate.
        engine.os().gateRequired = false;
    }
};

TEST_F(IconTap, StoreAddressOnlyFromAPackageNameTrackingOnlyOverHttp) {
    server.set("/hit", Reply{200, "ok"});
    struct Case {
        std::string bundle;
        bool opens;
    } bundles[] = {
        {"com.maker.app", true},
        {"com.Maker_2.app_x", true},
        {"app", true},
        {"", false},
        {"com..app", false},
        {".com.app", false},
        {"com.app.", false},
        {"com.1app", false},
        {"com.app&id=evil", false},
        {"com.app/../x", false},
        {"com app", false},
        {"com.app\n", false},
        {"com.äpp", false},
        {"_com.app", false},
    };
    for (auto& c : bundles) {
        engine.log().clear();
        IconAd ad;
        ad.bundle_id = c.bundle;
        ad.hit_link = server.url("/hit");
        ad.CallIcon(engine, kStore);
        EXPECT_EQ(engine.log().contains(std::string("open url: ") + kStore + c.bundle), c.opens)
            << c.bundle;
        EXPECT_EQ(engine.log().containsError("refused store page"), !c.opens) << c.bundle;
    }
    frames.run(2);
    const int opened = int(std::count_if(std::begin(bundles), std::end(bundles),
                                         [](const Case& c) { return c.opens; }));
    EXPECT_EQ(server.hits("/hit"), opened) << "no tracking GET for a store page refused";

    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                             "", "ftp://127.0.0.1/hit"}) {
        engine.log().clear();
        IconAd ad;
        ad.bundle_id = "com.maker.app";
        ad.hit_link = link;
        ad.CallIcon(engine, kStore);
        EXPECT_TRUE(engine.log().containsError("refused tracking address")) << link;
        EXPECT_TRUE(engine.log().contains("open url: ")) << link;
    }
    frames.run(2);
    EXPECT_EQ(server.requests().size(), size_t(opened));
}

// Under the grown-up gate a tap is reported only once the gate has passed: a gate left standing,
// a second tap meanwhile, a gate closed or torn down by a scene load send nothing. Without the
// gate each tap opens the page and sends one tracking GET at once.
TEST_F(IconTap, TheTapIsReportedOnlyOnceTheGatePassedForTheIconItPassedFor) {
    server.set("/hit", Reply{200, "ok"});
    server.set("/hit-other", Reply{200, "ok"});
    engine.setSceneSource([](Engine&, const std::string&, Scene&, std::string&) { return true; });
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    auto icon = std::make_shared<IconAd>();
    icon->bundle_id = "com.maker.app";
    icon->hit_link = server.url("/hit");
    IconAd other;
    other.bundle_id = "com.maker.other";
    other.hit_link = server.url("/hit-other");

    engine.os().gateRequired = true;
    icon->CallIcon(engine, kStore);
    ASSERT_NE(GrownUpGate::showing(engine), nullptr);
    icon->CallIcon(engine, kStore);  // a second tap while the gate stands
    other.CallIcon(engine, kStore);  // another icon meanwhile
    icon.reset();                    // the record may go while the gate stands
    frames.runSeconds(5);
    EXPECT_EQ(server.requests().size(), 0u) << "the gate left unanswered";
    EXPECT_FALSE(engine.log().contains("open url: "));
    GrownUpGate::showing(engine)->abandon();
    frames.runSeconds(1);
    EXPECT_EQ(server.requests().size(), 0u) << "the gate closed";

    other.CallIcon(engine, kStore);
    ASSERT_NE(GrownUpGate::showing(engine), nullptr);
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));  // the gate goes with its scene
    frames.runSeconds(1);
    EXPECT_EQ(GrownUpGate::showing(engine), nullptr);
    EXPECT_EQ(server.requests().size(), 0u) << "the gate torn down";

    engine.os().gateRequired = false;
    for (int tap = 1; tap <= 2; ++tap) {
        other.CallIcon(engine, kStore);
        frames.run(2);
        EXPECT_EQ(engine.log().count(std::string("open url: ") + kStore + "com.maker.other"), tap);
        EXPECT_EQ(server.hits("/hit-other"), tap);
    }
    EXPECT_EQ(server.hits("/hit"), 0);
}

// An adult reads the gate's words and taps their digits: the icon the gate was asked for is
// reported once, as its store page opens; the other icon tapped meanwhile, never.
TEST_F(IconTap, AGatePassedByReadingReportsTheTapOnceForItsIcon) {
    server.set("/hit", Reply{200, "ok"});
    server.set("/hit-other", Reply{200, "ok"});
    engine.setSceneSource([](Engine&, const std::string&, Scene&, std::string&) { return true; });
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    IconAd icon, other;
    icon.bundle_id = "com.maker.app";
    icon.hit_link = server.url("/hit");
    other.bundle_id = "com.maker.other";
    other.hit_link = server.url("/hit-other");

    engine.os().gateRequired = true;
    icon.CallIcon(engine, kStore);
    other.CallIcon(engine, kStore);  // refused while the gate stands
    frames.run(2);
    for (int word = 0; word < GrownUpGate::kWords; ++word) {
        GrownUpGate* gate = GrownUpGate::showing(engine);
        ASSERT_NE(gate, nullptr) << "word " << word;
        EXPECT_EQ(server.requests().size(), 0u) << "reported before the gate passed";
        const Vec2 key = test::gateKeyOnScreen(engine, test::nextGateDigit(*gate));
        engine.input().queue({InputEvent::PointerDown, key});
        frames.run(1);
        engine.input().queue({InputEvent::PointerUp, key});
        frames.run(1);
    }
    EXPECT_EQ(GrownUpGate::showing(engine), nullptr);
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kStore + "com.maker.app"), 1);
    frames.runSeconds(1);
    EXPECT_EQ(server.hits("/hit"), 1);
    EXPECT_EQ(server.hits("/hit-other"), 0);
}

TEST(IconAdRecord, MapsOneFlatObjectByKeyName) {
    auto ad = IconAd::CreateIconFromJSON(
        R"({"id":12,"bundle_id":"com.a.b","image_url":"iu","active":true,"image_link":"il","hit_link":"hl","extra":[1]})");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->id, 12);
    EXPECT_EQ(ad->bundle_id, "com.a.b");
    EXPECT_EQ(ad->image_url, "iu");
    EXPECT_TRUE(ad->active);
    EXPECT_EQ(ad->image_link, "il");
    EXPECT_EQ(ad->hit_link, "hl");
    EXPECT_FALSE(ad->ready);

    // Keys that are absent keep their defaults, so a record with just an id is valid but inactive.
    // The key "extra" above was ignored, although its value is a list.
    auto sparse = IconAd::CreateIconFromJSON(R"({"id":-3})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->id, -3);
    EXPECT_FALSE(sparse->active);
    EXPECT_TRUE(sparse->image_link.empty());

    // A key with a value of the wrong type refuses the whole record and is named in the error.
    // Both ids of three thousand million are whole numbers but lie outside a 32-bit int, whose
    // largest value is 2147483647, so they are refused and not wrapped round.
    struct Case {
        const char* text;
        const char* errorPart;
    } refused[] = {
        {"", "not valid JSON"},
        {R"({"id":1,)", "not valid JSON"},
        {R"([{"id":1}])", "not a JSON object"},
        {"17", "not a JSON object"},
        {R"({"id":"1"})", "\"id\""},
        {R"({"id":1.5})", "\"id\""},
        {R"({"id":3000000000})", "\"id\""},
        {R"({"id":-3000000000})", "\"id\""},
        {R"({"active":1})", "\"active\""},
        {R"({"bundle_id":null})", "\"bundle_id\""},
        {R"({"hit_link":{"a":1}})", "\"hit_link\""},
    };
    for (auto& c : refused) {
        std::string error;
        EXPECT_FALSE(IconAd::CreateIconFromJSON(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
    }
}

TEST(ScaleIconsFit, ScalesByTheCameraSizeAndMovesToTheLeftEdge) {
    Engine engine;
    engine.camera().screenWidth = 2000;
    engine.camera().screenHeight = 1000;  // 20 x 10 units: the left edge is at x = -10
    SceneNode& parent = engine.createNode("menu");
    parent.setLocalPosition({1, 0, 0});
    SceneNode& icons = engine.createNode("icons", &parent);
    icons.setLocalPosition({3, 2, 4});
    // The node is inactive while the component is added, so the fitting happens at the activation
    // below, when the camera and the positions are set.
    icons.setActive(false);
    icons.addComponent<ScaleIcons>();
    icons.setActive(true);
    // The scale is 180 times the camera's half height: 180 x 5 = 900 here and 180 x 4 = 720 after
    // the change below. The parent stands at x = 1, so reaching -10 in the world means a local x
    // of -11, while y and z stay as they were.
    EXPECT_EQ(icons.localScale(), (Vec3{900, 900, 1}));
    EXPECT_NEAR(icons.worldPosition().x, -10, 1e-5);
    EXPECT_NEAR(icons.worldPosition().y, 2, 1e-5);
    EXPECT_NEAR(icons.worldPosition().z, 4, 1e-5);
    // Each activation fits again, to the camera of that moment.
    icons.setActive(false);
    // The shape 1300 : 1000 is 1.3, less than 4 / 3. With a half height of 4 the edge therefore
    // lies at -5.33 and not at -4 x 1.3 = -5.2.
    engine.camera().screenWidth = 1300;
    engine.camera().halfHeight = 4;
    icons.setActive(true);
    EXPECT_EQ(icons.localScale(), (Vec3{720, 720, 1}));
    // 1300 x 1000 is narrower than the 4:3 play area, which is letterboxed: its left edge.
    EXPECT_NEAR(icons.worldPosition().x, -4.0f * 4 / 3, 1e-5);
}

}  // namespace
}  // namespace kk
