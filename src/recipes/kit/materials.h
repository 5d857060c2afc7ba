#pragma once
// What each ingredient of the kitchens is made of, for the sounds of its drop and its pour: a
// liquid splashes and pours as water, oil or sauce, a powder puffs and hisses like sand, pieces
// plop and rattle. Ingredients are named as their controllers name them (the value of their
// ingredient field, or the controller's class for one that adds a single thing).
#include <string_view>

#include "shell/sound_manager.h"

namespace kk {

/// The material of the ingredient `name`; pieces for a name the kitchens do not use.
SoundManager::Material materialOf(std::string_view name);

}  // namespace kk
