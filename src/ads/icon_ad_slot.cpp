/*
 * Polls the ad feed for a record whose id equals indexOfAd and, once that record is active and
 * ready, puts its picture on the node's image and turns the button on. onEnable starts a chain of
 * one-second rounds, which ends when ShowAdIcon has set showingAd. From then on tempIndex, a
 * position in fetchedAds, is the link between the slot and its record, and a tap looks the record
 * up again through it.
 */
#include "ads/icon_ad_slot.h"

#include "ads/ad_rules.h"
#include "ads/server_icon_ad.h"
#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/ui_components.h"

namespace kk {

const StepTable<IconAdSlot>& IconAdSlot::steps() {
    static const StepTable<IconAdSlot> t{
        {"ShowAdIcon", &IconAdSlot::ShowAdIcon},
        {"onclick", &IconAdSlot::onclick},
    };
    return t;
}

const ComponentType& IconAdSlot::type() {
    static const ComponentType t = TypeBuilder<IconAdSlot>("IconAdSlot")
                                       .field("indexOfAd", &IconAdSlot::indexOfAd)
                                       .steps(steps())
                                       .requireChildren({0})
                                       .build();
    return t;
}

void IconAdSlot::onEnable() {
    if (showingAd) return;
    // There may be no feed yet at this point, so WaitForAdsToBeFetched repeats the request in each
    // round that finds one.
    if (ServerIconAD* feed = ServerIconAD::serverAdInstance(engine())) feed->slotWants(indexOfAd);
    if (auto* image = node().getComponent<UiImage>()) image->setEnabled(false);
    if (auto* button = node().getComponent<Button>()) button->setEnabled(false);
    startRoutine(CheckForIconAd());
}

Routine IconAdSlot::CheckForIconAd() {
    // The check comes 0.5 s into a round that lasts 1 s, so its result is in before showingAd is
    // read below. Counted from onEnable, the checks fall at about 0.5 s, 1.5 s and 2.5 s.
    startRoutine(WaitForAdsToBeFetched());
    co_await waitSeconds(1.0);
    if (!showingAd) startRoutine(CheckForIconAd());
}

Routine IconAdSlot::WaitForAdsToBeFetched() {
    co_await waitSeconds(0.5);
    ServerIconAD* feed = ServerIconAD::serverAdInstance(engine());
    if (feed) feed->slotWants(indexOfAd);
    if (!feed || !feed->adsFetched || feed->fetchedAds.empty()) co_return;
    // The first matching record is shown; the slot then stops looking.
    for (size_t i = 0; i < feed->fetchedAds.size(); ++i) {
        const IconAd& ad = *feed->fetchedAds[i];
        if (ad.id == indexOfAd && ad.active && ad.ready) {
            tempIndex = static_cast<int>(i);
            ShowAdIcon();
            break;
        }
    }
}

namespace {
// Null stands for a missing feed as well as an index out of range: with 3 records, 0 to 2 are
// valid, while -1 and 3 give null.
const IconAd* recordAt(Engine& e, int index) {
    ServerIconAD* feed = ServerIconAD::serverAdInstance(e);
    if (!feed || index < 0 || static_cast<size_t>(index) >= feed->fetchedAds.size()) return nullptr;
    return feed->fetchedAds[static_cast<size_t>(index)].get();
}
}  // namespace

void IconAdSlot::ShowAdIcon() {
    const IconAd* ad = recordAt(engine(), tempIndex);
    // Leaving before showingAd is set keeps the rounds of CheckForIconAd going.
    if (!ad || !ad->ready) return;
    showingAd = true;
    auto* image = node().getComponent<UiImage>();
    auto* button = node().getComponent<Button>();
    if (image) {
        image->sprite = ad->spriteRunTime;
        image->setEnabled(true);
    }
    if (button) {
        // One tap handler for the life of the slot, however often the show step runs.
        if (!listening_) {
            Ref<IconAdSlot> self(this);
            button->addListener([self] {
                if (IconAdSlot* s = self.get()) s->onclick();
            });
            listening_ = true;
        }
        button->setEnabled(true);
    }
    if (SceneNode* decoration = node().child(0)) {
        // The rules may ask for the frame that marks the icon as an ad, whatever the scene drew.
        if (const std::string& frame = adRules(engine()).iconFrameSprite; !frame.empty())
            if (auto* img = decoration->getComponent<UiImage>())
                img->sprite = engine().assets().sprite(frame);
        decoration->setActive(true);
    }
}

void IconAdSlot::onclick() {
    if (!showingAd) return;
    ServerIconAD* feed = ServerIconAD::serverAdInstance(engine());
    // recordAt looks up the same feed instance, so a record found means that feed is not null
    // here.
    if (const IconAd* ad = recordAt(engine(), tempIndex)) ad->CallIcon(engine(), feed->storeURL);
}

}  // namespace kk
