#pragma once
// What a powder leaves where it lands: grains of it that stay on the food (salt on the milk,
// sugar in the water, spice on the vegetables), drawn on the picture the powder falls on and
// carried with it.
#include "platform/core/scene_node.h"

namespace kk {

class Engine;
class ParticleEffect;

/// The picture a pour's particles land on, and where: from just above where `pour`'s particles
/// end their fall, straight down, the first picture drawn over the one at the start (the food
/// in a pot over the pot's back wall). Pictures under `except` (what pours) and hands are left
/// out. Null when nothing is found within two units.
struct Landing {
    SceneNode* on = nullptr;
    Vec3 at{};
};
Landing powderLanding(Engine& e, const ParticleEffect& pour, const SceneNode* except);

/// Scatters `count` grains of `colour` on `l.on` around `l.at`, each where that picture shows
/// and nothing is drawn over it, growing in one after another from `firstAfter` seconds over
/// `overSeconds`. They are the picture's children: they stay, move with it and go with it.
/// Returns how many were placed.
int scatterGrains(Engine& e, const Landing& l, Rgba colour, int count, float firstAfter,
                  float overSeconds);

}  // namespace kk
