#include "platform/os/os_services.h"

#include <cctype>

#include "platform/core/log.h"

namespace kk {

bool OsServices::allowedUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://") && !starts("market://")) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;  // no spaces, controls or raw non-ASCII
    }
    return true;
}

bool OsServices::openUrl(std::string_view url) {
    if (!allowedUrl(url)) {
        log_.error("refused to open address: " + std::string(url));
        return false;
    }
    return launch(url);
}

bool OsServices::launch(std::string_view url) {
    log_.info("open url: " + std::string(url));
    return true;
}

}  // namespace kk
