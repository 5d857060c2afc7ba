#pragma once
// The grown-up gate: a question a reading adult answers and a child of 3 to 7 cannot, standing
// before every address the game opens (a store page, a web page). Five number words ("seven",
// "two", "five", "nine", "two") stand in a row; a grown-up enters their digits, in order, on a
// pad of the digits 0 to 9 whose keys are shuffled each time. A dot under each word fills as its
// digit is entered. Only a wrong digit fails a try, and it fails it at once. Entering digits
// without reading the words passes once in 100,000 tries.
//
// After failed tries in a row the gate waits before it takes another: none after the first two,
// then 1 minute, 2, 4, 8, and 15 minutes after each failure from the seventh on, until a pass.
// The wait runs on the wall clock and is kept in the stored settings, so closing the game does
// not end it; asked during it, the gate shows a draining hourglass (and its close control)
// instead of the words, and the words once the sand has run out.
//
// A close control leaves it. While it shows, the game's time stands still and nothing under it
// takes a press; whichever way it ends, the time scale goes back to what it was, so the game is
// where it was left (its pause, its panels, the sounds that follow the pause).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_node.h"

namespace kk {

class Engine;
class GrownUpGate;
struct GateLanguage;

/// Opens `url` once a grown-up has passed the gate: shows the gate now, and opens the address in
/// the frame the last digit is entered. With the gate switched off (OsServices::gateRequired
/// false) the address opens at once, as does the error of an address the OS layer refuses, with
/// no gate shown. A request while a gate already shows is logged and dropped. `onPassed` runs
/// once, right after the address was handed on (at once without a gate), and never when the gate
/// fails, is left or is torn down. Returns the gate shown, or null.
GrownUpGate* openThroughGate(Engine& engine, std::string url, std::function<void()> onPassed = {});

/// Makes openThroughGate the gate the layers below the shell ask (askGrownUpThenOpen); done when
/// the shell's components are registered.
void installGrownUpGate();

class GrownUpGate : public Component {
  public:
    /// Words to read and enter in one try.
    static constexpr int kWords = 5;
    /// Drawn above everything else, the ads' canvas included.
    static constexpr int kSortingOrder = 30000;
    /// Name of the gate's root node in the active scene; its parts are "panel/close",
    /// "panel/word<i>" and "panel/slot<i>" (i from 0, left to right), "panel/key<digit>", and the
    /// hourglass: "panel/hourglass" (its glass), "sandTop", "sandBottom", "stream",
    /// "hourglassFrame".
    static constexpr const char* kNodeName = "grownUpGate";

    /// Stored settings: failed tries in a row, and the end of the wait they earned in seconds
    /// since kLockEpoch on the wall clock (absent: none).
    static constexpr const char* kFailuresKey = "GateFailures";
    static constexpr const char* kLockedUntilKey = "GateLockedUntil";
    /// 2024-01-01 00:00 UTC, so the stored end fits the settings' integers for decades.
    static constexpr int64_t kLockEpoch = 1'704'067'200;
    static constexpr int kFreeFailures = 2;
    static constexpr int64_t kFirstWaitSeconds = 60;
    static constexpr int64_t kLongestWaitSeconds = 15 * 60;

    enum class State { Showing, Passed, Failed, Abandoned };

    /// The gate showing in the active scene, or null.
    static GrownUpGate* showing(Engine& engine);
    /// The wait earned by the `failures`-th failed try in a row, in seconds.
    static int64_t waitAfter(int failures);
    /// Seconds of wall clock before the gate takes a try again; 0 when it takes one now. A stored
    /// end further off than the longest wait (the clock was set back) counts as the longest wait
    /// from now.
    static int64_t waitLeft(Engine& engine);

    const std::string& url() const { return url_; }
    State state() const { return state_; }
    /// True while the gate shows its hourglass rather than words.
    bool waiting() const { return waiting_; }
    /// The language of the words.
    const GateLanguage& language() const { return *language_; }
    /// The word on card `i` (0 the leftmost); empty while the gate waits.
    std::string_view word(int i) const;
    /// How many digits have been entered in this try.
    int entered() const { return entered_; }
    /// Ends the gate as left by its close control: nothing opens, the time scale is restored.
    /// Does nothing once the gate has ended.
    void abandon();

    void update() override;
    void onDestroy() override;

  private:
    friend GrownUpGate* openThroughGate(Engine& engine, std::string url,
                                        std::function<void()> onPassed);
    void build(std::string url);
    void startTry();
    void startWait(int64_t left);
    void showHourglass();
    void key(int digit);
    void failed();
    void finish(State how);
    void followCamera();

    std::string url_;
    std::function<void()> onPassed_;
    State state_ = State::Showing;
    float timeScaleBefore_ = 1.0f;
    const GateLanguage* language_ = nullptr;
    bool waiting_ = false;
    std::array<int, kWords> digits_{};
    int entered_ = 0;
    // The wait as the hourglass shows it: its whole length, and its end on the clock's real time.
    double waitTotal_ = 0, waitEndReal_ = 0;
    std::array<NodeRef, kWords> words_;
    std::array<NodeRef, kWords> slots_;
    std::array<NodeRef, 10> keys_;  // by digit
    NodeRef hourglass_, sandTop_, sandBottom_, stream_, frame_;
};

}  // namespace kk
