#pragma once
// The browser build's HTTP client: GETs through the browser's fetch, with the limits of the
// libcurl client. The body is read chunk by chunk as it arrives and the transfer is cut at its
// cap; it is abandoned when no reply comes within the connect timeout, when it is slower than
// the low-speed limit or lasts longer than the total timeout. Only http and https addresses are
// asked for; no cookies or credentials are sent. The browser answers on the page's own thread
// between frames; results reach the waiting routines in the frame loop like the libcurl
// client's. There are no threads: a picture is checked and decoded in the frame that delivers
// it, one a frame, within the same limits.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/net/http_client.h"

namespace kk {

class WebHttpClient final : public HttpClient {
  public:
    WebHttpClient();
    /// Aborts every transfer still running; none of them is delivered.
    ~WebHttpClient();
    static std::unique_ptr<HttpClient> make() { return std::make_unique<WebHttpClient>(); }
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    HttpRequest get(std::string_view url, size_t maxBytes = kTextLimit,
                    bool keepFirst = false) override;
    HttpRequest getImage(std::string_view url, size_t maxBytes = kImageLimit,
                         int fitSide = 0) override;
    void deliverFinished() override;
    /// Requests started and not yet finished (finished ones wait for delivery).
    int inFlight() const override { return static_cast<int>(waiting_.size() - done_.size()); }
    /// The page's thread cannot wait: nothing arrives while it blocks. Always false at once.
    bool waitForFinished(double) override { return false; }

    /// From the page's script: transfer `id` ended. `transferred` with the HTTP `status` and
    /// the body's first `size` bytes at `body` (malloc'd, taken over), else `error`.
    static void finished(uint32_t id, bool transferred, int status, uint8_t* body, size_t size,
                         bool truncated, const char* error);

  private:
    struct Pending {
        HttpRequest state;
        bool image = false;
        int fitSide = 0;
        size_t maxBytes = 0;
        double decodeSeconds = 2;
    };
    struct Done {
        uint32_t id;
        HttpResponse response;
        std::string body;  // an image's bytes, still to decode
    };
    HttpRequest start(std::string_view url, size_t maxBytes, bool image, int fitSide,
                      bool keepFirst);

    std::unordered_map<uint32_t, Pending> waiting_;
    std::deque<Done> done_;
};

}  // namespace kk
