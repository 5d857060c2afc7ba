#pragma once
// What the game asks of the operating system. The base class is the headless form: it logs
// what it would do. The SDL backend overrides it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#ifndef KK_PACKAGE_ID
#error "KK_PACKAGE_ID is a setting of the build"
#endif

namespace kk {

class Clock;
class Log;

class OsServices {
  public:
    explicit OsServices(Log& log) : log_(log) {}
    virtual ~OsServices() = default;

    /// Opens an http, https or market address; anything else is refused with an error line.
    /// While `gateRequired` holds, the address must also carry a grant from a passed grown-up
    /// gate for exactly this address, given in the same frame; without one it is refused with an
    /// error line and nothing opens. Every call uses up the grant held, whatever it was for.
    /// Returns whether the address was handed on.
    bool openUrl(std::string_view url);
    /// Lets the next openUrl of `url` through if it comes in frame `clock.frame()`. Only the
    /// grown-up gate calls this, when an adult has passed it (tests/layering.sh checks that
    /// nothing else does). `clock` must outlive the grant (the engine's outlives its OS services).
    void grantOpenFromGate(std::string url, const Clock& clock);
    /// On: every address goes through the grown-up gate first (the default, for a game played by
    /// children who cannot read). Off: openUrl hands on any allowed address at once.
    bool gateRequired = true;
    virtual void keepScreenOn(bool on) { screenOn_ = on; }
    bool screenKeptOn() const { return screenOn_; }
    /// The app's package identifier, a setting of the build (KK_PACKAGE_ID).
    std::string packageId = KK_PACKAGE_ID;
    /// Internet reachability as the platform reports it; tests switch it.
    bool internetReachable = true;
    /// Folder for stored settings; empty: they are kept in memory for the run.
    std::string preferencesFolder;
    /// A folder an earlier version kept the settings in; they are taken from there once when
    /// `preferencesFolder` holds none yet. Empty: nothing to take over.
    std::string formerPreferencesFolder;
    /// Seconds since 1970 on the device's wall clock: the time that goes on while the game is
    /// closed (the grown-up gate's wait is kept in it). The headless form counts
    /// `headlessWallStart` plus `clock`'s real time, so headless runs and tests keep to the
    /// virtual clock.
    virtual int64_t wallSeconds(const Clock& clock) const;
    int64_t headlessWallStart = 1'800'000'000;
    /// The device's language ("en", "de-AT"); the grown-up gate's words follow it where its table
    /// has the language, English otherwise.
    std::string language = "en";

    static bool allowedUrl(std::string_view url);

  protected:
    /// Hands a checked address to the platform.
    virtual bool launch(std::string_view url);
    Log& log_;

  private:
    struct Grant {
        std::string url;
        const Clock* clock;
        uint64_t frame;
    };
    bool takeGrant(std::string_view url);

    bool screenOn_ = false;
    std::optional<Grant> grant_;
};

}  // namespace kk
