#pragma once
// Two ad networks of our own for the desktop build and the tests. They behave like real mobile
// networks (loads take time and may go unfilled, full-screen ads open over the game and close
// by their close control or after a while, consent can be granted, denied or fail) and draw
// visible test ads: a banner strip, a medium rectangle, full-screen interstitial, rewarded and
// app-open ads with a close control. Every answer arrives in a later frame on the main thread;
// how they behave comes from SimulatedAdSettings, read from a settings file and the command line.
// They keep the run's ad rules (the size of a full-screen ad's close control) and record what
// every request carried.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "platform/core/ref.h"

namespace kk {

class Engine;
class SceneNode;

struct SimulatedAdSettings {
    enum class Consent { Granted, Denied, Error };

    /// Chance 0..1 that a request of the primary network is filled.
    double fill = 1.0;
    /// The same for the fallback network.
    double fallbackFill = 1.0;
    /// The fallback network's first this many loads go unfilled, whatever `fallbackFill` says
    /// (an ad network that has no ad at first and some later).
    int fallbackUnfilledFirst = 0;
    /// Real seconds a load, an initialisation or a consent answer takes.
    double loadDelay = 0.5;
    /// Every full-screen ad fails to show.
    bool failShow = false;
    /// What gathering consent ends with.
    Consent consent = Consent::Granted;
    /// Ads could be requested before gathering (consent given on an earlier launch).
    bool consentKnown = false;
    /// Real seconds after which a full-screen test ad closes by itself; negative: never.
    double closeAfter = 5.0;
    /// Real seconds a full-screen ad takes to open once shown (a network slow to answer).
    double openDelay = 0;
    /// Real seconds a rewarded ad must stay open to earn its reward.
    double rewardAfter = 2.0;
    /// The fallback network works on this device.
    bool fallbackSupported = true;
    /// The fallback network's initialisation fails.
    bool fallbackInitFails = false;
    /// Seed of the fill draws (kept apart from the game's random numbers).
    uint64_t seed = 7;

    /// Reads settings from a JSON object text (comments allowed); keys as the field names,
    /// "consent" as "granted", "denied" or "error", "closeAfter" also as "never". False with
    /// `error` set for a malformed text, an unknown key or a value out of range; `out` is then
    /// left as it was.
    static bool parse(const std::string& text, SimulatedAdSettings& out, std::string& error);
    static bool parseConsent(const std::string& text, Consent& out);
};

/// One request as a simulated network received it.
struct RecordedAdRequest {
    std::string network;  // "primary" or "fallback"
    std::string format;   // "banner", "interstitial", "rewarded", "appOpen", or the placement
    std::string unit;     // unit id, or the fallback's placement name
    AdRequest request;
    /// The advertising id that went with the request: the device's, or empty when the request
    /// said none may go.
    std::string advertisingId;
};

/// The device's advertising id as the simulated networks see it.
inline constexpr const char* kSimulatedAdvertisingId = "5a1e7c2d-0000-4000-8000-00000000ad1d";

/// Every request the simulated networks of `engine` received, in order; empty when none are
/// installed.
const std::vector<RecordedAdRequest>& simulatedAdRequests(Engine& engine);

/// Installs the simulated networks on a new node "testAds" that survives scene loads, replacing
/// any networks installed before. The test ads are drawn on that node's canvas, above the game.
void installSimulatedAds(Engine& engine, const SimulatedAdSettings& settings);

}  // namespace kk
