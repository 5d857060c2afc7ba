#pragma once
// The kitchen tool steps that several recipe managers share: the bottle toggle, the stove
// knob, the cutting chain, the potato knife, the water pot with its lid and the bowl shuttle.
// Each family is written once. The bottles, the cutting board, the potato knife and the water pot
// are components on the nodes they drive, with their own fields, held by the manager (ToolRef);
// the stove knob and the bowl shuttle take a parameter record of what differs between kitchens.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component_type.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {

// --- bottles ---
/// On an oil or milk bottle: a tap lifts it from its rest place to its pour place, its shadows
/// following, where its ingredient controller pours it; the next tap brings it back.
class Bottle : public Component {
  public:
    NodeRef restPlace, pourPlace, shelfShadow, pourShadow;
    float liftScale = 1.5f;
    float restScale = 1.0f;
    bool disarmAtTap = false;            // milk bottles disarm with the tap itself
    bool hideHandAfterLiftOnly = false;  // Cholay: the hand hides after the lift, never on return
    float returnPourShadowSeconds = 1.0f;
    float returnShelfShadowScale = 1.0f;  // the Samosas milk bottle leaves its shelf shadow at zero

    SceneNode* bottle() const { return &node(); }
    /// One tap of the bottle, hiding its tap marker `marker`; after a lift `enableAgainStep`
    /// follows, as the flow table says. True when the tap sent the bottle back to its rest place
    /// (the caller then continues its recipe).
    bool toggle(RecipeManager& m, ChildSlot marker, std::string_view enableAgainStep);
    /// The step that follows a lift: the bottle becomes draggable and its hint pending; with
    /// `logName` its name is written to the error log.
    void enableAgain(RecipeManager& m, bool logName = false);

    static const ComponentType& type();
};

// --- stove knob ---
/// Click and the burner on loop 2 (Cholay), or the burner on loop 1 without click (others);
/// the knob slides left, flame and steam light, and the hand goes to the oil bottle's marker.
void turnOnStove(RecipeManager& m, SceneNode* knob, bool clickAndLoop2);
/// A cooked pot lifted off its lit burner puts it out (the flame's pictures, the fire, the steam
/// and the stove's roar on loop 2 or loop 1, as `turnOnStove` lit it); put back, it lights again,
/// the steam only when `steamBack`. No flame burns under nothing.
void burnerFollowsPot(RecipeManager& m, bool lifted, bool onLoop2, bool steamBack);

// --- knives ---
/// Starts (`on`) or stops a knife's cutting motion, its frame animation: on enables it and plays it
/// from its first frame when `rewind` is set or it is not already playing; off stops and disables
/// it. Nothing for null or a knife without one.
void knifeAnimation(SceneNode* knife, bool on, bool rewind);

// --- the tools a manager holds ---

// Children the kit's tool steps take by index, the same in every kitchen.
namespace kit {
inline constexpr ChildSlot kPotMarker{"marker", 3};     // the water pot's tap marker
inline constexpr ChildSlot kLidMarker{"lidMarker", 0};  // the lid's tap marker
inline constexpr ChildSlot kOilMarker{"marker", 1};  // the oil bottle's, shown once the stove is on
}  // namespace kit

// --- cutting board: the tomato and the onion, cut one after the other with one knife ---
/// On the cutting board. Each vegetable goes to the board, the knife cuts it, the pieces go to
/// their bowl; after the onion the dish continues.
class CuttingBoard : public Component {
  public:
    NodeRef tomato, onion, cuttingKnife, knifeOrignalPos;
    NodeRef cuttedTomato, cuttedOnion, cuttedTomatoPos, cuttedOnionPos;
    /// Whether the knife's tap clicks (all but Vada Pau).
    bool knifeClicks = true;
    bool cuttingCalledOnce = false;
    bool cuttingKnifeCalledOnce = false;
    bool moveVegitablesCalledOnce = false;

    /// The board itself.
    SceneNode* board() const { return &node(); }
    void moveVegetable(RecipeManager& m);
    void enableKnife(RecipeManager& m);
    void useKnife(RecipeManager& m);
    void disableKnifeAnimation(RecipeManager& m);
    void moveCutPieces(RecipeManager& m);
    /// After the tomato pass points at the onion; after the onion pass runs `continueRecipe`.
    void enableOnion(RecipeManager& m, const std::function<void()>& continueRecipe);

    static const ComponentType& type();
};

// --- potato knife ---
/// On the knife that cuts the potato: the cut potato shows, the knife moves to `parentAfterCut`
/// and the plate of cut potatoes becomes the pending hint.
class PotatoKnife : public Component {
  public:
    NodeRef potatoOrignal, potatoNew, potatoPlate;
    /// Where the knife goes once it has cut (first among its new siblings).
    NodeRef parentAfterCut;

    SceneNode* knife() const { return &node(); }
    void clicked(RecipeManager& m);
    void enableAddition();
    void removeParent(RecipeManager& m);

    static const ComponentType& type();
};

// --- water pot and lid ---
/// On the water pot: the lid opens, the pot is tapped up to its pour place, poured by its
/// ingredient controller, tapped back, and the lid closes; then the salt is next.
class WaterPot : public Component {
  public:
    NodeRef potLed, waterPosOrignalPos, waterPosNewPos, waterPotShadow, saltBowl;
    /// The shadow at the pour place, grown while the pot is up.
    NodeRef pourShadow;
    bool tagSelectable = true;       // Cholay tags the pot "SelectAble" when it becomes draggable
    bool sortBeforeLidHint = false;  // Dosa, Biryani: Sort waterPot = -3, potLed = -2 first
    bool dosaLidOrders = false;      // Dosa: closing sorts potLed -2, waterPot -3, shelf shadow -4

    SceneNode* pot() const { return &node(); }
    void open(RecipeManager& m);
    void setLidBehindPot();
    void clicked(RecipeManager& m);
    void enableAgain(RecipeManager& m);
    void enableLidAgain(RecipeManager& m);
    void close(RecipeManager& m);

    /// What is wrong with the pot in its scene, one text a fault: the markers its steps show.
    /// The manager that holds it names them with its dish (ManagerType::tool).
    std::vector<std::string> faults() const;
    static const ComponentType& type();
};

/// Registers the tools above with the scene loader.
void registerKitTools(ComponentRegistry& r);

// --- bowl shuttle ---
struct ScaleTo {
    SceneNode* node;
    Vec3 to;
    float seconds;
};
struct BowlTap {
    SceneNode* place;  // shelf or table place
    Vec3 bowlScale;
    std::vector<ScaleTo> shadows;
    /// The steps the tap calls by time, each with the delay of its row in the dish's flow table.
    std::vector<std::string_view> calls;
    bool hideHand = true;
    bool setSort = false;
    int sort = 0;
    /// Sorting orders for children of the bowl, set with the bowl's own.
    std::vector<std::pair<ChildSlot, int>> childSorts;

    /// This tap, also putting the bowl at sorting order `order`.
    BowlTap sortedAt(int order) const {
        BowlTap t = *this;
        t.setSort = true;
        t.sort = order;
        return t;
    }
    /// This tap, leaving the hand as it is.
    BowlTap keepingHand() const {
        BowlTap t = *this;
        t.hideHand = false;
        return t;
    }
};
struct BowlShuttle {
    SceneNode* bowl;
    ChildSlot tap;
    bool tapChildIsArmed;  // Cholay: the tap child is a button disarmed instead of hidden
    BowlTap first, second;
};
/// One tap of the bowl: the first sends it to the shelf, every later one to the table.
void bowlShuttleTap(RecipeManager& m, const BowlShuttle& s, bool& tappedOnce);
/// The bowl back to the shelf from the table (its back marker `back`).
void bowlShuttleBack(RecipeManager& m, SceneNode* bowl, ChildSlot backMarker, const BowlTap& back);

}  // namespace kk
