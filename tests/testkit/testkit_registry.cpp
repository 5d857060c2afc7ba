/*
 * Adds the demo spinner and the test kitchen's parts to one registry.
 */
#include "testkit/testkit_registry.h"

#include "testkit/demo_spinner.h"
#include "testkit/test_kitchen.h"

namespace kk {

void registerTestComponents(ComponentRegistry& r) {
    r.add(DemoSpinner::type());
    registerTestKitchen(r);
}

}  // namespace kk
