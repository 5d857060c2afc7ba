#pragma once
// Pictures of the game without a display: SDL's software renderer draws onto a surface.
#include <SDL.h>

#include <string>

namespace kk {

class Engine;

/// Draws the loaded scenes as the window would show them now (camera screen size, the play
/// area with its bars, same renderer code) with SDL's software renderer onto a new RGBA surface.
/// The caller frees it with SDL_FreeSurface; null, with an error logged, when it cannot be made.
/// Needs no video device.
SDL_Surface* drawToSurface(Engine& engine);

/// drawToSurface, saved as a PNG file. False, with an error logged, when it could not be written.
bool saveScreenshot(Engine& engine, const std::string& file);

}  // namespace kk
