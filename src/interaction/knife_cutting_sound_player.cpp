/*
 * Exposes the knife cut as a named step, so that whatever runs steps by name can trigger it; the
 * sound itself comes from the kit's shared helper.
 */
#include "interaction/knife_cutting_sound_player.h"

#include "interaction/kit_sounds.h"
#include "platform/scene_data/fields.h"

namespace kk {

// Built on the first call and shared by every instance.
const StepTable<KnifeCuttingSoundPlayer>& KnifeCuttingSoundPlayer::steps() {
    static const StepTable<KnifeCuttingSoundPlayer> t{
        {"PlayKnifeCuttingSound", &KnifeCuttingSoundPlayer::PlayKnifeCuttingSound},
    };
    return t;
}

const ComponentType& KnifeCuttingSoundPlayer::type() {
    static const ComponentType t =
        TypeBuilder<KnifeCuttingSoundPlayer>("KnifeCuttingSoundPlayer").steps(steps()).build();
    return t;
}

void KnifeCuttingSoundPlayer::PlayKnifeCuttingSound() { playKnifeCuttingSound(engine()); }

}  // namespace kk
