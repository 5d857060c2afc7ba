#include "interaction/tap_to_eat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/mob_ads_network.h"
#include "interaction/kit_sounds.h"
#include "interaction/ui_animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_cutouts.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {

// The dishes of a component registry (one of its extras).
struct Dishes {
    std::vector<tapToEat::Dish> all;
};

struct BitesTaken {
    int count = 0;
};

}  // namespace

int& tapToEat::tapToEatCounter(Engine& e) { return e.run<BitesTaken>().count; }

const ComponentType& tapToEat::type() {
    static const ComponentType t = TypeBuilder<tapToEat>("tapToEat")
                                       .field("food", &tapToEat::food)
                                       .field("biteRadius", &tapToEat::biteRadius)
                                       .build();
    return t;
}

void tapToEat::registerDish(ComponentRegistry& registry, Dish dish) {
    auto& all = registry.extra<Dishes>().all;
    auto same = std::find_if(all.begin(), all.end(),
                             [&](const Dish& d) { return d.managerClass == dish.managerClass; });
    if (same != all.end())
        *same = std::move(dish);
    else
        all.push_back(std::move(dish));
}

RecipeManagerLink* tapToEat::manager() const {
    return dynamic_cast<RecipeManagerLink*>(recipeManager.get());
}

void tapToEat::start() {
    const auto managers = engine().findAll<RecipeManagerLink>();
    static const std::vector<Dish> none;
    const Dishes* registered = engine().registered<Dishes>();
    for (const Dish& d : registered ? registered->all : none) {
        auto it = std::find_if(managers.begin(), managers.end(), [&](RecipeManagerLink* m) {
            auto* c = dynamic_cast<Component*>(m);
            return c && c->typeName() == d.managerClass;
        });
        if (it == managers.end()) continue;
        recipeManager = dynamic_cast<Component*>(*it);
        if (d.field) this->*d.field = recipeManager;
        bites_ = d.bites;
        break;
    }
    tapToEatCounter(engine()) = 0;
    dragDropManager = engine().findFirst<GernalDragAndDropManager>();
}

void tapToEat::biteFood() {
    SceneNode* f = food.get();
    if (!f) return;
    auto* cut = f->getComponent<SpriteCutouts>();
    if (!cut) cut = &f->addComponent<SpriteCutouts>();
    // A bite from the side the spot is on: a round hole with three tooth marks along its far
    // edge, in the food's own units.
    const Affine toLocal = f->worldMatrix().inverse();
    const Vec3 c = toLocal.apply(node().worldPosition());
    const Vec3 edge = toLocal.apply(node().worldPosition() + Vec3{biteRadius, 0, 0});
    const float r = std::max(1e-3f, std::hypot(edge.x - c.x, edge.y - c.y));
    Vec2 in{-c.x, -c.y};  // towards the food's middle
    const float len = std::hypot(in.x, in.y);
    in = len > 1e-4f ? Vec2{in.x / len, in.y / len} : Vec2{0, -1};
    cut->addBite({c.x, c.y}, r * 0.8f);
    for (float a : {-0.9f, 0.0f, 0.9f}) {
        const float ca = std::cos(a), sa = std::sin(a);
        const Vec2 d{in.x * ca - in.y * sa, in.x * sa + in.y * ca};
        cut->addBite({c.x + d.x * r * 0.62f, c.y + d.y * r * 0.62f}, r * 0.34f);
    }
    // The last bite of this food eats the rest of it.
    for (tapToEat* other : engine().findAll<tapToEat>())
        if (other->food.get() == f && !other->bitten_) return;
    auto fade = [this, eaten = food](Rgba& color) {
        const Rgba from = color;
        engine().tweens().value(eaten, 1.0f, 0.0f, kEatenFadeSeconds, [eaten, from](float a) {
            SceneNode* n = eaten.get();
            if (!n) return;
            const Rgba c{from.r, from.g, from.b, from.a * a};
            if (auto* img = n->getComponent<UiImage>()) img->color = c;
            if (auto* sr = n->getComponent<SpriteRenderer>()) sr->color = c;
        });
    };
    if (auto* img = f->getComponent<UiImage>()) {
        fade(img->color);
    } else if (auto* sr = f->getComponent<SpriteRenderer>()) {
        fade(sr->color);
    }
}

void tapToEat::onPointerDown(const PointerEvent&) {
    if (bitten_) return;
    bitten_ = true;
    playTapToEatSound(engine());
    if (auto* bite = node().getComponent<SpriteRenderer>()) bite->setEnabled(true);
    if (auto* col = node().getComponent<BoxCollider>()) col->setEnabled(false);
    biteFood();
    const int bitten = ++tapToEatCounter(engine());
    engine().log().info("bite " + std::to_string(bitten) + " of " + std::to_string(bites_) + ": " +
                        node().path());
    RecipeManagerLink* m = manager();
    if (!m || bitten != bites_) return;
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->DishFinished();
    if (SceneNode* next = m->nextButtonNode())
        if (auto* anim = next->getComponent<UIAnimator>()) anim->PlayTween(0);
    // The next button leads back to the menu: its textures are made while the child looks at
    // the empty plate, so its first frame is short.
    if (Renderer* r = engine().renderer()) r->warmScene(engine(), "0MainScene");
    if (SceneNode* label = m->tapToEatLabelNode()) label->setActive(false);
    playCheerUpSound(engine());
    if (GernalDragAndDropManager* g = dragDropManager.get())
        if (ParticleEffect* ps = g->finalPs.get()) ps->play();
}

}  // namespace kk
