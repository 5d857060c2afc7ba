#pragma once
// Asynchronous HTTP GET over libcurl. Transfers run on one worker thread (libcurl's multi
// interface); their results are handed to the waiting routines on the main thread, in the frame
// loop. Only http and https are spoken, also after a redirect; every transfer has connect, total
// and low-speed timeouts and a size cap enforced while the bytes arrive; no compressed encodings
// are asked for or decoded (a compressed reply is an error); TLS is verified. Pictures are decoded
// on the worker thread by the SDL backend's decoder.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"

namespace kk {

class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    /// Stops the worker; transfers still running are dropped and never delivered.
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
    /// Starts a GET for a PNG or JPEG picture of at most `maxBytes`, decoded on the worker thread
    /// (at most kMaxDecodedImageSide a side) and shrunk there to `fitSide` when above 0.
    HttpRequest getImage(std::string_view url, size_t maxBytes = kImageLimit,
                         int fitSide = 0) override;

    /// Main thread, once per frame: hands every finished transfer to its waiting state.
    void deliverFinished() override;
    /// Requests started and not yet finished on the worker (finished ones wait for delivery).
    int inFlight() const override { return inFlight_.load(); }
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
    HttpRequest start(std::string_view url, size_t maxBytes, bool image, int fitSide = 0,
                      bool keepFirst = false);
    void ensureWorker();
    void workerLoop();
    void finishTransfer(Transfer& t, int curlCode, long status);

    void* multi_ = nullptr;  // CURLM*, used by the worker; woken from the main thread
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable finishedCv_;
    std::deque<Job> incoming_;                                 // guarded by mutex_
    std::vector<std::pair<uint64_t, HttpResponse>> finished_;  // guarded by mutex_
    bool stop_ = false;                                        // guarded by mutex_
    uint64_t finishedCount_ = 0;                               // guarded by mutex_
    std::atomic<int> inFlight_{0};
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, HttpRequest> waiting_;  // main thread only
};

}  // namespace kk
