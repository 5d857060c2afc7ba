/*
 * Runs HTTP GETs through the browser's fetch and hands the answers to the requests waiting for
 * them. A started request is entered under one id in the client's waiting table, in the owner
 * table shared by all clients, and among the script's abort functions. The script gathers the
 * chunks and enforces the limits, then calls back into C++, which only queues the result. The
 * frame loop's delivery pass later decodes pictures and finishes the requests, so a request that
 * was started finishes there and not inside the callback.
 */
#include "platform/backends/web/web_http_client.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/backends/sdl/sdl_image_decode.h"

namespace kk {

namespace {

// Transfers by id, across every client: an answer for a client that is gone finds nothing.
std::unordered_map<uint32_t, WebHttpClient*>& owners() {
    // The pointers are not owning: start() adds an entry, and finished() or the client's
    // destructor removes it, so none outlives its client.
    static std::unordered_map<uint32_t, WebHttpClient*> m;
    return m;
}
// One counter serves all clients, because the owner table and the script's abort table are keyed
// by id alone.
uint32_t nextId = 1;

// clang-format off
EM_JS(void, kkFetchStart, (uint32_t id, const char* url, double maxBytes, int keepFirst,
                           double connectMs, double totalMs, double lowBytes, double lowMs), {
    const address = UTF8ToString(url);
    const max = maxBytes;
    const control = new AbortController();
    let ended = false, received = 0, reason = "", chunks = [], truncated = false, status = 0;
    let sinceCheck = 0;
    const timers = [];
    const end = (transferred, why) => {
        if (ended) return;
        ended = true;
        timers.forEach(t => { clearTimeout(t); clearInterval(t); });
        delete Module.kkFetches[id];
        let body = 0, size = 0;
        if (transferred) {
            size = chunks.reduce((n, c) => n + c.length, 0);
            // At least one byte is allocated, so an empty body still has a real pointer.
            // finished() takes over this block, while the error text is freed here after the call.
            body = _malloc(Math.max(1, size));
            let at = body;
            for (const c of chunks) { HEAPU8.set(c, at); at += c.length; }
        }
        chunks = [];
        const text = why || "";
        const n = lengthBytesUTF8(text) + 1;
        const error = _malloc(n);
        stringToUTF8(text, error, n);
        _kk_web_fetch_finished(id, transferred ? 1 : 0, status, body, size, truncated ? 1 : 0,
                               error);
        _free(error);
    };
    const stop = why => { reason = why; control.abort(); end(false, why); };
    Module.kkFetches = Module.kkFetches || {};
    Module.kkFetches[id] = () => { ended = true; control.abort(); };
    timers.push(setTimeout(() => stop("timed out after " + totalMs + " ms"), totalMs));
    const connect = setTimeout(() => stop("no reply within " + connectMs + " ms"), connectMs);
    timers.push(connect);
    timers.push(setInterval(() => {
        if (sinceCheck < lowBytes * lowMs / 1000) stop("transfer slower than " + lowBytes + " bytes/s");
        sinceCheck = 0;
    }, lowMs));
    fetch(address, {signal: control.signal, credentials: "omit", cache: "no-store",
                    redirect: "follow", referrerPolicy: "no-referrer"})
        .then(async reply => {
            clearTimeout(connect);
            status = reply.status;
            if (!reply.body) { end(true, ""); return; }
            const reader = reply.body.getReader();
            for (;;) {
                const part = await reader.read();
                // A timeout or an abort may have ended the transfer during the await; the chunk is
                // then dropped.
                if (ended) return;
                if (part.done) break;
                const bytes = part.value;
                sinceCheck += bytes.length;
                // With max 100 and 90 bytes received, a chunk of 30 either fails the transfer or,
                // with keepFirst, adds its first 10 and marks the result truncated. A chunk of
                // exactly 10 fits and marks nothing.
                if (received + bytes.length > max) {
                    if (!keepFirst) { stop("response larger than " + max + " bytes"); return; }
                    chunks.push(bytes.subarray(0, max - received));
                    received = max;
                    truncated = true;
                    control.abort();
                    break;
                }
                chunks.push(bytes);
                received += bytes.length;
            }
            end(true, "");
        })
        .catch(e => { if (!ended) end(false, reason || ("fetch failed: " + e)); });
});
// The stored function sets ended before it aborts, so the rejected fetch stays silent and C++ gets
// no callback for this id. An id that has already ended has no entry, and nothing happens.
EM_JS(void, kkFetchAbort, (uint32_t id), {
    const abort = Module.kkFetches && Module.kkFetches[id];
    if (abort) { delete Module.kkFetches[id]; abort(); }
});
// clang-format on

double ms(double seconds) { return std::max(1.0, seconds * 1000.0); }

}  // namespace

WebHttpClient::WebHttpClient() = default;

WebHttpClient::~WebHttpClient() {
    // This also covers transfers that have finished but were not delivered; for them both calls
    // find nothing to remove.
    for (auto& [id, p] : waiting_) {
        owners().erase(id);
        kkFetchAbort(id);
    }
}

HttpRequest WebHttpClient::get(std::string_view url, size_t maxBytes, bool keepFirst) {
    return start(url, maxBytes, false, 0, keepFirst);
}

HttpRequest WebHttpClient::getImage(std::string_view url, size_t maxBytes, int fitSide) {
    return start(url, maxBytes, true, fitSide, false);
}

// A refused address returns an already failed request and takes no id. Otherwise both tables are
// filled before the fetch starts, since finished() and deliverFinished() look the id up there.
HttpRequest WebHttpClient::start(std::string_view url, size_t maxBytes, bool image, int fitSide,
                                 bool keepFirst) {
    if (!allowedUrl(url)) return failed(kRefusedAddress);
    auto state = std::make_shared<AsyncState<HttpResponse>>();
    const uint32_t id = nextId++;
    waiting_[id] = {state, image, fitSide, maxBytes, timeouts.decodeSeconds};
    owners()[id] = this;
    // A string_view need not end in a zero byte, which the script's UTF8ToString relies on. The
    // script copies the text before returning, so a local string is enough.
    const std::string address(url);
    kkFetchStart(id, address.c_str(), static_cast<double>(maxBytes), keepFirst ? 1 : 0,
                 ms(timeouts.connectSeconds), ms(timeouts.totalSeconds),
                 static_cast<double>(std::max(1L, timeouts.lowSpeedBytes)),
                 ms(std::max(1.0, timeouts.lowSpeedSeconds)));
    return state;
}

void WebHttpClient::finished(uint32_t id, bool transferred, int status, uint8_t* body, size_t size,
                             bool truncated, const char* error) {
    // When the client is gone the body must still be freed, as ownership passed with the call.
    auto owner = owners().find(id);
    if (owner == owners().end()) {
        std::free(body);
        return;
    }
    WebHttpClient& self = *owner->second;
    owners().erase(owner);
    Done d;
    d.id = id;
    d.response.transferred = transferred;
    d.response.status = status;
    d.response.error = error ? error : "";
    d.response.truncated = truncated;
    if (body) d.body.assign(reinterpret_cast<const char*>(body), size);
    std::free(body);
    self.done_.push_back(std::move(d));
}

void WebHttpClient::deliverFinished() {
    // Texts all at once; at most one picture decoded a frame, so a frame holds up for one only.
    bool decoded = false;
    // The count is taken once, so a picture put back is not met again in this pass. With pictures
    // A and B and text C queued, A and C are delivered now and B stays for the next call.
    for (size_t n = done_.size(); n > 0 && !done_.empty(); --n) {
        Done d = std::move(done_.front());
        done_.pop_front();
        auto it = waiting_.find(d.id);
        if (it == waiting_.end()) continue;
        Pending& p = it->second;
        HttpResponse& r = d.response;
        if (p.image && r.ok()) {
            if (decoded) {
                // Its waiting_ entry stays too, which keeps the difference inFlight() computes
                // correct.
                done_.push_back(std::move(d));
                continue;
            }
            decoded = true;
            DecodeLimits limits;
            limits.fitSide = p.fitSide;
            // The time allowed runs from the start of decoding, not from arrival; a negative
            // setting counts as zero.
            limits.deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(std::max(0.0, p.decodeSeconds)));
            std::string why;
            if (auto img = decodeImage(d.body, why, limits))
                r.image = std::make_shared<DecodedImage>(std::move(*img));
            else
                r.error = why;
        } else if (!p.image && r.transferred) {
            r.body = std::move(d.body);
        }
        // The request is moved out first because p refers into the entry that the next line
        // erases.
        HttpRequest state = std::move(p.state);
        waiting_.erase(it);
        state->finish(std::move(r));
    }
}

}  // namespace kk

// C linkage gives the plain name the script calls, and KEEPALIVE stops the linker from dropping a
// function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void kk_web_fetch_finished(uint32_t id, int transferred, int status,
                                                           uint8_t* body, size_t size,
                                                           int truncated, const char* error) {
    kk::WebHttpClient::finished(id, transferred != 0, status, body, size, truncated != 0, error);
}
