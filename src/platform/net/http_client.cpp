/*
 * Screens addresses before a transfer starts and builds requests that are finished from the
 * outset, so a refusal reaches the caller through the same shared state as a real reply.
 */
#include "platform/net/http_client.h"

#include <cctype>

namespace kk {

bool HttpClient::allowedUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}

HttpRequest HttpClient::failed(std::string error) {
    auto r = std::make_shared<AsyncState<HttpResponse>>();
    HttpResponse failure;
    failure.error = std::move(error);
    r->finish(std::move(failure));
    return r;
}

}  // namespace kk
