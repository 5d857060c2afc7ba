#pragma once
// The pieces of the Vada Pau kitchen that its spoon rule reads (vada_pau_dish.h). The Vada Pau
// classes derive from these, so the names read as `VadaPauIngredientsController::
// tikiCollectionCounter` and `VadaPauManager::tikiSpoonCollider` once those classes exist.
#include "platform/core/engine.h"
#include "platform/core/scene_node.h"

namespace kk {

/// The class-wide counters of `VadaPauIngredientsController`, shared by all its instances of
/// one run.
struct VadaPauIngredientsCounters {
    struct Counts {
        int tikiAdditionCounter = 0;
        int tikiAdditionCounter1 = 0;
        int tikiCollectionCounter = 0;
        int tikiesOnPanCounter = 0;
        int tikiesOnPanCounter1 = 0;
    };
    /// The counters of the run that `e` runs (a run object of the engine).
    static Counts& counters(Engine& e) { return e.run<Counts>(); }
    static void resetCounters(Engine& e) { counters(e) = Counts{}; }
};

/// The fields of `VadaPauManager` that the spoon rule reads.
class VadaPauManagerFields {
  public:
    virtual ~VadaPauManagerFields() = default;
    /// Parent of the spoon's collider objects, one per tiki collected.
    NodeRef tikiSpoonCollider;
};

}  // namespace kk
