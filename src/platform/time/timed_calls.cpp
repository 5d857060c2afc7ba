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
    std::vector<Entry> due;
    std::erase_if(entries_, [&](Entry& e) {
        if (!e.owner.alive()) return true;
        if (e.frame >= clock_.frame() || !clock_.reached(e.due)) return false;
        due.push_back(std::move(e));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& e : due) {
        Component* c = e.owner.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        c->callStep(e.step);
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
