#pragma once
// What covers the whole screen for a while (a panel, a question, a fade between a kitchen's
// stages, the grown-up gate) says so here when it is shown and when it goes. The ad manager's
// banner placement listens: it places the banner again at once, so no banner is drawn over a
// cover, nor pressed through it, for a frame. The shell and the kit sit above the ads and the
// ads must not know them; this note sits below both. Each run (engine) keeps its own covers and
// listener.
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_node.h"

namespace kk {

class ScreenCovers {
  public:
    /// `cover` is shown: what it draws may cover the screen while it stays active. Shown twice,
    /// it is held once. Noted for the run of the cover's engine.
    static void shown(SceneNode& cover);
    /// `cover` has gone (hidden); a cover destroyed with its scene goes by itself.
    static void hidden(SceneNode& cover);
    /// The covers of `engine`'s run shown and still alive (active or not); gone ones are dropped.
    static const std::vector<NodeRef>& live(Engine& engine);
    /// Runs after each change in `engine`'s run; one listener (the banner placement), replaced by
    /// the next.
    static void listen(Engine& engine, std::function<void()> onChange);

    /// A cover held for a scope, as a fade holds it while its routine runs.
    class Hold {
      public:
        Hold() = default;
        explicit Hold(SceneNode& cover);
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

      private:
        NodeRef cover_;
    };
};

}  // namespace kk
