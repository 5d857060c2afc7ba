#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/ad_options.h"
#include "platform/core/component_type.h"
#include "platform/os/preferences_folder.h"

namespace kk {

struct AppOptions {
    bool headless = false;
    std::string scene;
    std::optional<double> seconds;
    unsigned long long seed = 1;
    std::string logLevel = "fault";  // --log: "off", "fault", "error" or "info"
    bool logSounds = false;          // --log-sounds: the sound lines are shown whatever the level
    std::string prefsFolder;
    std::string assetsFolder;
    std::string artFolder;   // --art: the rasterized pictures
    std::string screenshot;  // PNG of the last frame, written when the run ends
    int width = 1280;        // --size: the window's size, or the headless screen's, in pixels
    int height = 720;
    std::string stageShots;  // --stage-shots: a folder for a picture around each player action
    std::string iconFeed;    // icon feed address; empty: nothing is fetched
    bool offline = false;
    bool help = false;
    bool version = false;
    bool listComponents = false;  // --components: print the registered classes and exit
    std::string inputScript;      // --input: scripted taps, drags and back presses
    AdOptions ads;                // the simulated ad networks' settings
    bool autoplay = false;        // play by following the hints (headless)
    std::string autoplayDish;     // the dish the player picks in the menu
    double autoplayIdleSeconds =
        30;               // --autoplay-idle S: the player gives up after S with nothing shown
    bool window = false;  // with --autoplay: play in a window at real speed
    std::optional<unsigned long long> clumsy;  // --clumsy SEED: a clumsy child plays first
    double clumsySeconds = 40;                 // --clumsy-for S: for this long
    std::optional<double> soakHours;           // --soak H: menu, every dish, menu, for H hours
    bool frameReport = false;                  // --frame-report: frame times when the run ends
};

/// Parses the command line; false with `error` set on a bad option.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string usage();
/// Runs the game; returns the process exit code. `registerExtra`, when given, registers
/// components beyond the game's own (the test-only build's test kitchen).
int runApp(int argc, char** argv, void (*registerExtra)(ComponentRegistry&) = nullptr);

class Log;
class OsServices;
/// Sets where the stored settings live, the same for a run in a window and a headless one:
/// `chosen` (--prefs) when given, else the platform's preferences folder found from `env`, with
/// the folder older headless runs used as the one to take settings over from. Without any
/// usable folder the settings are kept in memory for the run, with an error line; they are
/// never written into the folder the game was started from.
void choosePreferencesFolder(OsServices& os, const std::string& chosen, const UserEnvironment& env,
                             Log& log);

/// The folders of the game's scenes, sounds and built art.
struct AssetFolders {
    std::string assets;  // holds scenes/ and sound/
    std::string art;     // the rasterized pictures
};
/// Where an installed game's data folder lies from the folder of its binary: the configured
/// install folders' relative path ("../share/kids-kitchen" by default, "../share/games/
/// kids-kitchen" from games/ in Debian's games layout), so a moved prefix still works.
extern const char* const kInstalledDataFromBin;
/// Looks for assets/ and art/ beside the binary at `exe` (a build tree), then in `dataFromBin`
/// from its folder (the installed layout). `assetsOverride` (--assets) replaces the assets
/// folder, `artOverride` (--art) the art folder; given only --assets, the art is the one found
/// for the binary, else an art/ beside the named assets folder. Empty folders when nothing is
/// found.
AssetFolders findAssetFolders(const std::string& exe, const std::string& assetsOverride,
                              const std::string& artOverride = {},
                              const std::string& dataFromBin = kInstalledDataFromBin);

}  // namespace kk
