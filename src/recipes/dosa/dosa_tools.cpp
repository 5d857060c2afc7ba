#include "recipes/dosa/dosa_tools.h"

namespace kk {

// Horizontal at its own height (z -1): 0.001 a counted step, done at 0.2 (the 200th). The
// mixing animation is shown as it starts; a release stops it without clearing its flag, and it
// is stopped once more after the manager's step.
constinit const RubbedToolRow<DosaMakingManager> RiceMixerController::kRow{
    .type = "RiceMixerController",
    .path = {DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f},
    .hand = &DosaMakingManager::handRiceMixer,
    .clip = {&SoundManager::wiskMixing, RubSound::OneShot},
    .done = &DosaMakingManager::RiceMixingCompleted,
    .animation = {.node = &DosaMakingManager::mixerAnimation,
                  .show = true,
                  .release = ReleaseAnimation::StopKeepFlag,
                  .stopWhenDone = true},
};

// Horizontal at its own height (z -1): from 0.4, 0.01 a counted step, done at 1.0 (the 61st);
// the dosa's scale is the counter (flat in z), logged in its shortest form.
constinit const RubbedToolRow<DosaMakingManager> DoiDoaSpreadingController::kRow{
    .type = "DoiDoaSpreadingController",
    .path = {DragPathSpec::X, 0.4f, 0.01f, 1.0f, -1.0f},
    .hand = &DosaMakingManager::handDoi,
    .clip = {&SoundManager::souceSpreading, RubSound::PlayEffect},
    .done = &DosaMakingManager::DosaApreadingCompleted,
    .grows = {&DosaMakingManager::dosaLayerOnPan, 0},
    .log = CounterLog::Short,
};

}  // namespace kk
