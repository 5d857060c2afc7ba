#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers every game component class with the scene loader's registry.
void registerGameComponents(ComponentRegistry& r);

/// Puts the run-wide values of the game that are still statics (the ad manager's handle) back to
/// their start-of-run value; every other run-wide value lives in the engine's run objects.
/// Called when a run starts, so a second run in the same process (tests, soak runs) behaves like
/// the first.
void resetRunWideState();

}  // namespace kk
