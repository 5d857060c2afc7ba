#pragma once
// The sounds the interaction kit plays on the effect channel of the sound manager of the run that
// `e` runs; nothing when that run has no sound manager.
namespace kk {

class Engine;

/// `knifeCutting2` once.
void playKnifeCuttingSound(Engine& e);
/// `taptoEatSound` once.
void playTapToEatSound(Engine& e);
/// The sound manager's next cheer (randomCheerUp); nothing when the list is empty.
void playCheerUpSound(Engine& e);

}  // namespace kk
