#pragma once
// The ad manager's start-up: gathers consent, initialises the networks and opens the main menu
// 4 s (real time) after the first initialisation, marking the loading screen's first trip
// ("0MainScene" in `PreviousScene`). Every later InitializeAds (the menu's privacy panel, the
// consent panel) asks for the menu again; while one such load waits, no second one starts. A
// waiting load replaces only the scene it was asked from: once the child has left that scene,
// it is dropped.
#include <cstdint>

#include "platform/time/routine.h"

namespace kk {

class MobAdsNetwork;
class Scene;

class MenuStartUp {
  public:
    static constexpr double kMainMenuDelay = 4.0;  // real seconds

    explicit MenuStartUp(MobAdsNetwork& owner) : m_(owner) {}

    /// Asks for consent and initialises the ads when they may be requested (both before and
    /// after gathering, as the network expects); else the menu opens without ads.
    void consentBasedStart();
    void gatherConsent();
    /// Initialises both networks and asks for the menu.
    void initializeAds();
    /// Asks for the main menu 4 s from now, unless a load is waiting already.
    void scheduleMainMenu(bool withAds);
    /// Each frame: drops a waiting load once the scene it was asked from has been replaced.
    void followScene();
    bool pending() const { return pending_; }

    Routine LoadMainMenu() { return loadAfterWait(ticket_); }
    Routine LoadSceneWithoutAds() { return loadAfterWait(ticket_); }

  private:
    Routine loadAfterWait(uint64_t ticket);
    void drop();

    MobAdsNetwork& m_;
    bool pending_ = false;
    uint64_t from_ = 0;    // the active scene's load number when the waiting load was asked for
    uint64_t ticket_ = 0;  // a dropped load's routine finds it changed
};

}  // namespace kk
