#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers every game component class with the scene loader's registry.
void registerGameComponents(ComponentRegistry& r);

/// Puts every run-wide value of the game (the run state, the run-wide instances and marks, the
/// kit's and the dishes' counters) back to its start-of-run value. Called when a run starts, so
/// a second run in the same process (tests, soak runs) behaves like the first.
void resetRunWideState();

}  // namespace kk
