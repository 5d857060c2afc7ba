/*
 * Turns JSON values into typed component fields. TypeBuilder stores, for each field name, a
 * closure that picks the member and hands the value to the FieldCodec of its type; the loader
 * later runs these closures by name. A codec returns an empty string or an error text. References
 * cannot be resolved while the scene is half built, so their codecs queue a closure in
 * LoadContext::deferred, which must run before the fields move or the context goes away.
 */
#pragma once
// Typed reading of scene-file values into component fields, and the builder that lists a
// component class's fields and steps. Every read checks the value's kind and range; a failure
// is an error text, never an exception or undefined behaviour.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_node.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "platform/time/routine.h"
#include "platform/time/step_table.h"

namespace kk {

using Json = nlohmann::json;

inline constexpr double kMaxSceneNumber = 1e6;
inline constexpr size_t kMaxListLength = 10000;

// Shared by all reads of one load. Deferred closures hold its address and the addresses of fields,
// so it must stay in place until they have run.
struct LoadContext {
    Engine& engine;
    Scene& scene;
    std::string file;
    /// Reference fields are resolved once every node and component of the scene exists.
    std::vector<std::function<std::string()>> deferred;
};

/// Names of an enumeration's values, for enums read from scene files.
template <class E>
struct EnumNames;  // specialise: static std::vector<std::pair<std::string_view, E>> values();

// Left undefined, so a field whose type has no codec fails to compile. The second parameter lets a
// specialisation cover a family of types through enable_if.
template <class T, class = void>
struct FieldCodec;

std::string readFloat(double& out, const Json& j);
std::string readVec(float* out, int n, const Json& j, std::string_view what);
SceneNode* resolveNodePath(LoadContext& ctx, const std::string& path);

template <>
struct FieldCodec<float> {
    static std::string read(float& out, const Json& j, LoadContext&) {
        double d;
        // Goes through double so that the finite and range checks see the number before it is
        // narrowed; out keeps its value on error.
        std::string e = readFloat(d, j);
        if (e.empty()) out = static_cast<float>(d);
        return e;
    }
};
template <>
struct FieldCodec<double> {
    static std::string read(double& out, const Json& j, LoadContext&) { return readFloat(out, j); }
};
template <>
struct FieldCodec<int> {
    static std::string read(int& out, const Json& j, LoadContext&) {
        // A number written as 3.0 is a float to the parser and is refused.
        if (!j.is_number_integer()) return "expected an integer";
        // Compared without negating: the absolute value of the lowest int64 does not exist.
        constexpr int64_t kLimit = 1000000000;
        // Unsigned numbers are compared as unsigned: 18446744073709551615 read as int64 would be
        // -1 and pass.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(kLimit)
                                   : (j.get<int64_t>() > kLimit || j.get<int64_t>() < -kLimit))
            return "integer out of range";
        out = static_cast<int>(j.get<int64_t>());
        return {};
    }
};
template <>
struct FieldCodec<bool> {
    static std::string read(bool& out, const Json& j, LoadContext&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    }
};
template <>
struct FieldCodec<std::string> {
    static std::string read(std::string& out, const Json& j, LoadContext&) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return {};
    }
};
template <>
struct FieldCodec<Vec3> {
    static std::string read(Vec3& out, const Json& j, LoadContext&) {
        float v[3] = {0, 0, 0};
        std::string e = readVec(v, 3, j, "a vector");
        if (e.empty()) out = {v[0], v[1], v[2]};
        return e;
    }
};
template <>
struct FieldCodec<Vec2> {
    static std::string read(Vec2& out, const Json& j, LoadContext&) {
        float v[2] = {0, 0};
        std::string e = readVec(v, 2, j, "a vector");
        if (e.empty()) out = {v[0], v[1]};
        return e;
    }
};
template <>
struct FieldCodec<Rgba> {
    static std::string read(Rgba& out, const Json& j, LoadContext&);
};
template <>
struct FieldCodec<SpriteRef> {
    static std::string read(SpriteRef& out, const Json& j, LoadContext& ctx) {
        // Null empties the reference and counts as success; the comma expression yields the empty
        // error text.
        if (j.is_null()) return out.reset(), std::string();
        if (!j.is_string()) return "expected a sprite name";
        const std::string& name = j.get_ref<const std::string&>();
        // Checked before the asset store is asked, so a refused name is never looked up.
        if (!isPictureName(name))
            return "expected a picture inside art/ (a relative path without \"..\")";
        out = ctx.engine.assets().sprite(name);
        return {};
    }
};
template <>
struct FieldCodec<ClipRef> {
    static std::string read(ClipRef& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return out.reset(), std::string();
        if (!j.is_string()) return "expected a clip name";
        out = ctx.engine.assets().clip(j.get<std::string>());
        return {};
    }
};

/// A layer mask: a list of layer numbers 0..31.
template <>
struct FieldCodec<LayerMask> {
    static std::string read(LayerMask& out, const Json& j, LoadContext&) {
        if (!j.is_array()) return "expected a list of layer numbers";
        // Collected aside so that a bad number leaves the field as it was; a layer listed twice
        // sets the same bit again.
        LayerMask m;
        for (auto& v : j) {
            // An unsigned number beyond int64 turns negative here and is refused as well.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                return "layer outside 0..31";
            m.bits |= layerBit(static_cast<int>(v.get<int64_t>()));
        }
        out = m;
        return {};
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Accepts the exact name or the underlying number. The loop gathers the names as it goes, so a
    // value that matches nothing has the full list ready for its error.
    static std::string read(E& out, const Json& j, LoadContext&) {
        std::string names;
        for (auto& [name, value] : EnumNames<E>::values()) {
            if ((j.is_string() && j.get<std::string>() == name) ||
                (j.is_number_integer() && j.get<int64_t>() == static_cast<int64_t>(value))) {
                out = value;
                return {};
            }
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        // Only short scalars are quoted back: a list or a long text would swamp the error.
        std::string shown = j.is_string()      ? logQuote(j.get<std::string>(), 40)
                            : j.is_primitive() ? j.dump()
                                               : std::string(j.is_array() ? "a list" : "an object");
        if (shown.size() > 60) shown = shown.substr(0, 40) + "...";
        return "unknown enumeration value " + shown + " (one of " + names + ")";
    }
};

/// A node reference: a path from the scene root, or null.
template <>
struct FieldCodec<Ref<SceneNode>> {
    static std::string read(Ref<SceneNode>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return out.reset(), std::string();
        if (!j.is_string()) return "expected a node path";
        std::string path = j.get<std::string>();
        // Success here means only that the path was text; whether the node exists shows when the
        // closure runs. It writes through the captured address of the field, so the field must not
        // move before then.
        ctx.deferred.push_back([&out, path, &ctx]() -> std::string {
            SceneNode* n = resolveNodePath(ctx, path);
            if (!n) return "no node " + logQuote(path, 120);
            out = n;
            return {};
        });
        return {};
    }
};

/// A component reference: the path of its node; the field's class picks the component there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return out.reset(), std::string();
        if (!j.is_string()) return "expected a node path";
        std::string path = j.get<std::string>();
        // Waits like a node reference, and must: the component may belong to a node that comes
        // later in the file.
        ctx.deferred.push_back([&out, path, &ctx]() -> std::string {
            SceneNode* n = resolveNodePath(ctx, path);
            if (!n) return "no node " + logQuote(path, 120);
            T* c = n->getComponent<T>();
            if (!c) {
                // The class name is given only where T has a static type(); other classes get the
                // general text below.
                if constexpr (requires { T::type(); })
                    return "node " + logQuote(path, 120) + " has no " + T::type().name;
                return "node " + logQuote(path, 120) + " has no component of the field's class";
            }
            out = c;
            return {};
        });
        return {};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string read(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) return "expected a list";
        if (j.size() > kMaxListLength) return "list too long";
        // Replaces the old contents. Since the capacity covers the whole list, emplace_back()
        // never reallocates and the addresses captured for earlier items hold; growing the vector
        // before the references are resolved could break them.
        out.clear();
        out.reserve(j.size());  // stable addresses for deferred references
        for (size_t i = 0; i < j.size(); ++i) {
            out.emplace_back();
            // Marks where this item's references begin, so the loop below wraps just those.
            // Wrapping replaces entries in place and keeps their order, on which the loader's list
            // of places depends. Nested lists add one prefix a level, as in "item 2: item 0: ...".
            const size_t pending = ctx.deferred.size();
            std::string e = FieldCodec<T>::read(out.back(), j[i], ctx);
            if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
            // A reference resolved later still says which item it was.
            for (size_t k = pending; k < ctx.deferred.size(); ++k)
                ctx.deferred[k] = [inner = std::move(ctx.deferred[k]), i]() -> std::string {
                    std::string de = inner();
                    return de.empty() ? de : "item " + std::to_string(i) + ": " + de;
                };
        }
        return {};
    }
};

/// A range bound as written in errors: "4096", "0.5".
template <class F>
std::string rangeText(F v) {
    // A stream writes 0.5 where std::to_string would write 0.500000.
    std::ostringstream s;
    s << v;
    return s.str();
}

/// Lists a component class's scene-file fields and its steps.
template <class T>
class TypeBuilder {
  public:
    // A class without a default constructor gets no create function, and the loader then refuses
    // it as a component type.
    explicit TypeBuilder(std::string name) {
        t_.name = std::move(name);
        if constexpr (std::is_default_constructible_v<T>)
            t_.create = [] { return std::make_unique<T>(); };
    }
    template <class C, class F>
    TypeBuilder& field(std::string name, F C::*member) {
        // The member may be declared in a base class of T. The cast in the closure relies on the
        // component being a T, so the finished type must only be used with components of that
        // class.
        static_assert(std::is_base_of_v<C, T>);
        t_.fields.push_back(
            {std::move(name), [member](Component& c, const Json& j, LoadContext& ctx) {
                 return FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
             }});
        return *this;
    }
    /// A field reached through an accessor (nested settings).
    template <class F>
    TypeBuilder& fieldAt(std::string name, F& (*access)(T&)) {
        t_.fields.push_back(
            {std::move(name), [access](Component& c, const Json& j, LoadContext& ctx) {
                 return FieldCodec<F>::read(access(static_cast<T&>(c)), j, ctx);
             }});
        return *this;
    }
    /// As above, refusing a value outside `lo`..`hi` (both included).
    template <class F>
    TypeBuilder& fieldAt(std::string name, F& (*access)(T&), F lo, F hi) {
        static_assert(std::is_arithmetic_v<F>);
        t_.fields.push_back(
            {std::move(name), [access, lo, hi](Component& c, const Json& j, LoadContext& ctx) {
                 // Read into a local first, so a refused value never reaches the field: 5000
                 // against 0..4096 gives "outside 0..4096" and changes nothing.
                 F v{};
                 std::string e = FieldCodec<F>::read(v, j, ctx);
                 if (!e.empty()) return e;
                 if (v < lo || v > hi) return "outside " + rangeText(lo) + ".." + rangeText(hi);
                 access(static_cast<T&>(c)) = v;
                 return e;
             }});
        return *this;
    }
    TypeBuilder& steps(const StepTableBase& s) {
        // Only the address is kept, so the table must outlive the type.
        t_.steps = &s;
        return *this;
    }
    TypeBuilder& requireChildren(std::vector<int> indices) {
        // Child positions counted from 0; the loader checks them once the whole tree exists.
        t_.requiredChildren = std::move(indices);
        return *this;
    }
    /// A check of the built scene (see ComponentType::validate).
    TypeBuilder& validate(std::function<std::vector<std::string>(const T&, const Scene&)> check) {
        // Wraps the typed check in one that takes a plain Component, so types of different classes
        // share one signature.
        t_.validate = [check = std::move(check)](const Component& c, const Scene& s) {
            return check(static_cast<const T&>(c), s);
        };
        return *this;
    }
    // Moves the type out, so a builder is good for one build().
    ComponentType build() { return std::move(t_); }

  private:
    ComponentType t_;
};

}  // namespace kk
