#include "recipes/baryani/baryani_mixing_controller.h"

namespace kk {

// Horizontal at its own height (z -1): 0.001 a counted step, done at 0.2 (the 200th); the pot's
// ingredients animate while it counts; the counter is logged in its shortest form. Without the
// kitchen's manager it stays where it is.
constinit const RubbedToolRow<BaryaniManager> BaryaniMixingController::kRow{
    .type = "BaryaniMixingController",
    .path = {DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f},
    .hand = &BaryaniManager::handBaryaniMixer,
    .clip = {&SoundManager::wiskMixing, RubSound::PlayEffect},
    .done = &BaryaniManager::BaryaniMixingCompleted,
    .animation = {.node = &BaryaniManager::ingredientsParent},
    .log = CounterLog::Short,
    .movesWithoutManager = false,
};

}  // namespace kk
