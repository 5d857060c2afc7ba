#pragma once
// Liveness-checked handles. Every engine object owns a small token; a Ref shares the token and
// reads as empty once its target is destroyed, so no handle can dangle.
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace kk {

/// Told of every dereference (`->`, `*`) of a Ref whose target is dead or was never assigned,
/// with a message naming the Ref's type.
using DeadRefHandler = void (*)(std::string_view message);

/// Thrown by the dereference of a dead Ref when the handler returns.
class DeadRefError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

/// Sets the process-wide handler of dead dereferences and returns the previous one; nullptr
/// restores the default. The default writes the message to stderr as an error line and, in a
/// development build (NDEBUG not defined), aborts like a failed assertion. Whatever the handler,
/// the dereference never goes through: if the handler returns, it throws DeadRefError.
DeadRefHandler setDeadRefHandler(DeadRefHandler handler);

namespace detail {
[[noreturn]] void deadRef(const std::type_info& type, bool assigned);
}  // namespace detail

/// Runs one engine call into game code (an update, a step, a pointer event, a callback). A dead
/// dereference inside it, already reported by the handler, ends that call only: the frame and
/// the other components go on.
template <class F>
void runGuarded(F&& f) {
    try {
        f();
    } catch (const DeadRefError&) {
    }
}

class Object;

struct LifeToken {
    Object* target = nullptr;
};

/// Base of scene nodes and components: holds the token that Refs observe.
class Object {
  public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->target = nullptr; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  private:
    std::shared_ptr<LifeToken> token_;
};

/// A handle to an object that may die first. `get()` is nullptr once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) token_ = static_cast<const Object*>(p)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (!token_ || !token_->target) return nullptr;
        return static_cast<T*>(token_->target);
    }
    /// The target; a dead or empty Ref goes to the dead-Ref handler, then throws DeadRefError.
    T* operator->() const { return checked(); }
    /// As operator->.
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    /// True when a target was assigned, even if it has died since.
    bool assigned() const { return token_ != nullptr; }
    void reset() { token_.reset(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* checked() const {
        T* p = get();
        if (!p) [[unlikely]]
            detail::deadRef(typeid(T), token_ != nullptr);
        return p;
    }

    std::shared_ptr<LifeToken> token_;
};

}  // namespace kk
