#pragma once
// Timed calls of a component's steps by name, due in scaled time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace kk {

class Clock;
class Component;
class Log;

class TimedCalls {
  public:
    TimedCalls(Clock& clock, Log& log) : clock_(clock), log_(log) {}

    /// Schedules step `step` of `owner` to run `seconds` of scaled time from now, in the first
    /// frame that reaches that time (never the current one). Dropped if the owner dies first.
    void schedule(Component& owner, std::string step, double seconds);
    /// Cancels the owner's calls of `step`, or all of its calls when `step` is empty. Holds at
    /// once, also for a call due in the frame being run.
    void cancel(const Component& owner, std::string_view step = {});
    /// True while a call of `step` of `owner` is scheduled and its owner lives.
    bool pending(const Component& owner, std::string_view step) const;

    /// Runs, in order of due time (then of scheduling), every call that was pending when this
    /// began and is due in this frame, skipping those cancelled meanwhile and those whose owner
    /// died or is not active and enabled. Calls scheduled in this frame wait for a later frame.
    void runDue();

    struct Pending {
        std::string owner;
        std::string step;
        double due;
    };
    std::vector<Pending> describe() const;
    size_t count() const { return entries_.size(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string step;
        double due;
        uint64_t seq;
        uint64_t frame;
    };
    Clock& clock_;
    Log& log_;
    std::vector<Entry> entries_;
    uint64_t seq_ = 0;
};

}  // namespace kk
