#pragma once
// The sounds the interaction kit plays on the sound manager's effect channel.
namespace kk {

class Engine;

/// `knifeCutting2` once.
void playKnifeCuttingSound(Engine& engine);
/// `taptoEatSound` once.
void playTapToEatSound(Engine& engine);
/// One of `cheerUpSounds`, chosen uniformly at random; nothing when the list is empty.
void playCheerUpSound(Engine& engine);

}  // namespace kk
