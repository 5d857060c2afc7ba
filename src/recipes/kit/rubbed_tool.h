#pragma once
// A utensil that serves one kitchen's recipe manager, rubbed along its path: the drag-path
// algorithm with all that such tools share (the manager found at start, its hand hint hidden
// while held and shown on release, the rub sound while the effect channel is quiet and stopped
// on release, the manager's step and the tool's deactivation on completion), driven by a row
// that says what differs. A tool class is
//
//     class RollingPanController
//         : public RubbedTool<RollingPanController, SamosasManager, Mini1Max1Bounds> {
//       public:
//         static const RubbedToolRow<SamosasManager> kRow;
//     };
//
// with its row defined beside it; the bounds' base gives it its two bound fields. Without its
// manager a tool counts and plays its clip, moves unless its row says otherwise, and shows nothing
// of a kitchen and never completes.
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "recipes/kit/dish_flow.h"
#include "recipes/kit/drag_path_tool.h"
#include "recipes/kit/recipe_manager.h"
#include "shell/sound_manager.h"

namespace kk {

/// How the rub clip is played on the sound manager's effect channel (only while it is quiet):
/// through `PlayEffect`, which the sound log records, or as a one-shot straight on the channel.
enum class RubSound { PlayEffect, OneShot };
/// The counter written to the error log at each counted step: not at all, in the shortest form
/// ("0.41"), or with six decimals ("0.410000").
enum class CounterLog { None, Short, Fixed };
/// What a release does to a running feedback animation: stops it and clears the flag, stops it
/// and leaves the flag set (the next counted step then starts it only after a snapshot), or
/// leaves it running.
enum class ReleaseAnimation { StopAndClear, StopKeepFlag, Keep };

/// The two bound fields of a rubbed tool (its path's ends, min first), by the names the scene
/// files give them; `kBoundFields` names them for the kit.
struct MinMaxBounds {
    NodeRef Min, Max;
};
struct Mini1Max1Bounds {
    NodeRef mini1, max1;
};
template <class B>
struct BoundFields {
    const char* name;
    NodeRef B::*node;
};
template <class B>
extern const BoundFields<B> kBoundFields[2];
template <>
inline constexpr BoundFields<MinMaxBounds> kBoundFields<MinMaxBounds>[2] = {
    {"Min", &MinMaxBounds::Min}, {"Max", &MinMaxBounds::Max}};
template <>
inline constexpr BoundFields<Mini1Max1Bounds> kBoundFields<Mini1Max1Bounds>[2] = {
    {"mini1", &Mini1Max1Bounds::mini1}, {"max1", &Mini1Max1Bounds::max1}};

/// What one rubbed tool class is: its numbers and its manager's nodes and step.
template <class M>
struct RubbedToolRow {
    struct Clip {
        ClipRef SoundManager::*clip;
        RubSound how;
    };
    /// A manager's node scaled to (counter, counter, z) at each counted step.
    struct Grow {
        NodeRef M::*node = nullptr;
        float z = 1;
    };
    /// A flag-guarded animation (`playAnimationNow`), of a manager's node and/or a child of the
    /// tool: started at a counted step while the flag is clear, stopped at a snapshot while it
    /// is set.
    struct Animation {
        NodeRef M::*node = nullptr;
        const ChildSlot* own = nullptr;
        bool show = false;  // activate the manager's node as it starts
        ReleaseAnimation release = ReleaseAnimation::StopAndClear;
        bool stopWhenDone = false;  // stopped once more after the manager's step
    };

    const char* type;  // the component's type name in the scene files
    DragPathSpec path;
    NodeRef M::*hand;  // hidden while held and on completion, shown on release
    Clip clip;
    void (M::*done)();  // the manager's step on completion
    Grow grows{};
    Animation animation{};
    CounterLog log = CounterLog::None;
    bool movesWithoutManager = true;
};

/// Writes `counter` to the error log in the form `how` says (nothing for None).
void logRubCounter(Engine& e, CounterLog how, float counter);

template <class C, class M, class Bounds>
class RubbedTool : public DragPathTool, public Bounds {
  public:
    Ref<M> Manager;

    SceneNode* rubHandHint() const override {
        M* m = Manager.get();
        return m ? (m->*row().hand).get() : nullptr;
    }

    static const ComponentType& type() {
        static const ComponentType t = [] {
            TypeBuilder<C> b(row().type);
            b.field("screenPoint", &DragPathTool::screenPoint);
            for (const auto& f : kBoundFields<Bounds>) b.field(f.name, f.node);
            return b.build();
        }();
        return t;
    }

  protected:
    static const RubbedToolRow<M>& row() { return C::kRow; }

    const DragPathSpec& spec() const override { return row().path; }
    void firstActivation() override { Manager = engine().template findFirst<M>(); }
    bool hasManager() const override { return Manager.alive(); }
    bool movesWithoutManager() const override { return row().movesWithoutManager; }

    std::pair<Vec3, Vec3> bounds() const override {
        const Bounds& b = *this;
        return {RecipeManager::pos((b.*kBoundFields<Bounds>[0].node).get()),
                RecipeManager::pos((b.*kBoundFields<Bounds>[1].node).get())};
    }

    void onPress() override {
        if (M* m = Manager.get()) RecipeManager::hide((m->*row().hand).get());
    }

    void onSnapshot() override {
        if (!playAnimationNow) return;
        animate(false);
        playAnimationNow = false;
    }

    void playRubSound() override {
        SoundManager* s = SoundManager::instance(engine());
        if (!s) return;
        const ClipRef& clip = s->*row().clip.clip;
        if (row().clip.how == RubSound::PlayEffect)
            playEffectIfQuiet(clip);
        else
            playDirectIfQuiet(clip);
    }

    void countedFeedback() override {
        M* m = Manager.get();
        if (row().grows.node && m)
            if (SceneNode* n = (m->*row().grows.node).get())
                n->setLocalScale({dragCounter, dragCounter, row().grows.z});
        if (animates() && !playAnimationNow) {
            animate(true);
            playAnimationNow = true;
        }
        logRubCounter(engine(), row().log, dragCounter);
    }

    void complete() override {
        M* m = Manager.get();
        if (!m) return;
        stopEffect();
        RecipeManager::hide((m->*row().hand).get());
        (m->*row().done)();
        if (row().animation.stopWhenDone) animate(false);
        node().setActive(false);
    }

    void onRelease() override {
        if (M* m = Manager.get()) RecipeManager::show((m->*row().hand).get());
        switch (row().animation.release) {
            case ReleaseAnimation::StopAndClear:
                if (playAnimationNow) animate(false);
                playAnimationNow = false;
                break;
            case ReleaseAnimation::StopKeepFlag:
                animate(false);
                break;
            case ReleaseAnimation::Keep:
                break;
        }
        stopEffect();
    }

  private:
    static bool animates() { return row().animation.node || row().animation.own; }

    /// Starts or stops the row's animations (the manager's node shown first where it says so).
    void animate(bool on) {
        M* m = Manager.get();
        const auto& a = row().animation;
        SceneNode* managers = m && a.node ? (m->*a.node).get() : nullptr;
        SceneNode* own = a.own ? a.own->in(&node()) : nullptr;
        if (on) {
            if (a.show) RecipeManager::show(managers);
            startAnimation(managers);
            startAnimation(own);
        } else {
            stopAnimation(managers);
            stopAnimation(own);
        }
    }
};

}  // namespace kk
