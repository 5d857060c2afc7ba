#pragma once
// Asynchronous HTTP GET over libcurl. Transfers run on one worker thread (libcurl's multi
// interface); their results are handed to the waiting routines on the main thread, in the frame
// loop (Engine phase 4, before routines resume). Only http and https are spoken, also after a
// redirect; every transfer has connect, total and low-speed timeouts and a size cap enforced
// while the bytes arrive; no compressed encodings are asked for or decoded (a compressed reply
// is an error); TLS is verified.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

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
};

class HttpClient {
  public:
    static constexpr size_t kTextLimit = 64u << 10;
    static constexpr size_t kImageLimit = 1u << 20;
    static constexpr long kMaxRedirects = 5;
    static constexpr long kMaxConnections = 8;

    HttpClient();
    /// Stops the worker; transfers still running are dropped and never delivered.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Timeouts of requests started from now on (real time).
    HttpTimeouts timeouts;

    /// Starts a GET for a text body of at most `maxBytes`. An address that is not http(s), or
    /// holds blanks or control characters, is refused at once: the request is already done.
    /// Keep the returned state in a named local while awaiting it (see awaitResult).
    HttpRequest get(std::string_view url, size_t maxBytes = kTextLimit);
    /// Starts a GET for a PNG or JPEG picture of at most `maxBytes`, decoded on the worker thread
    /// (at most kMaxDecodedImageSide a side).
    HttpRequest getImage(std::string_view url, size_t maxBytes = kImageLimit);

    /// Main thread, once per frame: hands every finished transfer to its waiting state.
    void deliverFinished();
    /// Requests started and not yet finished on the worker (finished ones wait for delivery).
    int inFlight() const { return inFlight_.load(); }
    /// Blocks up to `realSeconds` until another transfer finishes; whether one did.
    bool waitForFinished(double realSeconds);

    /// True for http:// or https:// addresses without blanks, controls or raw non-ASCII bytes.
    static bool allowedUrl(std::string_view url);

  private:
    struct Job {
        uint64_t id;
        std::string url;
        size_t maxBytes;
        bool image;
        HttpTimeouts timeouts;
    };
    struct Transfer;
    HttpRequest start(std::string_view url, size_t maxBytes, bool image);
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
