#pragma once

namespace kk {

class Engine;

/// Draws the loaded scenes (phase 7 of the frame).
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void draw(Engine& engine) = 0;
};

}  // namespace kk
