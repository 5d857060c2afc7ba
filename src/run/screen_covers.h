#pragma once
// What covers the whole screen for a while (a panel, a question, a fade between a kitchen's
// stages, the grown-up gate) says so here when it is shown and when it goes. The ad manager's
// banner placement listens: it places the banner again at once, so no banner is drawn over a
// cover, nor pressed through it, for a frame. The shell and the kit sit above the ads and the
// ads must not know them; this note sits below both.
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_node.h"

namespace kk {

class ScreenCovers {
  public:
    /// `cover` is shown: what it draws may cover the screen while it stays active. Shown twice,
    /// it is held once.
    static void shown(SceneNode& cover);
    /// `cover` has gone (hidden); a cover destroyed with its scene goes by itself.
    static void hidden(SceneNode& cover);
    /// The covers shown and still alive (active or not); gone ones are dropped.
    static const std::vector<NodeRef>& live();
    /// Runs after each change; one listener (the banner placement), replaced by the next.
    static void listen(std::function<void()> onChange);
    /// Forgets every cover and the listener (a new run).
    static void reset();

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
