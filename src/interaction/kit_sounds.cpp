#include "interaction/kit_sounds.h"

#include "platform/core/engine.h"

#if __has_include("shell/sound_manager.h")
#include "shell/sound_manager.h"
#define KK_HAVE_SOUND_MANAGER 1
#endif

namespace kk {

#ifdef KK_HAVE_SOUND_MANAGER
void playKnifeCuttingSound(Engine&) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayEffect(s->knifeCutting2);
}
void playTapToEatSound(Engine&) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayEffect(s->taptoEatSound);
}
void playCheerUpSound(Engine&) {
    SoundManager* s = SoundManager::instance.get();
    if (!s) return;
    if (ClipRef c = s->randomCheerUp()) s->PlayEffect(c);
}
#else
void playKnifeCuttingSound(Engine&) {}
void playTapToEatSound(Engine&) {}
void playCheerUpSound(Engine&) {}
#endif

}  // namespace kk
