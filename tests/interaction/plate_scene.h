#pragma once
// A final plate built in code for the tap-to-eat tests: bite spots in a row, a next button that
// grows in, a label, a drag manager with its final burst, and stand-ins for recipe managers
// that carry any registered class name.
#include <memory>
#include <string>
#include <vector>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/kit_scene.h"
#include "interaction/recipe_manager_link.h"
#include "interaction/tap_to_eat.h"
#include "interaction/ui_animator.h"
#include "platform/core/component_type.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"

namespace kk::test {

/// A recipe manager stand-in whose class name (Component::typeName) is `className`.
class FakeRecipeManager : public Component, public RecipeManagerLink {
  public:
    explicit FakeRecipeManager(const std::string& className) { setType(&typeNamed(className)); }
    NodeRef nextButton, label;
    SceneNode* handNode() const override { return nullptr; }
    SceneNode* nextButtonNode() const override { return nextButton.get(); }
    SceneNode* tapToEatLabelNode() const override { return label.get(); }

  private:
    static const ComponentType& typeNamed(const std::string& name) {
        static std::vector<std::unique_ptr<ComponentType>> types;
        for (auto& t : types)
            if (t->name == name) return *t;
        types.push_back(std::make_unique<ComponentType>(ComponentType{name}));
        return *types.back();
    }
};

struct Plate : Kit {
    SceneNode& nextButton = e.createNode("nextButton");
    SceneNode& label = e.createNode("tapToEatText");
    ParticleEffect& finalPs = e.createNode("finalPs").addComponent<ParticleEffect>();
    GernalDragAndDropManager& g = e.createNode("drag").addComponent<GernalDragAndDropManager>();
    SceneNode& plate = e.createNode("plate");
    std::vector<SceneNode*> spots;

    explicit Plate(int count) {
        TweenProperties grow;
        grow.tweenType = TweenType::scale;
        grow.initialVector = Vec3::zero();
        grow.finalVector = Vec3::one();
        nextButton.setLocalScale({0.25f, 0.25f, 0.25f});
        nextButton.addComponent<UIAnimator>().tweenProperties = {grow};
        g.finalPs = &finalPs;
        plate.setActive(false);
        for (int i = 0; i < count; ++i) {
            SceneNode& s = e.createNode("bite" + std::to_string(i), &plate);
            s.setLocalPosition({-7 + 1.5f * i, 0, 0});
            s.addComponent<BoxCollider>();
            s.addComponent<SpriteRenderer>().setEnabled(false);
            s.addComponent<tapToEat>();
            spots.push_back(&s);
        }
    }
    FakeRecipeManager& manager(const std::string& className, const std::string& name = "recipe") {
        auto& m = e.createNode(name).addComponent<FakeRecipeManager>(className);
        m.nextButton = &nextButton;
        m.label = &label;
        return m;
    }
    tapToEat& spot(int i) { return *spots[static_cast<size_t>(i)]->getComponent<tapToEat>(); }
    void show() {
        plate.setActive(true);
        frames(1);
    }
    void tap(int i) {
        Vec3 w = spots[static_cast<size_t>(i)]->worldPosition();
        press(w);
        frames(1);
        release(w);
        frames(1);
    }
    bool finaleRan() { return !label.activeSelf() && finalPs.isPlaying(); }

    /// Eats `bites` - 1 spots, checks that the finale waits, eats one more and checks it runs.
    void expectFinaleAt(int bites, const std::string& what) {
        for (int i = 0; i < bites - 1; ++i) tap(i);
        EXPECT_EQ(tapToEat::tapToEatCounter(e), bites - 1) << what;
        EXPECT_FALSE(finaleRan()) << what << ": one bite early";
        tap(bites - 1);
        EXPECT_TRUE(finaleRan()) << what << ": at " << bites << " bites";
    }
};

}  // namespace kk::test
