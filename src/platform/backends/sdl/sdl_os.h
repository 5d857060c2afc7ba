#pragma once
// The operating system through SDL: addresses open in the system's browser or store, the screen
// stays awake while asked, and quitting goes through SDL's own quit event.
#include <string>

#include "platform/os/os_services.h"

namespace kk {

class SdlOs final : public OsServices {
  public:
    /// Takes the device's language from SDL's preferred locales.
    explicit SdlOs(Log& log);

    /// Keeps the display from dimming or locking while `on`.
    void keepScreenOn(bool on) override;
    /// Asks the app to end as if its window were closed (an SDL_QUIT event, seen next frame).
    void quit();
    /// The system clock.
    int64_t wallSeconds(const Clock& clock) const override;
    /// The folder of the stored settings for every run, in a window or headless: on Android
    /// SDL's per-user folder (the app's internal files), elsewhere the user's data folder as
    /// userPreferencesFolder finds it (on Linux where SDL's preference path points). Empty when
    /// no absolute folder can be had. Needs no SDL video.
    static std::string defaultPreferencesFolder();

  protected:
    /// Hands an address that passed OsServices::openUrl's check to SDL_OpenURL.
    bool launch(std::string_view url) override;
};

}  // namespace kk
