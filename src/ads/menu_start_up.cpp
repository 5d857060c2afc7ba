#include "ads/menu_start_up.h"

#include <optional>
#include <string>

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/storage/stored_settings.h"
#include "run/run_state.h"

namespace kk {

namespace {
const char* const kMainMenu = "0MainScene";
}

void MenuStartUp::consentBasedStart() {
    if (!m_.networks()) {  // said at registration; the menu opens without ads
        scheduleMainMenu(false);
        return;
    }
    if (m_.primary().consent().canRequestAds()) initializeAds();
    gatherConsent();
}

void MenuStartUp::gatherConsent() {
    if (!m_.networks()) return;
    m_.primary().consent().gatherConsent([self = m_.self()](std::optional<std::string> error) {
        MobAdsNetwork* m = self.get();
        if (!m) return;
        if (error) {
            m->engine().log().error("Failed to gather consent with error: " + *error);
            m->engine().settings().setInt("Consent", 0);
        } else {
            m->engine().log().info("Primary ad network consent updated.");
        }
        if (m->primary().consent().canRequestAds())
            m->InitializeAds();
        else
            m->startUp_.scheduleMainMenu(false);
    });
}

void MenuStartUp::initializeAds() {
    if (!m_.networks()) {
        scheduleMainMenu(false);
        return;
    }
    m_.primary().setDeliverEventsOnMainThread(true);
    m_.primary().initialize([self = m_.self()] {
        if (MobAdsNetwork* m = self.get()) m->InitComplete();
    });
    m_._gameId = m_.fallbackGameIdAndroid;
    if (!m_.fallback().isInitialized() && m_.fallback().isSupported())
        m_.fallback().initialize(m_._gameId, m_.TestMode, m_.fallbackListener());
    scheduleMainMenu(true);
}

// Every caller of InitializeAds asks for the menu 4 s later; while one such load is waiting, a
// second one is not started, so the menu appears once, 4 s after the first call, instead of
// starting over a moment later.
void MenuStartUp::scheduleMainMenu(bool withAds) {
    if (pending_) return;
    pending_ = true;
    from_ = m_.engine().activeSceneGeneration();
    m_.startRoutine(withAds ? LoadMainMenu() : LoadSceneWithoutAds());
    // The menu's textures are made during the wait, so its first frame is short.
    if (Renderer* r = m_.engine().renderer()) r->warmScene(m_.engine(), kMainMenu);
}

void MenuStartUp::followScene() {
    if (pending_ && m_.engine().activeSceneGeneration() != from_) drop();
}

void MenuStartUp::drop() {
    Engine& e = m_.engine();
    e.log().info("ad manager: the main menu load is dropped, " + e.activeSceneName() +
                 " has replaced the scene it was asked from");
    pending_ = false;
    from_ = 0;
    ++ticket_;
}

Routine MenuStartUp::loadAfterWait(uint64_t ticket) {
    co_await waitRealSeconds(kMainMenuDelay);
    if (ticket != ticket_) co_return;
    if (m_.engine().activeSceneGeneration() != from_) {
        drop();
        co_return;
    }
    pending_ = false;
    from_ = 0;
    runState(m_.engine()).PreviousScene = kMainMenu;
    m_.engine().loadScene(kMainMenu);
}

}  // namespace kk
