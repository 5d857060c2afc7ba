#pragma once
// What a drag-path tool shows a player: the hand hint that invites rubbing, and the straight
// path it slides along. The drag-path tool classes derive from this so that the
// follow-the-hints player can rub them the way a child would.
#include <utility>

#include "platform/core/math.h"

namespace kk {

class SceneNode;

class RubbableTool {
  public:
    virtual ~RubbableTool() = default;
    /// The hand hint that points at the tool while it waits to be rubbed, or nullptr.
    virtual SceneNode* rubHandHint() const = 0;
    /// World positions of the two ends of the tool's path.
    virtual std::pair<Vec3, Vec3> rubPath() const = 0;
};

}  // namespace kk
