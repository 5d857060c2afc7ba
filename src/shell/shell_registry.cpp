/*
 * Adds the type description of each shell component to the registry it is given, then installs the
 * grown-up gate.
 */
#include "shell/shell_registry.h"

#include "shell/dish_stickers.h"
#include "shell/exit_pop_up.h"
#include "shell/generic_functions.h"
#include "shell/grown_up_gate.h"
#include "shell/home_button.h"
#include "shell/loading_manager.h"
#include "shell/main_manager.h"
#include "shell/selection_manger.h"
#include "shell/sound_manager.h"

namespace kk {

void registerShellComponents(ComponentRegistry& r) {
    r.add(SoundManager::type());
    r.add(MainManager::type());
    r.add(SelectionManger::type());
    r.add(GenericFunctions::type());
    r.add(LoadingManager::type());
    r.add(ExitPopUp::type());
    r.add(HomeButton::type());
    r.add(DishSticker::type());
    r.add(ChefCheer::type());
    // The gate has its own installer and is not handed `r`, so it is no entry of the list above.
    installGrownUpGate();
}

}  // namespace kk
