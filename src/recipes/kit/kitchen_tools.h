#pragma once
// The kitchen tool steps that several recipe managers share: the bottle toggle, the stove
// knob, the cutting chain, the potato knife, the water pot with its lid and the bowl shuttle.
// Each family is written once; what differs between kitchens is a parameter record.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "recipes/kit/recipe_manager.h"

namespace kk {

// --- bottle toggle ---
struct BottleToggle {
    SceneNode* bottle;
    int markerChild;
    SceneNode* restPlace;
    SceneNode* pourPlace;
    SceneNode* shelfShadow;
    SceneNode* pourShadow;
    float liftScale = 1.5f;
    float restScale = 1.0f;
    bool disarmAtTap = false;  // milk bottles disarm with the tap itself
    bool hideHandAfterLiftOnly =
        false;  // Cholay: the hand hides after the lift tweens, never on return
    float returnPourShadowSeconds = 1.0f;
    float returnShelfShadowScale = 1.0f;  // the Samosas milk bottle leaves its shelf shadow at zero
    std::string_view enableAgainStep;     // called after the lift, as the flow table says
};
/// Runs one tap of a bottle; returns true when the tap sent the bottle back to the shelf (the
/// caller then continues its recipe).
bool bottleToggle(RecipeManager& m, const BottleToggle& b);
/// The step that follows a lift: the bottle becomes draggable and its hint pending.
void enableBottleAgain(RecipeManager& m, SceneNode* bottle, bool logName = false);

// --- stove knob ---
/// Click and the burner on loop 2 (Cholay), or the burner on loop 1 without click (others);
/// the knob slides left, flame and steam light, and the hand goes to the oil bottle's marker.
void turnOnStove(RecipeManager& m, SceneNode* knob, bool clickAndLoop2);

// --- knives ---
/// Starts (`on`) or stops a knife's cutting motion, its frame animation: on enables it and plays it
/// from its first frame when `rewind` is set or it is not already playing; off stops and disables
/// it. Nothing for null or a knife without one.
void knifeAnimation(SceneNode* knife, bool on, bool rewind);

// --- cutting chain ---
struct CuttingChainFields {
    NodeRef tomato, onion, cuttingBoard, cuttingKnife, knifeOrignalPos;
    NodeRef cuttedTomato, cuttedOnion, cuttedTomatoPos, cuttedOnionPos;
    bool cuttingCalledOnce = false;
    bool cuttingKnifeCalledOnce = false;
    bool moveVegitablesCalledOnce = false;
};
void cuttingMoveTomato(RecipeManager& m, CuttingChainFields& f);
void cuttingEnableKnife(RecipeManager& m, CuttingChainFields& f);
void cuttingUseKnife(RecipeManager& m, CuttingChainFields& f, bool click);
void cuttingDisableKnifeAnimation(RecipeManager& m, CuttingChainFields& f);
void cuttingMoveCutPieces(RecipeManager& m, CuttingChainFields& f);
/// After the tomato pass points at the onion; after the onion pass runs `continueRecipe`.
void cuttingEnableOnion(RecipeManager& m, CuttingChainFields& f,
                        const std::function<void()>& continueRecipe);

// --- potato knife ---
struct PotatoKnifeFields {
    NodeRef knifePotatoCutting, potatoOrignal, potatoNew, potatoPlate;
};
void potatoKnifeClicked(RecipeManager& m, PotatoKnifeFields& f);
void potatoKnifeEnableAddition(PotatoKnifeFields& f);
void potatoKnifeRemoveParent(RecipeManager& m, PotatoKnifeFields& f, SceneNode* newParent);

// --- water pot and lid ---
struct WaterPotFields {
    NodeRef waterPot, potLed, waterPosOrignalPos, waterPosNewPos, waterPotShadow, saltBowl;
};
struct WaterPotVariant {
    SceneNode* pourShadow;
    bool tagSelectable = true;       // Cholay tags the pot "SelectAble" when it becomes draggable
    bool sortBeforeLidHint = false;  // Dosa, Biryani: Sort waterPot = -3, potLed = -2 first
    bool dosaLidOrders = false;      // Dosa: closing sorts potLed -2, waterPot -3, shelf shadow -4
};
void openWaterPot(RecipeManager& m, WaterPotFields& f);
void setLidBehindPot(WaterPotFields& f);
void waterPotClicked(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v);
void enableWaterPotAgain(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v);
void enableWaterPotLidAgain(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v);
void closeWaterPot(RecipeManager& m, WaterPotFields& f, const WaterPotVariant& v);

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
    /// Sorting orders for children of the bowl (child index, order), set with the bowl's own.
    std::vector<std::pair<int, int>> childSorts;
};
struct BowlShuttle {
    SceneNode* bowl;
    int tapChild;
    bool tapChildIsArmed;  // Cholay: the tap child is a button disarmed instead of hidden
    BowlTap first, second;
};
/// One tap of the bowl: the first sends it to the shelf, every later one to the table.
void bowlShuttleTap(RecipeManager& m, const BowlShuttle& s, bool& tappedOnce);
/// The bowl back to the shelf from the table (its back marker `backChild`).
void bowlShuttleBack(RecipeManager& m, SceneNode* bowl, int backChild, const BowlTap& back);

// The field groups above in a manager's type description (the manager derives from the group),
// so every kitchen names them alike.
template <class B>
B& describeWaterPotFields(B& b) {
    return b.field("waterPot", &WaterPotFields::waterPot)
        .field("potLed", &WaterPotFields::potLed)
        .field("waterPosOrignalPos", &WaterPotFields::waterPosOrignalPos)
        .field("waterPosNewPos", &WaterPotFields::waterPosNewPos)
        .field("waterPotShadow", &WaterPotFields::waterPotShadow)
        .field("saltBowl", &WaterPotFields::saltBowl);
}

template <class B>
B& describeCuttingChainFields(B& b) {
    return b.field("tomato", &CuttingChainFields::tomato)
        .field("onion", &CuttingChainFields::onion)
        .field("cuttingBoard", &CuttingChainFields::cuttingBoard)
        .field("cuttingKnife", &CuttingChainFields::cuttingKnife)
        .field("knifeOrignalPos", &CuttingChainFields::knifeOrignalPos)
        .field("cuttedTomato", &CuttingChainFields::cuttedTomato)
        .field("cuttedOnion", &CuttingChainFields::cuttedOnion)
        .field("cuttedTomatoPos", &CuttingChainFields::cuttedTomatoPos)
        .field("cuttedOnionPos", &CuttingChainFields::cuttedOnionPos);
}

template <class B>
B& describePotatoKnifeFields(B& b) {
    return b.field("knifePotatoCutting", &PotatoKnifeFields::knifePotatoCutting)
        .field("potatoOrignal", &PotatoKnifeFields::potatoOrignal)
        .field("potatoNew", &PotatoKnifeFields::potatoNew)
        .field("potatoPlate", &PotatoKnifeFields::potatoPlate);
}

}  // namespace kk
