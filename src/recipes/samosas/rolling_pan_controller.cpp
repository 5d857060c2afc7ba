#include "recipes/samosas/rolling_pan_controller.h"

namespace kk {

// Vertical at its own x (z -1): from 0.45, 0.003 a counted step, done at 0.77 (the 107th); the
// sheet's scale is the counter.
constinit const RubbedToolRow<SamosasManager> RollingPanController::kRow{
    .type = "RollingPanController",
    .path = {DragPathSpec::Y, 0.45f, 0.003f, 0.77f, -1.0f},
    .hand = &SamosasManager::handSamosaPatiMaking,
    .clip = {&SoundManager::rollingPan, RubSound::OneShot},
    .done = &SamosasManager::DoughMakingWithRollingPanCompleted,
    .grows = {&SamosasManager::samosaPati, 1},
};

}  // namespace kk
