#include "interaction/tap_to_eat.h"

#include <algorithm>

#include "interaction/kit_sounds.h"
#include "interaction/ui_animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"

namespace kk {

namespace {

struct FinaleRow {
    FinaleDish dish;
    int bites;
    Ref<Component> tapToEat::*field;
};
// In the order in which a spot looks for its scene's manager.
const FinaleRow kFinale[] = {
    {FinaleDish::CholayBhotray, 7, &tapToEat::managerCholayBhotray},
    {FinaleDish::Dosa, 3, &tapToEat::managerDosa},
    {FinaleDish::VadaPau, 4, &tapToEat::managerVadaPau},
    {FinaleDish::Baryani, 4, &tapToEat::managerBaryani},
    {FinaleDish::Samosas, 4, &tapToEat::managerSamosas},
    {FinaleDish::TestKitchen, 3, &tapToEat::managerTestKitchen},
};

}  // namespace

const ComponentType& tapToEat::type() {
    static const ComponentType t = TypeBuilder<tapToEat>("tapToEat").build();
    return t;
}

int tapToEat::bitesToFinish(FinaleDish dish) {
    for (const FinaleRow& r : kFinale)
        if (r.dish == dish) return r.bites;
    return 0;
}

RecipeManagerLink* tapToEat::manager() const {
    for (const FinaleRow& r : kFinale)
        if (Component* c = (this->*r.field).get()) return dynamic_cast<RecipeManagerLink*>(c);
    return nullptr;
}

void tapToEat::start() {
    const auto managers = engine().findAll<RecipeManagerLink>();
    for (const FinaleRow& r : kFinale) {
        auto it = std::find_if(managers.begin(), managers.end(),
                               [&](RecipeManagerLink* m) { return m->finaleDish() == r.dish; });
        if (it == managers.end()) continue;
        this->*r.field = dynamic_cast<Component*>(*it);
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
    if (!m || tapToEatCounter != bitesToFinish(m->finaleDish())) return;
    if (SceneNode* next = m->nextButtonNode())
        if (auto* anim = next->getComponent<UIAnimator>()) anim->PlayTween(0);
    if (SceneNode* label = m->tapToEatLabelNode()) label->setActive(false);
    playCheerUpSound();
    if (GernalDragAndDropManager* g = dragDropManager.get())
        if (ParticleEffect* ps = g->finalPs.get()) ps->play();
}

}  // namespace kk
