/*
 * Plays dish after dish on the headless clock for a set number of hours, while sending the app to
 * the background and dropping the network at intervals. Each pass applies the interruptions due,
 * reports on the hour, lets the current player queue its input and then runs one frame. A finished
 * player is replaced by a new one for the next dish; the first that fails ends the run with 1.
 */
#include "app/drivers/soak.h"

#include <cstdio>
#include <deque>
#include <memory>

#include "app/drivers/autoplay.h"
#include "platform/core/engine.h"
#include "platform/os/app_pause.h"
#include "platform/os/os_services.h"
#include "platform/os/process_memory.h"

namespace kk {

int runSoak(Engine& engine, const SoakOptions& o) {
    const Clock& clock = engine.clock();
    std::deque<std::string> recent;  // the last lines of the player, shown when a trip fails
    auto keep = [&recent](const std::string& line) {
        recent.push_back(line);
        // Bounded to 40 lines, so the log itself does not grow over a long run.
        if (recent.size() > 40) recent.pop_front();
    };
    size_t next = 0;
    int trips = 0;
    // Measured each time a trip has brought the player back to the menu: the same scene every
    // time, so hour against hour compares like with like.
    double inMenu = residentMemoryMiB();
    auto newPlayer = [&] {
        AutoplayOptions a;
        // Goes round the list, which must not be empty: with three dishes the fourth trip is the
        // first dish again. next is then one ahead, hence the next - 1 in the failure line.
        a.dish = o.dishes[next++ % o.dishes.size()];
        a.maxSeconds = 1800;  // from the trip's start
        return std::make_unique<Autoplay>(engine, keep, a);
    };
    AppPause away(engine);
    auto player = newPlayer();
    const double end = o.hours * 3600;
    // The first absence and the first network drop come one full interval into the run. -1 in
    // backAt or upAt means no return is pending.
    double nextHour = 3600, nextAway = o.backgroundEvery, backAt = -1, nextDrop = o.networkEvery,
           upAt = -1;
    while (clock.realTime() < end && !engine.quitRequested()) {
        const double now = clock.realTime();
        if (now >= nextAway) {
            away.setAway(AwayReason::Background, true);
            backAt = now + o.backgroundFor;
            // Counted from the planned time rather than from now, so frame rounding does not add
            // up over the hours.
            nextAway += o.backgroundEvery;
        }
        if (backAt >= 0 && now >= backAt) {
            away.setAway(AwayReason::Background, false);
            backAt = -1;
        }
        if (now >= nextDrop) {
            engine.os().internetReachable = false;
            upAt = now + o.networkDownFor;
            nextDrop += o.networkEvery;
        }
        if (upAt >= 0 && now >= upAt) {
            engine.os().internetReachable = true;
            upAt = -1;
        }
        if (now >= nextHour) {
            std::printf("soak: hour %.0f: %d trips, resident %.1f MiB, %.1f MiB in the menu\n",
                        nextHour / 3600, trips, residentMemoryMiB(), inMenu);
            std::fflush(stdout);
            nextHour += 3600;
        }
        // Away, the app sees no finger; its frames still run on the headless clock.
        if (!away.paused()) {
            if (player->finished()) {
                if (player->exitCode() != 0) {
                    for (const auto& l : recent) std::printf("%s\n", l.c_str());
                    std::printf("soak: trip %d to %s failed at %.0f s\n", trips + 1,
                                o.dishes[(next - 1) % o.dishes.size()].c_str(), now);
                    return 1;
                }
                ++trips;
                inMenu = residentMemoryMiB();
                // Cleared per trip, so a failure prints only lines of the trip that failed.
                recent.clear();
                player = newPlayer();
            }
            // Comes before engine.frame, so the events queued here are there for that frame; a
            // player just created gets its first call in this same pass.
            player->beforeFrame(Engine::kHeadlessFrame);
        }
        engine.frame(Engine::kHeadlessFrame);
    }
    std::printf(
        "soak: %.1f h of game time, %d trips, resident %.1f MiB at the end, %.1f MiB in the menu\n",
        clock.realTime() / 3600, trips, residentMemoryMiB(), inMenu);
    return 0;
}

}  // namespace kk
