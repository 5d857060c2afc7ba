/*
 * Forwards a component's requests to the engine its node belongs to: a change of the enabled flag
 * goes to refresh, routines and timed calls to their schedulers. Starting a routine or a timed
 * call needs the component to be active and enabled, while running a step directly does not. An
 * unknown step is logged with the node's path and type name and reported as false.
 */
#include "platform/core/component.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/time/step_table.h"

namespace kk {

Engine& Component::engine() const { return node_->engine(); }

void Component::update() { engine().stopUpdates(*this); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    engine().refresh(*node_);
}

bool Component::isActiveAndEnabled() const {
    // A queued destroy counts as inactive at once, so the refresh that follows it can call
    // onDisable before the component is torn down.
    return enabled_ && !destroyPending_ && !destroyed_ && node_->activeInHierarchy();
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : "Component";
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        engine().log().fault(std::string("cannot start a routine on inactive ") + node_->path() +
                             ":" + std::string(typeName()));
        return {};
    }
    return engine().routines().start(std::move(routine), *this);
}

void Component::stopRoutine(RoutineHandle h) {
    // An empty handle, such as startRoutine returns on refusal, is ignored.
    if (h) engine().routines().stop(h);
}

void Component::stopAllRoutines() { engine().routines().stopAllOf(*this); }

bool Component::invoke(std::string_view step, float seconds) {
    if (!type_ || !type_->steps || !type_->steps->has(step)) {
        engine().log().fault("unknown step " + logQuote(step) + " on " + node_->path() + ":" +
                             std::string(typeName()));
        return false;
    }
    // Unlike an unknown step, an inactive component is refused without a log entry.
    if (!isActiveAndEnabled()) return false;
    engine().timedCalls().schedule(*this, std::string(step), seconds);
    return true;
}

void Component::cancelInvoke(std::string_view step) { engine().timedCalls().cancel(*this, step); }

bool Component::isInvoking(std::string_view step) const {
    return engine().timedCalls().pending(*this, step);
}

bool Component::callStep(std::string_view step, SceneNode* arg) {
    if (type_ && type_->steps && type_->steps->call(*this, step, arg)) return true;
    engine().log().fault("unknown step " + logQuote(step) + " on " + node_->path() + ":" +
                         std::string(typeName()));
    return false;
}

bool Component::callStepWithText(std::string_view step, const std::string& text) {
    if (type_ && type_->steps && type_->steps->callText(*this, step, text)) return true;
    engine().log().fault("unknown step " + logQuote(step) + " on " + node_->path() + ":" +
                         std::string(typeName()));
    return false;
}

}  // namespace kk
