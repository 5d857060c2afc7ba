#pragma once
// The soak: headless from the start-up scene, the follow-the-hints player goes from the menu to
// each dish in turn and back, for hours of game time, while the app is sent to the background
// and back and the network drops and returns on a timetable. It reports the resident memory
// every hour and ends with exit code 1 as soon as a trip fails.
#include <string>
#include <vector>

namespace kk {

class Engine;

struct SoakOptions {
    double hours = 8;
    std::vector<std::string> dishes{"2CholayBathuray", "3Samosay", "4Dosa", "5VadaPau", "6Baryani"};
    double backgroundEvery = 300;  // seconds between trips to the background
    double backgroundFor = 5;
    double networkEvery = 120;  // seconds between network drops
    double networkDownFor = 30;
};

/// Runs the soak on the headless clock from the scene already loaded (the start-up scene);
/// prints its hourly lines to stdout. 0 when every trip ended back in the menu.
int runSoak(Engine& engine, const SoakOptions& options);

}  // namespace kk
