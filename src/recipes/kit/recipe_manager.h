#pragma once
// What every kitchen's recipe manager shares: the fields all five have, the scene start, the
// fade between stages, the stage change, the hand hint, and the small actions the recipe
// steps are written in (show, hide, arm, hint, sort, move, scale, rotate, jump, click).
#include <string_view>
#include <vector>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/recipe_manager_link.h"
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"
#include "platform/render/render_components.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"
#include "recipes/kit/dish_flow.h"
#include "recipes/kit/tool_ref.h"

namespace kk {

class Bottle;

class RecipeManager : public Component, public RecipeManagerLink {
  public:
    NodeRef hand;
    Ref<UiImage> fadingImage;
    Ref<GernalDragAndDropManager> dragDropScript;
    Ref<ParticleEffect> firePs;
    Ref<ParticleEffect> steamPs;
    NodeRef stoveButton;
    /// The oil bottle, a kit tool every kitchen holds (its type adds the field).
    ToolRef<Bottle> oilBottle;
    NodeRef nextButton;

    // --- scene start ---
    enum class DragManagerFrom { OwnNode, Scene };
    /// Asks for the banner and finds the drag manager.
    void sceneStart(DragManagerFrom from);

    // --- fade between stages ---
    /// Fades to black in 1 s, shows `setOnObj` then hides `setOffObj` at 1.01 s, fades back in 1 s
    /// (game seconds). Presses reach nothing for the whole 2.01 s (EventSystem::blockPresses);
    /// dropped with its manager, the routine lets them through again.
    Routine FadingImageEffect(std::vector<NodeRef> setOnObj, std::vector<NodeRef> setOffObj);
    /// Sets the fading image to black with alpha `newValue`.
    void tweenOnUpdateCallBack(float newValue);
    /// Cheers and fades from stage `hide` to stage `show`; what follows is the caller's to
    /// schedule by its flow table.
    void stageChange(const std::vector<NodeRef>& show, const std::vector<NodeRef>& hide);
    /// A random praise voice and the small star burst.
    void cheer();

    // --- the dish's flow ---
    /// The dish's flow table; the kit's rows of its tools for a manager without one of its own.
    virtual const DishFlow& flowTable() const { return kitFlow(); }
    /// Schedules `step` after the delay of its timed row in the flow table (the row from `from`
    /// when several steps call it). Without such a row nothing is scheduled and the fault is
    /// written to the error log.
    void flow(std::string_view step, std::string_view from = {});

    // --- hand hint ---
    /// Shows the hand a quarter unit right of and below `x`'s pivot, at z = 0.
    void pointHandAt(SceneNode* x);
    /// Puts the hand exactly on `x` without showing or hiding it.
    void handOn(SceneNode* x);
    void showHand();
    void hideHand();

    // --- the actions recipe steps are written in ---
    static Vec3 pos(const SceneNode* x) { return x ? x->worldPosition() : Vec3{}; }
    static void show(SceneNode* x);
    static void hide(SceneNode* x);
    static void arm(SceneNode* x, bool interactable = true);
    static void hit(SceneNode* x, bool on);
    static void sort(SceneNode* x, int order);
    /// Takes `x`'s canvas away while the kitchen runs: from now on `x` draws and takes taps at
    /// its parent's order, in its place among its siblings. Nothing for null or no canvas.
    void removeCanvas(SceneNode* x);
    /// Makes `x` the drag manager's pending hint.
    void hint(SceneNode* x);
    void click();
    void effect(const ClipRef& clip);
    static void play(ParticleEffect* p);
    static void stop(ParticleEffect* p);
    /// Activates the effect's node and plays it.
    static void light(ParticleEffect* p);
    /// Moves `x` to `to` over `seconds` after `delay`, drawn above the kitchen (carry::liftFor)
    /// until it arrives.
    TweenHandle move(SceneNode* x, Vec3 to, float seconds, float delay = 0);
    TweenHandle scale(SceneNode* x, Vec3 to, float seconds, float delay = 0);
    TweenHandle rotate(SceneNode* x, Vec3 euler, float seconds, float delay = 0);
    /// One arc 2 units above the straight path, 0.5 s.
    TweenHandle jump(SceneNode* x, Vec3 to);
    /// The node the event system has selected: the button whose tap is being handled.
    SceneNode* selectedNode() const;
    static bool samePlace(const SceneNode* a, const SceneNode* b);

    SceneNode* handNode() const override { return hand.get(); }
    SceneNode* nextButtonNode() const override { return nextButton.get(); }

    static constexpr Vec3 kOne{1, 1, 1};
    static constexpr Vec3 kZero{0, 0, 0};
    static constexpr Vec3 kHalf{0.5f, 0.5f, 0.5f};
};

}  // namespace kk
