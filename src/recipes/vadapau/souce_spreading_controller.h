#pragma once
// The sauce spreader of the Vada Pau kitchen: the sauce spoon, once it lies on the bun, rubbed
// left and right between its own `Min` and `Max` until the sauce covers the bun.
#include "recipes/kit/rubbed_tool.h"
#include "recipes/vadapau/vada_pau_manager.h"

namespace kk {

class SouceSpreadingController
    : public RubbedTool<SouceSpreadingController, VadaPauManager, MinMaxBounds> {
  public:
    static const RubbedToolRow<VadaPauManager> kRow;
};

}  // namespace kk
