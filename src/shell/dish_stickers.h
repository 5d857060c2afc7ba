#pragma once
// What the menu remembers of the meals: a dish eaten to its last bite earns a sticker on its
// button, kept in the stored settings ("Eaten" and the dish's scene name, 1), and the menu's chef
// cheers when the child comes back from a dish just eaten (a mark of the run, taken once).
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_type.h"

namespace kk {

class Engine;

/// A dish's sticker on its menu button: shown while the settings say the dish was eaten.
class DishSticker : public Component {
  public:
    /// The dish's scene name, as its button loads it.
    std::string dish;

    /// The settings key that keeps `scene` as eaten.
    static std::string key(const std::string& scene);
    /// Keeps `scene` as eaten and marks it as the dish just eaten in the run `e` runs.
    static void markEaten(Engine& e, const std::string& scene);
    static bool eaten(Engine& e, const std::string& scene);

    void start() override;
    static const ComponentType& type();
};

/// The menu's chef: cheers once (a hop, a cheer and the line "menu: the chef cheers") when the
/// run comes back to the menu from a dish just eaten.
class ChefCheer : public Component {
  public:
    static constexpr float kHop = 0.6f, kHopSeconds = 0.45f;
    /// The dish just eaten in the run `e` runs, cleared once the chef has cheered; empty when none.
    static std::string& justEaten(Engine& e);

    void start() override;
    static const ComponentType& type();
};

}  // namespace kk
