#pragma once
// The sounds the interaction kit plays on the effect channel of the sound manager of the run that
// `e` runs; nothing when that run has no sound manager.
#include "platform/render/assets.h"

namespace kk {

class Engine;

/// `knifeCutting2` once.
void playKnifeCuttingSound(Engine& e);
/// `taptoEatSound` once, or `bite` when it is set (a food's own bite).
void playTapToEatSound(Engine& e, const ClipRef& bite = nullptr);
/// `pickUpSound` once, and `putBackSound` once (nothing when unset).
void playPickUpSound(Engine& e);
void playPutBackSound(Engine& e);
/// The sound manager's next cheer (randomCheerUp); nothing when the list is empty.
void playCheerUpSound(Engine& e);

}  // namespace kk
