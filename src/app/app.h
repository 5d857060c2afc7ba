#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/ad_options.h"

namespace kk {

struct AppOptions {
    bool headless = false;
    std::string scene;
    std::optional<double> seconds;
    unsigned long long seed = 1;
    std::string logLevel;  // "", "info" or "error"
    std::string prefsFolder;
    std::string assetsFolder;
    std::string screenshot;  // PNG of the last frame, written when the run ends
    std::string iconFeed;  // icon feed address; empty: nothing is fetched
    bool offline = false;
    bool help = false;
    std::string inputScript;  // --input: scripted taps, drags and back presses
    AdOptions ads;            // the simulated ad networks' settings
    bool autoplay = false;  // play by following the hints (headless)
    std::string autoplayDish;  // the dish the player picks in the menu
    bool window = false;       // with --autoplay: play in a window at real speed
};

/// Parses the command line; false with `error` set on a bad option.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string usage();
/// Runs the game; returns the process exit code.
int runApp(int argc, char** argv);

}  // namespace kk
