/*
 * Drives the quit question. update() turns a back press into the question unless blocked() finds a
 * panel or the grown-up gate in front, and the two button handlers answer it. Showing it takes
 * three steps that NoButton() undoes: the question and backdrop go active, the main page's two
 * nodes go inactive, and both covers are reported to ScreenCovers. start() hides the question
 * without such a report.
 */
#include "shell/exit_pop_up.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/input.h"
#include "run/screen_covers.h"
#include "shell/grown_up_gate.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// Judged through the whole hierarchy, so a panel that is active itself under an inactive parent
// doesn't block; an unassigned one counts as not shown.
bool shown(const NodeRef& n) { return n.get() && n.get()->activeInHierarchy(); }
void setShown(const NodeRef& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
// The question and its backdrop cover the screen while they show.
void announce(const NodeRef& n, bool on) {
    if (SceneNode* p = n.get()) on ? ScreenCovers::shown(*p) : ScreenCovers::hidden(*p);
}
void click(Engine& e) {
    if (SoundManager* s = SoundManager::instance(e)) s->PlayClick();
}
}  // namespace

void ExitPopUp::start() {
    setShown(ExitPopBg, false);
    setShown(blackTexture, false);
}

bool ExitPopUp::blocked() const {
    if (shown(privacyPolicyPanel) || shown(settingsPanel)) return true;
    if (GrownUpGate::showing(engine())) return true;  // back is the gate's to ignore
    // An assigned adsPanel decides alone, even when it is hidden; the ad manager is asked only
    // without one, and no manager means nothing blocks.
    if (adsPanel.assigned()) return shown(adsPanel);
    MobAdsNetwork* ads = MobAdsNetwork::instance(engine());
    return ads && shown(ads->AdPanal);
}

void ExitPopUp::update() {
    if (!engine().input().backPressedThisFrame()) return;
    SceneNode* bg = ExitPopBg.get();
    // activeSelf() keeps a second back press from opening the question again; that press doesn't
    // close it either, only NoButton() does.
    if (!bg || bg->activeSelf() || blocked()) return;
    engine().log().info("Exit Button Pressed");
    setShown(ExitPopBg, true);
    setShown(blackTexture, true);
    setShown(playOfMainPage, false);
    setShown(rateOfMainPage, false);
    // The question comes up after the ad manager's update: told now, the banner goes in this
    // frame, not over the question in it and under the next press.
    announce(blackTexture, true);
    announce(ExitPopBg, true);
}

void ExitPopUp::YesButton() {
    click(engine());
    // The question stays up and announced as a cover after the quit request.
    engine().requestQuit(0);
}

void ExitPopUp::NoButton() {
    click(engine());
    setShown(ExitPopBg, false);
    setShown(blackTexture, false);
    // Each cover announced in update() has to be taken back here, or ScreenCovers would still
    // count it after the question is gone.
    announce(ExitPopBg, false);
    announce(blackTexture, false);
    setShown(playOfMainPage, true);
    setShown(rateOfMainPage, true);
}

const StepTable<ExitPopUp>& ExitPopUp::steps() {
    static const StepTable<ExitPopUp> t{{"YesButton", &ExitPopUp::YesButton},
                                        {"NoButton", &ExitPopUp::NoButton}};
    return t;
}

const ComponentType& ExitPopUp::type() {
    using E = ExitPopUp;
    static const ComponentType t = TypeBuilder<E>("ExitPopUp")
                                       .field("ExitPopBg", &E::ExitPopBg)
                                       .field("blackTexture", &E::blackTexture)
                                       .field("playOfMainPage", &E::playOfMainPage)
                                       .field("rateOfMainPage", &E::rateOfMainPage)
                                       .field("privacyPolicyPanel", &E::privacyPolicyPanel)
                                       .field("settingsPanel", &E::settingsPanel)
                                       .field("adsPanel", &E::adsPanel)
                                       .steps(steps())
                                       .build();
    return t;
}

}  // namespace kk
