#include "interaction/tap_to_eat.h"

#include <algorithm>
#include <vector>

#include "interaction/kit_sounds.h"
#include "interaction/ui_animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"

namespace kk {

namespace {

std::vector<tapToEat::Dish>& dishes() {
    static std::vector<tapToEat::Dish> all;
    return all;
}

}  // namespace

const ComponentType& tapToEat::type() {
    static const ComponentType t = TypeBuilder<tapToEat>("tapToEat").build();
    return t;
}

void tapToEat::registerDish(Dish dish) {
    auto& all = dishes();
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
    for (const Dish& d : dishes()) {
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
    tapToEatCounter = 0;
    dragDropManager = engine().findFirst<GernalDragAndDropManager>();
}

void tapToEat::onPointerDown(const PointerEvent&) {
    playTapToEatSound();
    if (auto* bite = node().getComponent<SpriteRenderer>()) bite->setEnabled(true);
    if (auto* col = node().getComponent<BoxCollider>()) col->setEnabled(false);
    ++tapToEatCounter;
    RecipeManagerLink* m = manager();
    if (!m || tapToEatCounter != bites_) return;
    if (SceneNode* next = m->nextButtonNode())
        if (auto* anim = next->getComponent<UIAnimator>()) anim->PlayTween(0);
    if (SceneNode* label = m->tapToEatLabelNode()) label->setActive(false);
    playCheerUpSound();
    if (GernalDragAndDropManager* g = dragDropManager.get())
        if (ParticleEffect* ps = g->finalPs.get()) ps->play();
}

}  // namespace kk
