#include "platform/time/timed_calls.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_node.h"
#include "platform/time/clock.h"

namespace kk {

void TimedCalls::schedule(Component& owner, std::string step, double seconds) {
    entries_.push_back({Ref<Component>(&owner), &owner, std::move(step), clock_.time() + seconds,
                        seq_++, clock_.frame()});
}

void TimedCalls::cancel(const Component& owner, std::string_view step) {
    std::erase_if(entries_, [&](const Entry& e) {
        return e.ownerRaw == &owner && (step.empty() || e.step == step);
    });
}

bool TimedCalls::pending(const Component& owner, std::string_view step) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.ownerRaw == &owner && e.owner.alive() && e.step == step;
    });
}

void TimedCalls::runDue() {
    const uint64_t frame = clock_.frame();
    std::erase_if(entries_, [](const Entry& e) { return !e.owner.alive(); });
    // Only the due calls' keys are taken: each call is looked up again just before it runs, so
    // one cancelled by an earlier call of this frame is gone by then and never runs.
    struct Due {
        double due;
        uint64_t seq;
    };
    std::vector<Due> due;
    for (const Entry& e : entries_)
        if (e.frame < frame && clock_.reached(e.due)) due.push_back({e.due, e.seq});
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const Due& d : due) {
        // `entries_` stays in ascending seq: appends take a new, larger seq; erases keep the order.
        auto it = std::lower_bound(entries_.begin(), entries_.end(), d.seq,
                                   [](const Entry& e, uint64_t s) { return e.seq < s; });
        if (it == entries_.end() || it->seq != d.seq) continue;
        Ref<Component> owner = std::move(it->owner);
        std::string step = std::move(it->step);
        entries_.erase(it);
        Component* c = owner.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        runGuarded([&] { c->callStep(step); });
    }
}

std::vector<TimedCalls::Pending> TimedCalls::describe() const {
    std::vector<Pending> out;
    for (auto& e : entries_)
        if (Component* c = e.owner.get())
            out.push_back({c->node().path() + ":" + std::string(c->typeName()), e.step, e.due});
    return out;
}

}  // namespace kk
