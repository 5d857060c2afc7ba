#pragma once
// The Biryani stirring spoon: rubbed left and right in the pot until the biryani is mixed.
#include "recipes/baryani/baryani_manager.h"
#include "recipes/kit/rubbed_tool.h"

namespace kk {

class BaryaniMixingController
    : public RubbedTool<BaryaniMixingController, BaryaniManager, MinMaxBounds> {
  public:
    static const RubbedToolRow<BaryaniManager> kRow;
};

}  // namespace kk
