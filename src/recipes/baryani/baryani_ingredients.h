#pragma once
// The one ingredient controller of the Biryani kitchen: every draggable (water pot, sugar, the
// rice bowls, oil, the plates of vegetables, spices and chicken, the bowl of drained rice and
// the served pot) told apart by its ingredient type.
#include "platform/scene_data/fields.h"
#include "recipes/baryani/baryani_manager.h"
#include "recipes/kit/ingredient_controller.h"
#include "recipes/kit/named.h"

namespace kk {

// In a namespace of the dish: every dish has an enIngredientName, and two at namespace kk would
// be one type to the linker.
namespace baryani {
enum class enIngredientName : int32_t {
    Water = 0,
    SugarBowl,
    RiceBowl,
    Rice,
    Oil,
    VegitablesPlate,
    MisalaPlate,
    DryedRiceBowl,
    ChickenPlate,
    FinalBaryani
};
}  // namespace baryani

template <>
struct EnumNames<baryani::enIngredientName> {
    using enIngredientName = baryani::enIngredientName;
    static std::vector<std::pair<std::string_view, enIngredientName>> values() {
        return {KK_NAMES(enIngredientName, Water, SugarBowl, RiceBowl, Rice, Oil, VegitablesPlate,
                         MisalaPlate, DryedRiceBowl, ChickenPlate, FinalBaryani)};
    }
};

class BaryaniIngredientsController : public RowPourController<BaryaniIngredientsController, true> {
  public:
    using enIngredientName = baryani::enIngredientName;
    Ref<BaryaniManager> dosaManager;
    enIngredientName ingredientType = enIngredientName::Water;

    /// The branch of `ingredientType` as a row of the kit's pour.
    PourRow pourRow();
    std::string_view dragControllerClass() const override { return "BaryaniIngredientsController"; }
    std::string_view ingredientName() const override;
    static const ComponentType& type();

  protected:
    RecipeManager* recipeManager() const override { return dosaManager.get(); }
};

}  // namespace kk
