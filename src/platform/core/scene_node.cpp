/*
 * Answers questions about a scene tree by climbing parent links, and edits the tree by moving
 * owning pointers between child lists. World transforms are worked out from local values on every
 * call and not stored, so a change to a parent shows at once below it. A node without a parent
 * sits in its scene's root list and carries the scene pointer; nodes below reach the scene through
 * it. Activation, reparenting and added components end in the engine's refresh when the set of
 * running components may change.
 */
#include "platform/core/scene_node.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace kk {

SceneNode::SceneNode(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

SceneNode::~SceneNode() = default;

Scene* SceneNode::scene() const {
    const SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

SceneNode& SceneNode::root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

void SceneNode::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// One inactive or dying ancestor is enough to make the whole branch below it inactive.
bool SceneNode::activeInHierarchy() const {
    for (const SceneNode* n = this; n; n = n->parent_)
        if (!n->activeSelf_ || n->destroyPending_) return false;
    return true;
}

void SceneNode::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->refresh(*this);
}

SceneNode* SceneNode::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int SceneNode::siblingIndex() const {
    const std::vector<std::unique_ptr<SceneNode>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final position, counted after the node has left its old place. Moving A to 2 in
// A B C D leaves B C D after the erase and B C A D after the insert. Values out of range are
// clamped to the ends.
void SceneNode::setSiblingIndex(int index) {
    std::vector<std::unique_ptr<SceneNode>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots;
    if (!list || list->empty()) return;
    int from = siblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    // Ownership is taken out first, since erasing a slot that still held the node would destroy
    // it.
    auto self = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(self));
}

void SceneNode::setParent(SceneNode* newParent, bool keepWorld) {
    if (newParent == parent_ && (newParent || scene_)) return;
    for (SceneNode* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never below itself
    // The activity, world values and scene depend on the old parent chain, so they are read before
    // any link changes.
    bool wasActive = activeInHierarchy();
    Vec3 wp = worldPosition();
    Vec3 we = worldEuler();
    Vec3 ws = lossyScale();
    Scene* sc = scene();
    std::unique_ptr<SceneNode> self;
    auto& oldList = parent_ ? parent_->children_ : sc->roots;
    for (auto it = oldList.begin(); it != oldList.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            oldList.erase(it);
            break;
        }
    if (!self) return;
    // The node goes last among its new siblings. The scene pointer is kept on roots alone, so it
    // is cleared under a parent and set again at the top.
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = sc;
        sc->roots.push_back(std::move(self));
    }
    if (keepWorld) {
        setWorldPosition(wp);
        setWorldEuler(we);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. On an axis where the
        // parent's scale is 0, the world scale is taken as the local one.
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    if (wasActive != activeInHierarchy()) engine_->refresh(*this);
}

// Children that await destruction are skipped, so a live sibling of the same name is found
// instead. Among equal names the first child wins, with no return to try the others.
SceneNode* SceneNode::find(std::string_view path) const {
    const SceneNode* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneNode*>(cur);
}

std::string SceneNode::path() const {
    std::string p = name;
    for (const SceneNode* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
    return p;
}

Affine SceneNode::worldMatrix() const {
    Affine m = localMatrix();
    // Parents multiply from the left, so the node's own transform is applied first and the root's
    // last.
    for (const SceneNode* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
    return m;
}

Vec3 SceneNode::worldPosition() const {
    if (!parent_) return localPos_;
    return parent_->worldMatrix().apply(localPos_);
}

void SceneNode::setWorldPosition(Vec3 p) {
    localPos_ = parent_ ? parent_->worldMatrix().inverse().apply(p) : p;
}

Vec3 SceneNode::worldEuler() const {
    Vec3 e = localEuler_;
    for (const SceneNode* n = parent_; n; n = n->parent_) e += n->localEuler_;
    return e;
}

void SceneNode::setWorldEuler(Vec3 e) {
    Vec3 pe = parent_ ? parent_->worldEuler() : Vec3{};
    localEuler_ = e - pe;
}

Vec3 SceneNode::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneNode* n = parent_; n; n = n->parent_)
        s = {s.x * n->localScale_.x, s.y * n->localScale_.y, s.z * n->localScale_.z};
    return s;
}

RectData& SceneNode::rect() {
    if (!rect_) rect_.emplace();
    return *rect_;
}

Vec3 SceneNode::anchorOffset() const {
    if (!parent_ || !parent_->rect_ || !rect_) return {};
    const RectData& pr = *parent_->rect_;
    // With a parent of size 10 by 4, its pivot at 0.5, 0.5 and an anchor at 1, 0, the offset is 5,
    // -2.
    return {(rect_->anchor.x - pr.pivot.x) * pr.size.x, (rect_->anchor.y - pr.pivot.y) * pr.size.y,
            0};
}

Vec3 SceneNode::anchoredPosition() const { return localPos_ - anchorOffset(); }

void SceneNode::setAnchoredPosition(Vec3 p) { localPos_ = p + anchorOffset(); }

Component& SceneNode::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set before registration, so the engine never meets a component without a node.
    // The returned reference stays good because moving the pointer does not move the component.
    c->node_ = this;
    components_.push_back(std::move(c));
    attachComponent(ref);
    return ref;
}

void SceneNode::attachComponent(Component& c) {
    engine_->registerComponent(c);
    Scene* s = scene();
    // While a scene is being built, components are registered without a refresh.
    if (s && !s->building) engine_->refresh(*this);
}

}  // namespace kk
