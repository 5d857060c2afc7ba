#pragma once
// A recipe manager's type description, written the same way by every kitchen: the fields all
// managers share, the tools it holds (each checked when the scene loads, a fault named with the
// dish and the field), its own fields in short lists by kind, and its steps joined with the
// steps of its tools. The check runs the dish's flow table too.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene_data/fields.h"
#include "platform/time/step_table.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/kit/named.h"
#include "recipes/kit/recipe_manager.h"

namespace kk {

/// A tool reference: the path of the tool's node. A node that is missing or has no such tool is
/// not the loader's error: the manager's check names it, with its dish.
template <class T>
struct FieldCodec<ToolRef<T>, void> {
    static std::string read(ToolRef<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return out.reset(), std::string();
        if (!j.is_string()) return "expected a node path";
        std::string path = j.get<std::string>();
        ctx.deferred.push_back([&out, path, &ctx]() -> std::string {
            out.resolve(path, resolveNodePath(ctx, path));
            return {};
        });
        return {};
    }
};

/// The steps of a manager's tools, run on the manager by name: each finds the manager's tool
/// and runs the tool's step with the manager. The base of the manager's own step table.
template <class M>
class ToolSteps final : public StepTableBase {
  public:
    struct Entry {
        std::string_view name;
        std::function<void(M&)> run;
    };
    ToolSteps(std::initializer_list<std::vector<Entry>> parts) {
        for (auto& p : parts) entries_.insert(entries_.end(), p.begin(), p.end());
    }
    bool call(Component& c, std::string_view name, SceneNode*) const override {
        const Entry* e = find(name);
        if (!e) return false;
        e->run(static_cast<M&>(c));
        return true;
    }
    bool callText(Component& c, std::string_view name, const std::string&) const override {
        return call(c, name, nullptr);
    }
    bool has(std::string_view name) const override { return find(name) != nullptr; }
    bool takesNode(std::string_view) const override { return false; }
    bool takesText(std::string_view) const override { return false; }
    std::vector<std::string_view> names() const override {
        std::vector<std::string_view> out;
        for (auto& e : entries_) out.push_back(e.name);
        return out;
    }

  private:
    const Entry* find(std::string_view name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    std::vector<Entry> entries_;
};

/// Runs `step` of the manager's tool in `tool` (nothing without the tool).
template <class M, class T>
std::function<void(M&)> onTool(ToolRef<T> M::*tool, void (T::*step)(RecipeManager&)) {
    return [tool, step](M& m) {
        if (T* t = (m.*tool).get()) (t->*step)(m);
    };
}
template <class M, class T>
std::function<void(M&)> onTool(ToolRef<T> M::*tool, void (T::*step)()) {
    return [tool, step](M& m) {
        if (T* t = (m.*tool).get()) (t->*step)();
    };
}

/// The water pot's steps by their names in the scenes and the flow tables.
template <class M>
std::vector<typename ToolSteps<M>::Entry> waterPotSteps(ToolRef<WaterPot> M::*w) {
    return {{"openWaterPot", onTool(w, &WaterPot::open)},
            {"SetDhakanOrder", onTool(w, &WaterPot::setLidBehindPot)},
            {"waterPostClicked", onTool(w, &WaterPot::clicked)},
            {"EnableWaterPotAgain", onTool(w, &WaterPot::enableAgain)},
            {"EnableWaterPotLedAgain", onTool(w, &WaterPot::enableLidAgain)},
            {"CloseWaterPot", onTool(w, &WaterPot::close)}};
}
/// The cutting board's steps; what follows the onion (`EnableOnionCutting`) is the dish's.
template <class M>
std::vector<typename ToolSteps<M>::Entry> cuttingBoardSteps(ToolRef<CuttingBoard> M::*b) {
    return {{"MoveTomato", onTool(b, &CuttingBoard::moveVegetable)},
            {"EnableKnife", onTool(b, &CuttingBoard::enableKnife)},
            {"UseKnifeFOrTomatoCutting", onTool(b, &CuttingBoard::useKnife)},
            {"DisableKnifeAnimation", onTool(b, &CuttingBoard::disableKnifeAnimation)},
            {"MoveCuttedTomatos", onTool(b, &CuttingBoard::moveCutPieces)}};
}
template <class M>
std::vector<typename ToolSteps<M>::Entry> potatoKnifeSteps(ToolRef<PotatoKnife> M::*k) {
    return {{"KnifePotatoCuttingClicked", onTool(k, &PotatoKnife::clicked)},
            {"EnablePotatoAddition", onTool(k, &PotatoKnife::enableAddition)},
            {"RemoveKnifeParent", onTool(k, &PotatoKnife::removeParent)}};
}

/// Builds a recipe manager's type (M derives from RecipeManager and has `flowTable()`).
template <class M>
class ManagerType {
  public:
    template <class F>
    using Fields = std::initializer_list<std::pair<const char*, F M::*>>;

    explicit ManagerType(std::string name) : b_(std::move(name)) {
        nodes(
            {{"hand", &M::hand}, {"stoveButton", &M::stoveButton}, {"nextButton", &M::nextButton}});
        b_.field("fadingImage", &M::fadingImage);
        effects({{"firePs", &M::firePs}, {"steamPs", &M::steamPs}});
    }

    /// A tool the manager holds: the scene names its node; a node without the tool, no node or
    /// no path is a fault of the dish's field, and so is each of the tool's own faults.
    template <class C, class T>
    ManagerType& tool(std::string field, ToolRef<T> C::*ref) {
        b_.field(field, ref);
        tools_.push_back({std::move(field), [ref](const M& m) { return toolFaults(m.*ref); }});
        return *this;
    }

    ManagerType& nodes(Fields<NodeRef> f) { return add(f); }
    ManagerType& lists(Fields<std::vector<NodeRef>> f) { return add(f); }
    ManagerType& effects(Fields<Ref<ParticleEffect>> f) { return add(f); }
    /// A field of any other kind (of M or of one of its bases).
    template <class C, class F>
    ManagerType& field(std::string name, F C::*member) {
        b_.field(std::move(name), member);
        return *this;
    }

    /// The type, with `steps` and the check of the tools and of the flow table.
    ComponentType build(const StepTableBase& steps) {
        b_.steps(steps).validate([tools = tools_](const M& m, const Scene& s) {
            std::vector<std::string> out;
            const std::string& dish = m.flowTable().dish();
            for (const Tool& t : tools)
                for (const std::string& e : t.check(m))
                    out.push_back("dish \"" + dish + "\": field \"" + t.field + "\": " + e);
            for (std::string& e : m.flowTable().validate(m, s)) out.push_back(std::move(e));
            return out;
        });
        return b_.build();
    }

  private:
    struct Tool {
        std::string field;
        std::function<std::vector<std::string>(const M&)> check;
    };
    template <class T>
    static std::vector<std::string> toolFaults(const ToolRef<T>& r) {
        const std::string& cls = T::type().name;
        if (const T* t = r.get()) {
            if constexpr (requires { t->faults(); })
                return t->faults();
            else
                return {};
        }
        if (r.path().empty()) return {"not set: it names the node of its " + cls};
        if (!r.node()) return {"no node \"" + r.path() + "\" in the scene"};
        return {"node \"" + r.path() + "\" has no " + cls};
    }
    template <class F>
    ManagerType& add(Fields<F> f) {
        for (auto& [name, member] : f) b_.field(name, member);
        return *this;
    }
    TypeBuilder<M> b_;
    std::vector<Tool> tools_;
};

}  // namespace kk
