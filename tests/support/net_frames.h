#pragma once
// Runs headless frames against a test server so that game time and network agree: before each
// frame every HTTP request the server is not holding is given time to finish, so a reply lands
// in the frame right after its request, whatever the machine's speed. Real-time waits are
// bounded by a deadline; running past it fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "support/test_http_server.h"

namespace kk::test {

class NetFrames {
  public:
    NetFrames(Engine& engine, const TestHttpServer& server, double realSecondsLimit = 30)
        : engine_(engine),
          server_(server),
          deadline_(std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(realSecondsLimit))) {}

    /// Waits until every request in flight is finished or held by the server.
    bool settle() {
        HttpClient& http = engine_.http();
        while (http.inFlight() > server_.held()) {
            if (std::chrono::steady_clock::now() > deadline_) {
                ADD_FAILURE() << "network did not settle before the deadline";
                return false;
            }
            http.waitForFinished(0.005);
        }
        return true;
    }
    /// Runs `n` frames of 1/60 s, each after the network settled.
    bool run(int n) {
        for (int i = 0; i < n; ++i) {
            if (!settle()) return false;
            engine_.frame(Engine::kHeadlessFrame);
        }
        return true;
    }
    bool runSeconds(double seconds) { return run(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs until `done` holds after a frame, or `maxFrames` have run; whether it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!run(1)) return false;
            if (done()) return true;
        }
        return false;
    }

  private:
    Engine& engine_;
    const TestHttpServer& server_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace kk::test
