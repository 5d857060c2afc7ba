#pragma once
// What every ingredient controller shares: the per-frame drop check that takes a held
// ingredient over as soon as its pivot hangs over a target, and the building blocks of the
// pour routines (opening, place, shadow regrow, return, hand-overs, scatter).
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

#include "interaction/drag_controllable.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/physics/physics.h"
#include "platform/scene_data/fields.h"
#include "shell/sound_manager.h"

namespace kk {

class RecipeManager;

/// One branch of a pour routine as data. The shape is the kit's: opening; Sort D (if asked) and
/// Place, wait 1 (or the branch's own opening and its wait); the pour, wait; a second phase (if
/// any), wait; the end of the pour, Sort D (if asked), Shadow regrow, back to `returnPos` (G's
/// `initialPos` when empty) and to `returnEuler` (upright when empty) over 1 s, wait (1.01 s
/// unless the row says otherwise); a last touch (if any), wait; the hand-over. The hooks are the
/// branch's own actions on D.
struct PourRow {
    using Action = std::function<void(SceneNode& d)>;
    /// Ends the routine after the opening (an unknown branch).
    bool openingOnly = false;
    std::optional<int> sortBeforePlace;
    /// The branch's own opening in place of Sort-before-Place and Place (an egg that cracks where
    /// it was dropped, a ladle emptied onto its target untilted); returns the seconds to wait
    /// before the pour.
    std::function<double(SceneNode& d, SceneNode& t)> openInstead;
    /// Without a pour (and no pour seconds) the routine goes on at once after the opening's wait.
    Action pour;
    double pourSeconds = 0;
    /// A second phase after the pour (pieces handed to the pan), with its own wait.
    Action afterPour;
    double afterPourSeconds = 0;
    /// Stops the pour's sounds and effects; runs just before the return.
    Action stopPour;
    std::optional<int> sortOnReturn;
    /// The shadow's sorting order once it regrows (salt and chickpeas go behind the shelf).
    std::optional<int> shadowSortOnReturn;
    std::function<Vec3(SceneNode& d)> returnPos;
    /// The angles D turns to on its way back; upright when empty.
    std::function<Vec3(SceneNode& d)> returnEuler;
    /// False: D is not carried back (nor its shadow regrown); the routine goes on from the end of
    /// the pour to the last touch and the hand-over.
    bool returns = true;
    /// The wait after the return starts.
    double returnSeconds = 1.01;
    /// A last touch once D is home (a sorting order), with its own wait before the hand-over.
    Action afterReturn;
    double afterReturnSeconds = 0;
    Action handOver;
};

/// Where scattered pieces land: a horizontal offset drawn per piece from [minX, maxX] (none drawn
/// when the two are equal) and a fixed vertical offset `dy` from the spot.
struct ScatterSpread {
    float minX = 0.1f, maxX = 0.6f, dy = 0;
};

/// A dish's pours by ingredient: one short named function per ingredient that builds its row
/// for the dropped ingredient's controller `C` and the dish's manager `M`. `Key` is the
/// ingredient type of the controller's field.
template <class C, class M, class Key>
class PourRows {
  public:
    using Build = PourRow (*)(C& controller, const Ref<M>& manager);
    PourRows(std::initializer_list<std::pair<const Key, Build>> rows) : rows_(rows) {}
    /// The row of `key`; for an ingredient without one, a row that ends after the opening.
    PourRow row(Key key, C& controller, const Ref<M>& manager) const {
        auto it = rows_.find(key);
        if (it != rows_.end()) return it->second(controller, manager);
        PourRow r;
        r.openingOnly = true;
        return r;
    }

  private:
    std::map<Key, Build> rows_;
};

/// An action of a row that works on the manager and D; nothing once the manager is gone.
template <class M, class F>
std::function<void(SceneNode&)> withManager(const Ref<M>& manager, F f) {
    return [manager, f](SceneNode& d) {
        if (M* m = manager.get()) f(*m, d);
    };
}
/// A row's return place: the manager's node `place`.
template <class M, class Owner>
std::function<Vec3(SceneNode&)> managerPlace(const Ref<M>& manager, NodeRef Owner::*place) {
    return [manager, place](SceneNode&) {
        const M* m = manager.get();
        const SceneNode* n = m ? (m->*place).get() : nullptr;
        return n ? n->worldPosition() : Vec3{};
    };
}

/// As above, for a place in the field `place` of the manager's tool in `tool`.
template <class M, class Owner, class Tool, class T>
std::function<Vec3(SceneNode&)> managerPlace(const Ref<M>& manager, Tool Owner::*tool,
                                             NodeRef T::*place) {
    return [manager, tool, place](SceneNode&) {
        const M* m = manager.get();
        const T* t = m ? (m->*tool).get() : nullptr;
        const SceneNode* n = t ? (t->*place).get() : nullptr;
        return n ? n->worldPosition() : Vec3{};
    };
}

/// A row's return turn: that of the place `place` of the manager's tool in `tool`.
template <class M, class Owner, class Tool, class T>
std::function<Vec3(SceneNode&)> managerTurn(const Ref<M>& manager, Tool Owner::*tool,
                                            NodeRef T::*place) {
    return [manager, tool, place](SceneNode&) {
        const M* m = manager.get();
        const T* t = m ? (m->*tool).get() : nullptr;
        const SceneNode* n = t ? (t->*place).get() : nullptr;
        return n ? n->localEuler() : Vec3{};
    };
}

/// The name of the enumeration value `v` (empty for a value without one).
template <class E>
std::string_view enumName(E v) {
    static const auto names = EnumNames<E>::values();
    for (const auto& [n, value] : names)
        if (value == v) return n;
    return {};
}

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

    /// What this ingredient is called among the kitchens' ingredients (its ingredient field's
    /// value; the controller's class for one that adds a single thing): it picks the material.
    virtual std::string_view ingredientName() const { return dragControllerClass(); }
    /// What it is made of: the sound of its drop and of its pour (see materialOf).
    SoundManager::Material material() const;

  protected:
    /// The scene's recipe manager as the class's own field holds it, or nullptr.
    virtual RecipeManager* recipeManager() const = 0;
    /// Starts the class's animation routine for a drop of `dragged` on `target`.
    virtual void startAnimation(SceneNode& dragged, SceneNode& target) = 0;
    /// Dosa, Vada Pau and Biryani cancel a hint that became pending during the drag.
    virtual bool clearsPendingHintOnHit() const { return false; }
    /// The salt and chickpea controllers leave the shadow's sorting order alone in the opening.
    virtual bool openingSortsShadow() const { return true; }

    /// Runs the pour of `row` for `dragged` dropped on `target`; ends quietly when either dies.
    Routine pourRoutine(NodeRef dragged, NodeRef target, PourRow row);

  public:
    // --- building blocks of the routines, for the rows of each dish ---
    /// Celebration burst at the target, the sound of the drop by material and a praise voice;
    /// then the shadow reset.
    void opening(SceneNode& d, SceneNode& t);
    /// D onto T, no longer tappable, tilted to T's local angles over 1 s (caller waits 1 s).
    void place(SceneNode& d, SceneNode& t);
    void shadowRegrow(SceneNode& d);
    /// Sort D, regrow the shadow (then sort it, if asked), back to `home` and to `euler` (upright
    /// unless given) over 1 s.
    void returnTo(SceneNode& d, Vec3 home, std::optional<int> sortOrder,
                  std::optional<int> shadowSort = {}, Vec3 euler = {});
    /// Cancels the drag manager's pending hint: the IndicatorManager of `indicatorObject` is
    /// disabled and the field cleared. Nothing without a drag manager or a pending hint.
    void clearPendingHint();
    /// X becomes draggable and its hint pending.
    void next(SceneNode* x);
    /// Shows D's tap marker (child k) with the hand exactly on D.
    void markD(SceneNode& d, int k);
    void tool(SceneNode* x, SceneNode* handHint);
    /// Moves children `first`..last of D to (spot.x + offset, spot.y + dy, 0) over 1 s.
    void scatter(SceneNode& d, Vec3 spot, int first = 1, ScatterSpread spread = {});
    /// Reparents D's child 1 to `to`, `times` times (the children shift down each time).
    void reparentPieces(SceneNode& d, SceneNode* to, int times);
    SceneNode* shadowOf(SceneNode& d) const;
    Vec3 home() const;
};

/// A dish's controller whose drop runs the kit's pour with the row of its ingredient: `Self` gives
/// `PourRow pourRow()`. Dosa, Vada Pau and Biryani (`clearsHint`) cancel a hint that became
/// pending during the drag.
template <class Self, bool clearsHint>
class RowPourController : public IngredientController {
  public:
    /// The pour of `waterPot` dropped on `hitcollider`, with this ingredient's row.
    Routine WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider) {
        return pourRoutine(std::move(waterPot), std::move(hitcollider),
                           static_cast<Self&>(*this).pourRow());
    }

  protected:
    void startAnimation(SceneNode& d, SceneNode& t) override {
        startRoutine(WaterPotAnimtion(&d, &t));
    }
    bool clearsPendingHintOnHit() const override { return clearsHint; }
};

}  // namespace kk
