/*
 * Halves RGBA pictures by averaging blocks of 2 x 2 pixels, and builds the relative paths under
 * which levels and touch masks are filed.
 */
#include "platform/render/picture_levels.h"

#include <algorithm>

namespace kk {

std::vector<uint8_t> halvePicture(const std::vector<uint8_t>& src, int w, int h, int& ow, int& oh) {
    // An odd side rounds down, so 5 becomes 2 and the last column is left out. A side of 1 stays
    // 1, and the clamping below then reads that pixel twice.
    ow = std::max(1, w / 2);
    oh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(ow) * oh * 4);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            int sum[4] = {0, 0, 0, 0}, plain[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                    const uint8_t* p = &src[(static_cast<size_t>(sy) * w + sx) * 4];
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += p[c] * p[3];
                        plain[c] += p[c];
                    }
                    sum[3] += p[3];
                }
            uint8_t* o = &out[(static_cast<size_t>(y) * ow + x) * 4];
            // Colour is weighted by alpha so that clear pixels do not tint edges: one opaque pixel
            // of 200 among three clear ones stays 200, with alpha 64. A fully clear block has no
            // weights and takes the plain average.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : plain[c] / 4);
            o[3] = static_cast<uint8_t>((sum[3] + 2) / 4);
        }
    return out;
}

namespace {
std::string withoutPng(std::string_view rel) {
    if (rel.ends_with(".png")) rel.remove_suffix(4);
    return std::string(rel);
}
}  // namespace

std::string levelFileOf(std::string_view relPng, int level) {
    return "levels/" + std::to_string(level) + "/" + std::string(relPng);
}

std::string maskFileOf(std::string_view relPng) { return "masks/" + withoutPng(relPng) + ".mask"; }

}  // namespace kk
