#include "testkit/testkit_registry.h"

#include "testkit/demo_spinner.h"

namespace kk {

void registerTestComponents(ComponentRegistry& r) { r.add(DemoSpinner::type()); }

}  // namespace kk
