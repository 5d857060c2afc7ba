#include "platform/backends/sdl/sdl_os.h"

#include <SDL.h>

#include <ctime>

#include "platform/core/log.h"
#include "platform/os/preferences_folder.h"

namespace kk {

SdlOs::SdlOs(Log& log) : OsServices(log) {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) language = locales[0].language;
        SDL_free(locales);
    }
}

int64_t SdlOs::wallSeconds(const Clock&) const { return static_cast<int64_t>(std::time(nullptr)); }

void SdlOs::keepScreenOn(bool on) {
    OsServices::keepScreenOn(on);
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlOs::quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

std::string SdlOs::defaultPreferencesFolder() {
#if defined(__ANDROID__)
    char* p = SDL_GetPrefPath("kidskitchen", "kids-kitchen");
    if (!p) return {};
    std::string folder = p;
    SDL_free(p);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
#else
    // The same folder SDL_GetPrefPath names on Linux, found without it so that an empty or
    // relative variable never makes it a relative path, and a missing HOME falls back to the
    // password database.
    return userPreferencesFolder(systemEnvironment());
#endif
}

bool SdlOs::launch(std::string_view url) {
    std::string u(url);
    if (SDL_OpenURL(u.c_str()) != 0) {
        log_.fault("could not open address " + logQuote(u, 120) + ": " + SDL_GetError());
        return false;
    }
    log_.info("open url: " + u);
    return true;
}

}  // namespace kk
