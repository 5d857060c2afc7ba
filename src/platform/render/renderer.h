#pragma once
#include <string>

namespace kk {

class Engine;

/// Draws the loaded scenes (phase 7 of the frame).
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void draw(Engine& engine) = 0;
    /// Starts making, a little each draw, the textures scene `name` will draw when it loads, so
    /// its first frame has little to upload (a loading screen's wait); nothing by default.
    virtual void warmScene(Engine& /*engine*/, const std::string& /*name*/) {}
};

}  // namespace kk
