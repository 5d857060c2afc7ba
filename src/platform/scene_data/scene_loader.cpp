#include "platform/scene_data/scene_loader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {

// Nesting depth of the text's arrays and objects, counted before parsing so that absurd
// nesting is refused without ever building it.
int nestingDepth(const std::string& text) {
    int depth = 0, worst = 0;
    bool inString = false, escape = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') worst = std::max(worst, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return worst;
}

class Builder {
public:
    Builder(Engine& e, Scene& s, const ComponentRegistry& reg, std::string file)
        : engine_(e), reg_(reg), ctx_{e, s, std::move(file), {}} {}

    bool run(const Json& doc, std::string& error);

private:
    struct PendingComponent {
        Ref<Component> component;
        const ComponentType* type;
        const Json* fields;
        std::string nodePath;
    };
    struct PendingBinding {
        Ref<Button> button;
        const Json* spec;
        std::string nodePath;
        int index;
    };

    void fail(const std::string& nodePath, const std::string& field, const std::string& msg) {
        if (errors_.size() >= 20) return;
        std::string e = ctx_.file;
        if (!nodePath.empty()) e += ": node \"" + nodePath + "\"";
        if (!field.empty()) e += ": field \"" + field + "\"";
        errors_.push_back(e + ": " + msg);
    }
    template <class T>
    bool read(const Json& obj, const char* key, T& out, const std::string& path, const std::string& prefix = {}) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        std::string e = FieldCodec<T>::read(out, *it, ctx_);
        if (!e.empty()) {
            fail(path, prefix + key, e);
            return false;
        }
        return true;
    }
    bool checkKeys(const Json& obj, const std::set<std::string>& allowed, const std::string& path,
                   const std::string& what) {
        if (!obj.is_object()) {
            fail(path, what, "expected an object");
            return false;
        }
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.count(it.key())) fail(path, what.empty() ? it.key() : what + "." + it.key(), "unknown key");
        return true;
    }
    void node(const Json& j, SceneNode* parent, int depth, const std::string& parentPath);
    void parts(const Json& j, SceneNode& n, const std::string& path);
    void bind(const PendingBinding& b);

    Engine& engine_;
    const ComponentRegistry& reg_;
    LoadContext ctx_;
    std::vector<std::string> errors_;
    std::vector<PendingComponent> components_;
    std::vector<PendingBinding> bindings_;
    size_t nodeCount_ = 0;
};

const std::set<std::string> kNodeKeys = {"name", "tag", "layer", "active", "position", "euler", "scale",
                                          "rect", "canvas", "image", "button", "collider", "sprite",
                                          "particles", "sound", "components", "children"};

void Builder::node(const Json& j, SceneNode* parent, int depth, const std::string& parentPath) {
    if (!j.is_object()) {
        fail(parentPath, "children", "expected a node object");
        return;
    }
    if (++nodeCount_ > SceneLoader::kMaxNodes) {
        if (nodeCount_ == SceneLoader::kMaxNodes + 1) fail(parentPath, "", "too many nodes");
        return;
    }
    std::string name;
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty() ||
        nameIt->get<std::string>().find_first_of("/:") != std::string::npos) {
        fail(parentPath, "name", "every node needs a name without '/' or ':'");
        return;
    }
    name = nameIt->get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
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
                if (!type || !type->create) {
                    fail(path, where, "unknown component \"" + t->get<std::string>() + "\"");
                    continue;
                }
                auto c = type->create();
                c->setType(type);
                bool en = true;
                if (read(cj, "enabled", en, path, where + ".")) c->setEnabledSilently(en);
                Component& ref = n.addComponent(std::move(c));
                auto f = cj.find("fields");
                components_.push_back({Ref<Component>(&ref), type, f == cj.end() ? nullptr : &*f, path});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            fail(path, "children", "expected a list");
        } else {
            for (auto& ch : *it) node(ch, &n, depth + 1, path);
        }
    }
}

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
    if (auto it = j.find("canvas"); it != j.end() && checkKeys(*it, {"sortingOrder"}, path, "canvas")) {
        auto& c = n.addComponent<Canvas>();
        read(*it, "sortingOrder", c.sortingOrder, path, "canvas.");
    }
    if (auto it = j.find("image"); it != j.end() && checkKeys(*it, {"sprite", "color", "raycastTarget"}, path, "image")) {
        auto& c = n.addComponent<UiImage>();
        read(*it, "sprite", c.sprite, path, "image.");
        read(*it, "color", c.color, path, "image.");
        read(*it, "raycastTarget", c.raycastTarget, path, "image.");
    }
    if (auto it = j.find("sprite"); it != j.end() && checkKeys(*it, {"sprite", "color", "size", "sortingOrder"}, path, "sprite")) {
        auto& c = n.addComponent<SpriteRenderer>();
        read(*it, "sprite", c.sprite, path, "sprite.");
        read(*it, "color", c.color, path, "sprite.");
        read(*it, "size", c.size, path, "sprite.");
        read(*it, "sortingOrder", c.sortingOrder, path, "sprite.");
    }
    if (auto it = j.find("collider"); it != j.end() && checkKeys(*it, {"center", "size", "isTrigger", "enabled"}, path, "collider")) {
        auto& c = n.addComponent<BoxCollider>();
        read(*it, "center", c.center, path, "collider.");
        read(*it, "size", c.size, path, "collider.");
        read(*it, "isTrigger", c.isTrigger, path, "collider.");
        bool en = true;
        if (read(*it, "enabled", en, path, "collider.")) c.setEnabledSilently(en);
    }
    if (auto it = j.find("button"); it != j.end() && checkKeys(*it, {"interactable", "onClick"}, path, "button")) {
        auto& b = n.addComponent<Button>();
        read(*it, "interactable", b.interactable, path, "button.");
        if (auto oc = it->find("onClick"); oc != it->end()) {
            if (!oc->is_array()) {
                fail(path, "button.onClick", "expected a list");
            } else {
                for (size_t i = 0; i < oc->size(); ++i) bindings_.push_back({&b, &(*oc)[i], path, static_cast<int>(i)});
            }
        }
    }
    if (auto it = j.find("particles"); it != j.end()) {
        auto& p = n.addComponent<ParticleEffect>();
        components_.push_back({Ref<Component>(&p), &ParticleEffect::type(), &*it, path});
    }
    if (auto it = j.find("sound"); it != j.end()) {
        auto& s = n.addComponent<SoundChannel>();
        components_.push_back({Ref<Component>(&s), &SoundChannel::type(), &*it, path});
    }
}

void Builder::bind(const PendingBinding& b) {
    const Json& s = *b.spec;
    std::string where = "button.onClick[" + std::to_string(b.index) + "]";
    if (!checkKeys(s, {"target", "component", "step", "arg"}, b.nodePath, where)) return;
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
    if (!tn) return fail(b.nodePath, where + ".target", "no node \"" + *target + "\"");
    Component* tc = nullptr;
    for (auto& c : tn->components())
        if (c->typeName() == *comp) tc = c.get();
    if (!tc) return fail(b.nodePath, where + ".component", "node \"" + *target + "\" has no " + *comp);
    const StepTableBase* steps = tc->componentType() ? tc->componentType()->steps : nullptr;
    if (!steps || !steps->has(*step)) return fail(b.nodePath, where + ".step", "unknown step \"" + *step + "\" of " + *comp);
    NodeRef argNode;
    if (steps->takesNode(*step)) {
        if (!arg) return fail(b.nodePath, where + ".arg", "step \"" + *step + "\" needs a node argument");
        SceneNode* an = resolveNodePath(ctx_, *arg);
        if (!an) return fail(b.nodePath, where + ".arg", "no node \"" + *arg + "\"");
        argNode = an;
    } else if (arg) {
        return fail(b.nodePath, where + ".arg", "step \"" + *step + "\" takes no argument");
    }
    Button* button = b.button.get();
    button->bindings.push_back({*target, *comp, *step, arg.value_or("")});
    Ref<Component> cref(tc);
    std::string stepName = *step;
    button->addListener([cref, stepName, argNode] {
        if (Component* c = cref.get()) c->callStep(stepName, argNode.get());
    });
}

bool Builder::run(const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = ctx_.file + ": expected an object at the top";
        return false;
    }
    checkKeys(doc, {"name", "nodes", "camera"}, "", "");
    auto nodes = doc.find("nodes");
    if (nodes == doc.end() || !nodes->is_array()) {
        error = ctx_.file + ": field \"nodes\": expected a list of nodes";
        return false;
    }
    for (auto& n : *nodes) node(n, nullptr, 1, "");
    for (auto& pc : components_) {
        Component* c = pc.component.get();
        if (!c || !pc.fields) continue;
        if (!pc.fields->is_object()) {
            fail(pc.nodePath, pc.type->name, "fields: expected an object");
            continue;
        }
        for (auto it = pc.fields->begin(); it != pc.fields->end(); ++it) {
            const FieldSpec* f = pc.type->field(it.key());
            if (!f) {
                fail(pc.nodePath, pc.type->name + "." + it.key(), "unknown field");
                continue;
            }
            std::string e = f->assign(*c, *it, ctx_);
            if (!e.empty()) fail(pc.nodePath, pc.type->name + "." + it.key(), e);
        }
    }
    for (auto& pc : components_) {
        Component* c = pc.component.get();
        if (!c) continue;
        for (int idx : pc.type->requiredChildren)
            if (!c->node().child(idx))
                fail(pc.nodePath, pc.type->name, "needs a child at index " + std::to_string(idx));
    }
    for (auto& d : ctx_.deferred) {
        std::string e = d();
        if (!e.empty()) fail("", "", e);
    }
    for (auto& b : bindings_) bind(b);
    if (!errors_.empty()) {
        error.clear();
        for (size_t i = 0; i < errors_.size(); ++i) error += (i ? "; " : "") + errors_[i];
        return false;
    }
    return true;
}

}  // namespace

std::string SceneLoader::fileFor(const std::string& name) const {
    if (name.find('/') != std::string::npos || name.ends_with(".json")) return name;
    return folder_ + "/" + name + ".json";
}

bool SceneLoader::build(Engine& engine, const std::string& name, Scene& into, std::string& error) const {
    std::string file = fileFor(name);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open";
        return false;
    }
    std::string text;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = file + ": file too large";
            return false;
        }
    }
    into.sourcePath = file;
    return buildFromText(engine, text, file, into, error);
}

bool SceneLoader::buildFromText(Engine& engine, const std::string& text, const std::string& file, Scene& into,
                                std::string& error) const {
    if (nestingDepth(text) > kMaxDepth * 3) {
        error = file + ": nesting too deep";
        return false;
    }
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        error = file + ": malformed JSON";
        return false;
    }
    if (doc.is_object()) {
        if (auto n = doc.find("name"); n != doc.end() && n->is_string() && !n->get<std::string>().empty())
            into.name = n->get<std::string>();
        if (auto cam = doc.find("camera"); cam != doc.end() && cam->is_object()) {
            if (auto h = cam->find("halfHeight"); h != cam->end() && h->is_number()) {
                double v = h->get<double>();
                if (v > 0.1 && v < 1000) engine.camera().halfHeight = static_cast<float>(v);
            }
        }
    }
    Builder b(engine, into, registry_, file);
    return b.run(doc, error);
}

void SceneLoader::install(Engine& engine) const {
    engine.setSceneSource([this](Engine& e, const std::string& name, Scene& into, std::string& err) {
        return build(e, name, into, err);
    });
}

}  // namespace kk
