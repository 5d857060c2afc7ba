#pragma once
// The objects that last for one run, kept by the engine that runs it. The layers above the
// engine keep their run-wide values here instead of in statics: each object is made on first
// use and destroyed with its engine, last made first; two engines share none of them. The
// engine knows none of their types.
#include <memory>
#include <vector>

namespace kk {

class RunObjects {
  public:
    RunObjects() = default;
    RunObjects(const RunObjects&) = delete;
    RunObjects& operator=(const RunObjects&) = delete;
    ~RunObjects() { clear(); }

    /// This run's object of class T, value-initialized on first use. The reference stays valid
    /// until `clear()` (or the engine's end).
    template <class T>
    T& get() {
        const void* key = &keyOf<T>;
        for (Entry& e : held_)
            if (e.key == key) return static_cast<Holder<T>*>(e.object.get())->value;
        auto made = std::make_unique<Holder<T>>();
        T& value = made->value;
        held_.push_back({key, std::move(made)});
        return value;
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
