#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs until it awaits one of the
// waits below and resumes in the first frame whose clock has reached the due time (routine
// phase of the frame), never in the frame in which it suspended. Stopping a routine destroys its
// frame, so its locals run their destructors and it is never resumed.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/time/coroutine.h"

namespace kk {

class Engine;

/// Shared state of an asynchronous request; the producer sets `done` on the main thread.
struct AsyncStateBase {
    virtual ~AsyncStateBase() = default;
    bool done = false;
};

template <class T>
struct AsyncState : AsyncStateBase {
    std::optional<T> value;
    void finish(T v) {
        value = std::move(v);
        done = true;
    }
};

enum class WaitKind { None, Scaled, Real, NextFrame, Async };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double due = 0;
        uint64_t suspendedFrame = 0;
        AsyncStateBase* asyncRaw = nullptr;  // owned by the awaiting routine's local
        Engine* engine = nullptr;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Identifies a started routine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Marks `h` as waiting on `state` since this frame: even a request that is done later in this
/// same frame resumes it no earlier than the next.
void suspendOnRequest(Routine::Handle h, AsyncStateBase* state) noexcept;
}  // namespace detail

/// Waits `seconds` of scaled game time (stands still while the time scale is 0).
inline detail::WaitAwaiter waitSeconds(double seconds) { return {WaitKind::Scaled, seconds}; }
/// Waits `seconds` of real (unscaled) time.
inline detail::WaitAwaiter waitRealSeconds(double seconds) { return {WaitKind::Real, seconds}; }
/// Resumes in the next frame.
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }

/// Awaitable for an asynchronous request; `co_await` yields its value once it is done. The
/// awaiter itself holds no ownership (GCC 12 may destroy a co_await temporary twice, which is
/// harmless only for trivially destructible awaiters): keep the request's shared state in a
/// named local or member while awaiting, e.g. `auto req = http.get(url); co_await
/// awaitResult(req);`.
template <class T>
struct AsyncAwaiter {
    AsyncState<T>* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOnRequest(h, state); }
    T await_resume() const { return std::move(*state->value); }
};

template <class T>
AsyncAwaiter<T> awaitResult(const std::shared_ptr<AsyncState<T>>& s) {
    return {s.get()};
}

}  // namespace kk
