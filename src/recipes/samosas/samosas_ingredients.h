#pragma once
// The Samosas kitchen's ingredient controller: every draggable of the kitchen (milk, egg, salt,
// flour, the potato plate, both chillies, the filling spoon, the oil and the plate of raw
// samosas), told apart by its ingredient type.
#include "platform/scene_data/fields.h"
#include "recipes/kit/ingredient_controller.h"
#include "recipes/kit/named.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk {

class SamosasDragableIngredientsController : public IngredientController {
  public:
    /// The ingredient a controller of this class adds; its own enumeration, so that the
    /// kitchens' ingredient types never meet.
    enum class enIngredientName : int32_t {
        NewOil = 0,
        Milk,
        Egg,
        Salt,
        Flour,
        PotatoPlate,
        RedMirchi,
        GreenMirchi,
        PotatoMixture,
        SamosasPlate
    };

    Ref<SamosasManager> samosasManager;
    /// Set once the first sheet has its filling: the next filling drop fills the second.
    bool samosaPati1MixtureComplete = false;
    enIngredientName ingredientType = enIngredientName::Milk;

    Routine IngredientsAdditionAnimtion(NodeRef selectedIngredient, NodeRef hitcollider);
    /// The row of `ingredientType` for the kit's pour.
    PourRow pourRow();
    /// The raw samosas bob in the hot oil, which now steams; once golden they stop and can be
    /// taken out, with the hand on the pan.
    void fryingStart(SceneNode& plate);
    void fryingEnd();
    std::string_view dragControllerClass() const override {
        return "SamosasDragableIngredientsController";
    }
    std::string_view ingredientName() const override;
    static const ComponentType& type();

  protected:
    RecipeManager* recipeManager() const override { return samosasManager.get(); }
    void startAnimation(SceneNode& d, SceneNode& t) override {
        startRoutine(IngredientsAdditionAnimtion(&d, &t));
    }

  private:
    TweenHandle bob_;
};

template <>
struct EnumNames<SamosasDragableIngredientsController::enIngredientName> {
    using E = SamosasDragableIngredientsController::enIngredientName;
    static std::vector<std::pair<std::string_view, E>> values() {
        return {KK_NAMES(E, NewOil, Milk, Egg, Salt, Flour, PotatoPlate, RedMirchi, GreenMirchi,
                         PotatoMixture, SamosasPlate)};
    }
};

}  // namespace kk
