/*
 * Turns a drag into a pour. Each frame the drop check casts a ray through the held ingredient, and
 * the collider it hits becomes the target passed to the class's startAnimation, which for a
 * row-driven dish starts pourRoutine with its PourRow. The routine runs the opening, the placing,
 * the row's pour hooks, the return and the hand-over in that order, with waits that let the tweens
 * play out. The drag manager is the state they share: it supplies the held node, the home position
 * and the pending hint.
 */
#include "recipes/kit/ingredient_controller.h"

#include "interaction/carry.h"
#include "interaction/guest.h"
#include "interaction/indicator_manager.h"
#include "interaction/kit_sounds.h"
#include "interaction/shadow_script.h"
#include "platform/core/engine.h"
#include "platform/ui/camera.h"
#include "recipes/kit/materials.h"
#include "recipes/kit/powder_grains.h"
#include "recipes/kit/recipe_manager.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// The grains a powder leaves: how many, and when the first shows after the pour starts (the
// falling grains' fall), well within half a second.
constexpr int kGrains = 24;
constexpr float kGrainsFrom = 0.3f;
}  // namespace

// A miss changes nothing, so the check simply runs again on the next frame. A hit clears both
// StartWorking and SelectedReference at the end, and either one alone stops the next frame from
// taking the same drop again.
void IngredientController::update() {
    GernalDragAndDropManager* g = dragDropManager.get();
    if (!StartWorking || !g) return;
    SceneNode* held = g->SelectedReference.get();
    if (!held) return;
    engine().log().info("Working");
    // The ray goes through the ingredient's pivot, not through the finger.
    const Camera& cam = engine().camera();
    Ray ray = cam.screenPointToRay(cam.worldToScreen(held->worldPosition()));
    auto h = engine().physics().raycast(ray, CurrentlySelectedLayer.bits);
    if (!h) return;
    hit = HitRecord{h->collider, h->point, h->distance};
    SceneNode& target = h->collider->node();
    // One line per ingredient put in: long runs compare these to find a drop lost or doubled.
    engine().log().info("dropped: " + held->path() + " on " + target.path());
    Guest::cue(engine(), Guest::Reaction::Happy);
    // The routines here never enable the collider again, so a target that must take another drop
    // has to be re-enabled by the recipe.
    h->collider->setEnabled(false);
    RecipeManager::sort(held, 1);
    // Without a recipe manager the drop is still used up: the collider is off and the selection is
    // cleared, but no routine starts.
    if (recipeManager()) startAnimation(*held, target);
    if (clearsPendingHintOnHit()) clearPendingHint();
    StartWorking = false;
    g->SelectedReference.reset();
}

SoundManager::Material IngredientController::material() const {
    return materialOf(ingredientName());
}

Routine IngredientController::pourRoutine(NodeRef dragged, NodeRef target, PourRow row) {
    SceneNode* d = dragged.get();
    SceneNode* t = target.get();
    if (!d || !t) co_return;
    opening(*d, *t);
    if (row.openingOnly) co_return;
    // The pour's sounds are those of what is poured, whichever pour clip a row's step names.
    const SoundManager::Material poured = material();
    // Each use holds the result in a block that closes before the next co_await, so it covers just
    // the hook it wraps and does not stay alive while other code runs during the wait.
    auto pourOf = [this, poured] {
        return SoundManager::PourOf(SoundManager::instance(engine()), poured);
    };
    if (row.openInstead) {
        double wait;
        {
            auto as = pourOf();
            wait = row.openInstead(*d, *t);
        }
        co_await waitSeconds(wait);
    } else {
        if (row.sortBeforePlace) RecipeManager::sort(d, *row.sortBeforePlace);
        // The target pointer is still the one checked at the top, since no wait has passed yet.
        // After this first phase it is not used again, so only the dragged node has to be looked
        // up anew.
        place(*d, *t);
        co_await waitSeconds(1);
    }
    // The node may have been destroyed during the wait. The same lookup follows every wait below,
    // and a lost node skips all remaining steps, the hand-over included.
    if (!(d = dragged.get())) co_return;
    if (row.pour || row.pourSeconds > 0) {
        if (row.pour) {
            // The effects the pour starts: a powder's leaves its grains where it lands.
            std::vector<ParticleEffect*> idle;
            // Effects that are idle before the hook and playing after it are the ones the hook
            // started, so this list must be filled before row.pour runs.
            if (poured == SoundManager::Material::powder)
                for (ParticleEffect* p : engine().findAll<ParticleEffect>(true))
                    if (!p->isPlaying()) idle.push_back(p);
            {
                auto as = pourOf();
                row.pour(*d);
            }
            for (ParticleEffect* p : idle)
                if (p->isPlaying()) {
                    const Landing l = powderLanding(engine(), *p, d);
                    // The last argument is 60% of the pour's length, so a pour of 2 seconds gives
                    // 1.2.
                    scatterGrains(engine(), l, p->settings.startColor, kGrains, kGrainsFrom,
                                  static_cast<float>(row.pourSeconds) * 0.6f);
                    // One landing is enough: a pour that starts several effects still leaves a
                    // single lot of grains.
                    break;
                }
        }
        co_await waitSeconds(row.pourSeconds);
        if (!(d = dragged.get())) co_return;
    }
    if (row.afterPour) {
        {
            auto as = pourOf();
            row.afterPour(*d);
        }
        co_await waitSeconds(row.afterPourSeconds);
        if (!(d = dragged.get())) co_return;
    }
    if (row.stopPour) row.stopPour(*d);
    if (row.returns) {
        // home() is read when the return begins, not at the drop, so it follows whatever
        // initialPos holds by then.
        returnTo(*d, row.returnPos ? row.returnPos(*d) : home(), row.sortOnReturn,
                 row.shadowSortOnReturn, row.returnEuler ? row.returnEuler(*d) : Vec3{});
        co_await waitSeconds(row.returnSeconds);
        if (!(d = dragged.get())) co_return;
    }
    // Rows that do not return reach this too, so their trip ends wherever the pour left the node.
    carry::land(d);  // the trip the drag started ends back in its place
    if (row.returns) playPutBackSound(engine());
    if (row.afterReturn) {
        row.afterReturn(*d);
        co_await waitSeconds(row.afterReturnSeconds);
        if (!(d = dragged.get())) co_return;
    }
    if (row.handOver) row.handOver(*d);
}

SceneNode* IngredientController::shadowOf(SceneNode& d) const {
    auto* s = d.getComponent<ShadowScript>();
    return s ? s->respectiveShadow.get() : nullptr;
}

Vec3 IngredientController::home() const {
    auto* g = dragDropManager.get();
    return g ? g->initialPos : Vec3{};
}

void IngredientController::opening(SceneNode& d, SceneNode& t) {
    if (auto* g = dragDropManager.get(); g && !g->effectParticles.empty()) {
        auto& list = g->effectParticles;
        if (ParticleEffect* p =
                list[static_cast<size_t>(engine().random().range(static_cast<int>(list.size())))]
                    .get()) {
            p->play();
            p->node().setWorldPosition(t.worldPosition());
        }
    }
    if (SoundManager* s = SoundManager::instance(engine())) {
        if (const ClipRef& drop = s->dropClipOf(material())) s->PlayEffect(drop);
        if (ClipRef c = s->randomCheerUp()) s->PlayEffect(c);
    }
    if (d.getComponent<ShadowScript>()) {
        engine().log().error("Enable Shadow");
        if (SceneNode* sh = shadowOf(d)) {
            if (auto* g = dragDropManager.get()) sh->setWorldPosition(g->shadowInitalPos);
            // The shadow waits at its home place with no size, which gives shadowRegrow something
            // to grow from when the ingredient travels back.
            sh->setLocalScale(RecipeManager::kZero);
            if (openingSortsShadow()) RecipeManager::sort(sh, -4);
            if (auto* img = sh->getComponent<UiImage>()) img->color = {1, 1, 1, 1};
        }
    }
}

// The position jumps at once and only the turn is animated; the routine's one-second wait matches
// that tween.
void IngredientController::place(SceneNode& d, SceneNode& t) {
    d.setWorldPosition(t.worldPosition());
    RecipeManager::arm(&d, false);
    engine().tweens().rotateTo(&d, t.localEuler(), 1.0f);
}

void IngredientController::shadowRegrow(SceneNode& d) {
    if (SceneNode* sh = shadowOf(d)) engine().tweens().scaleTo(sh, RecipeManager::kOne, 1.0f);
}

// The move, the turn and the shadow's growth all take 1 second, just under the default
// returnSeconds of 1.01, so the steps after that wait find the node at rest.
void IngredientController::returnTo(SceneNode& d, Vec3 homePos, std::optional<int> sortOrder,
                                    std::optional<int> shadowSort, Vec3 euler) {
    if (sortOrder) RecipeManager::sort(&d, *sortOrder);
    shadowRegrow(d);
    if (shadowSort) RecipeManager::sort(shadowOf(d), *shadowSort);
    engine().tweens().moveTo(&d, homePos, 1.0f);
    engine().tweens().rotateTo(&d, euler, 1.0f);
}

void IngredientController::clearPendingHint() {
    GernalDragAndDropManager* g = dragDropManager.get();
    if (!g) return;
    if (SceneNode* pending = g->indicatorObject.get())
        if (auto* im = pending->getComponent<IndicatorManager>()) im->setEnabled(false);
    g->indicatorObject.reset();
}

void IngredientController::next(SceneNode* x) {
    RecipeManager::arm(x, true);
    if (auto* g = dragDropManager.get()) g->indicatorObject = x;
}

void IngredientController::markD(SceneNode& d, int k) {
    RecipeManager::show(d.child(k));
    if (RecipeManager* m = recipeManager())
        if (SceneNode* h = m->hand.get()) {
            h->setActive(true);
            h->setWorldPosition(d.worldPosition());
        }
}

void IngredientController::tool(SceneNode* x, SceneNode* handHint) {
    RecipeManager::show(x);
    RecipeManager::show(handHint);
}

// With the defaults, child 0 stays put and a spot at x = 2 sends the others to between 2.1 and
// 2.6.
void IngredientController::scatter(SceneNode& d, Vec3 spot, int first, ScatterSpread spread) {
    for (int k = first; k < d.childCount(); ++k) {
        float r = spread.minX == spread.maxX ? spread.minX
                                             : engine().random().range(spread.minX, spread.maxX);
        engine().tweens().moveTo(d.child(k), {spot.x + r, spot.y + spread.dy, 0}, 1.0f);
    }
}

// Index 1 is right on every pass because the piece just moved has left the list. With children a,
// b, c, d and two passes, b and then c move, leaving a and d. Passes beyond the last piece do
// nothing.
void IngredientController::reparentPieces(SceneNode& d, SceneNode* to, int times) {
    if (!to) return;
    for (int i = 0; i < times; ++i)
        if (SceneNode* piece = d.child(1)) piece->setParent(to, true);
}

}  // namespace kk
