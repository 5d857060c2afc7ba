#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the application shell's components (sound manager, menu, loading screen, exit).
void registerShellComponents(ComponentRegistry& r);

/// Puts the shell's run-wide statics (the sound manager's handle and mark) back to their
/// start-of-run values.
void resetShellRunState();

}  // namespace kk
