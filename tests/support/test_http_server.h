/*
 * Accepts connections on one thread and hands each socket to a new thread, which reads the request
 * head, records it, picks the reply by target and sends it. The reply table, the log, the held
 * counts and the stop flag are shared between these threads and the test, all under one mutex. One
 * condition variable wakes held and delayed replies, on release or on shutdown. Replies should be
 * set before the client asks, since an unknown target gets a 404.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed replies by request target, replies held
// until released, slow replies, and a record of every request. Each connection is served on
// its own thread and closed after one reply; stopping the server ends every wait at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kk::test {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    double delaySeconds = 0;  // real time before the reply is sent
    bool hold = false;        // sent only once the target is released
    bool chunked = false;     // sent without a Content-Length
    // Replaces the status, headers and body, while hold and delaySeconds still apply.
    std::string raw;          // when set, sent exactly as it is instead (a broken server)
};

inline Reply rawReply(std::string bytes) {
    Reply r;
    r.raw = std::move(bytes);
    return r;
}

inline Reply redirectTo(std::string location, int status = 302) {
    Reply r;
    r.status = status;
    r.headers.push_back({"Location", std::move(location)});
    return r;
}

class TestHttpServer {
  public:
    struct Request {
        std::string target;
        std::string head;  // request line and headers as received
    };

    TestHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd_ < 0) throw std::runtime_error("socket");
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so servers in parallel test runs do not
        // collide. The chosen number is read back with getsockname below.
        a.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listenFd_, 64) != 0)
            throw std::runtime_error("bind/listen");
        socklen_t len = sizeof a;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket listens and port_ is known.
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }

    ~TestHttpServer() {
        {
            // Set under the mutex so that a thread between checking its wait condition and going
            // to sleep cannot miss the notify.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        // The accept thread must end first: after that nothing adds to threads_, and the swap
        // below takes them all.
        acceptThread_.join();
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_);
            threads.swap(threads_);
        }
        // Joined without holding the mutex, because the serving threads need it to see the stop
        // flag and finish.
        for (auto& t : threads) t.join();
        ::close(listenFd_);
    }

    int port() const { return port_; }
    std::string url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }

    // Replaces the whole reply for later requests. A request already held reads the table again
    // once released, so it sends the newer reply.
    void set(const std::string& target, Reply r) {
        std::lock_guard lock(m_);
        replies_[target] = std::move(r);
    }
    /// Sends the replies held for `target` and stops holding it.
    void release(const std::string& target) {
        {
            std::lock_guard lock(m_);
            replies_[target].hold = false;
            // With two requests held for /a and one for /b, releasing /a takes held_ from 3 to 1
            // at once. NetFrames::settle compares this count with the requests in flight, so it
            // then waits for the two released replies.
            held_ -= heldFor_[target];  // counted off now, not when the threads wake
            heldFor_[target] = 0;
        }
        cv_.notify_all();
    }

    // Compares the full target, query string included. Requests are logged before their reply is
    // looked up, so held and unknown ones count too.
    int hits(const std::string& target) const {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& r : log_) n += r.target == target;
        return n;
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(m_);
        return log_;
    }
    /// Requests received and not answered yet because their target is held.
    int held() const {
        std::lock_guard lock(m_);
        return held_;
    }

  private:
    void acceptLoop() {
        for (;;) {
            {
                std::lock_guard lock(m_);
                if (stop_) return;
            }
            pollfd p{listenFd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to the stop flag even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            // Held while the thread is added. The new thread's first step also takes the mutex, so
            // it waits until the list is updated.
            std::lock_guard lock(m_);
            threads_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    bool stopping() {
        std::lock_guard lock(m_);
        return stop_;
    }

    void serve(int fd) {
        std::string in;
        char buf[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Reads until the blank line that ends the headers, and gives up after 5 s or once 16384
        // bytes are in. A request body is not waited for.
        while (in.find("\r\n\r\n") == std::string::npos && in.size() < 16384) {
            if (stopping() || std::chrono::steady_clock::now() > until) return;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, size_t(n));
        }
        // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
        // position 4, "/a". With no space at all both searches fail and the connection closes
        // without a reply.
        size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        std::string target = in.substr(sp1 + 1, sp2 - sp1 - 1);
        Reply reply;
        {
            // A unique_lock, since the waits below must give up the mutex while they sleep.
            std::unique_lock lock(m_);
            log_.push_back({target, in.substr(0, in.find("\r\n\r\n"))});
            auto it = replies_.find(target);
            if (it == replies_.end()) {
                reply.status = 404;
                reply.body = "not found";
            } else {
                reply = it->second;
                if (reply.hold) {
                    ++held_;
                    ++heldFor_[target];
                    // Looks the target up again at each wake-up, because a release of another
                    // target wakes this thread too.
                    cv_.wait(lock, [&] { return stop_ || !replies_[target].hold; });
                    if (stop_) return;
                    reply = replies_[target];
                }
            }
            // The wait returns true only when the server is stopping, and then nothing is sent.
            // False means the full delay has passed. For a held reply the delay starts after its
            // release.
            if (reply.delaySeconds > 0 &&
                cv_.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                             [&] { return stop_; }))
                return;
        }
        // Works on a copy with the mutex released, so a slow client does not block other requests.
        const std::string out = reply.raw.empty() ? formed(reply) : reply.raw;
        size_t sent = 0;
        while (sent < out.size()) {
            // MSG_NOSIGNAL turns a connection closed by the client into an error return instead of
            // a SIGPIPE that would end the test process. A send may take only part of the bytes,
            // hence the loop.
            ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (size cap, timeout)
            sent += size_t(n);
        }
    }

    static std::string formed(const Reply& reply) {
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                          " Test\r\nConnection: close\r\nContent-Type: " + reply.contentType +
                          "\r\n";
        for (auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
        if (reply.chunked) {
            char size[32];
            // Chunk sizes are hexadecimal: an 11-byte body is announced as "b".
            std::snprintf(size, sizeof size, "%zx", reply.body.size());
            out += "Transfer-Encoding: chunked\r\n\r\n";
            // An empty body writes no chunk of its own, because a chunk of size zero already marks
            // the end.
            if (!reply.body.empty()) out += std::string(size) + "\r\n" + reply.body + "\r\n";
            out += "0\r\n\r\n";
        } else {
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
        }
        return out;
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    // Guards the fields from stop_ down. Mutable so that the const getters can lock it.
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    int held_ = 0;
    std::map<std::string, Reply> replies_;
    // Held requests per target. held_ is their sum, so both change together under the mutex.
    std::map<std::string, int> heldFor_;
    std::vector<Request> log_;
    std::vector<std::thread> threads_;
};

}  // namespace kk::test
