#pragma once
// A dish's flow as one table: each step with what starts it (a button, a drop of an ingredient,
// a tool done, a timed call from another step or from the scene start) and its delay, and the
// children of nodes the dish uses by index. The scene load checks the table against the manager's
// steps and the scene; the steps take their delays from it, so the dish's timings live only here.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_node.h"

namespace kk {

class Component;
class Scene;

/// A child of a node by index, declared once with the name the scene gives it. The scene load
/// checks both (ChildUse), so the steps can rely on it.
struct ChildSlot {
    std::string_view name;
    int index;
    SceneNode* in(const SceneNode* parent) const { return parent ? parent->child(index) : nullptr; }
    SceneNode* in(const NodeRef& parent) const { return in(parent.get()); }
};

enum class FlowTrigger {
    Button,    // `source`: the path of the button's node; the scene binds its click to the step
    Drop,      // `source`: the path of the ingredient; `component`: its controller class
    ToolDone,  // `source`: the path of the tool; `component`: its class
    Timed,     // `source`: the step that calls it, `delay` later
    Start,     // called `delay` after the scene starts
    Spare,     // in the step table for the scene's authors; nothing in the dish runs it
};

struct FlowRow {
    std::string_view step;
    FlowTrigger trigger;
    std::string_view source;
    double delay = 0;
    std::string_view component;
};

/// One row per way a step starts.
inline FlowRow tap(std::string_view step, std::string_view buttonPath) {
    return {step, FlowTrigger::Button, buttonPath};
}
inline FlowRow drop(std::string_view step, std::string_view ingredientPath,
                    std::string_view controllerClass) {
    return {step, FlowTrigger::Drop, ingredientPath, 0, controllerClass};
}
inline FlowRow toolDone(std::string_view step, std::string_view toolPath,
                        std::string_view toolClass) {
    return {step, FlowTrigger::ToolDone, toolPath, 0, toolClass};
}
inline FlowRow after(std::string_view step, std::string_view from, double seconds) {
    return {step, FlowTrigger::Timed, from, seconds};
}
inline FlowRow atStart(std::string_view step, double seconds) {
    return {step, FlowTrigger::Start, {}, seconds};
}
inline FlowRow spare(std::string_view step) { return {step, FlowTrigger::Spare}; }

/// A child a step (or pour) `user` takes from the node in the manager's field `field`, and the
/// class the step needs on it (a "Button" it arms), if any. `node` gives nothing to check (no
/// text) when `skip` says the field's own fault is named elsewhere (a tool not on its node).
struct ChildUse {
    std::string_view user;
    std::string_view field;
    std::function<const SceneNode*(const Component& manager)> node;
    ChildSlot slot;
    std::string_view component;
    std::function<bool(const Component& manager)> skip = {};
};
/// `M` is the manager's class; the field may be one of its bases' (`Owner`): a node, or a tool
/// the manager holds (the tool's node).
template <class M, class Owner, class R>
ChildUse childOf(std::string_view user, std::string_view field, R Owner::*ref, ChildSlot slot,
                 std::string_view component = {}) {
    return {user, field,
            [ref](const Component& c) -> const SceneNode* {
                const R& r = static_cast<const M&>(c).*ref;
                if constexpr (requires { r.node(); })
                    return r.node();
                else
                    return r.get();
            },
            slot, component};
}
/// A child of the node in the field `ref` of the tool in the manager's field `tool`; nothing is
/// checked while the tool itself is missing (its own fault).
template <class M, class Owner, class Tool, class T>
ChildUse childOf(std::string_view user, std::string_view field, Tool Owner::*tool, NodeRef T::*ref,
                 ChildSlot slot, std::string_view component = {}) {
    return {user,
            field,
            [tool, ref](const Component& c) -> const SceneNode* {
                const T* t = (static_cast<const M&>(c).*tool).get();
                return t ? (t->*ref).get() : nullptr;
            },
            slot,
            component,
            [tool](const Component& c) { return !(static_cast<const M&>(c).*tool).get(); }};
}

/// What is wrong with the child `slot` of `parent` (empty when it is there and right): missing,
/// another node there, or without `component` (a class name) when one is given.
std::string childFault(const SceneNode* parent, ChildSlot slot, std::string_view component = {});

class DishFlow {
  public:
    /// `dish` names the dish in errors; `rows` may join the kit's rows of its tools with the
    /// dish's own.
    DishFlow(std::string dish, std::vector<std::vector<FlowRow>> rows,
             std::vector<ChildUse> children = {});

    const std::string& dish() const { return dish_; }
    const std::vector<FlowRow>& rows() const { return rows_; }
    const std::vector<ChildUse>& children() const { return children_; }

    /// The delay of the timed call of `step` from `from` (or from the scene start), or of its one
    /// timed row when `from` is empty; nothing when there is no such row or several fit.
    std::optional<double> delay(std::string_view step, std::string_view from = {}) const;
    /// The steps `step` calls by time, in table order.
    std::vector<std::string_view> next(std::string_view step) const;

    /// Every fault of the table against `manager`'s step table and the scene, one text each,
    /// naming the dish, the step and the field: a step the manager lacks, a button, ingredient or
    /// tool that is not where the row says or does not run the step, a scene binding of the
    /// manager no row names, a step of the manager without a row, a step nothing reaches, a
    /// child that is missing or is another node.
    std::vector<std::string> validate(const Component& manager, const Scene& scene) const;

    /// Time of the scene start as a `source` of the Start rows, in the texts.
    static constexpr std::string_view kSceneStart = "scene start";

  private:
    std::string dish_;
    std::vector<FlowRow> rows_;
    std::vector<ChildUse> children_;
};

/// Schedules `owner`'s step `step` after the delay of its timed row in `table` (the row from
/// `from` when several steps call it). Without such a row nothing is scheduled and the fault is
/// written to the error log. The one place a dish's timed call is made.
void flow(Component& owner, const DishFlow& table, std::string_view step,
          std::string_view from = {});

/// The kit's rows of its tool families: the timed calls the shared steps make of each other.
std::vector<FlowRow> waterPotFlow();
std::vector<FlowRow> cuttingChainFlow();
std::vector<FlowRow> potatoKnifeFlow();
/// The bottle toggle `toggleStep` calls `enableAgainStep` once the bottle is up.
std::vector<FlowRow> bottleFlow(std::string_view toggleStep, std::string_view enableAgainStep);
/// All of them, for a manager without a table of its own.
const DishFlow& kitFlow();

}  // namespace kk
