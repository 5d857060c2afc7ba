#pragma once
// The rolling pin: rubbed up and down over the dough, which grows into a sheet with every
// counted step until the sheet is rolled.
#include "recipes/kit/rubbed_tool.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk {

class RollingPanController
    : public RubbedTool<RollingPanController, SamosasManager, Mini1Max1Bounds> {
  public:
    static const RubbedToolRow<SamosasManager> kRow;
};

}  // namespace kk
