#pragma once
// The Dosa kitchen's own utensils, rubbed along their paths: the masher that mashes the batter and
// the ladle that spreads it on the griddle, each the kit's rubbed tool with its row. (The filling
// mixer and the dough mixer are the kit's, reached through the manager's links.)
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/kit/rubbed_tool.h"

namespace kk {

/// The batter masher: rubbed left and right in the cooking pot until the batter is smooth.
class RiceMixerController
    : public RubbedTool<RiceMixerController, DosaMakingManager, Mini1Max1Bounds> {
  public:
    static const RubbedToolRow<DosaMakingManager> kRow;
};

/// The batter spreader: rubbed left and right on the griddle, the dosa grows with each step.
class DoiDoaSpreadingController
    : public RubbedTool<DoiDoaSpreadingController, DosaMakingManager, MinMaxBounds> {
  public:
    static const RubbedToolRow<DosaMakingManager> kRow;
};

}  // namespace kk
