#include "testkit/testkit_registry.h"

namespace kk {

void registerTestComponents(ComponentRegistry&) {}

}  // namespace kk
