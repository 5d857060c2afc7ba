/*
 * Each call looks up the run's sound manager afresh, picks one of its clips and plays it as an
 * effect, keeping no state here.
 */
#include "interaction/kit_sounds.h"

#include "shell/sound_manager.h"

namespace kk {

void playKnifeCuttingSound(Engine& e) {
    if (SoundManager* s = SoundManager::instance(e)) s->PlayEffect(s->knifeCutting2);
}

void playTapToEatSound(Engine& e, const ClipRef& bite) {
    if (SoundManager* s = SoundManager::instance(e)) s->PlayEffect(bite ? bite : s->taptoEatSound);
}

void playPickUpSound(Engine& e) {
    if (SoundManager* s = SoundManager::instance(e); s && s->pickUpSound)
        s->PlayEffect(s->pickUpSound);
}

void playPutBackSound(Engine& e) {
    if (SoundManager* s = SoundManager::instance(e); s && s->putBackSound)
        s->PlayEffect(s->putBackSound);
}

void playCheerUpSound(Engine& e) {
    SoundManager* s = SoundManager::instance(e);
    if (!s) return;
    // The pick is made once and kept, so the clip that was tested is the clip that plays.
    if (ClipRef c = s->randomCheerUp()) s->PlayEffect(c);
}

}  // namespace kk
