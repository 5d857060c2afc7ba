// Children at the grown-up gate: three scripted children who cannot read, each at the gate for
// an hour of play on each of 100 seeds, with real pointer input, asking for the gate again
// whenever it has gone. Together they may get through it at most once.
//
// The bound, worked out: a try ends at its first wrong digit and passes only when all five
// digits are right, once in 10^5 for a child who cannot read the words, whatever order it taps
// digits in. The waits after the 3rd to 9th failed tries in a row (1 + 2 + 4 + 8 + 15 + 15 + 15
// minutes) add up to an hour, so an hour holds at most 9 failed tries and a few taps more: at
// most 10 tries a child-hour, 3,000 in the 300 child-hours here, 0.03 passes expected; two or
// more passes come about once in 2,000 such runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/os/os_services.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "shell/grown_up_gate.h"
#include "support/gate_player.h"

namespace kk {
namespace {

constexpr const char* kStore = "market://details?id=com.maker.game";
constexpr double kHour = 3600;
constexpr int kSeeds = 100;
constexpr double kFrame = 0.1;  // the children's frames: 10 a second is finer than their taps

enum class Kind { RandomTaps, ShapeMatcher, DigitCounter };
const char* name(Kind k) {
    switch (k) {
        case Kind::RandomTaps:
            return "random taps and drags";
        case Kind::ShapeMatcher:
            return "shape matcher";
        case Kind::DigitCounter:
            return "digit counter";
    }
    return "?";
}

struct Tally {
    int passes = 0;
    int tries = 0;  // failed or passed
    int mostTriesInAnHour = 0;
};

/// One child at the gate for an hour on one seed.
class Child {
  public:
    Child(Kind kind, uint64_t seed, const std::filesystem::path& prefs)
        : kind_(kind), rng_(seed * 1000003 + static_cast<uint64_t>(kind)) {
        engine_.os().preferencesFolder = prefs.string();
        engine_.random().seed(seed);
        static constexpr int kScreens[3][2] = {{1280, 720}, {1024, 768}, {1560, 720}};
        engine_.camera().screenWidth = kScreens[seed % 3][0];
        engine_.camera().screenHeight = kScreens[seed % 3][1];
        engine_.runFrames(1);
    }

    Tally play() {
        Tally t;
        while (engine_.clock().realTime() < kHour) {
            GrownUpGate* g = GrownUpGate::showing(engine_);
            if (!g) {  // gone: the child taps the store button again
                openThroughGate(engine_, kStore, [&t] { ++t.passes; });
                frame();
                continue;
            }
            if (g->waiting()) {
                // The hourglass: the child taps about now and then, a tap every 10 s.
                tap(anywhere());
                engine_.frame(10.0);
                continue;
            }
            const int before = engine_.log().count("grown-up gate failed") + t.passes;
            act(*g);
            t.tries += engine_.log().count("grown-up gate failed") + t.passes - before;
        }
        // A pass starts the count of failed tries afresh, and with it the waits.
        t.mostTriesInAnHour = t.tries / (1 + t.passes);
        EXPECT_EQ(engine_.log().count("open url: "), t.passes);
        return t;
    }

  private:
    void frame() { engine_.frame(kFrame); }
    Vec2 anywhere() {
        const Camera& c = engine_.camera();
        return {rng_.range(0.0f, float(c.screenWidth)), rng_.range(0.0f, float(c.screenHeight))};
    }
    void tap(Vec2 p) {
        engine_.input().queue({InputEvent::PointerDown, p});
        frame();
        engine_.input().queue({InputEvent::PointerUp, p});
        frame();
        for (int i = 0; i < 3; ++i) frame();  // a moment to look
    }
    void drag(Vec2 from, Vec2 to) {
        engine_.input().queue({InputEvent::PointerDown, from});
        frame();
        for (int i = 1; i <= 4; ++i) {
            const float f = i / 4.0f;
            engine_.input().queue({InputEvent::PointerMove,
                                   {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
            frame();
        }
        engine_.input().queue({InputEvent::PointerUp, to});
        frame();
        frame();
    }
    Vec2 onScreen(SceneNode* n) { return engine_.camera().worldToScreen(n->worldPosition()); }
    SceneNode* part(const std::string& p) {
        return engine_.findNode(std::string(GrownUpGate::kNodeName) + "/panel/" + p);
    }
    Vec2 keyOf(int digit) { return test::gateKeyOnScreen(engine_, digit); }
    /// The key nearest below `p` on screen: what a child pairs with a card above it.
    int keyBelow(Vec2 p) {
        int best = 0;
        float bestD = 1e9f;
        for (int d = 0; d < 10; ++d) {
            const Vec2 k = keyOf(d);
            const float dist = std::abs(k.x - p.x) + (k.y > p.y ? 0.0f : 1e4f);
            if (dist < bestD) bestD = dist, best = d;
        }
        return best;
    }

    void act(GrownUpGate& g) {
        switch (kind_) {
            case Kind::RandomTaps:
                // Anywhere on the screen: the close control, the keys, the cards, the dark around.
                if (rng_.range(10) < 7)
                    tap(anywhere());
                else
                    drag(anywhere(), anywhere());
                break;
            case Kind::ShapeMatcher: {
                // Pairs what it sees: a card with the key under it, tapped or dragged onto it, or
                // the card's picture dragged onto a key; at times the key it tapped last again.
                const int i = g.entered();
                SceneNode* card = part("word" + std::to_string(i));
                const Vec2 c = onScreen(card);
                switch (rng_.range(4)) {
                    case 0:
                        lastKey_ = keyBelow(c);
                        tap(keyOf(lastKey_));
                        break;
                    case 1:
                        lastKey_ = rng_.range(10);
                        drag(c, keyOf(lastKey_));
                        tap(keyOf(lastKey_));
                        break;
                    case 2:
                        tap(c);
                        tap(keyOf(keyBelow(c)));
                        break;
                    default:
                        tap(keyOf(lastKey_));
                        break;
                }
                break;
            }
            case Kind::DigitCounter: {
                // Knows its digits and counts: 1, 2, 3, ... on from the last try; or the letters
                // of the word on the card (as many as there are pictures of letters); or the
                // cards (five); or any digit.
                int d = 0;
                switch (rng_.range(4)) {
                    case 0:
                        d = count_++ % 10;
                        break;
                    case 1:
                        d = static_cast<int>(g.word(g.entered()).size()) % 10;
                        break;
                    case 2:
                        d = GrownUpGate::kWords;
                        break;
                    default:
                        d = rng_.range(10);
                        break;
                }
                tap(keyOf(d));
                break;
            }
        }
    }

    Kind kind_;
    Random rng_;
    Engine engine_;
    int lastKey_ = 0;
    int count_ = 1;
};

TEST(GateChildren, NoChildGetsThroughMoreThanOnceInThreeHundredChildHours) {
    int total = 0;
    for (Kind kind : {Kind::RandomTaps, Kind::ShapeMatcher, Kind::DigitCounter}) {
        Tally all;
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            auto prefs = std::filesystem::temp_directory_path() /
                         ("kk-gate-children-" + std::to_string(::getpid()));
            std::filesystem::remove_all(prefs);
            std::filesystem::create_directories(prefs);
            Tally t = Child(kind, seed, prefs).play();
            std::filesystem::remove_all(prefs);
            all.passes += t.passes;
            all.tries += t.tries;
            all.mostTriesInAnHour = std::max(all.mostTriesInAnHour, t.mostTriesInAnHour);
        }
        std::printf(
            "grown-up gate, %s: %d passes in %d tries over %d seeds, at most %d tries "
            "in an hour\n",
            name(kind), all.passes, all.tries, kSeeds, all.mostTriesInAnHour);
        EXPECT_LE(all.mostTriesInAnHour, 10) << name(kind) << ": the waits did not hold";
        EXPECT_GT(all.tries, 5 * kSeeds) << name(kind) << ": the child hardly tried";
        total += all.passes;
    }
    EXPECT_LE(total, 1) << "children got through the gate";
}

}  // namespace
}  // namespace kk
