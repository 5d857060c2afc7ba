#pragma once
// What the game asks of the operating system. The base class is the headless form: it logs
// what it would do. The SDL backend overrides it.
#include <string>
#include <string_view>

#ifndef KK_PACKAGE_ID
#error "KK_PACKAGE_ID is a setting of the build"
#endif

namespace kk {

class Log;

class OsServices {
public:
    explicit OsServices(Log& log) : log_(log) {}
    virtual ~OsServices() = default;

    /// Opens an http, https or market address; anything else is refused with an error line.
    /// Returns whether the address was handed on.
    bool openUrl(std::string_view url);
    virtual void keepScreenOn(bool on) { screenOn_ = on; }
    bool screenKeptOn() const { return screenOn_; }
    /// The app's package identifier, a setting of the build (KK_PACKAGE_ID).
    std::string packageId = KK_PACKAGE_ID;
    /// Internet reachability as the platform reports it; tests switch it.
    bool internetReachable = true;
    /// Folder for stored settings.
    std::string preferencesFolder;

    static bool allowedUrl(std::string_view url);

protected:
    /// Hands a checked address to the platform.
    virtual bool launch(std::string_view url);
    Log& log_;

private:
    bool screenOn_ = false;
};

}  // namespace kk
