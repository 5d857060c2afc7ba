#pragma once
// Box colliders on layers, ray casts through a layer mask and buffered trigger contacts.
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/camera.h"

namespace kk {

class Engine;

/// An oriented box in its node's space: `center` and `size` are local to the node.
class BoxCollider : public Component {
  public:
    Vec3 center{};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    void onEnable() override;
    void onDisable() override;
    static const ComponentType& type();
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vec3 point;
};

inline uint32_t layerBit(int layer) { return 1u << (layer & 31); }

/// A set of physics layers. Scene files give it as a list of layer numbers, e.g. [8, 9].
struct LayerMask {
    uint32_t bits = 0;
    bool has(int layer) const { return bits & layerBit(layer); }
};

class Physics {
  public:
    explicit Physics(Engine&) {}

    /// The nearest enabled collider on a layer in `mask` hit by the ray, of unlimited length.
    std::optional<RaycastHit> raycast(const Ray& ray, uint32_t mask) const;
    /// Finds trigger contacts that began or ended since last frame and tells both nodes.
    void dispatchTriggers();

    void add(BoxCollider& c);
    void remove(BoxCollider& c);

  private:
    std::vector<Ref<BoxCollider>> colliders_;
    std::set<std::pair<const BoxCollider*, const BoxCollider*>> contacts_;
    std::vector<std::pair<Ref<BoxCollider>, Ref<BoxCollider>>> contactRefs_;
};

}  // namespace kk
