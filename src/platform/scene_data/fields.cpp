/*
 * Holds the non-template readers behind the field codecs. The value readers return an empty string
 * on success or the error text, and vectors and colour lists pass each number through readFloat(),
 * so its limits hold for them too.
 */
#include "platform/scene_data/fields.h"

namespace kk {

// Writes out only on success. Integers pass too, as do both signs up to the limit itself.
std::string readFloat(double& out, const Json& j) {
    if (!j.is_number()) return "expected a number";
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxSceneNumber) return "number out of range";
    out = d;
    return {};
}

// Two numbers are enough for a longer vector; the rest keep the caller's values, so [1, 2] read
// into three zeros gives 1, 2, 0. A failure can leave out half written, so callers should pass a
// local array.
std::string readVec(float* out, int n, const Json& j, std::string_view what) {
    if (!j.is_array() || j.size() < 2 || j.size() > static_cast<size_t>(n))
        return "expected " + std::string(what) + " of " + std::to_string(n) + " numbers";
    for (size_t i = 0; i < j.size(); ++i) {
        double d;
        std::string e = readFloat(d, j[i]);
        if (!e.empty()) return e;
        out[i] = static_cast<float>(d);
    }
    return {};
}

std::string FieldCodec<Rgba>::read(Rgba& out, const Json& j, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return "expected a colour #rrggbb or #rrggbbaa";
        // Alpha starts opaque for the short form: #ff8000 has three pairs, 255, 128 and 0, and
        // gives 1, 0.502, 0, 1.
        unsigned v[4] = {0, 0, 0, 255};
        const size_t pairs = (s.size() - 1) / 2;
        for (size_t k = 0; k < pairs; ++k) {
            unsigned x = 0;
            for (int d = 0; d < 2; ++d) {
                char c = s[1 + 2 * k + d];
                int h = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
                if (h < 0) return "bad hex digit in colour";
                x = x * 16 + static_cast<unsigned>(h);
            }
            v[k] = x;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return {};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return "expected a colour [r, g, b, a]";
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        double d;
        std::string e = readFloat(d, j[i]);
        if (!e.empty()) return e;
        if (d < 0 || d > 1) return "colour channel outside 0..1";
        c[i] = static_cast<float>(d);
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
}

SceneNode* resolveNodePath(LoadContext& ctx, const std::string& path) {
    // A node name cannot hold ':', so one in the path marks a lookup through the engine rather
    // than in the scene being built.
    if (path.find(':') != std::string::npos) return ctx.engine.findNode(path);
    return ctx.scene.find(path);
}

}  // namespace kk
