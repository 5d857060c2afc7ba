// The tests' engines speak HTTP through libcurl, as the game's do.
#include "platform/core/engine.h"
#include "platform/net/curl_http_client.h"

namespace {
const bool kCurlForEveryEngine = (kk::Engine::setHttpFactory(&kk::CurlHttpClient::make), true);
}  // namespace
