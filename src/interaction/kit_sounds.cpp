#include "interaction/kit_sounds.h"

#include "platform/core/engine.h"

#if __has_include("shell/sound_manager.h")
#include "shell/sound_manager.h"
#define KK_HAVE_SOUND_MANAGER 1
#endif

namespace kk {

#ifdef KK_HAVE_SOUND_MANAGER
void playKnifeCuttingSound(Engine&) {
    if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->knifeCutting2);
}
void playTapToEatSound(Engine&) {
    if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->taptoEatSound);
}
void playCheerUpSound(Engine& engine) {
    SoundManager* s = SoundManager::instance;
    if (!s || s->cheerUpSounds.empty()) return;
    s->PlayEffect(s->cheerUpSounds[static_cast<size_t>(engine.random().range(static_cast<int>(s->cheerUpSounds.size())))]);
}
#else
void playKnifeCuttingSound(Engine&) {}
void playTapToEatSound(Engine&) {}
void playCheerUpSound(Engine&) {}
#endif

}  // namespace kk
