/*
 * Shares pictures and sounds by name, and decides when a picture's pixels are decoded, dropped and
 * decoded again. The sprite table holds weak references, so a lookup succeeds only while something
 * else holds the picture, whereas the clip table owns its clips until clear(). Inside a picture,
 * alpha() falls back on pixels() and may call releasePixels() afterwards, all working on the same
 * decoded buffer.
 */
#include "platform/render/assets.h"

#include <algorithm>

#include "platform/core/log.h"

namespace kk {

bool isAssetName(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Walks the name part by part: "art//a.png" gives "art", then an empty part, and is refused,
    // as is a trailing '/'.
    for (size_t start = 0;;) {
        const size_t end = name.find('/', start);
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;  // also a leading '/'
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool isPictureName(std::string_view name) { return name.starts_with("art/") && isAssetName(name); }

const std::vector<uint8_t>& SpriteAsset::pixels() {
    const size_t want =
        static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4;
    // Decoding goes into a local buffer, so a failed or wrongly sized result never reaches `rgba`.
    if (rgba.empty() && decode && want > 0) {
        std::vector<uint8_t> out;
        if (decode(out) && out.size() == want)
            rgba = std::move(out);
        else
            decode = nullptr;  // broken: unreadable from now on, so it is reported once
    }
    return rgba;
}

bool SpriteAsset::releasePixels() {
    if (!decode || rgba.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(rgba);
    return true;
}

const std::vector<uint8_t>& SpriteAsset::alpha() {
    const size_t n =
        static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
    if (alpha_.size() != n && readMask) {
        // The build's mask: no picture decoded for a hit test.
        if (!readMask(alpha_) || alpha_.size() != n) alpha_.clear();
    }
    if (alpha_.size() != n) {
        alpha_.clear();
        // Noted before pixels() runs, so pixels that were already held for another user are not
        // dropped below.
        const bool wasHeld = !rgba.empty();
        const std::vector<uint8_t>& px = pixels();
        if (px.size() == n * 4) {
            alpha_.resize(n);
            for (size_t i = 0; i < n; ++i) alpha_[i] = px[i * 4 + 3];
        }
        if (!wasHeld) releasePixels();  // decoded only for this: let them go again
    }
    return alpha_;
}

SpriteRef Assets::sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end())
        if (SpriteRef live = it->second.lock()) return live;
    SpriteRef s = spriteLoader_ ? spriteLoader_(name, log_) : nullptr;
    if (spriteLoader_ && (!s || s->placeholder)) {
        if (missingPictures_++ == 0) firstMissingPicture_ = name;
    }
    if (!s) {
        s = std::make_shared<SpriteAsset>();
        s->name = name;
        s->width = s->height = 64;
        s->placeholder = true;
    }
    // Placeholders are stored too, so while one is held the loader is not asked again for that
    // name.
    sprites_[name] = s;
    if (sprites_.size() >= sweepAt_) {
        std::erase_if(sprites_, [](const auto& entry) { return entry.second.expired(); });
        // Doubling keeps sweeps rare: with 100 live sprites left, the next one waits for 200
        // entries.
        sweepAt_ = std::max<size_t>(64, sprites_.size() * 2);
    }
    return s;
}

size_t Assets::liveSprites() const {
    size_t n = 0;
    for (const auto& [_, s] : sprites_) n += !s.expired();
    return n;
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
