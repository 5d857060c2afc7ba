#pragma once
// Ad unit ids and fallback ids of the build. Each is a CMake cache setting; left unset, the
// primary network's published test units and placeholder fallback ids are used, which serve
// test ads only.
#ifndef KK_AD_BANNER_UNIT
#define KK_AD_BANNER_UNIT "ca-app-pub-3940256099942544/6300978111"
#endif
#ifndef KK_AD_INTERSTITIAL_UNIT
#define KK_AD_INTERSTITIAL_UNIT "ca-app-pub-3940256099942544/1033173712"
#endif
#ifndef KK_AD_REWARDED_UNIT
#define KK_AD_REWARDED_UNIT "ca-app-pub-3940256099942544/5224354917"
#endif
#ifndef KK_AD_APP_OPEN_UNIT
#define KK_AD_APP_OPEN_UNIT "ca-app-pub-3940256099942544/9257395921"
#endif
#ifndef KK_AD_FALLBACK_GAME_ID
#define KK_AD_FALLBACK_GAME_ID "test-game"
#endif
