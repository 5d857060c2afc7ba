#include "app/app.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ads/server_icon_ad.h"
#include "ads/simulated_ads.h"
#include "app/drivers/autoplay.h"
#include "app/drivers/input_script.h"
#include "app/drivers/soak.h"
#include "app/option_values.h"
#include "game/registry.h"
#include "platform/audio/recording_audio.h"
#include "platform/backends/sdl/sdl_asset_files.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_log_sink.h"
#include "platform/backends/sdl/sdl_os.h"
#include "platform/backends/sdl/sdl_screenshot.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/frame_times.h"
#ifdef __EMSCRIPTEN__
#include "app/web_probe.h"
#include "platform/backends/web/web_http_client.h"
#include "platform/backends/web/web_loop.h"
#include "platform/backends/web/web_settings_files.h"
#else
#include "platform/net/curl_http_client.h"
#endif
#include "platform/os/os_services.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/camera.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {

// `arg` is an empty string for a plain flag and must not be null: usage reads its first character
// to decide whether to print it.
struct OptionDoc {
    const char* name;
    const char* arg;
    const char* help;
};
// Serves only the help text. parseOptions compares the names on its own, so a new option has to be
// added in both places.
constexpr OptionDoc kOptions[] = {
    {"--headless", "",
     "no window and no audio device; a virtual clock of 1/60 s per frame, as fast as the CPU "
     "allows"},
    {"--scene", "NAME", "start in this scene (a scene name or a scene file path)"},
    {"--seconds", "N",
     "stop after N seconds of run time and exit 0, also while a panel holds game time (with "
     "--autoplay: 1 only if the player was stuck)"},
    {"--size", "WxH", "the window's size, or the headless screen's, in pixels (default 1280x720)"},
    {"--autoplay", "",
     "play the scene headless by following its hints; exit 0 when the dish is complete, 1 when "
     "stuck"},
    {"--window", "", "with --autoplay: play in a window at real speed instead of headless"},
    {"--clumsy", "SEED",
     "a clumsy child plays first (random taps, drags, two fingers), then --autoplay takes over"},
    {"--clumsy-for", "S", "with --clumsy: seconds of game time of mischief (default 40)"},
    {"--soak", "H",
     "headless from the start-up scene: menu, every dish in turn, menu, for H hours of game time, "
     "sent to the background every 5 min and offline 30 s of every 2 min; memory every hour"},
    {"--autoplay-idle", "S",
     "with --autoplay: seconds of frames with nothing indicated before the player gives up "
     "(default 30)"},
    {"--autoplay-dish", "SCENE",
     "started outside a kitchen, the player picks this dish in the menu and comes back (default "
     "2CholayBathuray)"},
    {"--screenshot", "FILE",
     "when the run ends, however it ends, save the last frame as a PNG (drawn in software; no "
     "display needed)"},
    {"--stage-shots", "DIR",
     "with --autoplay: save DIR/NNN-before.png as each player action starts, NNN-during.png half "
     "way through it"},
    {"--seed", "N", "seed of the random numbers"},
    {"--log", "LEVEL",
     "print the log to stderr from LEVEL up: fault (the default: what failed in the game itself, "
     "as a scene or picture that cannot be read, a setting not saved, a refused request), error "
     "(also the components' error-level diagnostics), info (every line) or off"},
    {"--prefs", "DIR", "folder of the stored settings (default: the user's preferences folder)"},
    {"--assets", "DIR",
     "folder holding scenes/ and sound/ (default: assets/ beside the game, or its installed data "
     "folder)"},
    {"--art", "DIR",
     "folder of the rasterized pictures (default: art/ beside the game or in its installed data "
     "folder, else beside --assets)"},
    {"--icon-feed", "URL",
     "address of the cross-promotion icon feed (http or https); without it no icons are fetched. "
     "The feed arrives in real time: a headless run of a few game seconds ends first (give it "
     "thousands)"},
    {"--offline", "", "report the internet as unreachable"},
    {"--log-sounds", "",
     "log each sound played and each volume the sound switches set, and print those lines "
     "whatever --log says"},
    {"--input", "FILE",
     "play scripted input: lines \"TIME tap NODE|X,Y [SECONDS]\", \"TIME drag FROM TO [SECONDS]\", "
     "\"TIME back\"; with --autoplay, the script first"},
    {"--frame-report", "",
     "when the run ends, print the number of frames, the median, 99th percentile and slowest "
     "frame time in ms and the slowest frame's scene (in a window: real time from one frame's "
     "start to the next; headless: the engine's work in each frame)"},
    {"--components", "", "print the component classes this build registers, one a line, and exit"},
    {"--help", "", "print the options, one line each, and the exit codes (also -h)"},
    {"--version", "", "print the game's version and exit"},
};

// The exit codes, listed once here for --help (and the man page made from it).
constexpr const char* kExitCodes =
    "exit codes:\n"
    "  0  the run ended as asked: its time was up, the game was quit, the dish was complete\n"
    "  1  the run failed: the player was stuck or the game was quit before the dish was done, the\n"
    "     first scene could not start, pictures could not be read, the screenshot not written\n"
    "  2  a usage error or nothing to run: a bad option, --input or --ads file, no assets or art\n"
    "     folder, no window\n";

// --log's value as the lowest level shown; "off" shows none.
std::optional<LogLevel> logLevelOption(const std::string& v) {
    // parseOptions lets only four words through, so the last return stands for "fault".
    if (v == "off") return std::nullopt;
    if (v == "info") return LogLevel::Info;
    if (v == "error") return LogLevel::Error;
    return LogLevel::Fault;
}

// The lower bound of 0 and the upper bound of 1e9 keep the result in the range that the casts to
// unsigned long long in parseOptions can hold.
bool parseNumber(const std::string& s, double& out) { return parseNumberIn(s, 0, 1e9, out); }

// "1560x720": two whole numbers of pixels, each in a size a screen can have.
bool parseSize(const std::string& s, int& w, int& h) {
    // "1560x720" splits at index 4 into "1560" and "720"; without an x there is nothing to split
    // and the text is refused.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    double dw = 0, dh = 0;
    if (!parseNumberIn(s.substr(0, x), 64, 8192, dw) ||
        !parseNumberIn(s.substr(x + 1), 64, 8192, dh))
        return false;
    // A value such as 800.5 is within the range but is no whole number of pixels. `w` and `h` are
    // written only after both halves pass, so a refused size leaves them alone.
    if (dw != std::floor(dw) || dh != std::floor(dh)) return false;
    w = int(dw);
    h = int(dh);
    return true;
}

// The platform's and the game's components, and the extra ones of a test build.
void registerComponents(ComponentRegistry& r, void (*registerExtra)(ComponentRegistry&)) {
    // Used both for the --components list and for the real run, so the list matches what scenes
    // can be built from. `registerExtra` may be null.
    registerPlatformComponents(r);
    registerGameComponents(r);
    if (registerExtra) registerExtra(r);
}

// Runs the window's frames until the run ends and returns `end()`, the run's exit code. The
// browser drives the frames itself: there this never returns, and `end` is called in the last
// frame; `fixedStep` plays 1/60 s frames as fast as the page draws them (see BrowserLoopOptions).
template <class End>
int runWindow(Engine& engine, SdlWindow& window, std::optional<double> seconds, bool fixedStep,
              End end) {
#ifdef __EMSCRIPTEN__
    BrowserLoopOptions o;
    o.fixedStep = fixedStep;
    o.seconds = seconds;
    o.onEnd = end;
    runInBrowser(engine, window, std::move(o));
#else
    (void)engine;
    (void)fixedStep;
    // Outside the browser this blocks until the window's run is over, and only then is the exit
    // code worked out. `fixedStep` has no effect here.
    window.run(seconds);
    return end();
#endif
}

bool hasScenes(const std::filesystem::path& assets) {
    // With an error code the check answers false for a missing or unreadable folder instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_directory(assets / "scenes", ec);
}

}  // namespace

#ifndef KK_DATA_FROM_BIN
// A build can define another path to suit its layout. Being relative to the program's folder, the
// default still holds when the whole installation is moved.
#define KK_DATA_FROM_BIN "../share/kids-kitchen"
#endif
const char* const kInstalledDataFromBin = KK_DATA_FROM_BIN;

AssetFolders findAssetFolders(const std::string& exe, const std::string& assetsOverride,
                              const std::string& artOverride, const std::string& dataFromBin) {
    namespace fs = std::filesystem;
    // Receives the errors of the calls below so that they do not throw; a failed check simply
    // counts as no folder.
    std::error_code ec;
    // Resolving links first means that a program started through a symbolic link looks beside the
    // real file, not beside the link.
    fs::path bin = fs::weakly_canonical(fs::path(exe), ec).parent_path();
    AssetFolders out;
    // The program's own folder comes first, then the installed data. For a program in /usr/bin the
    // default second base normalizes to /usr/share/kids-kitchen.
    for (const fs::path& base : {bin, bin / dataFromBin}) {
        // An assets folder counts only if it contains scenes, so an unrelated folder of that name
        // does not end the search.
        if (!hasScenes(base / "assets")) continue;
        out.assets = (base / "assets").lexically_normal().string();
        if (fs::is_directory(base / "art", ec))
            out.art = (base / "art").lexically_normal().string();
        // The first match ends the search even if it has no art, so the two folders found here
        // come from the same base.
        break;
    }
    // The given folder is taken as it is, without looking for scenes in it. Art found by the
    // search above is kept; only when there was none is the neighbour tried, so /tmp/k/assets
    // leads to /tmp/k/art.
    if (!assetsOverride.empty()) {
        out.assets = assetsOverride;
        const fs::path beside = fs::path(assetsOverride) / ".." / "art";
        if (out.art.empty() && fs::is_directory(beside, ec))
            out.art = beside.lexically_normal().string();
    }
    // Comes last so that it beats both the search and the folder beside --assets. Whether it
    // exists is checked in runApp.
    if (!artOverride.empty()) out.art = artOverride;
    return out;
}

std::string usage() {
    std::string s =
        "Usage: kids-kitchen [options]\n\n"
        "A cooking game for young children: pick a dish and cook it, guided by pictures and "
        "sounds.\n\noptions:\n";
    // One line each, however long its help (a fixed buffer would cut it and its line end).
    const auto line = [&s](const char* name, const char* arg, const char* help) {
        const std::string left = std::string(name) + (*arg ? std::string(" ") + arg : "");
        // Pads the left part to 20 characters and adds one space. "--seconds N" has 11 characters
        // and gets 9 more; "--autoplay-dish SCENE" has 21, so it gets a single filler and its help
        // starts further right.
        s += "  " + left + std::string(left.size() < 20 ? 20 - left.size() : 1, ' ') + " " + help +
             "\n";
    };
    for (auto& o : kOptions) line(o.name, o.arg, o.help);
    // The ad options come from the table beside their parser and are printed in the same layout.
    for (auto& o : adOptionDocs()) line(o.name, o.arg, o.help);
    return s + kExitCodes;
}

bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    // An option with a value moves `i` onto that value, and the loop's own step then passes it.
    // Options that simply store a value can be repeated, and the last one wins. The first error
    // stops the loop with `out` partly filled, so the caller must not use it then.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) { return takeOptionValue(args, i, v, error); };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--window") {
            out.window = true;
        } else if (a == "--clumsy") {
            double d;
            if (!value(v)) return false;
            // The range check alone would accept 2.5; comparing with the floor refuses it, so the
            // cast below loses nothing.
            if (!parseNumber(v, d) || d != std::floor(d))
                return error = "--clumsy needs a whole number", false;
            out.clumsy = static_cast<unsigned long long>(d);
            // The mischief is only the opening act of the autoplay player, so asking for it turns
            // that player on as well.
            out.autoplay = true;
        } else if (a == "--soak") {
            double h;
            if (!value(v)) return false;
            // The smallest value, 0.001 hours, is 3.6 seconds of game time.
            if (!parseNumberIn(v, 0.001, 1000, h))
                return error = "--soak needs hours (0.001 to 1000)", false;
            out.soakHours = h;
            out.headless = true;
        } else if (a == "--clumsy-for") {
            if (!value(v)) return false;
            if (!parseNumberIn(v, 0, 3600, out.clumsySeconds))
                return error = "--clumsy-for needs seconds (0 to 3600)", false;
        } else if (a == "--autoplay-idle") {
            if (!value(v)) return false;
            if (!parseNumberIn(v, 1, 1e6, out.autoplayIdleSeconds))
                return error = "--autoplay-idle needs seconds (1 to 1000000)", false;
        } else if (a == "--autoplay-dish") {
            if (!value(out.autoplayDish)) return false;
        } else if (a == "--frame-report") {
            out.frameReport = true;
        } else if (a == "--components") {
            out.listComponents = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--seconds") {
            double d;
            if (!value(v)) return false;
            if (!parseNumber(v, d)) return error = "--seconds needs a number of seconds", false;
            out.seconds = d;
        } else if (a == "--seed") {
            double d;
            if (!value(v)) return false;
            if (!parseNumber(v, d)) return error = "--seed needs a whole number", false;
            out.seed = static_cast<unsigned long long>(d);
        } else if (a == "--log") {
            if (!value(out.logLevel)) return false;
            if (out.logLevel != "info" && out.logLevel != "error" && out.logLevel != "fault" &&
                out.logLevel != "off")
                return error = "--log takes fault, error, info or off", false;
        } else if (a == "--prefs") {
            if (!value(out.prefsFolder)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--stage-shots") {
            if (!value(out.stageShots)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height))
                return error = "--size needs WIDTHxHEIGHT, each 64 to 8192 pixels", false;
        } else if (a == "--assets") {
            if (!value(out.assetsFolder)) return false;
        } else if (a == "--art") {
            if (!value(out.artFolder)) return false;
        } else if (a == "--icon-feed") {
            if (!value(out.iconFeed)) return false;
            // Checked while parsing, so that a bad address is a usage error with exit code 2,
            // before the engine exists.
            if (!HttpClient::allowedUrl(out.iconFeed))
                return error = "--icon-feed needs an http or https address", false;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--log-sounds") {
            // Two switches are needed: the static one belongs to the sound code, while the option
            // is handed to the log in runApp so that the lines are printed at whatever level --log
            // sets.
            SoundManager::logSounds = true;
            out.logSounds = true;
        } else if (a == "--input") {
            if (!value(out.inputScript)) return false;
        } else if (int r = parseAdOption(args, i, out.ads, error); r != 0) {
            if (r < 0) return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

void choosePreferencesFolder(OsServices& os, const std::string& chosen, const UserEnvironment& env,
                             Log& log) {
    // Cleared first, so that a chosen folder, or Android's, does not stay paired with a former one
    // from an earlier call.
    os.formerPreferencesFolder.clear();
    if (!chosen.empty()) {
        os.preferencesFolder = chosen;
        return;
    }
#if defined(__ANDROID__)
    (void)env;
    os.preferencesFolder = SdlOs::defaultPreferencesFolder();
#else
    os.preferencesFolder = userPreferencesFolder(env);
    os.formerPreferencesFolder = formerPreferencesFolder(env);
#endif
    // Reached only when no folder was chosen. An empty path is not fatal: the run goes on and only
    // loses its settings at the end.
    if (os.preferencesFolder.empty())
        log.fault(
            "settings: no folder to keep them in (no absolute XDG_DATA_HOME or HOME, and no home "
            "in the password database); they are kept in memory for this run");
}

int runApp(int argc, char** argv, void (*registerExtra)(ComponentRegistry&)) {
#ifdef __GLIBC__
    // A picture's decoded pixels are megabytes that live for a moment. Left to itself the C
    // library raises its mapping threshold after the first such block is freed and serves the
    // next ones from the heap, which it keeps: a kitchen's first draw then leaves its peak
    // resident. With a fixed threshold every such block goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    AppOptions opt;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fprintf(stderr, "kids-kitchen: %s; try --help\n", error.c_str());
        return 2;
    }
    // The informational options are answered before folders, engine or window are touched, so they
    // work on a machine without assets or a screen. If several are given, help comes before
    // version, and version before the component list.
    if (opt.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("kids-kitchen %s\n", KK_VERSION);
        return 0;
    }
    if (opt.listComponents) {
        ComponentRegistry registry;
        registerComponents(registry, registerExtra);
        for (const std::string& n : registry.names()) std::printf("%s\n", n.c_str());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    opt.headless = false;  // a page always draws: the player plays in its canvas
#else
    // Decided after parsing, so --autoplay and --window work in either order. An explicit
    // --headless, or the one implied by --soak, is not undone by --window.
    if (opt.autoplay && !opt.window) opt.headless = true;
#endif
    std::error_code ec;
#ifdef __ANDROID__
    // Inside the package there is no folder to find (and /proc/self/exe is the app process):
    // SDL's file calls reach the package's assets.
    const AssetFiles& files = packageFiles();
    const AssetFolders folders{kPackageAssetsDir, kPackageArtDir};
#else
    const AssetFiles& files = AssetFiles::folders();
    // The link names the running file even when the shell found the game through PATH, where
    // argv[0] may be a bare name. If it cannot be read, argv[0] is the fallback.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const AssetFolders folders = findAssetFolders(ec || exe.empty() ? std::string(argv[0]) : exe,
                                                  opt.assetsFolder, opt.artFolder);
    if (folders.assets.empty()) {
        std::fprintf(stderr,
                     "kids-kitchen: no assets folder beside the game or in %s from it (give one "
                     "with --assets DIR)\n",
                     kInstalledDataFromBin);
        return 2;
    }
    // The second test is for --art, which findAssetFolders takes unchecked. The message names
    // either the places searched or the folder that was given.
    if (folders.art.empty() || !std::filesystem::is_directory(folders.art, ec)) {
        std::fprintf(stderr, "kids-kitchen: no art folder %s%s (give one with --art DIR)\n",
                     folders.art.empty() ? "beside the game, in its data folder or beside " : "",
                     folders.art.empty() ? folders.assets.c_str() : folders.art.c_str());
        return 2;
    }
#endif
    const std::string& assets = folders.assets;

    // Declared before the engine, so SDL shuts down (its D-Bus link too) once the engine is gone.
#ifdef __EMSCRIPTEN__
    Engine::setHttpFactory(&WebHttpClient::make);
#else
    Engine::setHttpFactory(&CurlHttpClient::make);
#endif
    struct SdlShutdown {
        // As a destructor it runs on each return below, early failures included.
        ~SdlShutdown() { SDL_Quit(); }
    } sdlShutdown;
    Engine engine;
    // Set up before the rest, so that faults logged during the later steps are already shown.
    engine.log().show(platformLogSink(), logLevelOption(opt.logLevel), opt.logSounds);
    engine.log().setCapture(false);
    // Seeded before the first scene loads, so that its random draws already follow from --seed.
    engine.random().seed(opt.seed);

    // Pictures are read in both modes: hit tests use their pixels.
    const AssetPaths paths{assets, folders.art, &files};
    installSpriteLoader(engine.assets(), paths);
    // Stays null in a headless run; the code below tests this pointer, not the option, to tell the
    // two modes apart.
    std::unique_ptr<SdlWindow> window;  // declared after the engine: closed before it
    if (opt.headless) {
        // Without a window to report a size, the camera is given the screen's measurements
        // directly.
        engine.camera().screenWidth = opt.width;
        engine.camera().screenHeight = opt.height;
        engine.audio().setBackend(std::make_unique<RecordingAudio>(engine.clock()));
        installHeadlessClipLoader(engine.assets(), paths);
    } else {
        // Has to come before the preferences folder and the reachability are set below, because
        // those are stored in the object that engine.os() returns.
        engine.setOs(std::make_unique<SdlOs>(engine.log()));
        auto audio = std::make_unique<SdlAudio>(engine.clock(), engine.log());
        // The loader takes a reference while `audio` is still owned here. Moving the pointer into
        // the engine changes the owner but not the object's address, so the reference stays good.
        installClipLoader(engine.assets(), paths, *audio);
        engine.audio().setBackend(std::move(audio));
        SdlWindow::Options wo;
        wo.width = opt.width;
        wo.height = opt.height;
        std::string why;
        window = SdlWindow::open(engine, wo, &why);
        if (!window) {
            std::fprintf(stderr,
                         "kids-kitchen: cannot open a window (%s); use --headless, or xvfb-run -a "
                         "on a machine without a screen\n",
                         why.c_str());
            return 2;
        }
        engine.os().keepScreenOn(true);
    }
#ifdef __EMSCRIPTEN__
    // Static because the engine is given its address and the browser goes on calling frames; it
    // must not depend on the life of this function's stack.
    static WebSettingsFiles webSettingsFiles;
    engine.setSettingsFileOps(&webSettingsFiles);
    // Filling in the option sends the browser through the chosen-folder branch of
    // choosePreferencesFolder, which does not look at the user's environment.
    if (opt.prefsFolder.empty()) opt.prefsFolder = kWebPrefsFolder;
    installWebProbe(engine);
#endif
    choosePreferencesFolder(engine.os(), opt.prefsFolder, systemEnvironment(), engine.log());
    engine.os().internetReachable = !opt.offline;
    ServerIconAD::fetchURLOverride(engine) = opt.iconFeed;

    ComponentRegistry registry;
    registerComponents(registry, registerExtra);
    // The registry is filled first, and the loader must be installed before loadSceneNow is called
    // below.
    SceneLoader loader(registry, assets + "/scenes", files);
    loader.install(engine);

    SimulatedAdSettings adSettings;
    if (!buildAdSettings(opt.ads, adSettings, error)) {
        std::fprintf(stderr, "kids-kitchen: --ads %s\n", error.c_str());
        return 2;
    }
    // Networks first, then the rules that apply to them, then the first scene, so that the scene
    // starts with both in place.
    installSimulatedAds(engine, adSettings);
    applyAdRulesOption(engine, opt.ads);
    std::vector<InputAction> script;
    if (!opt.inputScript.empty()) {
        if (!readInputScript(opt.inputScript, script, error)) {
            std::fprintf(stderr, "kids-kitchen: --input %s: %s\n", opt.inputScript.c_str(),
                         error.c_str());
            return 2;
        }
        // With --autoplay the player plays the script first and then takes over.
        if (!opt.autoplay) installInputScript(engine, std::move(script));
    }

    std::string first = opt.scene.empty() ? std::string("Startup") : opt.scene;
    // A start that fails returns 1 at once, without finishRun.
    if (!engine.loadSceneNow(first)) {
        // The refusal is a fault line of its own, which says what failed and where.
        if (!engine.log().shows(LogLevel::Fault))
            std::fprintf(stderr, "kids-kitchen: cannot start in scene %s\n", first.c_str());
        return 1;
    }
    // The label depends on the mode because the two figures are not comparable: one includes
    // waiting for the display, the other is only computing time.
    FrameTimes frameTimes(window ? "window: the real time from one frame's start to the next"
                                 : "headless: the engine's work in each frame, on the virtual "
                                   "clock (no display to wait for)");
    if (opt.frameReport) {
        // Exactly one of the two is given the recorder, matching the label above.
        if (window)
            window->setFrameTimes(&frameTimes);
        else
            engine.setFrameTimes(&frameTimes);
    }
    // However the run ends: the screenshot, and the pictures that could not be read.
    auto finishRun = [&](int code) {
        if (opt.frameReport) {
            // Detached from both, whichever had it, because `frameTimes` is a local that is
            // destroyed before the window and the engine.
            engine.setFrameTimes(nullptr);
            if (window) window->setFrameTimes(nullptr);
            std::printf("%s\n", frameTimes.report().c_str());
            // Flushed so that the report is out before the messages that may follow on stderr.
            std::fflush(stdout);
        }
        if (!opt.screenshot.empty() && !saveScreenshot(engine, opt.screenshot)) {
            if (!engine.log().shows(LogLevel::Fault))  // else its fault line said why
                std::fprintf(stderr, "kids-kitchen: could not write %s\n", opt.screenshot.c_str());
            // An earlier failure keeps its code: 0 becomes 1 here, while 1 stays 1. Returning now
            // also skips the message about missing pictures.
            return code ? code : 1;
        }
        // A picture that could not be read was drawn as a placeholder: the run is not what it
        // should have been, even when it otherwise went fine.
        if (const size_t missing = engine.assets().missingPictures(); missing > 0) {
            std::fprintf(stderr,
                         "kids-kitchen: %zu picture%s could not be read (first %s, looked for in "
                         "%s)\n",
                         missing, missing == 1 ? "" : "s",
                         engine.assets().firstMissingPicture().c_str(), folders.art.c_str());
            return code ? code : 1;
        }
        return code;
    };
    int code = 0;
    // The first mode that applies wins: a soak run takes no notice of --autoplay or --seconds.
    if (opt.soakHours) {
        SoakOptions soak;
        soak.hours = *opt.soakHours;
        code = runSoak(engine, soak);
    } else if (opt.autoplay) {
        AutoplayOptions play;
        // Passes the optional on as it is; without --seconds it is empty and sets no time limit.
        play.stopAt = opt.seconds;
        // Assigned only when given, so that the default dish of AutoplayOptions survives.
        if (!opt.autoplayDish.empty()) play.dish = opt.autoplayDish;
        play.idleLimitSeconds = opt.autoplayIdleSeconds;
        play.script = std::move(script);
        // --clumsy-for by itself changes nothing, since its seconds are used only together with a
        // seed.
        if (opt.clumsy) play.clumsy = ClumsyOptions{*opt.clumsy, opt.clumsySeconds};
        if (!opt.stageShots.empty()) {
            std::filesystem::create_directories(opt.stageShots, ec);
            // The folder is copied into the callback, which in a window is called after this block
            // has ended; the engine outlives it and can be captured by reference. Index 7 at
            // "before" gives DIR/007-before.png.
            play.onStage = [&engine, dir = opt.stageShots](int index, const char* moment) {
                char name[32];
                std::snprintf(name, sizeof name, "/%03d-%s.png", index, moment);
                saveScreenshot(engine, dir + name);
            };
        }
        if (!window) {
            // Plays the whole game inside this call and returns its exit code, which then goes to
            // finishRun at the bottom.
            code = runAutoplay(engine, std::move(play));
        } else {
            // Here the player is only installed; the window's frames move it along, and its result
            // is read once they end. runWindow gets no time limit of its own because play.stopAt
            // already carries --seconds.
            installAutoplayDriver(engine, std::move(play));
            // In a page the player plays at real speed only when asked (?window), as in a window.
            return runWindow(engine, *window, std::nullopt, !opt.window,
                             [&] { return finishRun(autoplayDriverResult(engine)); });
        }
    } else if (window) {
        // With --seconds a page uses fixed steps; without it the run lasts until the game is quit.
        // The exit code is read inside the callback, since it is known only at the end.
        return runWindow(engine, *window, opt.seconds, opt.seconds.has_value(),
                         [&] { return finishRun(engine.exitCode()); });
    } else if (opt.seconds) {
        engine.runSeconds(*opt.seconds);
        code = engine.exitCode();
    } else {
        while (!engine.quitRequested()) engine.runFrames(60);
        // With neither a window nor a time limit, only a quit request ends the run. It is looked
        // for between batches of 60 frames, one second of the virtual clock.
        code = engine.exitCode();
    }
    // The soak, headless autoplay and plain headless runs meet here; the window branches have
    // already returned through their own call of finishRun.
    return finishRun(code);
}

}  // namespace kk
