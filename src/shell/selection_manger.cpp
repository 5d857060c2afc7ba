/*
 * Starts the same endless scale tween on each dish button that is set and shows the banner, all in
 * start(). Its one step opens a scene by name straight through the engine, beside the route that
 * goes through the loading screen.
 */
#include "shell/selection_manger.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"

namespace kk {

void SelectionManger::start() {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->ShowBanner();
    TweenEngine& tw = engine().tweens();
    // The array holds pointers to the members, so no reference is copied; an unset dish is
    // skipped. One pass starts every tween with the same 0.4 s, so a full breath takes 0.8 s.
    for (const NodeRef* d : {&dish1, &dish2, &dish3, &dish4, &dish5}) {
        if (SceneNode* n = d->get())
            if (Tween* t = tw.get(tw.scaleTo(n, {0.95f, 0.95f, 0.95f}, 0.4f)))
                t->setEase(Ease::Linear).setLoops(-1, LoopMode::PingPong);
    }
}

// On this path the work of the loading screen's start(), such as stopping the kitchen loops and
// resuming a paused game, is not done.
void SelectionManger::loadSelectionScene(const std::string& sceneName) {
    engine().loadScene(sceneName);
}

const StepTable<SelectionManger>& SelectionManger::steps() {
    static const StepTable<SelectionManger> t{
        {"loadSelectionScene", &SelectionManger::loadSelectionScene}};
    return t;
}

const ComponentType& SelectionManger::type() {
    using S = SelectionManger;
    static const ComponentType t = TypeBuilder<S>("SelectionManger")
                                       .field("dish1", &S::dish1)
                                       .field("dish2", &S::dish2)
                                       .field("dish3", &S::dish3)
                                       .field("dish4", &S::dish4)
                                       .field("dish5", &S::dish5)
                                       .steps(steps())
                                       .build();
    return t;
}

}  // namespace kk
