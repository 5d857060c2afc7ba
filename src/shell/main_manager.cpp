/*
 * Sets up the menu scene each time it starts: start() applies the input and screen settings,
 * starts the music on the first visit and shows the banner, then leaves the stove sound and the
 * button layer to delayed steps. Those steps are asked for by name, and the same names stand in
 * the table from steps(). The music mark is kept in the run's state, so it outlives this
 * component.
 */
#include "shell/main_manager.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"
#include "platform/ui/input.h"
#include "shell/sound_manager.h"

namespace kk {

void MainManager::start() {
    engine().input().multiTouchEnabled = false;
    engine().os().keepScreenOn(true);
    // A later visit to the menu must skip this: PlayLoop starts its clip from the beginning, so
    // the music would jump back.
    if (!isInstentitated(engine())) {
        if (SoundManager* s = SoundManager::instance(engine())) s->PlayLoop(s->bgSound);
        isInstentitated(engine()) = true;
    }
    if (SceneNode* p = privacyPolicyPanal.get()) p->setActive(false);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->ShowBanner();
    invoke("PlayFirePs", 0.2f);
    invoke("EnableUICanvas", 1.0f);
    if (SceneNode* c = character2.get()) {
        TweenEngine& tw = engine().tweens();
        // Three seconds up to 1.05 and three back down, without end.
        if (Tween* t = tw.get(tw.scaleTo(c, {1.05f, 1.05f, 1.05f}, 3.0f)))
            t->setEase(Ease::Linear).setLoops(-1, LoopMode::PingPong);
    }
}

void MainManager::PlayFirePs() {
    // Loop channel 1 leaves the music on loop 0 alone, and StopKitchenLoops silences it when the
    // loading screen starts.
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayLoop1(s->gasStoveBurn);
}

void MainManager::EnableUICanvas() {
    if (SceneNode* c = uiCanvas.get()) c->setActive(true);
}

void MainManager::ShowAds() {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->ShowBanner();
}

const StepTable<MainManager>& MainManager::steps() {
    static const StepTable<MainManager> t{
        {"PlayFirePs", &MainManager::PlayFirePs},
        {"EnableUICanvas", &MainManager::EnableUICanvas},
        {"ShowAds", &MainManager::ShowAds},
    };
    return t;
}

const ComponentType& MainManager::type() {
    static const ComponentType t =
        TypeBuilder<MainManager>("MainManager")
            .field("character2", &MainManager::character2)
            .field("uiCanvas", &MainManager::uiCanvas)
            .field("privacyPolicyPanal", &MainManager::privacyPolicyPanal)
            .steps(steps())
            .build();
    return t;
}

}  // namespace kk
