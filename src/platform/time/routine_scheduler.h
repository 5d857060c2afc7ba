#pragma once
// Keeps the suspended routines of all components and resumes those that are due.
#include <vector>

#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace kk {

class Clock;
class Component;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(Clock& clock, Engine& engine) : clock_(clock), engine_(engine) {}
    ~RoutineScheduler();

    /// Runs `r` at once up to its first wait and keeps it if it has not finished.
    RoutineHandle start(Routine r, Component& owner);
    /// Stops a routine; one that is running right now is destroyed as soon as it suspends.
    void stop(RoutineHandle h);
    void stopAllOf(const Component& owner);
    bool running(RoutineHandle h) const;

    /// Resumes every routine that was waiting when this call began and is due now; routines
    /// whose owner died or is no longer active and enabled are destroyed instead.
    void resumeDue();
    size_t count() const;
    void clear();

  private:
    struct Entry {
        Routine::Handle h;
        Ref<Component> owner;
        const Component* ownerRaw;
        uint64_t id;
        bool cancelled = false;
    };
    bool due(const Entry& e) const;
    void resume(size_t index);
    void compact();

    Clock& clock_;
    Engine& engine_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    std::vector<uint64_t> runningStack_;  // routines being resumed right now, innermost last
    int depth_ = 0;
};

}  // namespace kk
