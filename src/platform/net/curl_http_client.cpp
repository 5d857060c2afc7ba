/*
 * Runs HTTP requests on one worker thread driving a libcurl multi handle, and decodes pictures on
 * detached threads. A request is queued as a job, and the worker turns it into a transfer and
 * judges its result. A plain reply goes straight to the finished list, while a picture passes
 * through a decoder first. Callers see results when deliverFinished() completes their states. The
 * threads meet in Shared under its mutex, whereas the map of waiting states has no lock, so
 * starting requests and delivering them belong on the same thread.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/backends/sdl/sdl_image_decode.h"
#include "platform/core/log.h"

namespace kk {

namespace {

// libcurl's global setup is process-wide and has to come before its other calls, so however many
// clients are made, it runs once.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The floor of 1 matters because libcurl reads 0 as "no limit" or "use the default". So 2.5 gives
// 2500, and 0.0004, which truncates to 0, gives 1.
long millis(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

}  // namespace

// Held by shared_ptr because detached decoders may outlive the client; each keeps its own
// reference.
struct CurlHttpClient::Shared {
    struct Picture {
        uint64_t id;
        std::string body;
        int fitSide;
        double decodeSeconds;
        HttpResponse response;  // transferred, status 200: gets the image or the reason
    };

    std::mutex mutex;
    std::condition_variable finishedCv;
    std::deque<Job> incoming;                                 // guarded by mutex
    std::vector<std::pair<uint64_t, HttpResponse>> finished;  // guarded by mutex
    bool stop = false;                                        // guarded by mutex
    uint64_t finishedCount = 0;                               // guarded by mutex
    std::deque<Picture> pictures;  // guarded by mutex: bodies waiting for a decoder
    int decoders = 0;              // guarded by mutex: decoder threads running
    std::atomic<int> inFlight{0};
    std::atomic<bool> abandon{false};  // the client is gone: decoders stop at their next read

    // The single way into the finished list from the worker and the decoders. It takes the mutex
    // itself, so callers must not hold it. The in-flight count drops here, which means a picture
    // counts as in flight until it is decoded.
    void finish(uint64_t id, HttpResponse r) {
        {
            std::lock_guard lock(mutex);
            finished.emplace_back(id, std::move(r));
            ++finishedCount;
            inFlight.fetch_sub(1);
        }
        finishedCv.notify_all();
    }

    // A decoder thread: takes pictures until none wait or the client is gone.
    static void decode(std::shared_ptr<Shared> s) {
        for (;;) {
            Picture p;
            {
                std::lock_guard lock(s->mutex);
                // The check for an empty queue and the lowering of the count share one lock. A
                // picture queued just before is seen here, and one queued just after finds the
                // lower count and can start a new decoder, so none is left behind.
                if (s->pictures.empty() || s->abandon.load()) {
                    --s->decoders;
                    return;
                }
                p = std::move(s->pictures.front());
                s->pictures.pop_front();
            }
            // The time allowed starts when the picture leaves the queue, so waiting for a decoder
            // does not use it up.
            DecodeLimits limits;
            limits.fitSide = p.fitSide;
            limits.deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(std::max(0.0, p.decodeSeconds)));
            limits.abandon = &s->abandon;
            std::string why;
            if (auto img = decodeImage(p.body, why, limits))
                p.response.image = std::make_shared<DecodedImage>(std::move(*img));
            else
                p.response.error = why;
            p.body = std::string();
            // Once the client is gone nobody is left to collect the result, so it is dropped.
            if (!s->abandon.load()) s->finish(p.id, std::move(p.response));
        }
    }

    // Queues a picture, starting a decoder when fewer than kMaxDecoders run. Never waits.
    void queuePicture(std::shared_ptr<Shared> self, Picture p) {
        {
            std::lock_guard lock(mutex);
            pictures.push_back(std::move(p));
            if (decoders >= kMaxDecoders) return;
            // Counted before the thread exists, so pictures queued in the meantime do not start
            // more than the limit.
            ++decoders;
        }
        try {
            std::thread(&Shared::decode, std::move(self)).detach();
        } catch (const std::system_error&) {
            // The thread could not be started, so its count is taken back. If no other decoder
            // runs, nothing would ever empty the queue, and all waiting pictures are answered with
            // an error. They are swapped out first because finish() locks the same mutex.
            std::deque<Picture> left;
            {
                std::lock_guard lock(mutex);
                if (--decoders > 0) return;  // a running decoder takes them
                left.swap(pictures);
            }
            for (Picture& q : left) {
                q.response.error = "no thread to decode the picture";
                finish(q.id, std::move(q.response));
            }
        }
    }
};

// The state of one request while libcurl works on it. The callbacks and the error buffer use its
// address, so it lives on the heap and must outlast its easy handle.
struct CurlHttpClient::Transfer {
    Job job;
    std::string body;
    bool tooLarge = false;
    bool truncated = false;       // the first maxBytes kept, the rest refused
    std::string contentEncoding;  // of the latest response; none is asked for
    char errorText[CURL_ERROR_SIZE] = {};

    // Gets one header line at a time, not null-terminated. Returning anything but the full size
    // would abort the transfer. From "Content-Encoding: gzip" and its line ending it keeps "gzip".
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) t->contentEncoding.clear();  // a new response (redirects)
        constexpr std::string_view kName = "content-encoding:";
        if (line.size() > kName.size()) {
            bool match = true;
            for (size_t i = 0; i < kName.size() && match; ++i)
                match = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
            if (match) {
                line.remove_prefix(kName.size());
                while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                    line.remove_prefix(1);
                while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                    line.remove_suffix(1);
                // Cut to 40 characters, since a server's text of any length may end up in an error
                // message.
                t->contentEncoding = std::string(line.substr(0, 40));
            }
        }
        return n;
    }

    // Keeps the body within maxBytes. With a cap of 100, 90 bytes held and 20 arriving, keepFirst
    // stores 10 and marks the body truncated; otherwise the transfer is marked too large. A chunk
    // that fits exactly is accepted. Comparing with the room left also avoids an overflow in the
    // sum.
    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (n > t->job.maxBytes - t->body.size()) {  // body.size() never exceeds maxBytes
            if (t->job.keepFirst) {
                t->body.append(data, t->job.maxBytes - t->body.size());
                t->truncated = true;
            } else {
                t->tooLarge = true;
            }
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient() : shared_(std::make_shared<Shared>()) { globalInit(); }

// The order matters: the worker is told to stop, woken from its poll and joined before the multi
// handle it uses is freed. The worker has by then removed its easy handles.
CurlHttpClient::~CurlHttpClient() {
    shared_->abandon.store(true);  // decoders still running stop at their next read, unwaited
    if (worker_.joinable()) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stop = true;
        }
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        worker_.join();
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequest CurlHttpClient::get(std::string_view url, size_t maxBytes, bool keepFirst) {
    return start(url, maxBytes, false, 0, keepFirst);
}

HttpRequest CurlHttpClient::getImage(std::string_view url, size_t maxBytes, int fitSide) {
    return start(url, maxBytes, true, fitSide);
}

HttpRequest CurlHttpClient::start(std::string_view url, size_t maxBytes, bool image, int fitSide,
                                  bool keepFirst) {
    auto state = std::make_shared<AsyncState<HttpResponse>>();
    if (!allowedUrl(url)) {
        HttpResponse r;
        r.error = kRefusedAddress;
        // A refused address gets a finished state at once, without a worker or a place in the
        // waiting map.
        state->finish(std::move(r));
        return state;
    }
    ensureWorker();
    const uint64_t id = nextId_++;
    waiting_.emplace(id, state);
    // Raised before the job is visible to the worker, so the matching decrement cannot come first.
    // The timeouts are copied into the job, and later changes affect later requests only.
    shared_->inFlight.fetch_add(1);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->incoming.push_back(
            {id, std::string(url), maxBytes, image, fitSide, keepFirst, timeouts});
    }
    // Ends the worker's poll early. This is the multi call that libcurl allows from another
    // thread.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return state;
}

void CurlHttpClient::ensureWorker() {
    if (worker_.joinable()) return;
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
    // Set before the thread starts, because workerLoop() reads it first thing.
    multi_ = multi;
    worker_ = std::thread([this] { workerLoop(); });
}

int CurlHttpClient::inFlight() const { return shared_->inFlight.load(); }

void CurlHttpClient::deliverFinished() {
    std::vector<std::pair<uint64_t, HttpResponse>> done;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->finished.empty()) return;
        // Swapped out so that the states finish without the lock; a finish that led to a new
        // request would otherwise lock the mutex twice.
        done.swap(shared_->finished);
    }
    for (auto& [id, response] : done) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        HttpRequest state = std::move(it->second);
        // Erased before finishing, so the map may change during the finish without harm to the
        // iterator.
        waiting_.erase(it);
        state->finish(std::move(response));
    }
}

// Waits for a response that finishes after this call began; those already in the list do not
// count. False means the time ran out. Nothing is delivered here.
bool CurlHttpClient::waitForFinished(double realSeconds) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    const uint64_t seen = s.finishedCount;
    return s.finishedCv.wait_for(lock, std::chrono::duration<double>(realSeconds),
                                 [&] { return s.finishedCount != seen; });
}

void CurlHttpClient::workerLoop() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> live;
    for (;;) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(shared_->mutex);
            if (shared_->stop) break;
            jobs.swap(shared_->incoming);
        }
        for (Job& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            CURL* e = curl_easy_init();
            if (!e) {
                // A transfer that cannot start still goes through finishTransfer(), so the request
                // gets an answer.
                finishTransfer(*t, CURLE_OUT_OF_MEMORY, 0);
                continue;
            }
            const HttpTimeouts& to = t->job.timeouts;
            curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            // Redirects get the same limit as the first address, which start() has checked.
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
            // libcurl's timeouts must not use signals in a program with several threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(to.connectSeconds));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(to.totalSeconds));
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, to.lowSpeedBytes));
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                             std::max(1L, static_cast<long>(to.lowSpeedSeconds)));
            // This option fails a transfer whose announced length is over the cap. With keepFirst
            // the beginning is wanted anyway, so it stays unset. Bodies without an announced
            // length are still held to the cap by onData().
            if (!t->job.keepFirst)
                curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                 static_cast<curl_off_t>(t->job.maxBytes));
            // Bodies arrive as sent: no Accept-Encoding, no decompression.
            curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
            curl_easy_setopt(e, CURLOPT_TRANSFER_ENCODING, 0L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            // Addresses on this machine are reached directly even where a proxy is configured.
            curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
            curl_easy_setopt(e, CURLOPT_USERAGENT, "kids-kitchen");
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
            curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
            if (curl_multi_add_handle(multi, e) != CURLM_OK) {
                curl_easy_cleanup(e);
                finishTransfer(*t, CURLE_FAILED_INIT, 0);
                continue;
            }
            live.emplace(e, std::move(t));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* e = m->easy_handle;
            // Copied now, because the message is no longer valid once its handle is removed from
            // the multi handle.
            const CURLcode code = m->data.result;
            auto it = live.find(e);
            if (it != live.end()) {
                long status = 0;
                curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
                Transfer& t = *it->second;
                curl_multi_remove_handle(multi, e);
                curl_easy_cleanup(e);
                t.errorText[CURL_ERROR_SIZE - 1] = 0;
                finishTransfer(t, code, status);
                live.erase(it);
            } else {
                curl_multi_remove_handle(multi, e);
                curl_easy_cleanup(e);
            }
        }
        // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent before
        // the poll begins makes it return at once, so a job queued since the swap above does not
        // wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Reached on stop: transfers still under way are dropped without a response.
    for (auto& [e, t] : live) {
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
    }
}

// Turns libcurl's result into a response and passes it on, directly or through a decoder. An HTTP
// error such as 404 still counts as transferred, with its status set and no error text.
void CurlHttpClient::finishTransfer(Transfer& t, int result, long status) {
    HttpResponse r;
    const std::string curlSays =
        t.errorText[0] ? std::string(" (") + t.errorText + ")" : std::string();
    // A body cut at the cap on purpose ends the transfer early; what arrived is the reply.
    if (result == CURLE_OK || (t.truncated && result == CURLE_WRITE_ERROR)) {
        r.transferred = true;
        r.truncated = t.truncated;
        r.status = static_cast<int>(status);
        // A body in an encoding that was never asked for cannot be read as sent.
        const std::string& enc = t.contentEncoding;
        std::string lower = enc;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "identity" means the body is not encoded, so it is accepted in any letter case.
        if (!enc.empty() && lower != "identity") {
            r.error = "compressed reply (Content-Encoding: " + logQuote(enc, 40) +
                      "), though no encoding was asked for";
            t.body.clear();
        }
    } else if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response larger than " + std::to_string(t.job.maxBytes) + " bytes";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
        // The address asked for was checked already: only a redirect can lead elsewhere.
        r.error = "refused redirect address (only http and https)";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_WEIRD_SERVER_REPLY) {
        // libcurl reports a status line it cannot read as an unsupported protocol.
        r.error = "the server's reply has no valid HTTP status line" + curlSays;
    } else {
        r.error = curl_easy_strerror(static_cast<CURLcode>(result));
        if (t.errorText[0]) r.error += std::string(": ") + t.errorText;
    }
    if (t.job.image) {
        if (r.transferred && r.status == 200 && r.error.empty()) {
            // Decoded elsewhere: the worker goes back to its transfers at once.
            shared_->queuePicture(shared_, {t.job.id, std::move(t.body), t.job.fitSide,
                                            t.job.timeouts.decodeSeconds, std::move(r)});
            // The decoder now owns the response and will finish it; going on would answer the
            // request twice.
            return;
        }
    } else if (r.transferred) {
        // Picture requests never carry a body: one with another status or an error reports just
        // those.
        r.body = std::move(t.body);
    }
    shared_->finish(t.job.id, std::move(r));
}

}  // namespace kk
