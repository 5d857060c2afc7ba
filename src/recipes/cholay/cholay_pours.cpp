#include "recipes/cholay/cholay_pours.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_components.h"
#include "recipes/cholay/cholay_flow.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
template <class C>
TypeBuilder<C>& controllerFields(TypeBuilder<C>& b) {
    return b.field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
        .field("cholayBhotrayManager", &C::cholayBhotrayManager)
        .field("dragDropManager", &IngredientController::dragDropManager);
}
// The sound manager of the run that `x` (a node or a component) belongs to.
template <class X>
SoundManager* S(const X& x) {
    return SoundManager::instance(x.engine());
}

// What the spices do to the colour of the pan's contents, from the first second of their pour.
constexpr Rgba kChilliTint{1.0f, 0.62f, 0.5f, 1};
constexpr Rgba kTurmericTint{1.0f, 0.7f, 0.36f, 1};
constexpr float kTintSeconds = 1.2f;

// Tints the picture of `layer` towards `to` over `seconds` of scaled time, from its colour now.
void tint(SceneNode* layer, Rgba to, float seconds) {
    UiImage* img = layer ? layer->getComponent<UiImage>() : nullptr;
    if (!img) return;
    const Rgba from = img->color;
    Ref<UiImage> ref(img);
    layer->engine().tweens().value(layer, 0, 1, seconds, [ref, from, to](float v) {
        if (UiImage* i = ref.get())
            i->color = {from.r + (to.r - from.r) * v, from.g + (to.g - from.g) * v,
                        from.b + (to.b - from.b) * v, from.a + (to.a - from.a) * v};
    });
}

// Where the pieces of a plate settle on the pan's food, around its middle: the vegetables in two
// staggered rows, the whole spices between them.
constexpr Vec3 kVegetableSpots[] = {{-1.0f, 0.02f, 0}, {-0.5f, 0.02f, 0}, {0, 0.02f, 0},
                                    {0.5f, 0.02f, 0},  {1.0f, 0.02f, 0},  {-0.75f, 0.2f, 0},
                                    {-0.25f, 0.2f, 0}, {0.25f, 0.2f, 0},  {0.75f, 0.2f, 0}};
constexpr Vec3 kSpiceSpots[] = {{-0.9f, 0.12f, 0},  {-0.6f, -0.04f, 0}, {-0.3f, 0.12f, 0},
                                {0.12f, -0.04f, 0}, {0.45f, 0.12f, 0},  {0.7f, -0.04f, 0},
                                {0.95f, 0.12f, 0}};

// Spreads the last `spots.size()` children of the pan's contents to their spots, so each piece
// shows on its own instead of a heap in one place.
template <size_t N>
void settle(SceneNode* layer, const Vec3 (&spots)[N], float seconds) {
    if (!layer) return;
    const int first = layer->childCount() - static_cast<int>(N);
    const Vec3 c = layer->worldPosition();
    for (int k = std::max(first, 0); k < layer->childCount(); ++k) {
        const Vec3 o = spots[k - first];
        layer->engine().tweens().moveTo(layer->child(k), {c.x + o.x, c.y + o.y, 0}, seconds);
    }
}

using M = CholayBhotrayManager;
using RM = RecipeManager;

// The end of a pour on loop 1 with the manager's effect `e`.
PourRow::Action stopLoop1And(const Ref<M>& mr, Ref<ParticleEffect> M::*e) {
    return withManager(mr, [e](M& m, SceneNode&) {
        if (S(m)) S(m)->StopLoop1();
        RM::stop((m.*e).get());
    });
}

// A plate of pieces (7 / 17): they slide into the pan (0.8 s), then `pieces` of them become part
// of its contents and settle on their `spots` (8 / 18, 0.2 s; child 0, the plate, stays); the plate
// goes home keeping the 20 it was given before Place (9 / 19).
template <size_t N>
PourRow plate(WaterAdditionController& c, const Ref<M>& mr, int pieces, const Vec3 (&spots)[N]) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour =
        withManager(mr, [&c](M& m, SceneNode& d) { c.scatter(d, RM::pos(m.vegitablesPos.get())); });
    r.pourSeconds = 0.8;
    r.afterPour = withManager(mr, [&c, pieces, &spots](M& m, SceneNode& d) {
        c.reparentPieces(d, m.beensLayerInPan.get(), pieces);
        settle(m.beensLayerInPan.get(), spots, 0.4f);
    });
    r.afterPourSeconds = 0.2;
    return r;
}

// A bowl of ground spice (11 / 14): it trickles for 3 s with the manager's effect `e`, the food
// takes its `colour` and the bowl empties (its powder, child 1); then home (12 / 15).
PourRow spice(const Ref<M>& mr, Ref<ParticleEffect> M::*e, Rgba colour) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour = withManager(mr, [e, colour](M& m, SceneNode& d) {
        if (S(m)) S(m)->PlayLoop1(S(m)->flourPouring);
        RM::play((m.*e).get());
        tint(m.beensLayerInPan.get(), colour, kTintSeconds);
        m.engine().tweens().scaleTo(cholay::kPowder.in(&d), {1, 0, 1}, 3);
    });
    r.pourSeconds = 3.01;
    r.stopPour = stopLoop1And(mr, e);
    return r;
}
}  // namespace

const ComponentType& WaterAdditionController::type() {
    static const ComponentType t = [] {
        TypeBuilder<WaterAdditionController> b("WaterAdditionController");
        controllerFields(b).field("liquidType", &WaterAdditionController::liquidType);
        return b.build();
    }();
    return t;
}
const ComponentType& SaltController::type() {
    static const ComponentType t = [] {
        TypeBuilder<SaltController> b("SaltController");
        controllerFields(b);
        return b.build();
    }();
    return t;
}
const ComponentType& CholayController::type() {
    static const ComponentType t = [] {
        TypeBuilder<CholayController> b("CholayController");
        controllerFields(b);
        return b.build();
    }();
    return t;
}

Routine WaterAdditionController::WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider) {
    return pourRoutine(std::move(waterPot), std::move(hitcollider), pourRow());
}

// Each ingredient's pour after the opening, its steps numbered as in the recipe; the kit's pour
// routine supplies the waits, the return and the order of the phases.
namespace {
using RM = RecipeManager;
using M = CholayBhotrayManager;
using C = WaterAdditionController;
using namespace cholay;

// 1-3: the water pours for 5 s, the layer rising at once and growing after 2 s; the pot goes
// back to its pouring place and waits for its tap, no longer to be grabbed.
PourRow water(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        TweenEngine& tw = m.engine().tweens();
        if (S(m)) S(m)->PlayLoop1(S(m)->waterPourOut);
        RM::play(m.waterPS.get());
        tw.moveTo(m.waterInPotLayer, RM::pos(m.waterLayerFinalPos.get()), 5);
        if (Tween* g = tw.get(tw.scaleTo(m.waterInPotLayer, RM::kOne, 1))) g->setDelay(2);
        tw.scaleTo(kPotWater.in(&d), RM::kZero, 5);
    });
    r.pourSeconds = 5;
    r.stopPour = stopLoop1And(mr, &M::waterPS);
    r.sortOnReturn = 20;
    r.returnPos = managerPlace(mr, &M::waterPot, &WaterPot::waterPosNewPos);
    r.handOver = withManager(mr, [&c](M& m, SceneNode& d) {
        c.markD(d, kit::kPotMarker.index);
        if (SceneNode* pot = m.waterPot.node()) pot->tag = "Untagged";
        RM::arm(&d, false);
    });
    return r;
}

// 4-6: the oil pours for 3 s and starts the sizzling, which goes on; the bottle empties, goes
// back to its pouring place and waits for its tap.
PourRow oil(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        if (S(m)) {
            S(m)->PlayLoop1(S(m)->oilPouring);
            S(m)->PlayLoop3(S(m)->pettyBacking);
        }
        RM::play(m.oilPs.get());
        m.engine().tweens().scaleTo(m.oilLayerInPan, RM::kOne, 3);
        m.engine().tweens().scaleTo(kOilLeft.in(&d), {1, 0.08f, 1}, 3);
    });
    r.pourSeconds = 3.01;
    r.stopPour = stopLoop1And(mr, &M::oilPs);
    r.sortOnReturn = 20;
    r.returnPos = managerPlace(mr, &M::oilBottle, &Bottle::pourPlace);
    r.handOver = [&c](SceneNode& d) {
        c.markD(d, kOilMarker.index);
        RM::arm(&d, false);
    };
    return r;
}

// 7-10: the cut vegetables slide into the pan and become part of it; the red chilli is next.
PourRow vegetables(C& c, const Ref<M>& mr) {
    PourRow r = plate(c, mr, 9, kVegetableSpots);
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.lalMirchi.get()); });
    return r;
}

// 11-13: the red chilli trickles for 3 s and reddens the food; the turmeric is next.
PourRow chilli(C& c, const Ref<M>& mr) {
    PourRow r = spice(mr, &M::lalMirchiPs, kChilliTint);
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.haldi.get()); });
    return r;
}

// 14-16: the turmeric, yellowing it; the spice plate is next.
PourRow turmeric(C& c, const Ref<M>& mr) {
    PourRow r = spice(mr, &M::haldiPs, kTurmericTint);
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.misalaPlate.get()); });
    return r;
}

// 17-20: the whole spices go in like the vegetables; then the stirring spoon and its hand.
PourRow spicePlate(C& c, const Ref<M>& mr) {
    PourRow r = plate(c, mr, 7, kSpiceSpots);
    r.handOver = withManager(
        mr, [&c](M& m, SceneNode&) { c.tool(m.CuttingMachine2.get(), m.handSpoonMixing.get()); });
    return r;
}

// 21-23: the soaked chickpeas fill the pan, which now steams; the bowl goes to the table and
// waits for its tap back to the shelf.
PourRow chickpeas(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        RM::play(m.cholayPS1.get());
        RM::light(m.steamPs.get());  // food in the pan on the lit stove
        m.engine().tweens().scaleTo(m.beensLayerInPan, RM::kOne, 3);
        m.engine().tweens().scaleTo(kBowlContents.in(&d), RM::kZero, 3);
    });
    r.pourSeconds = 3.01;
    r.stopPour = withManager(mr, [](M& m, SceneNode&) { RM::stop(m.cholayPS1.get()); });
    r.sortOnReturn = 20;
    r.returnPos = managerPlace(mr, &M::cholayPosOnTable);
    r.handOver = [&c](SceneNode& d) {
        c.markD(d, kBowlBack.index);
        RM::sort(&d, -1);
        RM::arm(&d, false);
    };
    return r;
}

// 24-26: the cooked curry fills the serving bowl from the emptied pan; on to the plate.
PourRow curry(C&, const Ref<M>& mr) {
    PourRow r;
    r.sortBeforePlace = 30;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        RM::play(m.finalCholayPs.get());
        RM::stop(m.steamPs.get());  // the pan is being emptied
        m.engine().tweens().scaleTo(kCurryLayer.in(m.cholayBowl), RM::kOne, 3);
        m.engine().tweens().scaleTo(kContents.in(&d), RM::kZero, 3);
    });
    r.pourSeconds = 3.01;
    r.stopPour = withManager(mr, [](M& m, SceneNode&) { RM::stop(m.finalCholayPs.get()); });
    r.sortOnReturn = 30;
    r.handOver = withManager(mr, [](M& m, SceneNode&) { m.CholayCookingCompleted(); });
    return r;
}

const PourRows<C, M, enLiquids>& rows() {
    static const PourRows<C, M, enLiquids> r{
        {enLiquids::Oil, oil},
        {enLiquids::Water, water},
        {enLiquids::Vegitables, vegetables},
        {enLiquids::lalMirchi, chilli},
        {enLiquids::haldi, turmeric},
        {enLiquids::misalaPlate, spicePlate},
        {enLiquids::cholay, chickpeas},
        {enLiquids::CholayFinalLayer, curry},
    };
    return r;
}
}  // namespace

PourRow WaterAdditionController::pourRow() {
    return rows().row(liquidType, *this, cholayBhotrayManager);
}

Routine DryPourController::SaltPotAnimtion(NodeRef saltPot, NodeRef hitcollider) {
    using RM = RecipeManager;
    auto M = [this] { return cholayBhotrayManager.get(); };
    PourRow r;
    // 1: the pour.
    r.pour = [this, M](SceneNode& d) {
        CholayBhotrayManager* m = M();
        if (!m) return;
        RM::play(pourEffect(*m));
        if (S(d)) S(d)->PlayLoopEffect4(S(d)->flourPouring);
        pour(d, *m);
    };
    r.pourSeconds = pourSeconds();
    // 2: home, with the shadow behind the shelf again.
    r.stopPour = [this, M](SceneNode& d) {
        if (CholayBhotrayManager* m = M()) RM::stop(pourEffect(*m));
        if (S(d)) S(d)->StopLoopEffect4();
    };
    r.sortOnReturn = 20;
    r.shadowSortOnReturn = -4;
    // 3: the hand-over.
    r.handOver = [this, M](SceneNode&) {
        if (CholayBhotrayManager* m = M()) handOver(*m);
    };
    return pourRoutine(std::move(saltPot), std::move(hitcollider), std::move(r));
}

void SaltController::handOver(CholayBhotrayManager& m) {
    RecipeManager::sort(&node(), 0);
    next(m.cholayPlate.get());
}

void CholayController::pour(SceneNode& d, CholayBhotrayManager& m) {
    engine().tweens().scaleTo(cholay::kContents.in(&d), RecipeManager::kZero, 5);
    engine().tweens().moveTo(m.cholayLayerInWater,
                             RecipeManager::pos(m.cholayLayerInWaterPos.get()), 5);
}

}  // namespace kk
