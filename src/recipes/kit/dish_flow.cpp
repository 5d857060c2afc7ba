/*
 * Holds the flow of one dish as a flat list of rows, looks up delays in it for running steps, and
 * checks it against the manager and the scene. A step calls flow(), which asks delay() for the
 * time and passes it to the owner's invoke(); unless exactly one row fits, a fault is logged and
 * nothing is scheduled. validate() gathers the scene's button bindings, compares them and the
 * manager's steps with the rows, then follows the timed rows from whatever starts them to find
 * steps left over. The functions at the end build the kit's rows, which a dish can join with its
 * own.
 */
#include "recipes/kit/dish_flow.h"

#include <algorithm>
#include <set>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/step_table.h"
#include "platform/ui/ui_components.h"

namespace kk {

// Joins the parts in the order given, and next() and validate() list their results in that order.
// The rows hold views of their texts, so a name passed in has to outlive the table, as a string
// literal does.
DishFlow::DishFlow(std::string dish, std::vector<std::vector<FlowRow>> rows,
                   std::vector<ChildUse> children)
    : dish_(std::move(dish)), children_(std::move(children)) {
    for (auto& part : rows) rows_.insert(rows_.end(), part.begin(), part.end());
}

// Counts the fitting rows instead of stopping at the first, so an ambiguous call is refused. If a
// step has timed rows from A at 1 s and from B at 2 s, asking without a caller counts two and
// gives nothing, while asking with A gives 1. Two rows with the same caller also give nothing,
// even when their delays are equal.
std::optional<double> DishFlow::delay(std::string_view step, std::string_view from) const {
    std::optional<double> found;
    int count = 0;
    for (const FlowRow& r : rows_) {
        if (r.step != step) continue;
        const bool timed = r.trigger == FlowTrigger::Timed || r.trigger == FlowTrigger::Start;
        if (!timed) continue;
        // A Start row made by atStart() has an empty source, so a caller has to ask for it as
        // kSceneStart.
        if (!from.empty() && from != (r.trigger == FlowTrigger::Start ? kSceneStart : r.source))
            continue;
        found = r.delay;
        ++count;
    }
    if (count != 1) return std::nullopt;
    return found;
}

void flow(Component& owner, const DishFlow& table, std::string_view step, std::string_view from) {
    if (std::optional<double> d = table.delay(step, from)) {
        owner.invoke(step, static_cast<float>(*d));
        return;
    }
    const std::string caller = from.empty() ? std::string() : " from \"" + std::string(from) + "\"";
    owner.engine().log().fault("dish \"" + table.dish() + "\": step \"" + std::string(step) +
                               "\": no single timed row in the flow table" + caller);
}

std::vector<std::string_view> DishFlow::next(std::string_view step) const {
    std::vector<std::string_view> out;
    for (const FlowRow& r : rows_)
        if (r.trigger == FlowTrigger::Timed && r.source == step) out.push_back(r.step);
    return out;
}

namespace {

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool hasComponent(const SceneNode& n, std::string_view cls) {
    for (auto& c : n.components())
        if (c->typeName() == cls) return true;
    return false;
}

// Calls `f` for every button at or under `n`, depth first.
void eachButton(const SceneNode& n, const std::function<void(const SceneNode&, const Button&)>& f) {
    if (const Button* b = n.getComponent<Button>()) f(n, *b);
    for (auto& c : n.children()) eachButton(*c, f);
}

// The step a misspelt name most likely means: the one at most two edits away, if only one is.
std::string_view nearestName(std::string_view name, const std::vector<std::string_view>& names) {
    // Edit distance in a single row: before pass i, row[j] is the cost of turning the first i - 1
    // letters of a into the first j of b. diag keeps the old value of row[j - 1], which the pass
    // has already overwritten but a letter swap still needs.
    auto distance = [](std::string_view a, std::string_view b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diag = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t up = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
                diag = up;
            }
        }
        return row[b.size()];
    };
    std::string_view best;
    int count = 0;
    for (std::string_view n : names)
        if (distance(name, n) <= 2) {
            best = n;
            ++count;
        }
    // Two close names give no suggestion. "OilFlaskCliked" is one edit from OilFlaskClicked and
    // two from OilFlaskClicked1, so a manager with both steps gets neither.
    return count == 1 ? best : std::string_view{};
}

}  // namespace

// Collects faults without stopping at the first, in this order: rows, scene bindings, steps
// without a row, steps nothing reaches, children. An empty result means that none of these checks
// failed.
std::vector<std::string> DishFlow::validate(const Component& manager, const Scene& scene) const {
    std::vector<std::string> out;
    auto fault = [&](std::string_view step, std::string_view field, const std::string& what) {
        out.push_back("dish " + quoted(dish_) + ": step " + quoted(step) + ": field " +
                      quoted(field) + ": " + what);
    };
    const std::string cls(manager.typeName());
    const ComponentType* type = manager.componentType();
    const StepTableBase* steps = type ? type->steps : nullptr;
    // Without a step table no name counts as a step, so each row is then reported for its step
    // field.
    auto isStep = [&](std::string_view s) { return steps && steps->has(s); };

    // Scene bindings of this manager, by the node that carries the button.
    struct Bound {
        std::string path;
        std::string step;
    };
    std::vector<Bound> bound;
    for (auto& root : scene.roots)
        eachButton(*root, [&](const SceneNode& n, const Button& b) {
            for (const Button::Binding& bind : b.bindings) {
                if (bind.component != cls) continue;
                const SceneNode* target = scene.find(bind.target);
                // Skips a binding whose target is found but is another node, such as a second
                // manager of the same class. A target that is not found keeps the binding.
                if (target && target != &manager.node()) continue;
                bound.push_back({n.path(), bind.step});
            }
        });

    auto hasRow = [&](std::string_view s) {
        return std::any_of(rows_.begin(), rows_.end(),
                           [&](const FlowRow& r) { return r.step == s; });
    };
    // badSteps holds row names the manager lacks, so the search for unreached steps leaves them
    // out. meant holds the real steps those names were probably aiming at; they have no row only
    // because of the typing slip, and are not reported a second time for that.
    std::set<std::string_view> badSteps, meant;
    for (const FlowRow& r : rows_) {
        if (!isStep(r.step)) {
            std::string_view near =
                steps ? nearestName(r.step, steps->names()) : std::string_view{};
            if (!near.empty() && !hasRow(near)) meant.insert(near);
            fault(r.step, "step",
                  cls + " has no such step" +
                      (near.empty() ? std::string() : " (" + quoted(near) + "?)"));
            badSteps.insert(r.step);
            continue;
        }
        switch (r.trigger) {
            case FlowTrigger::Button: {
                const SceneNode* n = scene.find(r.source);
                if (!n) {
                    fault(r.step, "source", "no node " + quoted(r.source) + " in the scene");
                } else if (!n->getComponent<Button>()) {
                    fault(r.step, "source", "node " + quoted(r.source) + " has no button");
                } else if (std::none_of(bound.begin(), bound.end(), [&](const Bound& b) {
                               // A binding to an unknown step is the loader's to name.
                               return b.path == r.source && (b.step == r.step || !isStep(b.step));
                           })) {
                    fault(r.step, "source",
                          "the button of " + quoted(r.source) + " does not run it in the scene");
                }
                break;
            }
            case FlowTrigger::Drop:
            case FlowTrigger::ToolDone: {
                const SceneNode* n = scene.find(r.source);
                if (!n)
                    fault(r.step, "source", "no node " + quoted(r.source) + " in the scene");
                else if (!hasComponent(*n, r.component))
                    fault(r.step, "component",
                          "node " + quoted(r.source) + " has no " + std::string(r.component));
                break;
            }
            // The source here is a step name, not a scene path. The case then runs into the next
            // one, because timed and start rows share the delay check.
            case FlowTrigger::Timed:
                if (!isStep(r.source))
                    fault(r.step, "source",
                          "called by " + quoted(r.source) + ", not a step of " + cls);
                [[fallthrough]];
            case FlowTrigger::Start:
                // Written as a negated range so that a NaN delay fails as well; 0 passes and 60
                // does not.
                if (!(r.delay >= 0 && r.delay < 60)) fault(r.step, "delay", "outside 0..60 s");
                break;
            case FlowTrigger::Spare:
                break;
        }
    }

    // A binding of the scene that the table does not name is flow the table does not show.
    for (const Bound& b : bound) {
        if (!isStep(b.step)) continue;
        const bool named = std::any_of(rows_.begin(), rows_.end(), [&](const FlowRow& r) {
            return r.trigger == FlowTrigger::Button && r.step == b.step && r.source == b.path;
        });
        if (!named)
            fault(b.step, "trigger",
                  "the scene binds it to the button of " + quoted(b.path) + ", which no row names");
    }

    // Every step of the manager has a row; every row is reached from a button, a drop, a tool or
    // the scene start.
    if (steps)
        for (std::string_view s : steps->names())
            if (!hasRow(s) && !meant.count(s))
                fault(s, "trigger", "no row of the flow table starts it");
    // Steps whose own fault is named above count as reached, so what follows them is not named
    // again: a step without a row, a timed call from what is not a step.
    std::set<std::string_view> reached;
    if (steps)
        for (std::string_view s : steps->names())
            if (!hasRow(s)) reached.insert(s);
    // Rows of every trigger but Timed are starting points, Spare included, so a spare step also
    // makes the steps it calls count as reached.
    for (const FlowRow& r : rows_)
        if (r.trigger != FlowTrigger::Timed || !isStep(r.source)) reached.insert(r.step);
    // Repeats until a pass adds nothing, since a row may stand before the row that reaches its
    // source. With A reached and the rows "C after B", "B after A", the first pass adds only B,
    // the second adds C and the third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const FlowRow& r : rows_)
            if (r.trigger == FlowTrigger::Timed && reached.count(r.source) &&
                reached.insert(r.step).second)
                grew = true;
    }
    // Of the steps nothing reaches, name the first of each chain, and of a closed loop the first
    // in the table; what they call is not named again.
    std::vector<std::string_view> unreached;
    for (const FlowRow& r : rows_)
        if (!reached.count(r.step) && !badSteps.count(r.step) &&
            std::find(unreached.begin(), unreached.end(), r.step) == unreached.end())
            unreached.push_back(r.step);
    auto heads = [&](std::string_view s) {
        for (const FlowRow& r : rows_)
            if (r.step == s && r.trigger == FlowTrigger::Timed &&
                std::find(unreached.begin(), unreached.end(), r.source) != unreached.end())
                return false;
        return true;
    };
    std::stable_partition(unreached.begin(), unreached.end(), heads);
    std::set<std::string_view> covered;
    for (std::string_view s : unreached) {
        if (covered.count(s)) continue;
        // Never stays empty: a step left unreached has only timed rows, as any other trigger would
        // have marked it reached.
        std::string callers;
        for (const FlowRow& r : rows_)
            if (r.step == s && r.trigger == FlowTrigger::Timed)
                callers += (callers.empty() ? "" : ", ") + quoted(r.source);
        fault(s, "trigger",
              "nothing reaches it: it is only called by " + callers + ", which nothing starts");
        // Marks everything that follows from s, so one fault stands for the whole group. The
        // insert test also ends the walk in a loop: if A and B call each other, naming A covers B
        // and stops on the return to A.
        std::vector<std::string_view> todo{s};
        while (!todo.empty()) {
            std::string_view t = todo.back();
            todo.pop_back();
            if (!covered.insert(t).second) continue;
            for (std::string_view n : next(t)) todo.push_back(n);
        }
    }

    // Children by index, each the node the dish means.
    for (const ChildUse& u : children_) {
        if (u.skip && u.skip(manager)) continue;
        // Functions made by childOf() cast the manager to their own class without a check, so the
        // table must be validated against a manager of that class.
        std::string what = childFault(u.node(manager), u.slot, u.component);
        if (!what.empty()) fault(u.user, u.field, what);
    }
    return out;
}

std::string childFault(const SceneNode* parent, ChildSlot slot, std::string_view component) {
    const std::string name = "child " + std::to_string(slot.index) + " " + quoted(slot.name);
    if (!parent) return "not set, so it has no " + name;
    const SceneNode* c = slot.in(parent);
    if (!c) return quoted(parent->path()) + " has no " + name;
    // The index alone would accept whichever node sits there after children are reordered in the
    // scene; comparing the name catches that.
    if (c->name != slot.name)
        return quoted(parent->path()) + " has " + quoted(c->name) + " where it needs " + name;
    if (!component.empty() && !hasComponent(*c, component))
        return "its " + name + " has no " + std::string(component);
    return {};
}

// --- the kit's tool families ---

std::vector<FlowRow> waterPotFlow() {
    // Both steps called by waterPostClicked have their own row, so each delay is found without
    // naming the caller.
    return {after("SetDhakanOrder", "openWaterPot", 1),
            after("EnableWaterPotAgain", "waterPostClicked", 1.01),
            after("EnableWaterPotLedAgain", "waterPostClicked", 1.01)};
}

std::vector<FlowRow> cuttingChainFlow() {
    // MoveTomato, UseKnifeFOrTomatoCutting and MoveCuttedTomatos are only callers here. A dish
    // that joins these rows has to supply rows that start them, or validate() reports a fault.
    // Names are compared letter by letter, so the odd capitals must stay as they are in the step
    // table.
    return {after("EnableKnife", "MoveTomato", 1.01),
            after("DisableKnifeAnimation", "UseKnifeFOrTomatoCutting", 1.9),
            after("EnableOnionCutting", "MoveCuttedTomatos", 1.1)};
}

std::vector<FlowRow> potatoKnifeFlow() {
    // Both delays run from the same caller: scheduled together, EnablePotatoAddition comes 1.5 s
    // before RemoveKnifeParent.
    return {after("EnablePotatoAddition", "KnifePotatoCuttingClicked", 2),
            after("RemoveKnifeParent", "KnifePotatoCuttingClicked", 3.5)};
}

std::vector<FlowRow> bottleFlow(std::string_view toggleStep, std::string_view enableAgainStep) {
    // The row keeps views of both arguments, so they must not point into temporary strings.
    return {after(enableAgainStep, toggleStep, 1.01)};
}

const DishFlow& kitFlow() {
    // Built on the first call and shared by reference afterwards. The two bottle rows name
    // different steps, so neither makes the other's lookup ambiguous.
    static const DishFlow f{"kit",
                            {waterPotFlow(), cuttingChainFlow(), potatoKnifeFlow(),
                             bottleFlow("OilFlaskClicked", "EnableOilFlaskAgain"),
                             bottleFlow("OilFlaskClicked1", "EnableOilFlaskAgain1")}};
    return f;
}

}  // namespace kk
