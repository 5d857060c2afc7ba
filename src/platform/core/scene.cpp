/*
 * Resolves a slash-separated path from the roots; when several share the first name, each is tried
 * until one holds the rest.
 */
#include "platform/core/scene.h"

namespace kk {

SceneNode* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
        if (r->name != first || r->destroyPending()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneNode* n = r->find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

}  // namespace kk
