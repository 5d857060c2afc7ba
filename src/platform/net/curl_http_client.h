#pragma once
// Asynchronous HTTP GET over libcurl. Transfers run on one worker thread (libcurl's multi
// interface); their results are handed to the waiting routines on the main thread, in the frame
// loop. Only http and https are spoken, also after a redirect; every transfer has connect, total
// and low-speed timeouts and a size cap enforced while the bytes arrive; no compressed encodings
// are asked for or decoded (a compressed reply is an error); TLS is verified. Pictures are checked
// and decoded by the SDL backend's decoder on decoder threads of their own (at most
// kMaxDecoders at once), never on the worker: a picture that takes long holds up no transfer, and
// a decoder is never waited for, not even when the client is destroyed (it is told to stop, and
// drops its result).
#include <memory>
#include <thread>
#include <unordered_map>

#include "platform/net/http_client.h"

namespace kk {

class CurlHttpClient final : public HttpClient {
  public:
    /// Decoder threads running at once; more pictures wait for one of them.
    static constexpr int kMaxDecoders = 2;

    CurlHttpClient();
    /// Stops the worker; transfers still running are dropped and never delivered. Pictures being
    /// decoded are abandoned without a wait.
    ~CurlHttpClient();
    /// A new client, for Engine::setHttpFactory.
    static std::unique_ptr<HttpClient> make() { return std::make_unique<CurlHttpClient>(); }
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    /// Starts a GET for a text body of at most `maxBytes`. An address that is not http(s), or
    /// holds blanks or control characters, is refused at once: the request is already done.
    /// Keep the returned state in a named local while awaiting it (see awaitResult).
    /// With `keepFirst`, a larger body is cut at `maxBytes` and delivered with `truncated` set.
    HttpRequest get(std::string_view url, size_t maxBytes = kTextLimit,
                    bool keepFirst = false) override;
    /// Starts a GET for a PNG or JPEG picture of at most `maxBytes`, checked and decoded on a
    /// decoder thread (at most kMaxDecodedImageSide a side, within `timeouts.decodeSeconds`) and
    /// shrunk there to `fitSide` when above 0.
    HttpRequest getImage(std::string_view url, size_t maxBytes = kImageLimit,
                         int fitSide = 0) override;

    /// Main thread, once per frame: hands every finished transfer to its waiting state.
    void deliverFinished() override;
    /// Requests started and not yet finished (finished ones wait for delivery).
    int inFlight() const override;
    /// Blocks up to `realSeconds` until another transfer finishes; whether one did.
    bool waitForFinished(double realSeconds) override;

  private:
    struct Job {
        uint64_t id;
        std::string url;
        size_t maxBytes;
        bool image;
        int fitSide;
        bool keepFirst;
        HttpTimeouts timeouts;
    };
    struct Transfer;
    struct Shared;
    HttpRequest start(std::string_view url, size_t maxBytes, bool image, int fitSide = 0,
                      bool keepFirst = false);
    void ensureWorker();
    void workerLoop();
    void finishTransfer(Transfer& t, int curlCode, long status);

    void* multi_ = nullptr;  // CURLM*, used by the worker; woken from the main thread
    std::thread worker_;
    // The queues and counts the main thread, the worker and the decoders share; a decoder holds
    // it too, so it outlives the client while a picture is still being decoded.
    std::shared_ptr<Shared> shared_;
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, HttpRequest> waiting_;  // main thread only
};

}  // namespace kk
