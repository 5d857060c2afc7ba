/*
 * Keeps a set of reason bits and passes a pause or resume on only when the set turns from empty to
 * non-empty or back.
 */
#include "platform/os/app_pause.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace kk {

void AppPause::setAway(AwayReason why, bool away) {
    const bool was = paused();
    const auto bit = static_cast<uint8_t>(why);
    reasons_ = away ? reasons_ | bit : reasons_ & ~bit;
    // With reasons 1 and 4 set, clearing 1 leaves 4: still paused, nobody is told.
    if (paused() == was) return;
    const bool pause = paused();
    engine_.clock().appPaused = pause;
    engine_.audio().backend().setPaused(pause);
    engine_.applicationPause(pause);
    engine_.log().info(pause ? "app paused" : "app resumed");
}

}  // namespace kk
