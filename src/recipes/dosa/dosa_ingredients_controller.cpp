#include "recipes/dosa/dosa_ingredients_controller.h"

#include <optional>

#include "platform/core/engine.h"
#include "recipes/dosa/dosa_flow.h"
#include "recipes/kit/named.h"
#include "shell/sound_manager.h"

namespace kk {

std::vector<std::pair<std::string_view, DosaIngredientsController::enIngredientName>>
EnumNames<DosaIngredientsController::enIngredientName>::values() {
    using E = DosaIngredientsController::enIngredientName;
    return {KK_NAMES(E, Water, SugarBowl, RiceBowl, CholayPlate, Milk, Egg, Salt, Flour,
                     RiceAndCholay, PotatoPlate, RedMirchi, GreenMirchi, Oil1, Salt1, Vegitables1,
                     DosaDoi, DoiForMixtureAddition, cuttedTomatos, cuttedOnions)};
}

std::string_view DosaIngredientsController::ingredientName() const {
    return enumName(ingredientType);
}

const ComponentType& DosaIngredientsController::type() {
    using C = DosaIngredientsController;
    static const ComponentType t =
        TypeBuilder<C>("DosaIngredientsController")
            .field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
            .field("dosaManager", &C::dosaManager)
            .field("dragDropManager", &IngredientController::dragDropManager)
            .field("ingredientType", &C::ingredientType)
            .build();
    return t;
}

// Each ingredient's pour after the opening, its steps numbered as in the recipe; the kit's pour
// routine supplies the waits, the return and the order of the phases.
namespace {
using RM = RecipeManager;
using M = DosaMakingManager;
using C = DosaIngredientsController;
using E = C::enIngredientName;
using namespace dosa;

// The sound manager of the run that `x` (a node or a component) belongs to.
template <class X>
SoundManager* S(const X& x) {
    return SoundManager::instance(x.engine());
}

// What the chilli powder does to the colour of the potatoes in the pan while it falls.
constexpr Rgba kChilliTint{1.0f, 0.72f, 0.55f, 1};
// The pieces on the green chilli plate and on the vegetable plate.
constexpr int kChillies = 3;
constexpr int kVegetablePieces = 9;

// Moves `layer` up to `end` over `seconds`; a layer that `grows` reaches full size in 1 s from 2 s
// on.
void rise(M& m, SceneNode* layer, const SceneNode* end, float seconds, bool grows) {
    TweenEngine& tw = m.engine().tweens();
    tw.moveTo(layer, RM::pos(end), seconds);
    if (grows)
        if (Tween* g = tw.get(tw.scaleTo(layer, RM::kOne, 1))) g->setDelay(2);
}

// A pour on loop 2 with `clip` and the manager's effect `e`, for `seconds` (and a hundredth more),
// while what D pours (`empties`, if it has one) empties and `extra` does the ingredient's own; then
// both stop, and D goes home at order 20.
PourRow loop2(const Ref<M>& mr, ClipRef SoundManager::*clip, Ref<ParticleEffect> M::*e,
              float seconds, std::optional<ChildSlot> empties,
              std::function<void(M&, SceneNode&)> extra = {}) {
    PourRow r;
    r.pour = withManager(mr, [clip, e, seconds, empties, extra](M& m, SceneNode& d) {
        if (S(m)) S(m)->PlayLoop2(S(m)->*clip);
        RM::play((m.*e).get());
        if (extra) extra(m, d);
        if (empties) m.engine().tweens().scaleTo(empties->in(&d), RM::kZero, seconds);
    });
    r.pourSeconds = seconds + 0.01;
    r.stopPour = [mr, e](SceneNode& d) {
        if (S(d)) S(d)->StopLoop2();
        if (M* m = mr.get()) RM::stop((m->*e).get());
    };
    r.sortOnReturn = 20;
    return r;
}

// The hand-over of a plate or spice that makes the manager's `x` next, once D is sorted back to 1.
PourRow::Action sortAndNext(C& c, const Ref<M>& mr, NodeRef M::*x) {
    return [&c, mr, x](SceneNode& d) {
        RM::sort(&d, 1);
        if (M* m = mr.get()) c.next((m->*x).get());
    };
}

// 1: the water pours for 5 s; the layer rises at once and grows after 2 s. 2: back to its
// pouring place. 3: it waits for its tap to go home.
PourRow water(C& c, const Ref<M>& mr) {
    PourRow r =
        loop2(mr, &SoundManager::waterPourOut, &M::waterPS, 5, kPitcherWater, [](M& m, SceneNode&) {
            rise(m, m.waterInPotLayer.get(), m.waterLayerFinalPos.get(), 5, true);
        });
    r.returnPos = managerPlace(mr, &M::waterPot, &WaterPot::waterPosNewPos);
    r.handOver = [&c](SceneNode& d) {
        c.markD(d, kit::kPotMarker.index);
        RM::arm(&d, false);
    };
    return r;
}

// 4-6: a dry pour for 3 s, home; the rice is next.
PourRow sugar(C& c, const Ref<M>& mr) {
    PourRow r = loop2(mr, &SoundManager::flourPouring, &M::sugarPS, 3, kContents);
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.riceBowl.get()); });
    return r;
}

// 7-9: the rice rises as a layer in the pot; the lentils are next.
PourRow rice(C& c, const Ref<M>& mr) {
    PourRow r = loop2(
        mr, &SoundManager::flourPouring, &M::ricePS, 3, kContents,
        [](M& m, SceneNode&) { rise(m, m.riceLayerInPot.get(), m.riceFinalPos.get(), 3, true); });
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.cholayPlate.get()); });
    return r;
}

// 10-12: the lentils rise on the rice; the plate goes home at 21; then the masher and its hand.
PourRow lentils(C& c, const Ref<M>& mr) {
    PourRow r =
        loop2(mr, &SoundManager::flourPouring, &M::CholayPS, 3, kContents, [](M& m, SceneNode&) {
            rise(m, m.cholayLayerInPot.get(), m.cholayLayerFinalPos.get(), 3, true);
        });
    r.sortOnReturn = 21;
    r.handOver = withManager(
        mr, [&c](M& m, SceneNode&) { c.tool(m.riceMesher.get(), m.handRiceMixer.get()); });
    return r;
}

// 13: the milk pours for 5 s. 14: home, tilted as its pouring place is. 15: its tap marker with
// the hand.
PourRow milk(C& c, const Ref<M>& mr) {
    PourRow r =
        loop2(mr, &SoundManager::oilPouring, &M::milkPs, 5, kContents, [](M& m, SceneNode&) {
            rise(m, m.milkLayerInPot.get(), m.milkLayerFinalPos.get(), 5, false);
        });
    r.returnEuler = managerTurn(mr, &M::milkBottle, &Bottle::pourPlace);
    r.handOver = [&c](SceneNode& d) { c.markD(d, kMilkMarker.index); };
    return r;
}

// The egg cracks where it was dropped: its shell vanishes and the yolk falls; any hint still
// pending goes. 16: the salt is next.
PourRow egg(C& c, const Ref<M>& mr) {
    PourRow r;
    r.openInstead = [&c, mr](SceneNode& d, SceneNode&) {
        if (S(d)) S(d)->PlayEffect(S(d)->eggShell);
        if (auto* img = d.getComponent<UiImage>()) img->color = {1, 1, 1, 0};
        if (M* m = mr.get()) RM::show(m->eggAnimation.get());
        c.clearPendingHint();
        RM::hide(kHint.in(&d));
        return 4.0;
    };
    r.returns = false;
    r.handOver = [&c, mr](SceneNode&) {
        if (M* m = mr.get()) c.next(m->salt.get());
        c.engine().log().error("Salt Called");
    };
    return r;
}

// 17-19: the dough's salt trickles in for 5 s (the salt cellar shows nothing emptying); the flour
// is next.
PourRow salt(C& c, const Ref<M>& mr) {
    PourRow r = loop2(mr, &SoundManager::flourPouring, &M::saltPs, 5, std::nullopt);
    r.handOver = sortAndNext(c, mr, &M::flour);
    return r;
}

// 20: the flour pours for 5 s. 21: home. 22: the dough bowl's marker with the hand.
PourRow flour(C&, const Ref<M>& mr) {
    PourRow r = loop2(mr, &SoundManager::waterPourOut, &M::flourPs, 5, kContents);
    r.handOver = [mr](SceneNode& d) {
        RM::sort(&d, 1);
        M* m = mr.get();
        if (!m) return;
        RM::show(kBatterDough.in(m->newBowlOfRice));
        m->pointHandAt(m->newBowlOfRice.get());
    };
    return r;
}

// 23: the batter runs into the clay pot for 5 s. 24: home at 21. 25: the clay pot's marker with
// the hand.
PourRow batter(C&, const Ref<M>& mr) {
    PourRow r =
        loop2(mr, &SoundManager::oilPouring, &M::dosaPs, 5, kContents, [](M& m, SceneNode&) {
            rise(m, kClayBatter.in(m.garviOfDosa), kClayBatterEnd.in(m.garviOfDosa), 5, false);
        });
    r.pourSeconds = 5;
    r.sortOnReturn = 21;
    r.handOver = withManager(mr, [](M& m, SceneNode&) {
        RM::show(kClayTap.in(m.garviOfDosa));
        m.pointHandAt(m.garviOfDosa.get());
    });
    return r;
}

// 26: the cut potatoes slide onto the oil. 27: they fry in the pan, which steams now; the plate
// goes home. 28: the red chilli is next.
PourRow potatoes(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        m.engine().tweens().moveTo(kCutPotatoes.in(&d), RM::pos(m.oilLayerInPot.get()), 1);
    });
    r.pourSeconds = 1.01;
    r.stopPour = withManager(mr, [](M& m, SceneNode& d) {
        if (SceneNode* pan = kFrying.in(m.oldPatatoMixtureBowl))
            if (SceneNode* cut = kCutPotatoes.in(&d)) cut->setParent(pan, true);
        RM::play(m.steamPs.get());
    });
    r.sortOnReturn = 20;
    r.handOver = sortAndNext(c, mr, &M::redMirchi);
    return r;
}

// Tints what fries in the pan towards the chilli's colour over the 3 s of its pour.
void redden(C& c, SceneNode& piece) {
    auto* img = piece.getComponent<UiImage>();
    if (!img) return;
    Ref<UiImage> ref(img);
    c.engine().tweens().value(c, 0, 1, 3, [ref](float v) {
        if (UiImage* i = ref.get())
            i->color = {1, 1 + (kChilliTint.g - 1) * v, 1 + (kChilliTint.b - 1) * v, 1};
    });
}

// 29-31: the red chilli trickles for 3 s and reddens the potatoes in the pan; the green chillies
// are next.
PourRow redChilli(C& c, const Ref<M>& mr) {
    PourRow r = loop2(mr, &SoundManager::flourPouring, &M::redMirchiPs, 3, kContents,
                      [&c](M& m, SceneNode&) {
                          if (SceneNode* pan = kFrying.in(m.oldPatatoMixtureBowl))
                              for (auto& piece : pan->children()) redden(c, *piece);
                      });
    r.handOver = sortAndNext(c, mr, &M::greenMirchi);
    return r;
}

// 32: the three chillies slide onto the oil. 33: each turned on its side into the pan; the plate
// goes home. 34: the salt is next.
PourRow greenChillies(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [&c](M& m, SceneNode& d) {
        c.scatter(d, RM::pos(m.oilLayerInPot.get()), kFirstChilli.index, {-0.1f, 0.1f, 0});
    });
    r.pourSeconds = 1.01;
    r.stopPour = [mr](SceneNode& d) {
        const M* m = mr.get();
        SceneNode* pan = m ? kFrying.in(m->oldPatatoMixtureBowl) : nullptr;
        for (int i = 0; i < kChillies; ++i) {
            SceneNode* chilli = kFirstChilli.in(&d);
            if (!chilli || !pan) break;
            chilli->setLocalEuler({0, 0, 83});
            chilli->setParent(pan, true);
        }
    };
    r.sortOnReturn = 20;
    r.handOver = sortAndNext(c, mr, &M::salt1);
    return r;
}

// 35: oil pours and starts sizzling: into the filling pan first, onto the griddle later. 36: back
// to its pouring place, behind what stands there. 37: its tap marker with the hand; the frying
// goes on.
PourRow oil(C& c, const Ref<M>& mr) {
    PourRow r =
        loop2(mr, &SoundManager::oilPouring, &M::oilPs, 5, std::nullopt, [](M& m, SceneNode&) {
            if (S(m)) S(m)->PlayLoop5(S(m)->pettyBacking);
            m.engine().tweens().scaleTo(
                m.oilFunctionCalledOnce ? m.oilSecondLayerOnStove : m.oilLayerInPot, RM::kOne, 5);
        });
    r.sortOnReturn = -1;
    r.handOver = [&c](SceneNode& d) { c.markD(d, kOilMarker.index); };
    return r;
}

// 38-40: the filling's salt trickles in for 3 s; the vegetables are next.
PourRow fillingSalt(C& c, const Ref<M>& mr) {
    PourRow r = loop2(mr, &SoundManager::flourPouring, &M::saltPs1, 3, std::nullopt);
    r.handOver = sortAndNext(c, mr, &M::vegitablesPlate);
    return r;
}

// 41: the pieces slide onto the oil. 42: they become part of the pan's contents. 43: home,
// keeping the 20 it was given before Place. 44: the mixer and its hand.
PourRow vegetables(C& c, const Ref<M>& mr) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour = withManager(mr, [&c](M& m, SceneNode& d) {
        c.scatter(d, RM::pos(m.oilLayerInPot.get()), kFirstPiece.index, {-0.3f, 0.3f, 0});
    });
    r.pourSeconds = 0.8;
    r.afterPour = withManager(mr, [&c](M& m, SceneNode& d) {
        c.reparentPieces(d, kFrying.in(m.oldPatatoMixtureBowl), kVegetablePieces);
    });
    r.afterPourSeconds = 0.2;
    r.handOver = withManager(
        mr, [&c](M& m, SceneNode&) { c.tool(m.doughMixer.get(), m.handMisalaMixter.get()); });
    return r;
}

// 45: the batter runs onto the griddle as a small round. 46: the ladle turns upright over the
// griddle; the batter on it steams. 47: the spreader and its hand take over from the ladle.
PourRow ladle(C& c, const Ref<M>& mr) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        if (S(m)) S(m)->PlayLoop6(S(m)->souceAddition);
        m.engine().tweens().scaleTo(kLadleBatter.in(&d), RM::kZero, 1);
        m.engine().tweens().scaleTo(m.dosaLayerOnPan, RM::kOne * 0.4f, 1);
    });
    r.pourSeconds = 1;
    r.stopPour = [mr](SceneNode& d) {
        if (S(d)) S(d)->StopLoop6();
        if (M* m = mr.get()) RM::play(m->steamPs.get());
    };
    r.returns = false;
    r.afterReturn = [](SceneNode& d) { d.engine().tweens().rotateTo(&d, RM::kZero, 1); };
    r.afterReturnSeconds = 1.01;
    r.handOver = [&c, mr](SceneNode& d) {
        if (M* m = mr.get()) c.tool(m->dosaSpreadingDoi.get(), m->handDoi.get());
        d.setActive(false);
    };
    return r;
}

// The ladle of filling empties onto the dosa where it was dropped. 48: home, with the sound of
// the spreading filling. 49: the tomatoes are next.
PourRow filling(C& c, const Ref<M>& mr) {
    PourRow r;
    r.openInstead = [mr](SceneNode& d, SceneNode& t) {
        TweenEngine& tw = d.engine().tweens();
        RM::sort(&d, 20);
        d.setWorldPosition(t.worldPosition());
        RM::arm(&d, false);
        tw.scaleTo(kLadleFilling.in(&d), RM::kZero, 1);
        if (M* m = mr.get()) tw.scaleTo(m->mixtureOnDosa, RM::kOne, 1);
        return 1.0;
    };
    r.stopPour = [](SceneNode& d) {
        if (S(d)) S(d)->PlayLoop6(S(d)->souceAddition);
    };
    r.handOver = [&c, mr](SceneNode& d) {
        if (S(d)) S(d)->StopLoop6();
        if (M* m = mr.get()) c.next(m->cuttedTomatos.get());
    };
    return r;
}

// 50 / 53: a bowl of pieces falls onto the dosa with the manager's effect `e` and `clip` on loop
// 6. 51 / 54: they lie on the dosa (the manager's `onDosa`); the bowl goes home.
PourRow topping(const Ref<M>& mr, Ref<ParticleEffect> M::*e, ClipRef SoundManager::*clip,
                NodeRef M::*onDosa) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour = withManager(mr, [e, clip](M& m, SceneNode& d) {
        RM::play((m.*e).get());
        if (S(m)) S(m)->PlayLoop6(S(m)->*clip);
        m.engine().tweens().scaleTo(kToppings.in(&d), RM::kZero, 1);
    });
    r.pourSeconds = 1;
    r.stopPour = withManager(mr, [e, onDosa](M& m, SceneNode&) {
        RM::show((m.*onDosa).get());
        RM::stop((m.*e).get());
        if (S(m)) S(m)->StopLoop6();
    });
    return r;
}

// 50-52: the tomatoes; the onions are next.
PourRow tomatoes(C& c, const Ref<M>& mr) {
    PourRow r = topping(mr, &M::cuttedTomatoPs, &SoundManager::flourPouring, &M::tomatoPicesOnDosa);
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.cuttedOnions.get()); });
    return r;
}

// 53-55: the onions; then the fold button, with the hand right on it.
PourRow onions(C&, const Ref<M>& mr) {
    PourRow r = topping(mr, &M::cuttedOnionsPs, &SoundManager::souceAddition, &M::onionPicesOnDosa);
    r.handOver = withManager(mr, [](M& m, SceneNode&) {
        RM::show(m.dosaFoldingButton.get());
        m.showHand();
        m.handOn(m.dosaFoldingButton.get());
    });
    return r;
}

const PourRows<C, M, E>& rows() {
    static const PourRows<C, M, E> r{
        {E::Water, water},
        {E::SugarBowl, sugar},
        {E::RiceBowl, rice},
        {E::CholayPlate, lentils},
        {E::Milk, milk},
        {E::Egg, egg},
        {E::Salt, salt},
        {E::Flour, flour},
        {E::RiceAndCholay, batter},
        {E::PotatoPlate, potatoes},
        {E::RedMirchi, redChilli},
        {E::GreenMirchi, greenChillies},
        {E::Oil1, oil},
        {E::Salt1, fillingSalt},
        {E::Vegitables1, vegetables},
        {E::DosaDoi, ladle},
        {E::DoiForMixtureAddition, filling},
        {E::cuttedTomatos, tomatoes},
        {E::cuttedOnions, onions},
    };
    return r;
}
}  // namespace

PourRow DosaIngredientsController::pourRow() {
    return rows().row(ingredientType, *this, dosaManager);
}

}  // namespace kk
