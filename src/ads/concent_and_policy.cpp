/*
 * Asks for consent once and starts the ads after it: start() looks for a stored answer and either
 * starts the ads or opens the consent panel, whose two answers both go through answer(). The
 * privacy panel opens and closes without touching the stored answer.
 */
#include "ads/concent_and_policy.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/storage/stored_settings.h"

namespace kk {

namespace {
const char* const kKey = "ConsentSet";
void setShown(const NodeRef& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
void initializeAds(Engine& e) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(e)) ads->InitializeAds();
}
}  // namespace

void ConcentAndPolicy::start() {
    // Tests that an answer exists, not which one: a stored 0 from Decline() skips the panel just
    // as a 1 does.
    if (engine().settings().hasKey(kKey)) {
        initializeAds(engine());
        setShown(consentPanel, false);
    } else {
        setShown(consentPanel, true);
    }
}

void ConcentAndPolicy::answer(int value) {
    // Stored before the ads start, so the answer is already there for whatever start-up runs.
    engine().settings().setInt(kKey, value);
    setShown(consentPanel, false);
    initializeAds(engine());
}

void ConcentAndPolicy::Accept() { answer(1); }
void ConcentAndPolicy::Decline() { answer(0); }
void ConcentAndPolicy::ShowPrivacy() { setShown(privacyPanel, true); }
void ConcentAndPolicy::PrivacyOkay() { setShown(privacyPanel, false); }

// Built once, on the first call; type() hands the same table to the component type.
const StepTable<ConcentAndPolicy>& ConcentAndPolicy::steps() {
    using C = ConcentAndPolicy;
    static const StepTable<C> t{{"Accept", &C::Accept},
                                {"Decline", &C::Decline},
                                {"ShowPrivacy", &C::ShowPrivacy},
                                {"PrivacyOkay", &C::PrivacyOkay}};
    return t;
}

const ComponentType& ConcentAndPolicy::type() {
    static const ComponentType t = TypeBuilder<ConcentAndPolicy>("ConcentAndPolicy")
                                       .field("consentPanel", &ConcentAndPolicy::consentPanel)
                                       .field("privacyPanel", &ConcentAndPolicy::privacyPanel)
                                       .steps(steps())
                                       .build();
    return t;
}

}  // namespace kk
