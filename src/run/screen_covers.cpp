/*
 * Keeps, for each run, a list of the nodes now covering the screen and one listener that is told
 * when a cover is shown or hidden. The list holds references, not ownership, so dead nodes are
 * swept out whenever it is used. Hold ties one shown/hidden pair to a scope.
 */
#include "run/screen_covers.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace kk {

namespace {
struct Covers {
    std::vector<NodeRef> covers;
    std::function<void()> listener;
};

void changed(Covers& c) {
    // A copy: the listener may show or hide a cover itself.
    if (std::function<void()> l = c.listener) l();
}
}  // namespace

void ScreenCovers::shown(SceneNode& cover) {
    Covers& run = cover.engine().run<Covers>();
    std::erase_if(run.covers, [](const NodeRef& c) { return !c.alive(); });
    if (std::find(run.covers.begin(), run.covers.end(), &cover) == run.covers.end())
        run.covers.emplace_back(&cover);
    changed(run);
}

void ScreenCovers::hidden(SceneNode& cover) {
    Covers& run = cover.engine().run<Covers>();
    // The listener runs even if `cover` was not in the list.
    std::erase_if(run.covers, [&](const NodeRef& c) { return !c.alive() || c == &cover; });
    changed(run);
}

// Sweeps without telling the listener. The result is the run's own list, so a later shown() or
// hidden() changes it.
const std::vector<NodeRef>& ScreenCovers::live(Engine& engine) {
    Covers& run = engine.run<Covers>();
    std::erase_if(run.covers, [](const NodeRef& c) { return !c.alive(); });
    return run.covers;
}

void ScreenCovers::listen(Engine& engine, std::function<void()> onChange) {
    engine.run<Covers>().listener = std::move(onChange);
}

ScreenCovers::Hold::Hold(SceneNode& cover) : cover_(&cover) { ScreenCovers::shown(cover); }

// The source is emptied so that its destructor does not report the cover hidden while this Hold
// still has it.
ScreenCovers::Hold::Hold(Hold&& other) noexcept : cover_(other.cover_) { other.cover_ = NodeRef(); }

ScreenCovers::Hold& ScreenCovers::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        if (SceneNode* c = cover_.get()) ScreenCovers::hidden(*c);
        cover_ = other.cover_;
        other.cover_ = NodeRef();
    }
    return *this;
}

ScreenCovers::Hold::~Hold() {
    if (SceneNode* c = cover_.get()) ScreenCovers::hidden(*c);
}

}  // namespace kk
