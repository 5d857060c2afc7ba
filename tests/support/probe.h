/*
 * Turns engine callbacks and timed steps into text entries of the form "id:what", all written
 * through note(). Probes given the same vector interleave their entries in call order, so one
 * comparison checks the order across components.
 */
#pragma once
// A component that writes each engine call it gets into a shared journal, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk::test {

class Probe : public Component {
  public:
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string id = "p")
        : journal_(journal), id_(std::move(id)) {}

    std::function<void(Probe&)> onUpdate;
    int updates = 0;
    int stepCalls = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        note("update");
        // Runs after the count and the journal entry, so whatever the callback records follows
        // this probe's own "update".
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Step() {
        ++stepCalls;
        // The frame number shows when a step ran: in frame 12, probe "p" writes "p:Step@12".
        note("Step@" + std::to_string(engine().clock().frame()));
    }
    void Other() { note("Other@" + std::to_string(engine().clock().frame())); }

    static const StepTable<Probe>& steps() {
        static const StepTable<Probe> t{{"Step", &Probe::Step}, {"Other", &Probe::Other}};
        return t;
    }
    static const ComponentType& type() {
        static const ComponentType t = [] {
            ComponentType c;
            c.name = "Probe";
            c.steps = &steps();
            return c;
        }();
        return t;
    }

    void note(const std::string& what) {
        if (journal_) journal_->push_back(id_ + ":" + what);
    }

  private:
    // Borrowed, and may be null, which records nothing; otherwise it must outlive the probe, since
    // onDestroy() still writes to it.
    std::vector<std::string>* journal_;
    std::string id_;
};

}  // namespace kk::test
