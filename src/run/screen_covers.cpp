#include "run/screen_covers.h"

#include <algorithm>

namespace kk {

namespace {
std::vector<NodeRef> covers;
std::function<void()> listener;

void changed() {
    // A copy: the listener may show or hide a cover itself.
    if (std::function<void()> l = listener) l();
}
}  // namespace

void ScreenCovers::shown(SceneNode& cover) {
    std::erase_if(covers, [](const NodeRef& c) { return !c.alive(); });
    if (std::find(covers.begin(), covers.end(), &cover) == covers.end()) covers.emplace_back(&cover);
    changed();
}

void ScreenCovers::hidden(SceneNode& cover) {
    std::erase_if(covers, [&](const NodeRef& c) { return !c.alive() || c == &cover; });
    changed();
}

const std::vector<NodeRef>& ScreenCovers::live() {
    std::erase_if(covers, [](const NodeRef& c) { return !c.alive(); });
    return covers;
}

void ScreenCovers::listen(std::function<void()> onChange) { listener = std::move(onChange); }

void ScreenCovers::reset() {
    covers.clear();
    listener = nullptr;
}

ScreenCovers::Hold::Hold(SceneNode& cover) : cover_(&cover) { ScreenCovers::shown(cover); }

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
