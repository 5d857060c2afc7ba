/*
 * Drives coroutines from one frame to the next. An awaiter records in the promise what to wait for
 * and the frame it suspended in; each frame the scheduler compares that record with the clock and
 * resumes what is due. A resumed routine may start or stop others, so entries are marked cancelled
 * first and erased once the nesting depth is back to zero.
 */
#include "platform/time/routine_scheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/time/clock.h"

namespace kk {

// Returning normally lets the coroutine reach its final suspend point, so the scheduler sees it as
// done and destroys its frame.
void Routine::promise_type::unhandled_exception() noexcept {
    // A dead dereference, already reported, ends the routine; anything else is a fault.
    try {
        throw;
    } catch (const DeadRefError&) {
        return;
    } catch (...) {
    }
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.asyncRaw = nullptr;
    const Clock& c = p.engine->clock();
    p.suspendedFrame = c.frame();
    // At scaled time 1.5 a wait of 2 gives due 3.5. A wait of 0 is due at once, yet the recorded
    // frame still holds it until the next one.
    if (kind == WaitKind::Scaled) p.due = c.time() + seconds;
    if (kind == WaitKind::Real) p.due = c.realTime() + seconds;
}

void suspendOnRequest(Routine::Handle h, AsyncStateBase* state) noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Async;
    p.asyncRaw = state;
    p.suspendedFrame = p.engine->clock().frame();
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
}

RoutineHandle RoutineScheduler::start(Routine r, Component& owner) {
    if (!r.valid()) return {};
    Routine::Handle h = r.release();
    // Must precede the first resume: the awaiters read the clock through this pointer.
    h.promise().engine = &engine_;
    uint64_t id = nextId_++;
    entries_.push_back({h, Ref<Component>(&owner), &owner, id});
    resume(entries_.size() - 1);
    return {id};
}

void RoutineScheduler::resume(size_t index) {
    Entry& e = entries_[index];
    // Copied because a nested start can reallocate the vector and leave `e` dangling; afterwards
    // the entry is found again by id.
    uint64_t id = e.id;
    Routine::Handle h = e.h;
    h.promise().wait = WaitKind::None;
    runningStack_.push_back(id);
    ++depth_;
    h.resume();  // may start or stop other routines: `entries_` may grow or be marked
    --depth_;
    runningStack_.pop_back();
    for (auto& en : entries_) {
        if (en.id != id) continue;
        if (en.h.done() || en.cancelled) {
            en.h.destroy();
            en.h = {};
            en.cancelled = true;
        }
        break;
    }
    if (depth_ == 0) compact();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e.id != handle.id || e.cancelled) continue;
        e.cancelled = true;
        // Destroying a coroutine that is not suspended is undefined behaviour, so one on the
        // running stack is only marked here and `resume` destroys it once control returns.
        if (std::find(runningStack_.begin(), runningStack_.end(), e.id) == runningStack_.end()) {
            e.h.destroy();
            e.h = {};
        }
    }
    if (depth_ == 0) compact();
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    for (auto& e : entries_)
        if (e.ownerRaw == &owner && !e.cancelled) stop({e.id});
}

// Finished routines are marked or already erased, so both read false, as does id 0, since ids
// start at 1.
bool RoutineScheduler::running(RoutineHandle h) const {
    for (auto& e : entries_)
        if (e.id == h.id) return !e.cancelled;
    return false;
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.cancelled) ++n;
    return n;
}

bool RoutineScheduler::due(const Entry& e) const {
    const auto& p = e.h.promise();
    if (p.suspendedFrame >= clock_.frame()) return false;  // never in the frame it suspended
    switch (p.wait) {
        case WaitKind::Scaled:
            return clock_.reached(p.due);
        case WaitKind::Real:
            return clock_.reachedReal(p.due);
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Async:
            return p.asyncRaw && p.asyncRaw->done;
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::resumeDue() {
    const size_t n = entries_.size();
    // Holding the depth above zero keeps nested calls from compacting, so index `i` stays valid.
    ++depth_;
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled) continue;
        Component* owner = e.owner.get();
        // Checked before the due time, so disabling the owner ends even a long wait at the next
        // pass.
        if (!owner || !owner->isActiveAndEnabled()) {
            e.cancelled = true;
            e.h.destroy();
            e.h = {};
            continue;
        }
        if (!due(e)) continue;
        resume(i);
    }
    --depth_;
    compact();
}

void RoutineScheduler::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled && !e.h; });
}

}  // namespace kk
