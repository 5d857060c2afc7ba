#pragma once
// What the game asks of HTTP: asynchronous GETs of texts and pictures, results delivered on the
// main thread. The real client is libcurl's (net/curl_http_client.h), outside the headless core.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/image_decode.h"
#include "platform/time/routine.h"

namespace kk {

struct HttpResponse {
    /// The transfer completed and a status line arrived (the status may still be an error).
    bool transferred = false;
    int status = 0;
    /// Why the request failed (network, refused address or redirect, a reply without a valid
    /// status line, size cap, a compressed body, or a body that is not an image for image
    /// requests); empty on success. A compressed reply is `transferred` with its status, and
    /// its body is dropped.
    std::string error;
    /// The body of text requests (empty for image requests).
    std::string body;
    /// The body was larger than the request's cap and `body` holds only its first bytes (text
    /// requests that asked to keep them).
    bool truncated = false;
    /// The decoded picture of an image request whose answer was 200 and a PNG or JPEG.
    std::shared_ptr<DecodedImage> image;

    bool ok() const { return transferred && status == 200 && error.empty(); }
};

using HttpRequest = std::shared_ptr<AsyncState<HttpResponse>>;

struct HttpTimeouts {
    double connectSeconds = 10;
    double totalSeconds = 30;
    /// A transfer slower than `lowSpeedBytes` per second for `lowSpeedSeconds` is abandoned.
    long lowSpeedBytes = 32;
    double lowSpeedSeconds = 10;
    /// A picture still decoding this long after its decoder took it up is abandoned and refused.
    double decodeSeconds = 2;
};

/// The game's HTTP client: asynchronous GETs whose results reach the waiting routines on the
/// main thread, in the frame loop (Engine phase 4). The engine layer holds this interface; the
/// libcurl client (net/curl_http_client.h) is the real one, and a build or test without a network
/// layer gets `OfflineHttpClient`.
class HttpClient {
  public:
    static constexpr size_t kTextLimit = 64u << 10;
    static constexpr size_t kImageLimit = 1u << 20;
    static constexpr long kMaxRedirects = 5;
    static constexpr long kMaxConnections = 8;

    virtual ~HttpClient() = default;

    /// Timeouts of requests started from now on (real time).
    HttpTimeouts timeouts;

    /// Starts a GET for a text body of at most `maxBytes`. An address that is not http(s), or
    /// holds blanks or control characters, is refused at once: the request is already done.
    /// Keep the returned state in a named local while awaiting it (see awaitResult).
    /// With `keepFirst`, a larger body is not refused: its first `maxBytes` arrive, `truncated`
    /// set.
    virtual HttpRequest get(std::string_view url, size_t maxBytes = kTextLimit,
                            bool keepFirst = false) = 0;
    /// Starts a GET for a PNG or JPEG picture of at most `maxBytes`, checked (checkPicture) and
    /// decoded off the main thread (at most kMaxDecodedImageSide a side, within
    /// `timeouts.decodeSeconds`) and, when `fitSide` is above 0, shrunk there to at most
    /// `fitSide` pixels a side (shrinkToFit), so only the pixels that will be drawn are kept.
    virtual HttpRequest getImage(std::string_view url, size_t maxBytes = kImageLimit,
                                 int fitSide = 0) = 0;

    /// Main thread, once per frame: hands every finished transfer to its waiting state.
    virtual void deliverFinished() = 0;
    /// Requests started and not yet finished (finished ones wait for delivery).
    virtual int inFlight() const = 0;
    /// Blocks up to `realSeconds` until another transfer finishes; whether one did.
    virtual bool waitForFinished(double realSeconds) = 0;

    /// True for http:// or https:// addresses without blanks, controls or raw non-ASCII bytes.
    static bool allowedUrl(std::string_view url);
    static constexpr const char* kRefusedAddress = "refused address (only http and https)";
    /// A request that is already done with `error`.
    static HttpRequest failed(std::string error);
};

/// No network layer: every request is done at once with an error.
class OfflineHttpClient final : public HttpClient {
  public:
    HttpRequest get(std::string_view url, size_t, bool) override { return refuse(url); }
    HttpRequest getImage(std::string_view url, size_t, int) override { return refuse(url); }
    void deliverFinished() override {}
    int inFlight() const override { return 0; }
    bool waitForFinished(double) override { return false; }
    static constexpr const char* kError = "no network layer in this build";

  private:
    static HttpRequest refuse(std::string_view url) {
        return failed(allowedUrl(url) ? kError : kRefusedAddress);
    }
};

}  // namespace kk
