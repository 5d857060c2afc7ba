/*
 * Turns a wheel on demand while a star pulses without end. start launches the pulse routine and
 * schedules the first spin; Spin locks the button on its own node, starts the turn and schedules
 * EnableSpin to unlock it.
 */
#include "testkit/demo_spinner.h"

#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"

namespace kk {

const StepTable<DemoSpinner>& DemoSpinner::steps() {
    // invoke finds a step by its text, so these names must match the strings passed to it below.
    static const StepTable<DemoSpinner> t{
        {"Spin", &DemoSpinner::Spin},
        {"EnableSpin", &DemoSpinner::EnableSpin},
    };
    return t;
}

const ComponentType& DemoSpinner::type() {
    static const ComponentType t = TypeBuilder<DemoSpinner>("DemoSpinner")
                                       .field("wheel", &DemoSpinner::wheel)
                                       .field("star", &DemoSpinner::star)
                                       .field("spinSeconds", &DemoSpinner::spinSeconds)
                                       .steps(steps())
                                       .build();
    return t;
}

void DemoSpinner::start() {
    startRoutine(Pulse());
    invoke("Spin", 0.5f);
}

void DemoSpinner::Spin() {
    SceneNode* w = wheel.get();
    if (!w) return;
    if (auto* b = node().getComponent<Button>()) b->interactable = false;
    ++spins;
    engine().log().info("demo: spin " + std::to_string(spins));
    // The goal is relative to the current angle: a wheel at z = 0 heads for -179.
    Vec3 e = w->worldEuler();
    engine().tweens().rotateTo(w, {e.x, e.y, e.z - 179.0f}, spinSeconds);
    // The extra 0.01 s lets the turn end first: one second of spin unlocks at 1.01 s.
    invoke("EnableSpin", spinSeconds + 0.01f);
}

void DemoSpinner::EnableSpin() {
    if (auto* b = node().getComponent<Button>()) b->interactable = true;
}

Routine DemoSpinner::Pulse() {
    for (;;) {
        if (SceneNode* s = star.get()) engine().tweens().scaleTo(s, {1.3f, 1.3f, 1}, 0.5f);
        co_await waitSeconds(0.5);
        if (SceneNode* s = star.get()) engine().tweens().scaleTo(s, Vec3::one(), 0.5f);
        co_await waitSeconds(0.5);
    }
}

}  // namespace kk
