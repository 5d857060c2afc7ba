#include "shell/home_button.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "shell/generic_functions.h"
#include "shell/grown_up_gate.h"

namespace kk {

namespace {
const char* const kMainMenu = "0MainScene";
bool shown(const NodeRef& n) { return n.get() && n.get()->activeInHierarchy(); }
}  // namespace

bool HomeButton::backBlocked() const {
    Engine& e = engine();
    if (e.clock().timeScale == 0.0f) return true;       // paused by a panel
    if (e.eventSystem().pressesBlocked()) return true;  // a fade between stages
    if (GrownUpGate::showing(e)) return true;           // back is the gate's to ignore
    for (const NodeRef& p : blockingPanels)
        if (shown(p)) return true;
    MobAdsNetwork* ads = MobAdsNetwork::instance(engine());
    return ads && (ads->isAdRunning || shown(ads->AdPanal));
}

void HomeButton::update() {
    if (engine().input().backPressedThisFrame() && !backBlocked()) GoHome();
}

void HomeButton::GoHome() {
    // One trip: a second press, or a scene change another button already asked for (the next
    // button in the same frame), would load the loading screen twice.
    if (leaving_ || engine().sceneLoadPending()) return;
    leaving_ = true;
    engine().log().info("home: back to the menu");
    GenericFunctions::loadThroughLoadingScreen(engine(), kMainMenu);
}

const StepTable<HomeButton>& HomeButton::steps() {
    static const StepTable<HomeButton> t{{"GoHome", &HomeButton::GoHome}};
    return t;
}

const ComponentType& HomeButton::type() {
    static const ComponentType t = TypeBuilder<HomeButton>("HomeButton")
                                       .field("blockingPanels", &HomeButton::blockingPanels)
                                       .steps(steps())
                                       .build();
    return t;
}

}  // namespace kk
