#include "recipes/baryani/baryani_ingredients.h"

#include "platform/core/engine.h"
#include "recipes/baryani/baryani_flow.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
using RM = RecipeManager;
using Effect = Ref<ParticleEffect> BaryaniManager::*;
using Clip = ClipRef SoundManager::*;

SoundManager* S() { return SoundManager::instance.get(); }

// A pour on loop 2 with its particle effect (if any): both start with the pour and stop
// before the return.
void loopedPour(PourRow& r, std::function<BaryaniManager*()> M, Effect fx, Clip clip,
                std::function<void(SceneNode&, BaryaniManager&)> tweens) {
    r.pour = [M, fx, clip, tweens](SceneNode& d) {
        BaryaniManager* m = M();
        if (!m) return;
        if (fx) RM::play((m->*fx).get());
        if (S()) S()->PlayLoop2(S()->*clip);
        tweens(d, *m);
    };
    r.stopPour = [M, fx](SceneNode&) {
        if (S()) S()->StopLoop2();
        if (BaryaniManager* m = M(); m && fx) RM::stop((m->*fx).get());
    };
}

// The plates whose pieces go into the pot: where they land, and how many are handed over.
struct PiecesRow {
    ScatterSpread spread;
    int pieces;
};
constexpr PiecesRow kVegetables{{-0.3f, 0.3f, -1}, 9};
constexpr PiecesRow kMasala{{0.1f, 0.6f, -1}, 7};
constexpr PiecesRow kChicken{{0, 0, -0.2f}, 6};
}  // namespace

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

Routine BaryaniIngredientsController::WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider) {
    return pourRoutine(std::move(waterPot), std::move(hitcollider), pourRow());
}

SceneNode* BaryaniIngredientsController::piecesParent() const {
    BaryaniManager* m = dosaManager.get();
    SceneNode* oil = m ? m->oilLayerInPot.get() : nullptr;
    return oil && oil->parent() ? oil->parent()->child(1) : nullptr;
}

// The steps of each branch after the opening, numbered as in the recipe; the kit's pour routine
// supplies the waits, the return and the order of the phases.
PourRow BaryaniIngredientsController::pourRow() {
    auto M = [this] { return dosaManager.get(); };
    TweenEngine& tw = engine().tweens();
    // A layer that slides into place at once and grows to full size from 2 s to 3 s.
    auto rise = [&tw](SceneNode* layer, SceneNode* to, float seconds) {
        tw.moveTo(layer, RM::pos(to), seconds);
        if (Tween* g = tw.get(tw.scaleTo(layer, RM::kOne, 1))) g->setDelay(2);
    };
    PourRow r;
    switch (ingredientType) {
        case enIngredientName::Water:
            // 1: water into the pot for 5 s.
            loopedPour(r, M, &BaryaniManager::waterPS, &SoundManager::waterPourOut,
                       [rise, &tw](SceneNode& d, BaryaniManager& m) {
                           rise(m.waterInPotLayer.get(), m.waterLayerFinalPos.get(), 5);
                           tw.scaleTo(d.child(1), RM::kZero, 5);
                       });
            r.pourSeconds = 5.01;
            // 2: back to its pouring place.
            r.sortOnReturn = 20;
            r.returnPos = [M](SceneNode&) {
                return M() ? RM::pos(M()->waterPosNewPos.get()) : Vec3{};
            };
            // 3: it waits for its tap and can no longer be grabbed.
            r.handOver = [this](SceneNode& d) {
                markD(d, 3);
                RM::arm(&d, false);
            };
            return r;
        case enIngredientName::SugarBowl:
            // 4-6: the sugar trickles in for 3 s; the rice is next.
            loopedPour(
                r, M, &BaryaniManager::sugarPS, &SoundManager::flourPouring,
                [&tw](SceneNode& d, BaryaniManager&) { tw.scaleTo(d.child(1), RM::kZero, 3); });
            r.pourSeconds = 3.01;
            r.sortOnReturn = 20;
            r.handOver = [this, M](SceneNode&) {
                if (BaryaniManager* m = M()) next(m->riceBowl.get());
            };
            return r;
        case enIngredientName::RiceBowl:
            // 7-9: the rice goes into the water; the pot is swapped for the pot of cooked rice.
            loopedPour(r, M, &BaryaniManager::ricePS, &SoundManager::flourPouring,
                       [rise, &tw](SceneNode& d, BaryaniManager& m) {
                           rise(m.riceLayerInPot.get(), m.riceFinalPos.get(), 3);
                           tw.scaleTo(d.child(1), RM::kZero, 3);
                       });
            r.pourSeconds = 3.01;
            r.sortOnReturn = 20;
            r.handOver = [M](SceneNode&) {
                BaryaniManager* m = M();
                if (!m) return;
                RM::show(m->newBowlOfRice.get());
                RM::hide(m->oldBowlOfRice.get());
                RM::show(m->riceBowlShadow1.get());
                m->pointHandAt(m->newBowlOfRice.get());
            };
            return r;
        case enIngredientName::Rice:
            // 10-12: drained: the water splashes out, the rice fills the bowl; back marker next.
            loopedPour(r, M, &BaryaniManager::ricePs1, &SoundManager::flourPouring,
                       [&tw](SceneNode& d, BaryaniManager& m) {
                           RM::light(m.waterSplashPs.get());
                           tw.scaleTo(d.child(1), RM::kZero, 5);
                           tw.scaleTo(d.child(2), RM::kZero, 5);
                           tw.scaleTo(m.riceLayerInBowl, RM::kOne, 5);
                       });
            r.pourSeconds = 5.01;
            r.sortOnReturn = 21;
            r.handOver = [M](SceneNode&) {
                BaryaniManager* m = M();
                if (!m) return;
                RM::show(m->newBowlOfRice ? m->newBowlOfRice->child(5) : nullptr);
                m->pointHandAt(m->newBowlOfRice.get());
            };
            return r;
        case enIngredientName::Oil:
            // 13-15: oil into the hot pot, which starts frying; the first pour fills the layer.
            loopedPour(r, M, &BaryaniManager::oilPs, &SoundManager::oilPouring,
                       [&tw](SceneNode&, BaryaniManager& m) {
                           if (S()) S()->PlayLoop3(S()->pettyBacking);
                           if (!m.oilFunctionCalledOnce)
                               tw.moveTo(m.oilLayerInPot, RM::pos(m.oilLayerFinalPosOnPot.get()),
                                         5);
                       });
            r.pourSeconds = 5.01;
            r.sortOnReturn = -1;
            r.handOver = [this](SceneNode& d) { markD(d, 1); };
            return r;
        case enIngredientName::VegitablesPlate:
        case enIngredientName::MisalaPlate:
        case enIngredientName::ChickenPlate: {
            const enIngredientName type = ingredientType;
            const PiecesRow& row = type == enIngredientName::VegitablesPlate ? kVegetables
                                   : type == enIngredientName::MisalaPlate   ? kMasala
                                                                             : kChicken;
            r.sortBeforePlace = 20;
            // 16 / 20 / 28: the pieces fly to just below the oil.
            r.pour = [this, M, row](SceneNode& d) {
                if (BaryaniManager* m = M())
                    scatter(d, RM::pos(m->oilLayerInPot.get()), 1, row.spread);
            };
            r.pourSeconds = 0.8;
            // 17 / 21 / 29: they become part of the pot's contents.
            r.afterPour = [this, M, row, type](SceneNode& d) {
                reparentPieces(d, piecesParent(), row.pieces);
                // The first food in the pot on the lit stove: now it steams.
                if (BaryaniManager* m = M(); m && type == enIngredientName::VegitablesPlate)
                    RM::light(m->steamPs.get());
            };
            r.afterPourSeconds = 0.2;
            // 18 / 22 / 30: the plate goes home.
            r.sortOnReturn = 22;
            if (type == enIngredientName::MisalaPlate) {
                // 22-23: a shorter wait, then behind the shelf again.
                r.returnSeconds = 0.8;
                r.afterReturn = [](SceneNode& d) { RM::sort(&d, -1); };
                r.afterReturnSeconds = 0.2;
            }
            // 19 / 24 / 31: the spices, the drained rice, or the stirring spoon are next.
            r.handOver = [this, M, type](SceneNode&) {
                BaryaniManager* m = M();
                if (!m) return;
                if (type == enIngredientName::VegitablesPlate)
                    next(m->misalaPlate.get());
                else if (type == enIngredientName::MisalaPlate)
                    next(m->riceDryiedBowl.get());
                else
                    tool(m->spoonBaryaniMixing.get(), m->handBaryaniMixer.get());
            };
            return r;
        }
        case enIngredientName::DryedRiceBowl:
            // 25-27: the drained rice goes over the pieces; the chicken is next.
            loopedPour(r, M, &BaryaniManager::ricePs2, &SoundManager::flourPouring,
                       [&tw](SceneNode& d, BaryaniManager& m) {
                           tw.scaleTo(d.child(1), RM::kZero, 5);
                           tw.moveTo(m.dryedriceLayerInBowl,
                                     RM::pos(m.dryedriceLayerInBowlPos.get()), 5);
                       });
            r.pourSeconds = 5.01;
            r.sortOnReturn = 22;
            r.handOver = [this, M](SceneNode&) {
                if (BaryaniManager* m = M()) next(m->chickenPlate.get());
            };
            return r;
        case enIngredientName::FinalBaryani:
            r.sortBeforePlace = 20;
            // 32: the biryani goes onto the plate for 2 s (the pot's dish layer, child 6).
            loopedPour(r, M, nullptr, &SoundManager::flourPouring,
                       [&tw](SceneNode& d, BaryaniManager& m) {
                           // The pot is being emptied off the stove.
                           RM::stop(m.steamPs.get());
                           tw.scaleTo(baryani::kDishLayer.in(&d), RM::kZero, 2);
                           tw.scaleTo(m.finalBaryaniLayerInPlate, RM::kOne * 0.9f, 2);
                       });
            r.pourSeconds = 2;
            // 33: the pot goes home.
            r.sortOnReturn = 22;
            // 34: on to the meal.
            r.handOver = [M](SceneNode&) {
                if (BaryaniManager* m = M()) m->loadFinalScene();
            };
            return r;
    }
    r.openingOnly = true;
    return r;
}

}  // namespace kk
