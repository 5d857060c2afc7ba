#pragma once
// The sounds the interaction kit plays on the sound manager's effect channel; nothing when the
// run has no sound manager.
namespace kk {

/// `knifeCutting2` once.
void playKnifeCuttingSound();
/// `taptoEatSound` once.
void playTapToEatSound();
/// One of `cheerUpSounds`, chosen uniformly at random; nothing when the list is empty.
void playCheerUpSound();

}  // namespace kk
