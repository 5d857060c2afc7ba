#pragma once
// The project's icon feed server (tools/icon_feed_server.py) in a mode, run as a child process
// on 127.0.0.1 for the length of a test. Its request lines ("GET /path", "dropped: /path") are
// read from its output to count what the game asked for.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kk::test {

class FeedServerProcess {
  public:
    explicit FeedServerProcess(const std::string& mode) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, 2);
            ::close(out[0]);
            const std::string script = std::string(KK_SOURCE_DIR) + "/tools/icon_feed_server.py";
            ::execlp("python3", "python3", script.c_str(), "--port", "0", "--mode", mode.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (feedUrl_.empty() && std::chrono::steady_clock::now() < deadline) {
            readLines();
            for (const std::string& l : lines_)
                if (l.rfind("icon feed: ", 0) == 0) feedUrl_ = l.substr(11);
            if (feedUrl_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~FeedServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    FeedServerProcess(const FeedServerProcess&) = delete;
    FeedServerProcess& operator=(const FeedServerProcess&) = delete;

    /// The feed's address; empty when the server did not start.
    const std::string& feedUrl() const { return feedUrl_; }
    /// The server's address followed by `target`.
    std::string url(const std::string& target) const {
        return feedUrl_.substr(0, feedUrl_.size() - std::string("/feed.json").size()) + target;
    }
    /// Lines the server printed for requests of `target`, answered ("GET") or dropped.
    int hits(const std::string& target) {
        readLines();
        int n = 0;
        for (const std::string& l : lines_) n += l == "GET " + target || l == "dropped: " + target;
        return n;
    }
    /// Waits (real time, at most `seconds`) until the server has printed `count` lines for
    /// `target`: its output can lag behind the reply the game already holds.
    bool waitForHits(const std::string& target, int count, double seconds = 5) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (hits(target) < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

  private:
    void readLines() {
        char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) pending_.append(buf, size_t(n));
        for (size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
            lines_.push_back(pending_.substr(0, nl));
            pending_.erase(0, nl + 1);
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::string feedUrl_;
};

}  // namespace kk::test
