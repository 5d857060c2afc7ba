#pragma once
// The pieces of the Vada Pau kitchen that its spoon rule reads (vada_pau_dish.h). The Vada Pau
// classes derive from these, so the names read as `VadaPauIngredientsController::
// tikiCollectionCounter` and `VadaPauManager::tikiSpoonCollider` once those classes exist.
#include "platform/core/scene_node.h"

namespace kk {

/// The class-wide counters of `VadaPauIngredientsController`, shared by all its instances.
struct VadaPauIngredientsCounters {
    static inline int tikiAdditionCounter = 0;
    static inline int tikiAdditionCounter1 = 0;
    static inline int tikiCollectionCounter = 0;
    static inline int tikiesOnPanCounter = 0;
    static inline int tikiesOnPanCounter1 = 0;

    static void resetCounters() {
        tikiAdditionCounter = tikiAdditionCounter1 = tikiCollectionCounter = 0;
        tikiesOnPanCounter = tikiesOnPanCounter1 = 0;
    }
};

/// The fields of `VadaPauManager` that the spoon rule reads.
class VadaPauManagerFields {
  public:
    virtual ~VadaPauManagerFields() = default;
    /// Parent of the spoon's collider objects, one per tiki collected.
    NodeRef tikiSpoonCollider;
};

}  // namespace kk
