/*
 * Groups components into one bucket per concrete class and answers lookups by type from a cached
 * list of matching buckets. Adding records the bucket and slot in the component, removing uses
 * them to null the slot without moving its neighbours, and compact closes the gaps later. Cached
 * bucket pointers survive the growth of buckets_ because each bucket is allocated on its own.
 */
#include "platform/core/component_index.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/component.h"

namespace kk {

void ComponentIndex::add(Component& c) {
    auto [it, added] =
        bucketOfClass_.try_emplace(std::type_index(typeid(c)), uint32_t(buckets_.size()));
    if (added) buckets_.push_back(std::make_unique<Bucket>());
    Bucket& b = *buckets_[it->second];
    c.indexBucket_ = it->second;
    c.indexSlot_ = uint32_t(b.members.size());
    b.members.push_back(&c);
}

void ComponentIndex::remove(Component& c) {
    if (c.indexBucket_ >= buckets_.size()) return;
    Bucket& b = *buckets_[c.indexBucket_];
    // The slot must still hold this very component, so a second remove changes nothing.
    if (c.indexSlot_ >= b.members.size() || b.members[c.indexSlot_] != &c) return;
    b.members[c.indexSlot_] = nullptr;
    if (!b.holes) {
        b.holes = true;
        dirty_.push_back(c.indexBucket_);
    }
}

void ComponentIndex::compact() {
    for (uint32_t id : dirty_) {
        Bucket& b = *buckets_[id];
        std::erase(b.members, nullptr);
        // Members A, null, C become A, C, so C's slot goes from 2 to 1.
        for (uint32_t i = 0; i < b.members.size(); ++i) b.members[i]->indexSlot_ = i;
        b.holes = false;
    }
    dirty_.clear();
}

int ComponentIndex::classify(const Bucket& b, IsA isA) const {
    // One live member answers for the bucket, as all its members share one concrete class.
    for (Component* c : b.members)
        if (c) return isA(*c) ? 1 : 0;
    return -1;
}

const std::vector<const ComponentIndex::Bucket*>& ComponentIndex::bucketsOf(uint32_t id, IsA isA) {
    if (id >= queries_.size()) queries_.resize(id + 1);
    Query& q = queries_[id];
    q.isA = isA;
    // A class whose components all went before the type was first asked for is asked again once
    // it has a member (a cast needs an object of the class).
    for (size_t i = 0; i < q.unknown.size();) {
        const int is = classify(*buckets_[q.unknown[i]], isA);
        if (is < 0) {
            ++i;
            continue;
        }
        if (is) q.matches.push_back(buckets_[q.unknown[i]].get());
        q.unknown.erase(q.unknown.begin() + std::ptrdiff_t(i));
    }
    for (; q.seen < buckets_.size(); ++q.seen) {
        const int is = classify(*buckets_[q.seen], isA);
        if (is < 0)
            q.unknown.push_back(q.seen);
        else if (is)
            q.matches.push_back(buckets_[q.seen].get());
    }
    return q.matches;
}

}  // namespace kk
