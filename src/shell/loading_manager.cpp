#include "shell/loading_manager.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"
#include "shell/game_pause.h"
#include "shell/main_manager.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
const char* const kMainMenu = "0MainScene";
}

void LoadingManager::start() {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->ShowBanner();
    if (SceneNode* t = title.get()) {
        TweenEngine& tw = engine().tweens();
        if (Tween* tween = tw.get(tw.scaleTo(t, {0.95f, 0.95f, 0.95f}, 0.5f)))
            tween->setEase(Ease::Linear).setLoops(-1, LoopMode::PingPong);
    }
    if (SoundManager* s = SoundManager::instance(engine())) s->StopKitchenLoops();
    resumeGameOnSceneStart(engine());
    if (SceneNode* p = loadingPanel.get())
        if (UiImage* img = p->getComponent<UiImage>()) img->sprite = loadingSp;
    startRoutine(ShowAds());
    startRoutine(NextSceneShow());
    // The next scene's textures are made while this screen stands, so its first frame is short.
    const std::string& next = MainManager::selectedSceneName(engine());
    if (Renderer* r = engine().renderer(); r && !next.empty()) r->warmScene(engine(), next);
}

Routine LoadingManager::ShowAds() {
    co_await waitSeconds(1.5);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->ShowInterstitial();
}

Routine LoadingManager::NextSceneShow() {
    co_await waitSeconds(4.0);
    if (PreviousScene(engine()) == kMainMenu) PreviousScene(engine()).clear();
    setGamePaused(engine(), false);
    std::string next = MainManager::selectedSceneName(engine());
    if (next.empty()) {
        engine().log().fault("loading screen: no scene was chosen; opening " +
                             std::string(kMainMenu));
        next = kMainMenu;
    }
    engine().loadScene(next);
    // A loaded scene ends this routine with the loading screen. Still running a frame later means
    // the scene was refused (its file missing or broken): the child is taken back to the menu
    // instead of waiting on this screen for ever.
    co_await nextFrame();
    if (next == kMainMenu) co_return;
    engine().log().fault("loading screen: could not open " + logQuote(next) + "; opening " +
                         std::string(kMainMenu));
    engine().loadScene(kMainMenu);
}

const ComponentType& LoadingManager::type() {
    static const ComponentType t = TypeBuilder<LoadingManager>("LoadingManager")
                                       .field("loadingPanel", &LoadingManager::loadingPanel)
                                       .field("loadingSp", &LoadingManager::loadingSp)
                                       .field("title", &LoadingManager::title)
                                       .build();
    return t;
}

}  // namespace kk
