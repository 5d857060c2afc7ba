#pragma once
// The one ingredient controller of the Dosa kitchen: every draggable carries it, told apart by
// its ingredient type, and each type pours by a short named row of its own. The rows cover the
// whole dish: the batter into the cooking pot, the dough branch, the batter into the clay pot, the
// filling in the pan, the batter ladle onto the griddle and the toppings onto the dosa.
#include "platform/scene_data/fields.h"
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/kit/ingredient_controller.h"

namespace kk {

class DosaIngredientsController : public RowPourController<DosaIngredientsController, true> {
  public:
    /// The ingredients, the values of `ingredientType`.
    enum class enIngredientName : int32_t {
        Water = 0,
        SugarBowl,
        RiceBowl,
        CholayPlate,
        Milk,
        Egg,
        Salt,
        Flour,
        RiceAndCholay,
        PotatoPlate,
        RedMirchi,
        GreenMirchi,
        Oil1,
        Salt1,
        Vegitables1,
        DosaDoi,
        DoiForMixtureAddition,
        cuttedTomatos,
        cuttedOnions,
    };
    Ref<DosaMakingManager> dosaManager;
    enIngredientName ingredientType = enIngredientName::Water;

    /// The branch of `ingredientType` as a row of the kit's pour.
    PourRow pourRow();
    std::string_view dragControllerClass() const override { return "DosaIngredientsController"; }
    std::string_view ingredientName() const override;
    static const ComponentType& type();

  protected:
    RecipeManager* recipeManager() const override { return dosaManager.get(); }
};

template <>
struct EnumNames<DosaIngredientsController::enIngredientName> {
    static std::vector<std::pair<std::string_view, DosaIngredientsController::enIngredientName>>
    values();
};

}  // namespace kk
