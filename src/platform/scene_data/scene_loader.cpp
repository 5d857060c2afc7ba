/*
 * Reads a scene file and builds its nodes and components. buildFromText() parses the text twice:
 * TextCheck refuses bad syntax, deep nesting and duplicate keys, then a second parse makes the
 * tree that a Builder walks. The Builder creates the nodes first and leaves listed components'
 * fields, node references and button listeners to later passes, because these may name something
 * further down the file. It collects errors instead of stopping at the first, and a scene with one
 * or more is refused. install() hands build() to the engine as its scene source.
 */
#include "platform/scene_data/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {

// Checks the text before a tree is built from it: the parser's own event reader (which never
// recurses) stops at the first syntax error, whose line and column it reports, at nesting
// beyond `maxDepth`, so absurd nesting is refused without ever being built, and at a key given
// twice in one object, which the tree would silently collapse to its last value. Counting
// brackets by hand instead misses what the parser reads after a comment ended by '\r' or '\0'.
class TextCheck final : public nlohmann::json_sax<Json> {
  public:
    // The limit counts open objects and lists together, not scene nodes.
    explicit TextCheck(int maxDepth) : maxDepth_(maxDepth) {}
    std::string error;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool key(string_t& k) override {
        Level& l = levels_.back();
        if (!l.keys.insert(k).second) {
            error = "duplicate key " + logQuote(k) +
                    (where().empty() ? "" : " in " + logQuote(where(), 120));
            return false;
        }
        // Remembered for where(), which names the path through this key while its value is read.
        l.key = k;
        return true;
    }
    bool start_object(std::size_t) override { return enter(true); }
    bool start_array(std::size_t) override { return enter(false); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 2, column 1: ..." without the tag.
        std::string what = ex.what();
        if (size_t tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
            what.erase(0, tag + 2);
        // The parser's message can quote a long stretch of the text, so it is cut.
        if (what.size() > 200) what = what.substr(0, 200) + "...";
        error = "malformed JSON: " + what;
        return false;
    }

  private:
    // One open object or list: the keys seen so far, or the index of the next item.
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;
        // Items finished so far, which is also the index of the one being read.
        size_t index = 0;
    };

    // Where the current object is, as "nodes[2].children[0]", for the duplicate's error.
    std::string where() const {
        std::string out;
        // Leaves out the innermost level, the object holding the duplicate, since the levels
        // around it already name its place: key "nodes" on top and index 2 in the list give
        // nodes[2].
        for (size_t i = 0; i + 1 < levels_.size(); ++i) {
            const Level& l = levels_[i];
            if (l.object)
                out += (out.empty() ? "" : ".") + l.key;
            else
                out += "[" + std::to_string(l.index) + "]";
        }
        return out;
    }
    bool value() {
        // Only a list counts its items; in an object the key tells the place, and after the
        // outermost value closes no level is left.
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
        return true;
    }
    bool enter(bool object) {
        if (++depth_ > maxDepth_) {
            error = "nesting too deep";
            return false;
        }
        levels_.push_back({object, {}, {}, 0});
        return true;
    }
    bool leave() {
        --depth_;
        levels_.pop_back();
        // A closed object or list is itself a finished item of the level around it, so the count
        // moves after the pop.
        return value();
    }
    int depth_ = 0;
    int maxDepth_;
    std::vector<Level> levels_;
};

// Builds one scene from one document and is then spent. Its pending lists keep pointers into the
// JSON tree, so the document must outlive run(), and the deferred closures keep the address of
// ctx_, so a Builder must not be moved while it works.
class Builder {
  public:
    Builder(Engine& e, Scene& s, const ComponentRegistry& reg, std::string file)
        : engine_(e), reg_(reg), ctx_{e, s, std::move(file), {}} {}

    bool run(const Json& doc, std::string& error);

  private:
    struct PendingComponent {
        Ref<Component> component;
        const ComponentType* type;
        // Null when the entry has no "fields"; otherwise points into the document.
        const Json* fields;
        std::string nodePath;
        std::string label;  // how errors name it: the class, or the node key ("particles")
    };
    struct PendingBinding {
        Ref<Button> button;
        const Json* spec;
        std::string nodePath;
        int index;
    };

    void fail(const std::string& nodePath, const std::string& field, const std::string& msg) {
        // Later errors are dropped to keep the message short; the scene is refused all the same,
        // as errors_ is not empty.
        if (errors_.size() >= 20) return;
        std::string e = ctx_.file;
        if (!nodePath.empty()) e += ": node " + logQuote(nodePath, 120);
        if (!field.empty()) e += ": field " + logQuote(field, 120);
        errors_.push_back(e + ": " + msg);
    }
    template <class T>
    bool read(const Json& obj, const char* key, T& out, const std::string& path,
              const std::string& prefix = {}) {
        // False covers both a missing key, which is no error, and a bad value, which has been
        // reported; either way the caller keeps its default.
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        std::string e = FieldCodec<T>::read(out, *it, ctx_);
        // Comes before the error check: a codec may queue references and then fail, and the two
        // lists must stay in step.
        noteDeferred(path, prefix + key);
        if (!e.empty()) {
            fail(path, prefix + key, e);
            return false;
        }
        return true;
    }
    /// Remembers the node and field of references a codec left to resolve later.
    void noteDeferred(const std::string& path, const std::string& field) {
        // Gives the same node and field to every closure queued since the last call, so entry i
        // here belongs to ctx_.deferred[i].
        while (deferredWhere_.size() < ctx_.deferred.size())
            deferredWhere_.push_back({path, field});
    }
    bool checkKeys(const Json& obj, const std::set<std::string>& allowed, const std::string& path,
                   const std::string& what) {
        // False means there is no object to read. Unknown keys are reported yet return true, so
        // the known ones are still checked in the same load.
        if (!obj.is_object()) {
            fail(path, what, "expected an object");
            return false;
        }
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.count(it.key()))
                fail(path, what.empty() ? it.key() : what + "." + it.key(), "unknown key");
        return true;
    }
    /// `slot` is the node's place in its list ("nodes[2]", "children[0]"), for errors before it has
    /// a path.
    void node(const Json& j, SceneNode* parent, int depth, const std::string& parentPath,
              const std::string& slot);
    void parts(const Json& j, SceneNode& n, const std::string& path);
    void bind(const PendingBinding& b);

    Engine& engine_;
    const ComponentRegistry& reg_;
    LoadContext ctx_;
    std::vector<std::string> errors_;
    std::vector<std::pair<std::string, std::string>>
        deferredWhere_;  // node and field of ctx_.deferred[i]
    // Set only when the file gives a valid value; the engine's camera is touched at the end of
    // run().
    std::optional<float> cameraHalfHeight_;
    std::vector<PendingComponent> components_;
    std::vector<PendingBinding> bindings_;
    size_t nodeCount_ = 0;
};

// The keys that node() and parts() read between them. One added there must be listed here too, or
// it is reported as unknown.
const std::set<std::string> kNodeKeys = {
    "name",   "tag",       "layer",  "active",     "position", "euler",
    "scale",  "rect",      "canvas", "image",      "button",   "collider",
    "sprite", "particles", "sound",  "components", "children"};

// Creates one node, then its parts, its listed components and, by recursion, its children, so a
// parent is built before them. Fields of listed components are only queued here; run() assigns
// them.
void Builder::node(const Json& j, SceneNode* parent, int depth, const std::string& parentPath,
                   const std::string& slot) {
    if (!j.is_object()) {
        fail(parentPath, slot, "expected a node object");
        return;
    }
    // Counts nodes refused further down too. The error is given once, for the first node past the
    // limit, and the rest are skipped in silence so they do not use up the error list.
    if (++nodeCount_ > SceneLoader::kMaxNodes) {
        if (nodeCount_ == SceneLoader::kMaxNodes + 1) fail(parentPath, "", "too many nodes");
        return;
    }
    std::string name;
    auto nameIt = j.find("name");
    // A '/' would split the name in a path, and a ':' would send the lookup to the engine.
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty() ||
        nameIt->get<std::string>().find_first_of("/:") != std::string::npos) {
        fail(parentPath, slot + ".name", "every node needs a name without '/' or ':'");
        return;
    }
    name = nameIt->get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Top nodes have depth 1, so a chain of kMaxDepth nodes still passes.
    if (depth > SceneLoader::kMaxDepth) {
        fail(path, "", "nesting too deep");
        return;
    }
    checkKeys(j, kNodeKeys, path, "");
    SceneNode& n = parent ? engine_.createNode(name, parent) : engine_.createRoot(ctx_.scene, name);
    read(j, "tag", n.tag, path);
    int layer = 0;
    if (read(j, "layer", layer, path)) {
        if (layer < 0 || layer > 31) fail(path, "layer", "layer outside 0..31");
        n.setLayer(layer);
    }
    bool active = true;
    if (read(j, "active", active, path)) n.setActiveSilently(active);
    Vec3 v;
    if (read(j, "position", v, path)) n.setLocalPosition(v);
    if (read(j, "euler", v, path)) n.setLocalEuler(v);
    if (read(j, "scale", v, path)) n.setLocalScale(v);
    parts(j, n, path);
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            fail(path, "components", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& cj = (*it)[i];
                std::string where = "components[" + std::to_string(i) + "]";
                if (!checkKeys(cj, {"type", "enabled", "fields"}, path, where)) continue;
                auto t = cj.find("type");
                if (t == cj.end() || !t->is_string()) {
                    fail(path, where, "needs a type");
                    continue;
                }
                const ComponentType* type = reg_.find(t->get<std::string>());
                // A registered class without a create function cannot be made from a file and gets
                // the same error as an unknown name.
                if (!type || !type->create) {
                    fail(path, where, "unknown component " + logQuote(t->get<std::string>()));
                    continue;
                }
                auto c = type->create();
                c->setType(type);
                bool en = true;
                if (read(cj, "enabled", en, path, where + ".")) c->setEnabledSilently(en);
                // Ownership passes to the node here, so the queue below holds a Ref, not the moved
                // pointer.
                Component& ref = n.addComponent(std::move(c));
                auto f = cj.find("fields");
                components_.push_back(
                    {Ref<Component>(&ref), type, f == cj.end() ? nullptr : &*f, path, type->name});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            fail(path, "children", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                node((*it)[i], &n, depth + 1, path, "children[" + std::to_string(i) + "]");
        }
    }
}

// Canvas, image, sprite and collider values are read at once, as they name no other node.
// Particles and sound have field tables, so they join the queue of listed components, and a
// button's onClick entries wait for bind().
void Builder::parts(const Json& j, SceneNode& n, const std::string& path) {
    if (auto it = j.find("rect"); it != j.end()) {
        if (checkKeys(*it, {"size", "pivot", "anchor", "anchoredPosition"}, path, "rect")) {
            RectData& r = n.rect();
            read(*it, "size", r.size, path, "rect.");
            read(*it, "pivot", r.pivot, path, "rect.");
            read(*it, "anchor", r.anchor, path, "rect.");
            Vec3 ap;
            if (read(*it, "anchoredPosition", ap, path, "rect.")) {
                // The parent's rectangle is read already: parents are built before children.
                n.setAnchoredPosition(ap);
            }
        }
    }
    if (auto it = j.find("canvas");
        it != j.end() && checkKeys(*it, {"sortingOrder"}, path, "canvas")) {
        auto& c = n.addComponent<Canvas>();
        read(*it, "sortingOrder", c.sortingOrder, path, "canvas.");
    }
    if (auto it = j.find("image");
        it != j.end() && checkKeys(*it, {"sprite", "color", "raycastTarget"}, path, "image")) {
        auto& c = n.addComponent<UiImage>();
        read(*it, "sprite", c.sprite, path, "image.");
        read(*it, "color", c.color, path, "image.");
        read(*it, "raycastTarget", c.raycastTarget, path, "image.");
    }
    if (auto it = j.find("sprite");
        it != j.end() &&
        checkKeys(*it, {"sprite", "color", "size", "sortingOrder"}, path, "sprite")) {
        auto& c = n.addComponent<SpriteRenderer>();
        read(*it, "sprite", c.sprite, path, "sprite.");
        read(*it, "color", c.color, path, "sprite.");
        read(*it, "size", c.size, path, "sprite.");
        read(*it, "sortingOrder", c.sortingOrder, path, "sprite.");
    }
    if (auto it = j.find("collider");
        it != j.end() &&
        checkKeys(*it, {"center", "size", "isTrigger", "enabled"}, path, "collider")) {
        auto& c = n.addComponent<BoxCollider>();
        read(*it, "center", c.center, path, "collider.");
        read(*it, "size", c.size, path, "collider.");
        read(*it, "isTrigger", c.isTrigger, path, "collider.");
        bool en = true;
        if (read(*it, "enabled", en, path, "collider.")) c.setEnabledSilently(en);
    }
    if (auto it = j.find("button");
        it != j.end() && checkKeys(*it, {"interactable", "onClick"}, path, "button")) {
        auto& b = n.addComponent<Button>();
        read(*it, "interactable", b.interactable, path, "button.");
        if (auto oc = it->find("onClick"); oc != it->end()) {
            if (!oc->is_array()) {
                fail(path, "button.onClick", "expected a list");
            } else {
                // Each entry waits for run(), since its target may come later in the file; the
                // stored address points into the document.
                for (size_t i = 0; i < oc->size(); ++i)
                    bindings_.push_back({&b, &(*oc)[i], path, static_cast<int>(i)});
            }
        }
    }
    if (auto it = j.find("particles"); it != j.end()) {
        auto& p = n.addComponent<ParticleEffect>();
        // No checkKeys() here: run() checks that the value is an object and looks each key up in
        // the type's fields. The label makes errors say "particles", the key the file uses.
        components_.push_back(
            {Ref<Component>(&p), &ParticleEffect::type(), &*it, path, "particles"});
    }
    if (auto it = j.find("sound"); it != j.end()) {
        auto& s = n.addComponent<SoundChannel>();
        components_.push_back({Ref<Component>(&s), &SoundChannel::type(), &*it, path, "sound"});
    }
}

// Follows one onClick entry from target node to component, step and argument, and stops at the
// first link that does not hold. On success it records the binding on the button and adds the
// listener that calls the step.
void Builder::bind(const PendingBinding& b) {
    const Json& s = *b.spec;
    std::string where = "button.onClick[" + std::to_string(b.index) + "]";
    if (!checkKeys(s, {"target", "component", "step", "arg"}, b.nodePath, where)) return;
    // Tells a missing key (nullopt) from one of the wrong kind, which is reported here and comes
    // back as empty text, so it does not also raise the error about needed keys.
    auto str = [&](const char* k) -> std::optional<std::string> {
        auto it = s.find(k);
        if (it == s.end()) return std::nullopt;
        if (!it->is_string()) {
            fail(b.nodePath, where + "." + k, "expected a string");
            return std::string();
        }
        return it->get<std::string>();
    };
    auto target = str("target"), comp = str("component"), step = str("step"), arg = str("arg");
    if (!target || !comp || !step) {
        fail(b.nodePath, where, "needs target, component and step");
        return;
    }
    SceneNode* tn = resolveNodePath(ctx_, *target);
    if (!tn) return fail(b.nodePath, where + ".target", "no node " + logQuote(*target, 120));
    Component* tc = nullptr;
    // The loop runs to the end, so of two components of the same class the last is taken.
    for (auto& c : tn->components())
        if (c->typeName() == *comp) tc = c.get();
    if (!tc)
        return fail(b.nodePath, where + ".component",
                    "node " + logQuote(*target, 120) + " has no " + logQuote(*comp));
    const StepTableBase* steps = tc->componentType() ? tc->componentType()->steps : nullptr;
    if (!steps || !steps->has(*step)) {
        // Kept without a listener, so that the component's own check of the scene knows this
        // button's fault is named already.
        if (Button* button = b.button.get())
            button->bindings.push_back({*target, *comp, *step, arg.value_or("")});
        return fail(b.nodePath, where + ".step",
                    "unknown step " + logQuote(*step) + " of " + *comp);
    }
    NodeRef argNode;
    const bool textStep = steps->takesText(*step);
    // A step takes a node, a text or nothing. A needed argument that is missing and an argument
    // that is not wanted are both errors.
    if (steps->takesNode(*step)) {
        if (!arg)
            return fail(b.nodePath, where + ".arg",
                        "step " + logQuote(*step) + " needs a node argument");
        SceneNode* an = resolveNodePath(ctx_, *arg);
        if (!an) return fail(b.nodePath, where + ".arg", "no node " + logQuote(*arg, 120));
        argNode = an;
    } else if (textStep) {
        if (!arg)
            return fail(b.nodePath, where + ".arg",
                        "step " + logQuote(*step) + " needs a text argument");
    } else if (arg) {
        return fail(b.nodePath, where + ".arg", "step " + logQuote(*step) + " takes no argument");
    }
    Button* button = b.button.get();
    button->bindings.push_back({*target, *comp, *step, arg.value_or("")});
    Ref<Component> cref(tc);
    // The listener outlives the document and this binding, so it holds its own copies: the step's
    // name, the text, and Refs it looks through at each click.
    std::string stepName = *step;
    if (textStep) {
        button->addListener([cref, stepName, text = *arg] {
            if (Component* c = cref.get()) c->callStepWithText(stepName, text);
        });
        return;
    }
    // For a step without an argument argNode is still unset.
    button->addListener([cref, stepName, argNode] {
        if (Component* c = cref.get()) c->callStep(stepName, argNode.get());
    });
}

// The order of passes matters. All nodes exist before a queued component field is assigned, fields
// are assigned before references are resolved, references come before bindings, and the class
// checks see the finished scene. The camera changes last, and only without errors. Two faults of
// the document's shape, no top object and no node list, return at once with their own text.
bool Builder::run(const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = ctx_.file + ": expected an object at the top";
        return false;
    }
    checkKeys(doc, {"name", "nodes", "camera"}, "", "");
    // A scene is known by its file's name; a different name inside would rename it behind the
    // back of everything that looks it up.
    std::string sceneName;
    if (read(doc, "name", sceneName, "")) {
        // For "scenes/menu.json" this is "menu"; a file without a name key keeps the name the
        // scene came with.
        const std::string fileName = std::filesystem::path(ctx_.file).stem().string();
        if (sceneName != fileName)
            fail("", "name",
                 "scene name " + logQuote(sceneName) + " differs from the file's name " +
                     logQuote(fileName));
        else
            ctx_.scene.name = sceneName;
    }
    if (auto cam = doc.find("camera");
        cam != doc.end() && checkKeys(*cam, {"halfHeight"}, "", "camera")) {
        // Applied only once the whole scene is accepted: a refused scene changes nothing.
        float h = 0;
        if (read(*cam, "halfHeight", h, "", "camera.")) {
            if (h > 0.1f && h < 1000)
                cameraHalfHeight_ = h;
            else
                fail("", "camera.halfHeight", "outside 0.1..1000");
        }
    }
    auto nodes = doc.find("nodes");
    if (nodes == doc.end() || !nodes->is_array()) {
        error = ctx_.file + ": field \"nodes\": expected a list of nodes";
        return false;
    }
    for (size_t i = 0; i < nodes->size(); ++i)
        node((*nodes)[i], nullptr, 1, "", "nodes[" + std::to_string(i) + "]");
    for (auto& pc : components_) {
        Component* c = pc.component.get();
        if (!c || !pc.fields) continue;
        if (!pc.fields->is_object()) {
            fail(pc.nodePath, pc.label, "fields: expected an object");
            continue;
        }
        for (auto it = pc.fields->begin(); it != pc.fields->end(); ++it) {
            const std::string field = pc.label + "." + it.key();
            const FieldSpec* f = pc.type->field(it.key());
            if (!f) {
                fail(pc.nodePath, field, "unknown field");
                continue;
            }
            std::string e = f->assign(*c, *it, ctx_);
            noteDeferred(pc.nodePath, field);
            if (!e.empty()) fail(pc.nodePath, field, e);
        }
    }
    for (auto& pc : components_) {
        Component* c = pc.component.get();
        if (!c) continue;
        for (int idx : pc.type->requiredChildren)
            if (!c->node().child(idx))
                fail(pc.nodePath, pc.type->name, "needs a child at index " + std::to_string(idx));
    }
    // Each queued closure should have its place by now; this fills any gap with blanks so the
    // index below is valid.
    noteDeferred("", "");
    for (size_t i = 0; i < ctx_.deferred.size(); ++i) {
        std::string e = ctx_.deferred[i]();
        // The place was noted when the field was read, as the closure itself knows only the path
        // it looks for.
        if (!e.empty()) fail(deferredWhere_[i].first, deferredWhere_[i].second, e);
    }
    // Comes before the class checks, so that a check reading a button's bindings finds them filled
    // in.
    for (auto& b : bindings_) bind(b);
    // Whole-scene checks of the classes that have one, after everything else is set and bound.
    for (auto& pc : components_)
        if (const Component* c = pc.component.get(); c && pc.type->validate)
            for (const std::string& e : pc.type->validate(*c, ctx_.scene)) fail(pc.nodePath, "", e);
    if (!errors_.empty()) {
        error.clear();
        for (size_t i = 0; i < errors_.size(); ++i) error += (i ? "; " : "") + errors_[i];
        return false;
    }
    if (cameraHalfHeight_) engine_.camera().halfHeight = *cameraHalfHeight_;
    return true;
}

}  // namespace

std::string SceneLoader::fileFor(const std::string& name) const {
    // A name with '/' or ending in .json is taken as a path: "menu" becomes menu.json in folder_,
    // while "test/menu.json" stays as it is.
    if (name.find('/') != std::string::npos || name.ends_with(".json")) return name;
    return folder_ + "/" + name + ".json";
}

bool SceneLoader::build(Engine& engine, const std::string& name, Scene& into,
                        std::string& error) const {
    // A name is the file to read and goes into every line about it: one that a log could show
    // only escaped (control bytes, direction marks) names no scene.
    if (!printable(name)) {
        error = "not a scene name";
        return false;
    }
    std::string file = fileFor(name);
    std::string text, why;
    // A failed read leaves the scene untouched, as its path is stored only afterwards.
    if (!files_.read(file, kMaxFileBytes, text, why)) {
        // Depends on the wording of the file reader: a reason that starts with "larger" is taken
        // for the size limit.
        error = file + ": " +
                (why.starts_with("larger") ? "file too large" : "cannot open (" + why + ")");
        return false;
    }
    into.sourcePath = file;
    return buildFromText(engine, text, file, into, error);
}

// The file name serves for error texts and, through its stem, for the check of the scene's name;
// nothing is read from disk here.
bool SceneLoader::buildFromText(Engine& engine, const std::string& text, const std::string& file,
                                Scene& into, std::string& error) const {
    // The parser takes a zero byte for the end of the text and would ignore whatever follows it.
    if (size_t zero = text.find('\0'); zero != std::string::npos) {
        error = file + ": malformed JSON: a zero byte at offset " + std::to_string(zero);
        return false;
    }
    // Text nests deeper than nodes: each child adds a list and an object, two levels, and the
    // third per node leaves room for components and their fields.
    TextCheck check(kMaxDepth * 3);
    // Both parses skip comments, so they accept the same text. A handler that returns false ends
    // this one with false and leaves its reason in check.error.
    if (!Json::sax_parse(text, &check, nlohmann::json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/true)) {
        error = file + ": " + (check.error.empty() ? std::string("malformed JSON") : check.error);
        return false;
    }
    // With exceptions off, a failure comes back as a discarded value.
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        error = file + ": malformed JSON";
        return false;
    }
    // The scene's components read what their classes registered besides themselves.
    engine.setRegistrations(registry_.extras());
    // The document is declared before the Builder and so outlives the pointers the Builder keeps
    // into it.
    Builder b(engine, into, registry_, file);
    return b.run(doc, error);
}

void SceneLoader::install(Engine& engine) const {
    // The callback captures this, so the loader must outlive the engine's use of it.
    engine.setSceneSource([this](Engine& e, const std::string& name, Scene& into,
                                 std::string& err) { return build(e, name, into, err); });
}

}  // namespace kk
