#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the application shell's components (sound manager, menu, loading screen, exit).
void registerShellComponents(ComponentRegistry& r);

/// Puts every run-wide static of the shell and the ad manager back to its start-of-run value,
/// so one process can run several engines one after another (tests, soak runs).
void resetRunWideState();

}  // namespace kk
