// The game with the test-only components registered: the e2e runs of the test kitchen and the
// demo scene use it.
#include "app/app.h"
#include "testkit/testkit_registry.h"

int main(int argc, char** argv) { return kk::runApp(argc, argv, &kk::registerTestComponents); }
