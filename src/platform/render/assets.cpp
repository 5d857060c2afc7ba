#include "platform/render/assets.h"

#include "platform/core/log.h"

namespace kk {

SpriteRef Assets::sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    SpriteRef s = spriteLoader_ ? spriteLoader_(name, log_) : nullptr;
    if (!s) {
        s = std::make_shared<SpriteAsset>();
        s->name = name;
        s->width = s->height = 64;
        s->placeholder = true;
    }
    sprites_[name] = s;
    return s;
}

ClipRef Assets::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    ClipRef c = clipLoader_ ? clipLoader_(name, log_) : nullptr;
    if (!c) {
        c = std::make_shared<SoundClip>();
        c->name = name;
        c->lengthSeconds = 1.0;
    }
    clips_[name] = c;
    return c;
}

void Assets::clear() {
    sprites_.clear();
    clips_.clear();
}

}  // namespace kk
