#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the application shell's components (sound manager, menu, loading screen, exit).
void registerShellComponents(ComponentRegistry& r);

}  // namespace kk
