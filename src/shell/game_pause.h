#pragma once
// The game's own pause, the settings panel's: the global time scale 0 while it holds, 1 while
// playing. Every scale change of the shell goes through here. The app's own pause while its
// window is away is not the time scale and is left alone here: a scene loaded while the window is
// hidden starts unpaused and still stands still until the window is back.
namespace kk {

class Engine;

/// Pauses the game (time scale 0: scaled waits and tweens stand still, effects are muted by the
/// sound rules) or lets it play (time scale 1). Takes effect at once; leaves the app's pause alone.
void setGamePaused(Engine& engine, bool paused);

/// Every scene starts unpaused: a pause left by a panel of the scene that was replaced (for
/// example the menu reloaded by the ad manager while its settings panel was open) would keep the
/// new scene's timed calls and tweens from ever running. Called by the shell when a scene starts.
void resumeGameOnSceneStart(Engine& engine);

}  // namespace kk
