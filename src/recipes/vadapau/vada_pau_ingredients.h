#pragma once
// The ingredient controller of the Vada Pau kitchen: the potato filling (potato, chillies, oil,
// salt, vegetables), the egg, and the tiki line: spoonfuls on the tray, shaped tikis into the
// egg, the collection spoon, coated tikis into the pan, fried tikis onto the buns; and the sauce
// spoon onto the bun. Class-wide counters take the three tikis through each stage.
#include "platform/scene_data/fields.h"
#include "recipes/kit/ingredient_controller.h"
#include "recipes/kit/named.h"
#include "recipes/vadapau/vada_pau_links.h"
#include "recipes/vadapau/vada_pau_manager.h"

namespace kk {

class VadaPauIngredientsController : public RowPourController<VadaPauIngredientsController, true>,
                                     public VadaPauIngredientsCounters {
  public:
    /// What an ingredient of this class is; its own enumeration, so that the names of the other
    /// kitchens' controllers do not meet it.
    enum class enIngredientName : int32_t {
        PotatoPlate = 0,
        RedMirchi,
        GreenMirchi,
        Oil1,
        Salt1,
        Vegitables1,
        Egg,
        SpoonTiki,
        SpoonTikiCollection,
        TikiWithEgg,
        Souce,
        TikiwithOutEgg,
        FriedTikes,
    };

    Ref<VadaPauManager> dosaManager;
    enIngredientName ingredientType = enIngredientName::PotatoPlate;

    /// Every instance's start puts the class-wide counters back to 0.
    void start() override { resetCounters(engine()); }

    /// The row of `ingredientType` for the kit's pour: poured and brought back (types 0 to 5), or
    /// set down at once in its own opening (types 6 to 12).
    PourRow pourRow();
    /// 25, 5 s after the third coated tiki: the fried tikis take their places.
    Routine fryTikis();

    std::string_view dragControllerClass() const override { return "VadaPauIngredientsController"; }
    std::string_view ingredientName() const override;
    static const ComponentType& type();

  protected:
    RecipeManager* recipeManager() const override { return dosaManager.get(); }
};

template <>
struct EnumNames<VadaPauIngredientsController::enIngredientName> {
    static std::vector<std::pair<std::string_view, VadaPauIngredientsController::enIngredientName>>
    values() {
        using E = VadaPauIngredientsController::enIngredientName;
        return {KK_NAMES(E, PotatoPlate, RedMirchi, GreenMirchi, Oil1, Salt1, Vegitables1, Egg,
                         SpoonTiki, SpoonTikiCollection, TikiWithEgg, Souce, TikiwithOutEgg,
                         FriedTikes)};
    }
};

}  // namespace kk
