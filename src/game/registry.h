#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers every game component class with the scene loader's registry.
void registerGameComponents(ComponentRegistry& r);

}  // namespace kk
