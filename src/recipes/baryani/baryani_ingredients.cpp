#include "recipes/baryani/baryani_ingredients.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "recipes/baryani/baryani_flow.h"
#include "shell/sound_manager.h"

namespace kk {

std::string_view BaryaniIngredientsController::ingredientName() const {
    return enumName(ingredientType);
}

const ComponentType& BaryaniIngredientsController::type() {
    using C = BaryaniIngredientsController;
    static const ComponentType t = [] {
        TypeBuilder<C> b("BaryaniIngredientsController");
        b.field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
            .field("dosaManager", &C::dosaManager)
            .field("dragDropManager", &IngredientController::dragDropManager)
            .field("ingredientType", &C::ingredientType);
        return b.build();
    }();
    return t;
}

// Each ingredient's pour after the opening, its steps numbered as in the recipe; the kit's pour
// routine supplies the waits, the return and the order of the phases.
namespace {
using RM = RecipeManager;
using M = BaryaniManager;
using C = BaryaniIngredientsController;
using Effect = Ref<ParticleEffect> M::*;
using Clip = ClipRef SoundManager::*;
using namespace baryani;

// The sound manager of the run that `x` (a node or a component) belongs to.
template <class X>
SoundManager* S(const X& x) {
    return SoundManager::instance(x.engine());
}

// A pour of `seconds` on loop 2 with the manager's effect `fx` (if any): both start with the
// pour and its `tweens`, and stop before the return.
template <class F>
PourRow loopedPour(const Ref<M>& mr, Effect fx, Clip clip, double seconds, F tweens) {
    PourRow r;
    r.pour = withManager(mr, [fx, clip, tweens](M& m, SceneNode& d) {
        if (fx) RM::play((m.*fx).get());
        if (S(m)) S(m)->PlayLoop2(S(m)->*clip);
        tweens(m, d);
    });
    r.pourSeconds = seconds;
    r.stopPour = [mr, fx](SceneNode& d) {
        if (S(d)) S(d)->StopLoop2();
        if (M* m = mr.get(); m && fx) RM::stop((m->*fx).get());
    };
    return r;
}

// A layer that slides into place over `seconds` and grows to full size from 2 s to 3 s.
void rise(M& m, SceneNode* layer, SceneNode* to, float seconds) {
    TweenEngine& tw = m.engine().tweens();
    tw.moveTo(layer, RM::pos(to), seconds);
    if (Tween* g = tw.get(tw.scaleTo(layer, RM::kOne, 1))) g->setDelay(2);
}

// A plate whose pieces go into the pot: they fly to just below the oil, spread as `spread` says
// (0.8 s), `pieces` of them become part of the pot's contents (0.2 s), and the plate goes home.
PourRow plate(C& c, const Ref<M>& mr, ScatterSpread spread, int pieces) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour = withManager(mr, [&c, spread](M& m, SceneNode& d) {
        c.scatter(d, RM::pos(m.oilLayerInPot.get()), kFirstPiece.index, spread);
    });
    r.pourSeconds = 0.8;
    r.afterPour = withManager(
        mr, [&c, pieces](M& m, SceneNode& d) { c.reparentPieces(d, m.piecesInPot(), pieces); });
    r.afterPourSeconds = 0.2;
    r.sortOnReturn = 22;
    return r;
}

// 1-3: the water pours into the pot for 5 s; the pot goes back to its pouring place and waits for
// its tap, no longer to be grabbed.
PourRow water(C& c, const Ref<M>& mr) {
    PourRow r =
        loopedPour(mr, &M::waterPS, &SoundManager::waterPourOut, 5.01, [](M& m, SceneNode& d) {
            rise(m, m.waterInPotLayer.get(), m.waterLayerFinalPos.get(), 5);
            m.engine().tweens().scaleTo(kPotWater.in(&d), RM::kZero, 5);
        });
    r.sortOnReturn = 20;
    r.returnPos = managerPlace(mr, &M::waterPot, &WaterPot::waterPosNewPos);
    r.handOver = [&c](SceneNode& d) {
        c.markD(d, kit::kPotMarker.index);
        RM::arm(&d, false);
    };
    return r;
}

// 4-6: the sugar trickles in for 3 s; the rice is next.
PourRow sugar(C& c, const Ref<M>& mr) {
    PourRow r = loopedPour(
        mr, &M::sugarPS, &SoundManager::flourPouring, 3.01,
        [](M& m, SceneNode& d) { m.engine().tweens().scaleTo(kSugar.in(&d), RM::kZero, 3); });
    r.sortOnReturn = 20;
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.riceBowl.get()); });
    return r;
}

// 7-9: the rice goes into the water; the pot is swapped for the pot of cooked rice.
PourRow rice(C&, const Ref<M>& mr) {
    PourRow r =
        loopedPour(mr, &M::ricePS, &SoundManager::flourPouring, 3.01, [](M& m, SceneNode& d) {
            rise(m, m.riceLayerInPot.get(), m.riceFinalPos.get(), 3);
            m.engine().tweens().scaleTo(kRice.in(&d), RM::kZero, 3);
        });
    r.sortOnReturn = 20;
    r.handOver = withManager(mr, [](M& m, SceneNode&) {
        RM::show(m.newBowlOfRice.get());
        RM::hide(m.oldBowlOfRice.get());
        RM::show(m.riceBowlShadow1.get());
        m.pointHandAt(m.newBowlOfRice.get());
    });
    return r;
}

// 10-12: drained: the water splashes out, the rice fills the bowl; the back marker is next.
PourRow drain(C&, const Ref<M>& mr) {
    PourRow r =
        loopedPour(mr, &M::ricePs1, &SoundManager::flourPouring, 5.01, [](M& m, SceneNode& d) {
            TweenEngine& tw = m.engine().tweens();
            RM::light(m.waterSplashPs.get());
            tw.scaleTo(kBowlRice.in(&d), RM::kZero, 5);
            tw.scaleTo(kBowlWater.in(&d), RM::kZero, 5);
            tw.scaleTo(m.riceLayerInBowl, RM::kOne, 5);
        });
    r.sortOnReturn = 21;
    r.handOver = withManager(mr, [](M& m, SceneNode&) {
        RM::show(kBowlBack.in(m.newBowlOfRice));
        m.pointHandAt(m.newBowlOfRice.get());
    });
    return r;
}

// 13-15: oil into the hot pot, which starts frying; the first pour fills the layer.
PourRow oil(C& c, const Ref<M>& mr) {
    PourRow r = loopedPour(mr, &M::oilPs, &SoundManager::oilPouring, 5.01, [](M& m, SceneNode&) {
        if (S(m)) S(m)->PlayLoop3(S(m)->pettyBacking);
        if (!m.oilFunctionCalledOnce)
            m.engine().tweens().moveTo(m.oilLayerInPot, RM::pos(m.oilLayerFinalPosOnPot.get()), 5);
    });
    r.sortOnReturn = -1;
    r.handOver = [&c](SceneNode& d) { c.markD(d, kOilMarker.index); };
    return r;
}

// 16-19: the vegetables, the first food in the pot on the lit stove, which now steams; the spice
// plate is next.
PourRow vegetables(C& c, const Ref<M>& mr) {
    PourRow r = plate(c, mr, {-0.3f, 0.3f, -1}, 9);
    r.afterPour = [addPieces = r.afterPour, mr](SceneNode& d) {
        addPieces(d);
        if (M* m = mr.get()) RM::light(m->steamPs.get());
    };
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.misalaPlate.get()); });
    return r;
}

// 20-24: the whole spices; a shorter wait home, then behind the shelf again, and the drained
// rice is next.
PourRow spicePlate(C& c, const Ref<M>& mr) {
    PourRow r = plate(c, mr, {0.1f, 0.6f, -1}, 7);
    r.returnSeconds = 0.8;
    r.afterReturn = [](SceneNode& d) { RM::sort(&d, -1); };
    r.afterReturnSeconds = 0.2;
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.riceDryiedBowl.get()); });
    return r;
}

// 25-27: the drained rice goes over the pieces; the chicken is next.
PourRow drainedRice(C& c, const Ref<M>& mr) {
    PourRow r =
        loopedPour(mr, &M::ricePs2, &SoundManager::flourPouring, 5.01, [](M& m, SceneNode& d) {
            m.engine().tweens().scaleTo(kRice.in(&d), RM::kZero, 5);
            m.engine().tweens().moveTo(m.dryedriceLayerInBowl,
                                       RM::pos(m.dryedriceLayerInBowlPos.get()), 5);
        });
    r.sortOnReturn = 22;
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.chickenPlate.get()); });
    return r;
}

// The chicken's pieces slide off the tilted plate one after another, the one nearest the pot
// first: each its own eased slide of half a second, started a tenth of a second after the one
// before, so the last lands as the whole plate used to (1 s into the pour). Every piece goes to
// one spot, just below the oil; each picture hangs off its node so that there they lie spread
// in the pot.
constexpr float kChickenStagger = 0.1f, kChickenSlide = 0.5f, kChickenDrop = -0.2f;
void slideOffOneByOne(SceneNode& d, Vec3 spot, TweenEngine& tw) {
    std::vector<SceneNode*> pieces;
    for (int k = kFirstPiece.index; k < d.childCount(); ++k) pieces.push_back(d.child(k));
    auto far = [spot](const SceneNode* p) {
        const Vec3 w = p->worldPosition();
        return std::hypot(w.x - spot.x, w.y - spot.y);
    };
    std::stable_sort(pieces.begin(), pieces.end(),
                     [&](const SceneNode* a, const SceneNode* b) { return far(a) < far(b); });
    const Vec3 to{spot.x, spot.y + kChickenDrop, 0};
    for (size_t i = 0; i < pieces.size(); ++i)
        if (Tween* t = tw.get(tw.moveTo(pieces[i], to, kChickenSlide)))
            t->setEase(Ease::InOutQuad).setDelay(static_cast<float>(i) * kChickenStagger);
}

// 28-31: the chicken, slid in piece by piece; then the stirring spoon and its hand.
PourRow chicken(C& c, const Ref<M>& mr) {
    PourRow r = plate(c, mr, {0, 0, kChickenDrop}, 6);
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        slideOffOneByOne(d, RM::pos(m.oilLayerInPot.get()), m.engine().tweens());
    });
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) {
        c.tool(m.spoonBaryaniMixing.get(), m.handBaryaniMixer.get());
    });
    return r;
}

// 32-34: the biryani goes from the pot, off the stove, onto the plate for 2 s (the pot's dish
// layer empties, its walls stay); the pot goes home and the meal comes.
PourRow serving(C&, const Ref<M>& mr) {
    PourRow r = loopedPour(mr, nullptr, &SoundManager::flourPouring, 2, [](M& m, SceneNode& d) {
        RM::stop(m.steamPs.get());
        m.engine().tweens().scaleTo(kDishLayer.in(&d), RM::kZero, 2);
        m.engine().tweens().scaleTo(m.finalBaryaniLayerInPlate, RM::kOne * 0.9f, 2);
    });
    r.sortBeforePlace = 20;
    r.sortOnReturn = 22;
    r.handOver = withManager(mr, [](M& m, SceneNode&) { m.loadFinalScene(); });
    return r;
}

const PourRows<C, M, baryani::enIngredientName>& rows() {
    using I = baryani::enIngredientName;
    static const PourRows<C, M, I> r{
        {I::Water, water},
        {I::SugarBowl, sugar},
        {I::RiceBowl, rice},
        {I::Rice, drain},
        {I::Oil, oil},
        {I::VegitablesPlate, vegetables},
        {I::MisalaPlate, spicePlate},
        {I::DryedRiceBowl, drainedRice},
        {I::ChickenPlate, chicken},
        {I::FinalBaryani, serving},
    };
    return r;
}
}  // namespace

PourRow BaryaniIngredientsController::pourRow() {
    return rows().row(ingredientType, *this, dosaManager);
}

}  // namespace kk
