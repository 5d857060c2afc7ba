/*
 * Links a finished meal to the menu in two ways. markEaten() writes a lasting setting, which each
 * DishSticker reads at its start to show or hide its node, and sets a mark in the run, which
 * ChefCheer takes at its start. The setting survives the run; the mark does not.
 */
#include "shell/dish_stickers.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/storage/stored_settings.h"
#include "platform/tween/tween.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
struct JustEaten {
    std::string scene;
};
}  // namespace

const ComponentType& DishSticker::type() {
    static const ComponentType t =
        TypeBuilder<DishSticker>("DishSticker").field("dish", &DishSticker::dish).build();
    return t;
}

std::string DishSticker::key(const std::string& scene) { return "Eaten" + scene; }

void DishSticker::markEaten(Engine& e, const std::string& scene) {
    if (scene.empty() || !StoredSettings::validKey(key(scene))) return;
    // The setting is written only if it is not yet 1, but the run's mark is set after every meal,
    // so a repeated dish still earns a cheer.
    if (e.settings().getInt(key(scene)) != 1) e.settings().setInt(key(scene), 1);
    ChefCheer::justEaten(e) = scene;
}

bool DishSticker::eaten(Engine& e, const std::string& scene) {
    return !scene.empty() && e.settings().getInt(key(scene)) == 1;
}

void DishSticker::start() { node().setActive(eaten(engine(), dish)); }

const ComponentType& ChefCheer::type() {
    static const ComponentType t = TypeBuilder<ChefCheer>("ChefCheer").build();
    return t;
}

std::string& ChefCheer::justEaten(Engine& e) { return e.run<JustEaten>().scene; }

void ChefCheer::start() {
    std::string& dish = justEaten(engine());
    if (dish.empty()) return;
    // `dish` refers to the run's own string, so clearing it uses up the mark and the next menu
    // start stays quiet.
    dish.clear();
    engine().log().info("menu: the chef cheers");
    // Two hops on the spot; the chef's breathing (its scale) goes on meanwhile.
    TweenEngine& tw = engine().tweens();
    // The jump's target is the chef's own position, so each hop lands where it began; two loops of
    // 0.45 s take 0.9 s.
    const Vec3 at = node().worldPosition();
    if (Tween* t = tw.get(tw.jumpTo(&node(), at, kHop, kHopSeconds)))
        t->setLoops(2, LoopMode::Restart);
    if (SoundManager* s = SoundManager::instance(engine()); s && !s->cheerUpSounds.empty())
        s->PlayEffect(s->cheerUpSounds.front());
}

}  // namespace kk
