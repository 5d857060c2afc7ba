#pragma once
// The follow-the-hints player: plays a kitchen the way a child would, looking only at what the
// screen shows (the pointing hand and what it points at, a hint pointer and the object it comes
// from, a drag-path tool whose hand hint shows, bite spots, the next button) and answering
// through the same input path as a real pointer with a tap, a drag along the hint or a rub
// along the tool. It ends when the next button shows, or fails when nothing has been indicated
// for a while. Given an input script, it plays the script first and takes over once the
// script's last line has run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/drivers/clumsy_child.h"
#include "app/drivers/input_script.h"
#include "app/drivers/pointer_gesture.h"
#include "platform/core/ref.h"
#include "platform/core/scene_node.h"

namespace kk {

class Engine;
class ExitPopUp;
class GenericFunctions;

struct AutoplayOptions {
    // The limits count real frames, not game time: a panel or the grown-up gate pauses game
    // time, and a run must end all the same.
    /// Seconds of frames with nothing to do after which the run fails.
    double idleLimitSeconds = 30;
    /// Seconds of frames since the player started after which a dish still not complete fails
    /// the run.
    double maxSeconds = 1800;
    /// Run time (real, as --seconds counts it) at which the run stops early with exit code 0
    /// (the player was not stuck).
    std::optional<double> stopAt;
    /// Called as each action starts (moment "before", the screen the child acted on) and half
    /// way through its gesture ("during"), with the action's number from 1, and once more with
    /// "end" when the player finishes.
    std::function<void(int index, const char* moment)> onStage;
    /// A child's finger speed, in world units per second.
    float fingerSpeed = 6.0f;
    /// Pause after each gesture, seconds.
    double pauseSeconds = 0.3;
    /// The same action on the same object this many times in a row means no progress.
    int repeatLimit = 12;
    /// Started outside a kitchen: the kitchen whose dish button the player taps in the menu.
    /// After the dish it taps the next button and finishes once the menu is back.
    std::string dish = "2CholayBathuray";
    /// Scripted input played before the player looks at the screen (its times are run time, as
    /// with --input); the player takes over in the frame after the last line's gesture ends.
    std::vector<InputAction> script;
    /// A clumsy child who plays first (after the script, if any); the player takes over once it
    /// is done.
    std::optional<ClumsyOptions> clumsy;
};

class Autoplay {
  public:
    /// `print` receives each line of output (without a newline).
    Autoplay(Engine& engine, std::function<void(const std::string&)> print,
             AutoplayOptions options = {});

    /// Looks at the screen and queues the pointer events of the frame about to run (`dt` s long).
    void beforeFrame(double dt);
    bool finished() const { return finished_; }
    /// 0 when the dish was completed, 1 when the player got stuck.
    int exitCode() const { return exitCode_; }
    /// What is on screen, one line per kind of thing (the failure report).
    std::string describeScreen() const;

    enum class Kind { Tap, Drag, Rub };
    struct Action {
        Kind kind = Kind::Tap;
        NodeRef target;     // the object acted on
        NodeRef toward;     // a drag's destination node
        Vec3 at;            // where the press goes (world)
        Vec3 to;            // where a drag ends (world)
        Vec3 pathA, pathB;  // a rub's path ends (world)
    };
    /// The next thing a child would do, if anything is indicated.
    std::optional<Action> findAction() const;
    /// True when a recipe manager's next button shows.
    bool nextButtonShows() const;
    /// The menu's button that opens `options.dish`, when it shows and takes taps.
    SceneNode* dishButton() const;
    /// The tap that closes what stands between the child and the game: the settings or privacy
    /// panel's close button, the exit question's no. Nothing when none of them is open.
    std::optional<Action> panelAction() const;
    /// The line and exit code of a run whose game was quit (the exit question's yes, the window
    /// closed) before the player finished: 1, unless the player had already finished.
    int quitBeforeFinished();

  private:
    void start(const Action& a);
    void fail(const std::string& why);
    void finish(int exitCode);
    /// "tap kitchen/knob", "drag a to b", "rub kitchen/spoon".
    static std::string describe(const Action& a);
    Vec2 screen(Vec3 world) const;

    Engine& engine_;
    std::function<void(const std::string&)> print_;
    AutoplayOptions opt_;
    std::optional<InputScriptPlayer> script_;
    std::optional<ClumsyChild> clumsy_;
    std::optional<PointerGesture> gesture_;
    NodeRef rubbing_;  // the tool being rubbed: the gesture ends when it hides
    // The shell's panels of the active scene, found once a scene load (panels are scene content).
    struct Panels {
        uint64_t scene = ~uint64_t{0};
        std::vector<Ref<ExitPopUp>> exits;
        std::vector<Ref<GenericFunctions>> functions;
    };
    mutable Panels panels_;
    double idle_ = 0;
    double playedFor_ = 0;  // seconds of frames since the player took over
    double lookIn_ = 0;     // seconds until the next look while nothing is indicated
    double pause_ = 0;
    std::string lastKey_;
    int repeats_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    bool journey_ = false;  // started outside a kitchen: menu, dish, and back
    bool started_ = false;
    bool dishDone_ = false;
    int actions_ = 0;
    bool duringShown_ = false;
};

/// Plays the active scene on the headless clock until the player finishes or the game quits;
/// prints one line per action to stdout. Returns the exit code.
int runAutoplay(Engine& engine, AutoplayOptions options);
/// The same player driven by the window's own frame loop, to watch it at real speed; it asks
/// the engine to quit with its exit code when it finishes.
void installAutoplayDriver(Engine& engine, AutoplayOptions options);
/// After the window's loop: the installed player's exit code, or 1 (with a line) when the game
/// was quit before it finished.
int autoplayDriverResult(Engine& engine);

}  // namespace kk
