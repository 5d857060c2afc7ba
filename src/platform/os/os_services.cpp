/*
 * Decides whether an address may be opened, and stands in for the platform by logging it. The gate
 * stores a grant made of address, clock and frame; openUrl takes it, checks the address, then the
 * grant, and only then calls the virtual launch().
 */
#include "platform/os/os_services.h"

#include <cctype>

#include "platform/core/log.h"
#include "platform/time/clock.h"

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

void OsServices::grantOpenFromGate(std::string url, const Clock& clock) {
    grant_ = Grant{std::move(url), &clock, clock.frame()};
}

bool OsServices::takeGrant(std::string_view url) {
    const std::optional<Grant> g = std::move(grant_);
    // Moving from an optional leaves it engaged, so the reset is what makes a grant single-use.
    grant_.reset();
    return g && g->url == url && g->clock->frame() == g->frame;
}

bool OsServices::openUrl(std::string_view url) {
    // Taken before the checks, so a refused address spends the grant too.
    const bool granted = takeGrant(url);
    if (!allowedUrl(url)) {
        log_.fault("refused to open address: " + logQuote(url, 120));
        return false;
    }
    if (gateRequired && !granted) {
        log_.fault("refused to open address without the grown-up gate: " + logQuote(url, 120));
        return false;
    }
    return launch(url);
}

int64_t OsServices::wallSeconds(const Clock& clock) const {
    // The cast drops fractions: 2.9 s of real time adds 2.
    return headlessWallStart + static_cast<int64_t>(clock.realTime());
}

bool OsServices::launch(std::string_view url) {
    log_.info("open url: " + std::string(url));
    return true;
}

}  // namespace kk
