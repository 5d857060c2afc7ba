#include "interaction/tap_to_eat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/mob_ads_network.h"
#include "interaction/guest.h"
#include "interaction/kit_sounds.h"
#include "interaction/ui_animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_cutouts.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"
#include "shell/dish_stickers.h"

namespace kk {

namespace {

// The dishes of a component registry (one of its extras).
struct Dishes {
    std::vector<tapToEat::Dish> all;
};

struct BitesTaken {
    int count = 0;
};

}  // namespace

int& tapToEat::tapToEatCounter(Engine& e) { return e.run<BitesTaken>().count; }

const ComponentType& tapToEat::type() {
    static const ComponentType t = TypeBuilder<tapToEat>("tapToEat")
                                       .field("food", &tapToEat::food)
                                       .field("biteRadius", &tapToEat::biteRadius)
                                       .field("biteSound", &tapToEat::biteSound)
                                       .field("inside", &tapToEat::inside)
                                       .build();
    return t;
}

void tapToEat::registerDish(ComponentRegistry& registry, Dish dish) {
    auto& all = registry.extra<Dishes>().all;
    auto same = std::find_if(all.begin(), all.end(),
                             [&](const Dish& d) { return d.managerClass == dish.managerClass; });
    if (same != all.end())
        *same = std::move(dish);
    else
        all.push_back(std::move(dish));
}

// A cast across to the interface, since the reference is held as a Component; an empty reference
// gives nullptr.
RecipeManagerLink* tapToEat::manager() const {
    return dynamic_cast<RecipeManagerLink*>(recipeManager.get());
}

void tapToEat::start() {
    const auto managers = engine().findAll<RecipeManagerLink>();
    static const std::vector<Dish> none;
    const Dishes* registered = engine().registered<Dishes>();
    for (const Dish& d : registered ? registered->all : none) {
        auto it = std::find_if(managers.begin(), managers.end(), [&](RecipeManagerLink* m) {
            auto* c = dynamic_cast<Component*>(m);
            return c && c->typeName() == d.managerClass;
        });
        if (it == managers.end()) continue;
        recipeManager = dynamic_cast<Component*>(*it);
        if (d.field) this->*d.field = recipeManager;
        bites_ = d.bites;
        break;
    }
    tapToEatCounter(engine()) = 0;
    dragDropManager = engine().findFirst<GernalDragAndDropManager>();
    if (SceneNode* f = food.get()) armSpots(*f, engine());
}

namespace {

// How a food is eaten, planned once from its drawn pixels: its pieces in eating order, each the
// circles that take it and the middle of what it takes, in the picture's local units.
class FoodPlan : public Component {
  public:
    struct Piece {
        std::vector<Vec3> circles;
        Vec2 middle;
        Vec2 lo, hi;  // the box of what it takes
    };
    std::vector<Piece> pieces;
    int taken = 0;
    Rgba crumbColor{0.85f, 0.62f, 0.36f, 1};
    float height = 1;  // of what is drawn, local units
};

// The food's picture: its rectangle in local units and its sprite.
struct Picture {
    SpriteRef sprite;
    Rgba color;
    Vec2 size, pivot;
};

std::optional<Picture> pictureOf(SceneNode& f) {
    if (auto* img = f.getComponent<UiImage>()) {
        const RectData r = f.rectData().value_or(RectData{});
        return Picture{img->sprite, img->color, r.size, r.pivot};
    }
    if (auto* sr = f.getComponent<SpriteRenderer>())
        return Picture{sr->sprite, sr->color, sr->size, {0.5f, 0.5f}};
    return std::nullopt;
}

// Samples of the drawn part of a picture (local points), with its mean colour.
struct Drawn {
    std::vector<Vec2> points;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    Rgba mean{0.85f, 0.62f, 0.36f, 1};
};

Drawn drawnOf(const Picture& p) {
    Drawn d;
    const float x0 = -p.pivot.x * p.size.x, y1 = (1 - p.pivot.y) * p.size.y;
    auto add = [&](Vec2 l) {
        d.points.push_back(l);
        d.minX = std::min(d.minX, l.x);
        d.maxX = std::max(d.maxX, l.x);
        d.minY = std::min(d.minY, l.y);
        d.maxY = std::max(d.maxY, l.y);
    };
    const std::vector<uint8_t>* px = nullptr;
    if (p.sprite && p.sprite->readable() && !p.sprite->placeholder) px = &p.sprite->pixels();
    const int w = p.sprite ? p.sprite->width : 0, h = p.sprite ? p.sprite->height : 0;
    if (px && px->size() == static_cast<size_t>(w) * h * 4 && w > 0 && h > 0) {
        const int step = std::max(1, static_cast<int>(std::sqrt(w * h / 20000.0)));
        double r = 0, g = 0, b = 0, n = 0;
        for (int y = step / 2; y < h; y += step)
            for (int x = step / 2; x < w; x += step) {
                const uint8_t* c = &(*px)[(static_cast<size_t>(y) * w + x) * 4];
                if (c[3] < 64) continue;
                add({x0 + (x + 0.5f) * p.size.x / w, y1 - (y + 0.5f) * p.size.y / h});
                r += c[0];
                g += c[1];
                b += c[2];
                ++n;
            }
        if (n > 0)
            d.mean = {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255),
                      static_cast<float>(b / n / 255), 1};
    }
    if (d.points.empty())  // nothing readable: the whole rectangle is the food
        for (int j = 0; j < 24; ++j)
            for (int i = 0; i < 48; ++i)
                add({x0 + (i + 0.5f) * p.size.x / 48, y1 - (j + 0.5f) * p.size.y / 24});
    return d;
}

bool inAny(const std::vector<Vec3>& circles, Vec2 l) {
    for (const Vec3& c : circles)
        if ((l.x - c.x) * (l.x - c.x) + (l.y - c.y) * (l.y - c.y) < c.z * c.z) return true;
    return false;
}

// One bite whose edge crosses the food's middle line at local x `front`, eating everything to
// its right: a large circle, with a row of tooth marks along its edge.
std::vector<Vec3> biteShape(const Drawn& d, float front) {
    const float depth = std::max(1e-3f, d.maxX - front);
    const float hh = std::max(1e-3f, (d.maxY - d.minY) / 2), ym = (d.maxY + d.minY) / 2;
    // Large enough to reach the right-hand corners of what is drawn.
    const float r = std::max((depth * depth + hh * hh) / (2 * depth), 1.05f * hh);
    const Vec2 c{front + r, ym};
    std::vector<Vec3> out{{c.x, c.y, r}};
    const int teeth = 5;
    const float spread = std::asin(std::min(0.95f, 0.9f * hh / r));
    const float gap = r * 2 * spread / (teeth - 1);
    const float tooth = std::clamp(0.62f * gap, 0.05f * hh, 0.3f * hh);
    for (int i = 0; i < teeth; ++i) {
        const float a = kPi + spread * (2.0f * i / (teeth - 1) - 1);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), tooth});
    }
    return out;
}

// Shares the drawn food out in `n` pieces of about equal area, from its right edge on.
void plan(FoodPlan& fp, const Drawn& d, int n) {
    std::vector<char> eaten(d.points.size(), 0);
    std::vector<Vec3> before;
    const size_t total = d.points.size();
    size_t taken = 0;
    for (int k = 1; k <= n; ++k) {
        std::vector<Vec3> circles;
        if (k == n) {
            const float cx = (d.minX + d.maxX) / 2, cy = (d.minY + d.maxY) / 2;
            circles = {{cx, cy, 1.05f * std::hypot(d.maxX - d.minX, d.maxY - d.minY) / 2 + 0.05f}};
        } else {
            const size_t want = total * static_cast<size_t>(k) / static_cast<size_t>(n);
            float lo = d.minX, hi = d.maxX;  // lo eats too much, hi too little
            for (int it = 0; it < 18; ++it) {
                const float mid = (lo + hi) / 2;
                const auto shape = biteShape(d, mid);
                size_t count = taken;
                for (size_t i = 0; i < total; ++i)
                    if (!eaten[i] && inAny(shape, d.points[i])) ++count;
                (count > want ? lo : hi) = mid;
            }
            circles = biteShape(d, (lo + hi) / 2);
        }
        double mx = 0, my = 0, m = 0;
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (size_t i = 0; i < total; ++i)
            if (!eaten[i] && inAny(circles, d.points[i])) {
                eaten[i] = 1;
                ++taken;
                mx += d.points[i].x;
                my += d.points[i].y;
                ++m;
                lo = {std::min(lo.x, d.points[i].x), std::min(lo.y, d.points[i].y)};
                hi = {std::max(hi.x, d.points[i].x), std::max(hi.y, d.points[i].y)};
            }
        Vec2 middle{circles[0].x, circles[0].y};
        if (m > 0) {
            middle = {static_cast<float>(mx / m), static_cast<float>(my / m)};
        } else {
            lo = hi = middle;
        }
        fp.pieces.push_back({circles, middle, lo, hi});
        before.insert(before.end(), circles.begin(), circles.end());
    }
    fp.height = d.maxY - d.minY;
}

// A number in [0, 1) from a few integers, for crumbs that fall the same way every run.
float scatter(uint32_t a, uint32_t b) {
    uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000) / 10000.0f;
}

FoodPlan* planFor(SceneNode& f, Engine& e) {
    if (auto* fp = f.getComponent<FoodPlan>()) return fp;
    const auto pic = pictureOf(f);
    if (!pic) return nullptr;
    int n = 0;
    for (tapToEat* t : e.findAll<tapToEat>(true))
        if (t->food.get() == &f) ++n;
    if (n == 0) return nullptr;
    auto& fp = f.addComponent<FoodPlan>();
    const Drawn d = drawnOf(*pic);
    plan(fp, d, n);
    fp.crumbColor = {d.mean.r * pic->color.r * 0.9f, d.mean.g * pic->color.g * 0.9f,
                     d.mean.b * pic->color.b * 0.9f, 1};
    return &fp;
}

}  // namespace

void tapToEat::armSpots(SceneNode& f, Engine& e) {
    // The spots of a food in eating order: from its right edge on, as its pieces go.
    const Affine toLocal = f.worldMatrix().inverse();
    std::vector<std::pair<float, tapToEat*>> mine;
    for (tapToEat* t : e.findAll<tapToEat>(true)) {
        if (t->food.get() != &f) continue;
        SceneNode& spot = t->node();
        Vec3 at = spot.worldPosition();
        if (auto* c = spot.getComponent<BoxCollider>()) at = spot.worldMatrix().apply(c->center);
        mine.push_back({toLocal.apply(at).x, t});
    }
    std::stable_sort(mine.begin(), mine.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Only the next one takes a tap: the bite it shows is the next piece, where it lies.
    bool armed = false;
    for (auto& [x, t] : mine) {
        if (t->bitten_) continue;
        if (auto* c = t->node().getComponent<BoxCollider>()) c->setEnabled(!armed);
        armed = true;
    }
}

void tapToEat::biteFood(bool lastOfPlate) {
    Engine& e = engine();
    SceneNode* f = food.get();
    FoodPlan* fp = f ? planFor(*f, e) : nullptr;
    Guest* guest = e.findFirst<Guest>();
    auto chew = [&e, lastOfPlate] {
        Guest::cue(e, Guest::Reaction::Chew);
        if (lastOfPlate) Guest::cue(e, Guest::Reaction::Full);
    };
    if (!fp || fp->taken >= static_cast<int>(fp->pieces.size())) {
        // Nothing to take from: the guest still gets its mouthful.
        if (Tween* tw = e.tweens().get(e.tweens().value(&node(), 0, 1, kFlySeconds, [](float) {})))
            tw->onCompleteDo(chew);
        return;
    }
    auto* cut = f->getComponent<SpriteCutouts>();
    if (!cut) cut = &f->addComponent<SpriteCutouts>();
    const FoodPlan::Piece& piece = fp->pieces[static_cast<size_t>(fp->taken)];
    const std::vector<Vec3> before = cut->bites;
    cut->bites.insert(cut->bites.end(), piece.circles.begin(), piece.circles.end());
    cut->inside = inside;
    cut->insideWidth = std::max(0.06f, 0.14f * fp->height);
    const int index = fp->taken++;
    const Affine toWorld = f->worldMatrix();
    const Vec3 middle = toWorld.apply({piece.middle.x, piece.middle.y, 0});
    const auto pic = pictureOf(*f);
    const Canvas* foodCanvas = f->getComponentInParent<Canvas>();
    const int foodOrder = foodCanvas ? foodCanvas->sortingOrder : 0;
    SceneNode* parent = f->parent();

    // A few crumbs fall from the bite onto the plate, and stay there.
    const float crumbSize = std::clamp(0.16f * fp->height, 0.14f, 0.3f);
    for (int i = 0; i < kCrumbs; ++i) {
        SceneNode& c = e.createNode("crumb", parent);
        c.rect().size = {crumbSize * (0.7f + 0.6f * scatter(index, 10 + i)),
                         crumbSize * (0.7f + 0.6f * scatter(index, 20 + i))};
        c.addComponent<Canvas>().sortingOrder = foodOrder;
        UiImage& img = c.addComponent<UiImage>();
        img.sprite = e.assets().sprite("art/table/crumb.png");
        img.color = fp->crumbColor;
        img.raycastTarget = false;
        // From the bitten part down onto where it lay: scattered over its lower half.
        const Vec2 l{
            piece.lo.x + (piece.hi.x - piece.lo.x) * scatter(index, 30 + i),
            piece.lo.y + (piece.hi.y - piece.lo.y) * (0.5f + 0.5f * scatter(index, 40 + i))};
        const Vec3 from = toWorld.apply({l.x, l.y, 0});
        const Vec2 land{l.x + (scatter(index, 50 + i) - 0.5f) * 0.3f,
                        piece.lo.y + (piece.hi.y - piece.lo.y) * 0.45f * scatter(index, 60 + i)};
        c.setWorldPosition(from);
        const Vec3 to = toWorld.apply({land.x, land.y, 0});
        e.tweens().jumpTo(&c, to, 0.25f, 0.35f + 0.1f * scatter(index, 70 + i));
    }

    // The bitten piece flies to the guest's mouth, shrinking, and the guest chews.
    if (!guest || !pic) {
        if (Tween* tw = e.tweens().get(e.tweens().value(&node(), 0, 1, kFlySeconds, [](float) {})))
            tw->onCompleteDo(chew);
        return;
    }
    SceneNode& bit = e.createNode("bitten", parent);
    bit.setLocalPosition(f->localPosition());
    bit.setLocalEuler(f->localEuler());
    bit.setLocalScale(f->localScale());
    if (f->rectData()) bit.rect() = *f->rectData();
    bit.addComponent<Canvas>().sortingOrder = kPieceOrder;
    if (f->getComponent<UiImage>()) {
        UiImage& img = bit.addComponent<UiImage>();
        img.sprite = pic->sprite;
        img.color = pic->color;
        img.raycastTarget = false;
    } else {
        SpriteRenderer& sr = bit.addComponent<SpriteRenderer>();
        sr.sprite = pic->sprite;
        sr.color = pic->color;
        sr.size = pic->size;
        sr.sortingOrder = kPieceOrder;
    }
    auto& keep = bit.addComponent<SpriteCutouts>();
    keep.bites = before;
    keep.keepOnly = piece.circles;
    const Vec3 p0 = bit.worldPosition(), s0 = bit.localScale(), m0 = guest->mouth();
    const Vec3 offset = middle - p0;
    NodeRef bitRef = &bit;
    auto fly = [bitRef, p0, s0, m0, middle, offset](float t) {
        SceneNode* b = bitRef.get();
        if (!b) return;
        const float k = 1 - 0.7f * ease(Ease::InQuad, t);
        const float along = ease(Ease::InOutSine, t);
        Vec3 c = middle + (m0 - middle) * along;
        c.y += 0.6f * std::sin(kPi * t);
        b->setWorldPosition(c - offset * k);
        b->setLocalScale({s0.x * k, s0.y * k, s0.z});
        (void)p0;
    };
    if (Tween* tw = e.tweens().get(e.tweens().value(bitRef, 0, 1, kFlySeconds, fly)))
        tw->onCompleteDo([&e, bitRef, chew] {
            if (SceneNode* b = bitRef.get()) e.destroy(*b);
            chew();
        });
}

void tapToEat::onPointerDown(const PointerEvent&) {
    if (bitten_) return;
    bitten_ = true;
    playTapToEatSound(engine(), biteSound);
    // A spot on a food shows its bite in the food itself; a spot on nothing shows its picture.
    if (auto* bite = node().getComponent<SpriteRenderer>(); bite && !food.get())
        bite->setEnabled(true);
    if (auto* col = node().getComponent<BoxCollider>()) col->setEnabled(false);
    const int bitten = ++tapToEatCounter(engine());
    engine().log().info("bite " + std::to_string(bitten) + " of " + std::to_string(bites_) + ": " +
                        node().path());
    Guest::cue(engine(), Guest::Reaction::Hungry);
    RecipeManagerLink* m = manager();
    bool left = false;
    for (tapToEat* t : engine().findAll<tapToEat>()) left = left || !t->bitten_;
    biteFood((m && bitten == bites_) || (!m && !left));
    if (SceneNode* f = food.get()) armSpots(*f, engine());
    if (!m || bitten != bites_) return;
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) ads->DishFinished();
    DishSticker::markEaten(engine(), engine().activeSceneName());
    if (SceneNode* next = m->nextButtonNode()) {
        if (auto* anim = next->getComponent<UIAnimator>()) anim->PlayTween(0);
        celebrate(*next);
    }
    // The next button leads back to the menu: its textures are made while the child looks at
    // the empty plate, so its first frame is short.
    if (Renderer* r = engine().renderer()) r->warmScene(engine(), "0MainScene");
    if (SceneNode* label = m->tapToEatLabelNode()) label->setActive(false);
    playCheerUpSound(engine());
    if (GernalDragAndDropManager* g = dragDropManager.get())
        if (ParticleEffect* ps = g->finalPs.get()) ps->play();
}

void tapToEat::celebrate(SceneNode& next) {
    // The next button pulses once it has been in for a while, until it is tapped.
    // Around the scale it has when the pulse starts (the entrance may still change it).
    TweenEngine& tw = engine().tweens();
    NodeRef button = &next;
    auto base = std::make_shared<std::optional<Vec3>>();
    auto pulse = [button, base](float v) {
        SceneNode* b = button.get();
        if (!b) return;
        if (!*base) *base = b->localScale();
        const float k = 1 + (kPulseScale - 1) * v;
        const Vec3 s = **base;
        b->setLocalScale({s.x * k, s.y * k, s.z});
    };
    if (Tween* t = tw.get(tw.value(button, 0, 1, kPulseSeconds, pulse)))
        t->setDelay(kPulseAfterSeconds).setEase(Ease::InOutSine).setLoops(-1, LoopMode::PingPong);
    // Confetti: every emitter under the finale's "confetti" node (a sibling of the button).
    if (SceneNode* stage = next.parent())
        if (SceneNode* confetti = stage->find("confetti")) {
            if (auto* p = confetti->getComponent<ParticleEffect>()) p->play();
            for (auto& c : confetti->children())
                if (auto* p = c->getComponent<ParticleEffect>()) p->play();
        }
}

}  // namespace kk
