#pragma once
// The three ingredient controllers of the Cholay Bhotray kitchen: every pourable (water pot,
// oil bottle, plates and spices) with its liquid type, the salt, and the chickpea plate.
#include "platform/scene_data/fields.h"
#include "recipes/cholay/cholay_bhotray_manager.h"
#include "recipes/kit/ingredient_controller.h"
#include "recipes/kit/named.h"

namespace kk {

enum class enLiquids : int32_t {
    Oil = 0,
    Water,
    Vegitables,
    lalMirchi,
    haldi,
    misalaPlate,
    cholay,
    CholayFinalLayer
};

template <>
struct EnumNames<enLiquids> {
    static std::vector<std::pair<std::string_view, enLiquids>> values() {
        return {KK_NAMES(enLiquids, Oil, Water, Vegitables, lalMirchi, haldi, misalaPlate, cholay,
                         CholayFinalLayer)};
    }
};

class WaterAdditionController : public IngredientController {
  public:
    Ref<CholayBhotrayManager> cholayBhotrayManager;
    enLiquids liquidType = enLiquids::Water;

    Routine WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider);
    /// The branch of `liquidType` as a row of the kit's pour.
    PourRow pourRow();
    std::string_view dragControllerClass() const override { return "WaterAdditionController"; }
    std::string_view ingredientName() const override { return enumName(liquidType); }
    static const ComponentType& type();

  protected:
    RecipeManager* recipeManager() const override { return cholayBhotrayManager.get(); }
    void startAnimation(SceneNode& d, SceneNode& t) override {
        startRoutine(WaterPotAnimtion(&d, &t));
    }
};

/// The salt and the chickpea plate share one routine name and shape: placed over the pot, a
/// dry pour on effect loop 4, home with the shadow behind the shelf, then the hand-over.
class DryPourController : public IngredientController {
  public:
    Ref<CholayBhotrayManager> cholayBhotrayManager;

    Routine SaltPotAnimtion(NodeRef saltPot, NodeRef hitcollider);

  protected:
    RecipeManager* recipeManager() const override { return cholayBhotrayManager.get(); }
    void startAnimation(SceneNode& d, SceneNode& t) override {
        startRoutine(SaltPotAnimtion(&d, &t));
    }
    bool openingSortsShadow() const override { return false; }
    virtual ParticleEffect* pourEffect(CholayBhotrayManager& m) const = 0;
    /// Extra tweens of the pour, which lasts `pourSeconds()`.
    virtual void pour(SceneNode&, CholayBhotrayManager&) {}
    virtual double pourSeconds() const = 0;
    virtual void handOver(CholayBhotrayManager& m) = 0;
};

class SaltController : public DryPourController {
  public:
    std::string_view dragControllerClass() const override { return "SaltController"; }
    static const ComponentType& type();

  protected:
    ParticleEffect* pourEffect(CholayBhotrayManager& m) const override { return m.saltPS.get(); }
    double pourSeconds() const override { return 3; }
    void handOver(CholayBhotrayManager& m) override;
};

/// The chickpeas slide into the water for 5 s, then the manager takes the recipe on.
class CholayController : public DryPourController {
  public:
    std::string_view dragControllerClass() const override { return "CholayController"; }
    static const ComponentType& type();

  protected:
    ParticleEffect* pourEffect(CholayBhotrayManager& m) const override { return m.cholayPS.get(); }
    void pour(SceneNode& d, CholayBhotrayManager& m) override;
    double pourSeconds() const override { return 5.01; }
    void handOver(CholayBhotrayManager& m) override { m.EnableHandIndicatorForTomato(); }
};

}  // namespace kk
