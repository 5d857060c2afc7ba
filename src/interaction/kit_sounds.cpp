/*
 * Looks the sound manager up afresh at each call instead of keeping a pointer, so these functions
 * can be called whether or not it exists.
 */
#include "interaction/kit_sounds.h"

#include "shell/sound_manager.h"

namespace kk {

void playKnifeCuttingSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayEffect(s->knifeCutting2);
}

void playTapToEatSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayEffect(s->taptoEatSound);
}

void playCheerUpSound() {
    SoundManager* s = SoundManager::instance.get();
    if (!s) return;
    if (ClipRef c = s->randomCheerUp()) s->PlayEffect(c);
}

}  // namespace kk
