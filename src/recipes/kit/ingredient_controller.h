#pragma once
// What every ingredient controller shares: the per-frame drop check that takes a held
// ingredient over as soon as its pivot hangs over a target, and the building blocks of the
// pour routines (opening, place, shadow regrow, return, hand-overs, scatter).
#include <optional>

#include "interaction/drag_controllable.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/physics/physics.h"

namespace kk {

class RecipeManager;

class IngredientController : public Component, public DragControllable {
public:
    /// The physics layers on which this ingredient's targets lie.
    LayerMask CurrentlySelectedLayer;
    /// The last ray-cast result.
    struct HitRecord {
        Ref<BoxCollider> collider;
        Vec3 point;
        float distance = 0;
    };
    std::optional<HitRecord> hit;
    Ref<GernalDragAndDropManager> dragDropManager;

    /// The drop check, once per frame.
    void update() override;

protected:
    /// The scene's recipe manager as the class's own field holds it, or nullptr.
    virtual RecipeManager* recipeManager() const = 0;
    /// Starts the class's animation routine for a drop of `dragged` on `target`.
    virtual void startAnimation(SceneNode& dragged, SceneNode& target) = 0;
    /// Dosa, Vada Pau and Biryani cancel a hint that became pending during the drag.
    virtual bool clearsPendingHintOnHit() const { return false; }
    /// The salt and chickpea controllers leave the shadow's sorting order alone in the opening.
    virtual bool openingSortsShadow() const { return true; }

    // --- building blocks of the routines ---
    /// Celebration burst at the target and a praise voice; then the shadow reset.
    void opening(SceneNode& d, SceneNode& t);
    /// D onto T, no longer tappable, tilted to T's local angles over 1 s (caller waits 1 s).
    void place(SceneNode& d, SceneNode& t);
    void shadowRegrow(SceneNode& d);
    /// Sort D, regrow the shadow, back to `home` and upright over 1 s.
    void returnTo(SceneNode& d, Vec3 home, std::optional<int> sortOrder);
    /// X becomes draggable and its hint pending.
    void next(SceneNode* x);
    /// Shows D's tap marker (child k) with the hand exactly on D.
    void markD(SceneNode& d, int k);
    void tool(SceneNode* x, SceneNode* handHint);
    /// Moves children `first`..last of D near `spot` with a random horizontal offset in [0.1, 0.6].
    void scatter(SceneNode& d, Vec3 spot, int first = 1);
    /// Reparents D's child 1 to `to`, `times` times (the children shift down each time).
    void reparentPieces(SceneNode& d, SceneNode* to, int times);
    SceneNode* shadowOf(SceneNode& d) const;
    Vec3 home() const;
};

}  // namespace kk
