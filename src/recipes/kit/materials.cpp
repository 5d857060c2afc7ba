#include "recipes/kit/materials.h"

#include <array>
#include <utility>

namespace kk {

SoundManager::Material materialOf(std::string_view name) {
    using M = SoundManager::Material;
    // Every name that is not pieces (plates of vegetables, rice, chickpeas, tikis, the egg, a
    // ladle or spoon of filling, a plate of whole spices).
    static constexpr std::array<std::pair<std::string_view, M>, 17> kMade{{
        {"Water", M::water},
        {"Milk", M::water},
        {"Oil", M::oil},
        {"Oil1", M::oil},
        {"NewOil", M::oil},
        {"Salt", M::powder},
        {"Salt1", M::powder},
        {"SaltController", M::powder},
        {"SugarBowl", M::powder},
        {"Flour", M::powder},
        {"RedMirchi", M::powder},
        {"lalMirchi", M::powder},
        {"haldi", M::powder},
        {"Souce", M::sauce},
        {"DosaDoi", M::sauce},
        {"RiceAndCholay", M::sauce},  // the ground batter
        {"CholayFinalLayer", M::sauce},
    }};
    for (const auto& [n, m] : kMade)
        if (n == name) return m;
    return M::pieces;
}

}  // namespace kk
