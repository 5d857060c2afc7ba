#pragma once
// The engine's components by class: one list per concrete class, in creation order, kept as
// components are registered and unregistered. A lookup by type T visits only the lists of the
// classes that are a T (found once per class, by a cast of one member), never the whole scene.
#include <atomic>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kk {

class Component;

class ComponentIndex {
  public:
    /// The live components of one concrete class, in creation order; null where unregistered
    /// since the last compaction.
    struct Bucket {
        std::vector<Component*> members;
        bool holes = false;
    };

    void add(Component& c);
    void remove(Component& c);
    /// Drops the holes left by removals; creation order is kept.
    void compact();

    /// The lists of the classes that are a T (cast with dynamic_cast<T*>), in the order the
    /// classes were first seen.
    template <class T>
    const std::vector<const Bucket*>& bucketsOf() {
        static const uint32_t id = nextQueryId();
        return bucketsOf(id, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
    }

  private:
    using IsA = bool (*)(Component&);
    struct Query {
        IsA isA = nullptr;
        std::vector<const Bucket*> matches;
        std::vector<uint32_t> unknown;  // buckets that were empty when looked at
        uint32_t seen = 0;              // buckets looked at so far
    };
    static uint32_t nextQueryId() {
        static std::atomic<uint32_t> next{0};
        return next++;
    }
    const std::vector<const Bucket*>& bucketsOf(uint32_t id, IsA isA);
    // True when the bucket's class is a T, false when not, -1 while it has no member to ask.
    int classify(const Bucket& b, IsA isA) const;

    std::vector<std::unique_ptr<Bucket>> buckets_;  // by first appearance of the class
    std::unordered_map<std::type_index, uint32_t> bucketOfClass_;
    std::vector<Query> queries_;   // by query id (one id a type T, for the whole process)
    std::vector<uint32_t> dirty_;  // buckets with holes
};

}  // namespace kk
