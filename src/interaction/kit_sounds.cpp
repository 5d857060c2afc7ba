#include "interaction/kit_sounds.h"

#include "shell/sound_manager.h"

namespace kk {

void playKnifeCuttingSound(Engine& e) {
    if (SoundManager* s = SoundManager::instance(e)) s->PlayEffect(s->knifeCutting2);
}

void playTapToEatSound(Engine& e) {
    if (SoundManager* s = SoundManager::instance(e)) s->PlayEffect(s->taptoEatSound);
}

void playCheerUpSound(Engine& e) {
    SoundManager* s = SoundManager::instance(e);
    if (!s) return;
    if (ClipRef c = s->randomCheerUp()) s->PlayEffect(c);
}

}  // namespace kk
