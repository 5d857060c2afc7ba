#pragma once
// Whatever the child moves is drawn above the kitchen for its whole trip, there and back: a
// carried, poured or slid object never passes behind a shelf, a pot, a board or another
// bottle, and it drops back into its place unclipped. Lifting puts a SortingGroup on the
// object (its children keep their order among themselves); landing takes it off, and the
// object's own sorting orders, which the recipe steps set, hold again.
#include "platform/core/component.h"
#include "platform/ui/ui_components.h"

namespace kk {

class SceneNode;

namespace carry {

/// Above every layer of a kitchen's scenery and effects under it; below the recipe hand (60),
/// the celebration particles (70) and the stage fade (100). A hint pointer that is a child of
/// the object rides along inside its layer.
inline constexpr int kCarriedOrder = 55;

/// Starts a trip of `n`: drawn at kCarriedOrder until every trip started has landed (trips
/// nest: a drag, then the pour the drop starts). Nothing for null.
void lift(SceneNode* n);
/// Ends one trip of `n`; the last one puts it back at its own orders. Nothing for null or a node
/// that is not lifted.
void land(SceneNode* n);
/// Keeps `n` lifted for `seconds` of game time from now (a move of the kit), together with any
/// trips; at its end, with no trip left, it lands by itself.
void liftFor(SceneNode* n, float seconds);
/// True while `n` is drawn as carried.
bool lifted(const SceneNode* n);

}  // namespace carry

/// The bookkeeping of one carried node (added by carry::lift; not in scene files).
class CarriedObject : public Component {
  public:
    int trips = 0;
    double liftedUntil = 0;  // game time

    /// Lands the node once its trips are over and its timed lift has run out.
    void update() override;
    void apply();
    static const ComponentType& type();

  private:
    Ref<SortingGroup> group_;  // the node's sorting group, once looked up
};

}  // namespace kk
