#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the interaction kit's component classes.
void registerInteractionComponents(ComponentRegistry& r);

/// Puts the kit's run-wide counters back to their start-of-run values.
void resetInteractionRunState();

}  // namespace kk
