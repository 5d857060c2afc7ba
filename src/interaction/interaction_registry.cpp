/*
 * Hands the descriptions of the kit's components to the registry it is given, in one pass over a
 * fixed list.
 */
#include "interaction/interaction_registry.h"

#include "interaction/alpha_button_click_mask.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/guest.h"
#include "interaction/hand_indicator_controller.h"
#include "interaction/idle_hint.h"
#include "interaction/indicator_manager.h"
#include "interaction/knife_cutting_sound_player.h"
#include "interaction/shadow_script.h"
#include "interaction/tap_to_eat.h"
#include "interaction/tap_to_eat_text_scaling_effect.h"
#include "interaction/ui_animator.h"

namespace kk {

void registerInteractionComponents(ComponentRegistry& r) {
    // A new component of the kit has to be added to this list, with its header included above. The
    // list holds addresses, which works because type() returns a reference and not a temporary.
    for (const ComponentType* t :
         {&IndicatorManager::type(), &handIndicatorController::type(), &UIAnimator::type(),
          &AlphaButtonClickMask::type(), &TapToEatTextScalingEffect::type(),
          &KnifeCuttingSoundPlayer::type(), &ShadowScript::type(),
          &GernalDragAndDropManager::type(), &tapToEat::type(), &IdleHint::type(), &Guest::type()})
        r.add(*t);
}

}  // namespace kk
