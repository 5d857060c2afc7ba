/*
 * Passes the command-line arguments to kk::runApp and exits with its result.
 */
#include "app/app.h"

int main(int argc, char** argv) { return kk::runApp(argc, argv); }
