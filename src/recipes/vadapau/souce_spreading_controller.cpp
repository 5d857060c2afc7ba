#include "recipes/vadapau/souce_spreading_controller.h"

#include "recipes/vadapau/vada_pau_flow.h"

namespace kk {

// Horizontal at its own height (z -1): from 0.4, 0.01 a counted step, done at 1.0 (the 61st).
// The sauce on the bun and the spoon's own sauce are started and stopped together, and go on
// when the child lets go; the counter is logged with six decimals.
constinit const RubbedToolRow<VadaPauManager> SouceSpreadingController::kRow{
    .type = "SouceSpreadingController",
    .path = {DragPathSpec::X, 0.4f, 0.01f, 1.0f, -1.0f},
    .hand = &VadaPauManager::handSouceSpreading,
    .clip = {&SoundManager::souceSpreading, RubSound::OneShot},
    .done = &VadaPauManager::VadaPauSouceSpreadingCompleted,
    .animation = {.node = &VadaPauManager::souceLayerOnBun,
                  .own = &vadapau::kSauceOnSpoon,
                  .release = ReleaseAnimation::Keep},
    .log = CounterLog::Fixed,
};

}  // namespace kk
