#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the test-only components (the test kitchen that proves the kit on its own fixture,
/// the demo scene's spinner). The game never registers them.
void registerTestComponents(ComponentRegistry& r);

}  // namespace kk
