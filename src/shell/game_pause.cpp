/*
 * Writes the engine clock's time scale, 0 for paused and 1 for playing.
 */
#include "shell/game_pause.h"

#include "platform/core/engine.h"

namespace kk {

void setGamePaused(Engine& engine, bool paused) { engine.clock().timeScale = paused ? 0.0f : 1.0f; }

void resumeGameOnSceneStart(Engine& engine) { setGamePaused(engine, false); }

}  // namespace kk
