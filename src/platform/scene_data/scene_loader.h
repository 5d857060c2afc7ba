#pragma once
// Builds scenes from JSON scene files (comments allowed): the node tree, the built-in parts
// (rectangle, canvas, image, button, collider, sprite), components with their fields, and
// button bindings by step name. Bad data refuses the scene with an error that names the file,
// the node and the field.
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/os/asset_files.h"

namespace kk {

class SceneLoader {
  public:
    static constexpr int kMaxDepth = 48;
    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr size_t kMaxNodes = 20000;

    /// Scene files are read through `files` (the desktop's folders unless told otherwise).
    SceneLoader(const ComponentRegistry& registry, std::string sceneFolder,
                const AssetFiles& files = AssetFiles::folders())
        : registry_(registry), folder_(std::move(sceneFolder)), files_(files) {}
    // Installed, the engine calls back into this object: it never moves.
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    /// Scene files live in `sceneFolder` as NAME.json; a name with '/' or ".json" is a path.
    std::string fileFor(const std::string& name) const;
    /// Builds the scene from its file into `into`; false with `error` set when refused.
    bool build(Engine& engine, const std::string& name, Scene& into, std::string& error) const;
    /// Builds from text (tests); `file` names the source in errors.
    bool buildFromText(Engine& engine, const std::string& text, const std::string& file,
                       Scene& into, std::string& error) const;
    /// Installs this loader as the engine's scene source. The engine keeps a pointer to this
    /// loader (and through it to its registry and files), not a copy, so that classes
    /// registered after the loader was made still load: the loader must outlive every scene
    /// load of the engine (keep it while the engine runs frames or loads scenes, or give the
    /// engine another source first). What the registry's classes registered besides themselves
    /// is shared with the engine and needs no such care.
    void install(Engine& engine) const;

  private:
    const ComponentRegistry& registry_;
    std::string folder_;
    const AssetFiles& files_;
};

/// Registers the engine's own component classes (canvas, image, button, collider, ...).
void registerPlatformComponents(ComponentRegistry& r);

}  // namespace kk
