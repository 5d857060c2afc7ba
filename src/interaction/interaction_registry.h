#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the interaction kit's component classes.
void registerInteractionComponents(ComponentRegistry& r);

}  // namespace kk
