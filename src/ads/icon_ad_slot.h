#pragma once
// An icon button of a menu: waits for the feed record whose `id` is `indexOfAd`, shows its
// picture once it is ready, and performs the record's tap. The node carries a UiImage and a
// Button; its first child is a decoration shown with the icon, the frame that marks it as an ad
// when the run's ad rules name one.
#include "platform/core/component.h"
#include "platform/time/step_table.h"

namespace kk {

class IconAdSlot : public Component {
  public:
    int indexOfAd = 0;
    bool showingAd = false;
    int tempIndex = 0;  // position in fetchedAds of the record shown

    /// Unless it already shows a record: hides the image and the button and starts checking.
    void onEnable() override;

    /// Checks for the record 0.5 s after it starts, and starts again each second until shown.
    Routine CheckForIconAd();
    Routine WaitForAdsToBeFetched();
    /// Shows the record at `tempIndex` when it is ready, in the rules' ad frame if they name
    /// one; the tap handler is added once only.
    void ShowAdIcon();
    /// A tap: one tap action of the record shown.
    void onclick();

    static const StepTable<IconAdSlot>& steps();
    static const ComponentType& type();

  private:
    bool listening_ = false;  // onclick is on the button's listeners
};

}  // namespace kk
