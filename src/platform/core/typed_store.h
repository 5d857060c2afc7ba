#pragma once
// One object of each class asked for, made on first use and destroyed with the store, last made
// first. The engine keeps the objects of one run in one (Engine::run): the layers above the
// engine keep their run-wide values there instead of in statics, so two engines share none of
// them. A component registry keeps what the game's classes register besides themselves in
// another (ComponentRegistry::extra). The store knows none of the classes.
#include <memory>
#include <vector>

namespace kk {

class TypedStore {
  public:
    TypedStore() = default;
    TypedStore(const TypedStore&) = delete;
    TypedStore& operator=(const TypedStore&) = delete;
    ~TypedStore() { clear(); }

    /// The object of class T, value-initialized on first use. The reference stays valid until
    /// `clear()` or the store's end.
    template <class T>
    T& get() {
        if (T* held = find<T>()) return *held;
        auto made = std::make_unique<Holder<T>>();
        T& value = made->value;
        held_.push_back({&keyOf<T>, std::move(made)});
        return value;
    }
    /// The object of class T, or nullptr when none was made.
    template <class T>
    T* find() const {
        for (const Entry& e : held_)
            if (e.key == &keyOf<T>) return &static_cast<Holder<T>*>(e.object.get())->value;
        return nullptr;
    }
    /// Destroys every object, last made first.
    void clear() {
        while (!held_.empty()) held_.pop_back();
    }

  private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T>
    struct Holder final : Base {
        T value{};
    };
    // One address per class, the same in every library of the program.
    template <class T>
    static inline const char keyOf = 0;
    struct Entry {
        const void* key;
        std::unique_ptr<Base> object;
    };
    std::vector<Entry> held_;
};

}  // namespace kk
