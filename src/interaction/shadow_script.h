#pragma once
// Links a draggable object to the shadow picture drawn under it.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"

namespace kk {

class ShadowScript : public Component {
  public:
    /// The shadow: a UI object with its own canvas and image.
    NodeRef respectiveShadow;
    static const ComponentType& type();
};

}  // namespace kk
