// What a saved screenshot shows, for the whole-program scripts:
//   picture_facts clean PNG...            no missing-picture checker anywhere
//   picture_facts differ A B MIN_PERCENT   at least MIN_PERCENT of the pixels differ
//   picture_facts buttons PNG SCENE ART NODE...
//                                         each NODE of the scene file (a path from its root)
//                                         shows its own sprite at its place, better than any of
//                                         the other NODEs' sprites would fit there
// Prints one line per picture or node; exits 1 when a fact does not hold, 2 on bad input.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_image_decode.h"

namespace {

using kk::DecodedImage;

std::optional<DecodedImage> load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto img = kk::decodeImage(ss.str(), error, 8192);
    if (!img) std::fprintf(stderr, "picture_facts: %s: %s\n", file.c_str(), error.c_str());
    return img;
}

const uint8_t* px(const DecodedImage& im, int x, int y) {
    return &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
}

// Pixels of the placeholder's magenta (drawn untinted, so exact up to blending at its edges).
int magentaPixels(const DecodedImage& im) {
    int n = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const uint8_t* p = px(im, x, y);
            n += p[0] >= 250 && p[1] <= 6 && p[2] >= 250;
        }
    return n;
}

int clean(int argc, char** argv) {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        auto im = load(argv[i]);
        if (!im) return 2;
        const int m = magentaPixels(*im);
        // One 8x8 cell of the checker is 64 pixels; a picture of the game has none at all.
        if (m >= 32) {
            std::printf("%s: %d magenta pixels: a missing picture shows\n", argv[i], m);
            ++bad;
        }
    }
    return bad ? 1 : 0;
}

int differ(const std::string& a, const std::string& b, double minPercent) {
    auto x = load(a), y = load(b);
    if (!x || !y) return 2;
    if (x->width != y->width || x->height != y->height) {
        std::printf("%s and %s differ in size\n", a.c_str(), b.c_str());
        return 0;
    }
    size_t changed = 0;
    for (size_t i = 0; i < x->rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(x->rgba[i + c] - y->rgba[i + c]) > 24) {
                ++changed;
                break;
            }
    const double percent = 100.0 * changed / (x->rgba.size() / 4);
    std::printf("%s %s: %.2f%% of the pixels differ\n", a.c_str(), b.c_str(), percent);
    return percent >= minPercent ? 0 : 1;
}

struct Placed {
    std::string path;
    double x = 0, y = 0, w = 0, h = 0;  // world centre and size
    std::string sprite;
};

// Finds `path` ("a/b/c") among `nodes`, adding up the positions on the way.
bool find(const nlohmann::json& nodes, const std::string& path, Placed& out, double ox, double oy) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& n : nodes) {
        if (n.value("name", "") != head) continue;
        double x = ox, y = oy;
        if (n.contains("position")) {
            x += n["position"][0].get<double>();
            y += n["position"][1].get<double>();
        }
        if (slash == std::string::npos) {
            out.x = x;
            out.y = y;
            if (n.contains("rect") && n["rect"].contains("size")) {
                out.w = n["rect"]["size"][0].get<double>();
                out.h = n["rect"]["size"][1].get<double>();
            }
            if (n.contains("image")) out.sprite = n["image"].value("sprite", "");
            return true;
        }
        if (n.contains("children") && find(n["children"], path.substr(slash + 1), out, x, y))
            return true;
    }
    return false;
}

// Mean colour distance between `sprite` drawn over the place of `at` and the screenshot, over
// the sprite's opaque pixels; the best of the few scales a breathing button passes through.
double mismatch(const DecodedImage& shot, const DecodedImage& sprite, const Placed& at) {
    const double ppu = shot.height / 10.0;
    double best = 1e9;
    for (double s = 0.94; s <= 1.001; s += 0.01) {
        double sum = 0;
        int n = 0;
        for (int j = 0; j < 40; ++j)
            for (int i = 0; i < 40; ++i) {
                const double u = (i + 0.5) / 40, v = (j + 0.5) / 40;
                const uint8_t* sp = px(sprite, static_cast<int>(u * sprite.width),
                                       static_cast<int>(v * sprite.height));
                if (sp[3] < 255) continue;
                const int x = static_cast<int>(
                    std::floor(shot.width / 2.0 + (at.x + (u - 0.5) * at.w * s) * ppu));
                const int y = static_cast<int>(
                    std::floor(shot.height / 2.0 - (at.y - (v - 0.5) * at.h * s) * ppu));
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const uint8_t* p = px(shot, x, y);
                sum += (std::abs(p[0] - sp[0]) + std::abs(p[1] - sp[1]) + std::abs(p[2] - sp[2])) /
                       3.0;
                ++n;
            }
        if (n > 100) best = std::min(best, sum / n);
    }
    return best;
}

int buttons(int argc, char** argv) {
    if (argc < 6) return 2;
    auto shot = load(argv[2]);
    std::ifstream in(argv[3]);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto scene = nlohmann::json::parse(ss.str(), nullptr, false, true);
    if (!shot || scene.is_discarded()) return 2;
    const std::string art = argv[4];
    std::vector<Placed> places;
    std::vector<DecodedImage> sprites;
    for (int i = 5; i < argc; ++i) {
        Placed p;
        p.path = argv[i];
        if (!find(scene["nodes"], p.path, p, 0, 0) || p.sprite.empty() || p.w <= 0) {
            std::fprintf(stderr, "picture_facts: no picture node %s in %s\n", argv[i], argv[3]);
            return 2;
        }
        std::string file =
            p.sprite.rfind("art/", 0) == 0 ? art + p.sprite.substr(3) : art + "/" + p.sprite;
        auto sprite = load(file);
        if (!sprite) return 2;
        places.push_back(p);
        sprites.push_back(std::move(*sprite));
    }
    int bad = 0;
    for (size_t k = 0; k < places.size(); ++k) {
        const double own = mismatch(*shot, sprites[k], places[k]);
        double other = 1e9;
        for (size_t j = 0; j < places.size(); ++j)
            if (j != k) other = std::min(other, mismatch(*shot, sprites[j], places[k]));
        const bool ok = own < 24 && own * 2 < other;
        std::printf("%s: %s at (%.2f, %.2f): off by %.1f, the nearest other picture by %.1f%s\n",
                    argv[2], places[k].path.c_str(), places[k].x, places[k].y, own, other,
                    ok ? "" : "  <- not shown there");
        bad += !ok;
    }
    return bad ? 1 : 0;
}

// Where one of `sprites` (drawn `units` wide and tall, upright) fits the screenshot best: its
// centre in world units and its mismatch.
struct Found {
    double x = 0, y = 0, score = 1e9;
};
Found bestFit(const DecodedImage& shot, const std::vector<DecodedImage>& sprites, double units) {
    const double ppu = shot.height / 10.0;
    const int side = static_cast<int>(units * ppu);
    Found best;
    for (const DecodedImage& sp : sprites) {
        struct Sample {
            int dx, dy;
            const uint8_t* c;
        };
        std::vector<Sample> samples;
        for (int j = 0; j < 24; ++j)
            for (int i = 0; i < 24; ++i) {
                const double u = (i + 0.5) / 24, v = (j + 0.5) / 24;
                const uint8_t* c =
                    px(sp, static_cast<int>(u * sp.width), static_cast<int>(v * sp.height));
                if (c[3] == 255)
                    samples.push_back({static_cast<int>((u - 0.5) * side),
                                       static_cast<int>((v - 0.5) * side), c});
            }
        if (samples.size() < 40) continue;
        for (int cy = side / 2; cy < shot.height - side / 2; cy += 3)
            for (int cx = side / 2; cx < shot.width - side / 2; cx += 3) {
                double sum = 0;
                for (const Sample& s : samples) {
                    const uint8_t* p = px(shot, cx + s.dx, cy + s.dy);
                    sum +=
                        std::abs(p[0] - s.c[0]) + std::abs(p[1] - s.c[1]) + std::abs(p[2] - s.c[2]);
                    if (sum / (3.0 * samples.size()) >= best.score) break;
                }
                const double score = sum / (3.0 * samples.size());
                if (score < best.score)
                    best = {(cx - shot.width / 2.0) / ppu, (shot.height / 2.0 - cy) / ppu, score};
            }
    }
    return best;
}

int hand(int argc, char** argv) {
    // hand PNG UNITS SPRITE...
    auto shot = load(argv[2]);
    if (!shot) return 2;
    std::vector<DecodedImage> sprites;
    for (int i = 4; i < argc; ++i) {
        auto sp = load(argv[i]);
        if (!sp) return 2;
        sprites.push_back(std::move(*sp));
    }
    const Found f = bestFit(*shot, sprites, std::atof(argv[3]));
    std::printf("%.2f %.2f %.1f\n", f.x, f.y, f.score);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "clean" && argc > 2) return clean(argc, argv);
    if (what == "differ" && argc == 5) return differ(argv[2], argv[3], std::atof(argv[4]));
    if (what == "buttons") return buttons(argc, argv);
    if (what == "hand" && argc > 4) return hand(argc, argv);
    std::fprintf(stderr,
                 "usage: picture_facts clean PNG... | differ A B MIN_PERCENT | buttons PNG SCENE "
                 "ART NODE...\n");
    return 2;
}
