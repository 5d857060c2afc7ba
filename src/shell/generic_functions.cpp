/*
 * Handles the menu buttons by combining stored settings, the time scale and the sound channels.
 * start() clears any leftover pause, then sets pictures and volumes from the two stored switches;
 * update() keeps the effects channel in step with the time scale, and flip() changes a switch's
 * picture, setting and volume together. The panel handlers pair each cover shown with one hidden,
 * links pass through the grown-up gate, and scene changes leave their target in MainManager before
 * the loading scene is loaded.
 */
#include "shell/generic_functions.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/scene_data/fields.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "run/screen_covers.h"
#include "shell/game_pause.h"
#include "shell/grown_up_gate.h"
#include "shell/main_manager.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// Both keys store "off": 1 means silent and any other value counts as on.
const char* const kSoundKey = "SoundStatusIsOff";
const char* const kMusicKey = "BGSoundStatusIsOff";
const char* const kMainMenu = "0MainScene";
const char* const kLoadingScene = "1.0LoadingScene";
}  // namespace

std::string GenericFunctions::spriteName(const SpriteRef& sprite) {
    if (!sprite) return {};
    std::string n = sprite->name;
    // The folder goes first, so a dot in a folder name can't cut the result: "a.b/c" gives "c". A
    // leading dot is kept, since cutting there would leave an empty name.
    if (size_t slash = n.find_last_of('/'); slash != std::string::npos) n.erase(0, slash + 1);
    if (size_t dot = n.find_last_of('.'); dot != std::string::npos && dot > 0) n.erase(dot);
    return n;
}

void GenericFunctions::click() {
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayClick();
}

bool GenericFunctions::soundOff() const { return engine().settings().getInt(kSoundKey) == 1; }

void GenericFunctions::setPicture(const NodeRef& button, const SpriteRef& sprite) {
    if (SceneNode* b = button.get())
        if (UiImage* img = b->getComponent<UiImage>()) img->sprite = sprite;
}

void GenericFunctions::start() {
    // Comes before the invoke() below, because a timed call would not run while a pause from the
    // replaced scene still held.
    resumeGameOnSceneStart(engine());
    if (SoundManager* s = SoundManager::instance(engine())) s->StopKitchenLoops();
    if (soundOff()) {
        engine().log().info("here2");
        setPicture(soundButton, soundOffSp);
        SoundManager::applyEffectsVolume(engine(), 0);
    } else {
        engine().log().info("here1");
        setPicture(soundButton, soundOnSp);
        SoundManager::applyEffectsVolume(engine(), 1);
    }
    const bool musicOff = engine().settings().getInt(kMusicKey) == 1;
    setPicture(soundButton1, musicOff ? musicOffSp : musicOnSp);
    SoundManager::applyMusicVolume(engine(), musicOff ? 0.0f : 1.0f);
    if (MainManager::showAdNow(engine())) {
        // Cleared as soon as it is seen, so one request from loadThroughLoadingScreen() leads to
        // one delayed call and not to another at every later scene start.
        MainManager::showAdNow(engine()) = false;
        invoke("ShowInt", 0.2f);
    }
}

void GenericFunctions::update() {
    // The settings panel and the grown-up gate both set the scale to 0, so the paused branch runs
    // under either. A scale other than exactly 0 or 1 leaves the volumes as they were. Music isn't
    // touched here; its volume changes in start() and flip().
    const float scale = engine().clock().timeScale;
    if (scale == 0.0f) {
        // Paused: the game's sounds are silent, a button's click is still heard.
        SoundManager::applyPausedVolume(engine(), soundOff() ? 0.0f : 1.0f);
    } else if (scale == 1.0f) {
        const bool off = soundOff();
        // Repainted from the stored setting, so the button agrees with it again after any change
        // made elsewhere. This doesn't happen while paused, which is why flip() has to set the
        // picture itself.
        setPicture(soundButton, off ? soundOffSp : soundOnSp);
        SoundManager::applyEffectsVolume(engine(), off ? 0.0f : 1.0f);
    }
}

void GenericFunctions::ShowSettingsPanel() {
    click();
    if (SceneNode* p = settingPanel.get()) {
        p->setActive(true);
        ScreenCovers::shown(*p);
    }
    // Outside the check on purpose of order: the game pauses even when no panel is assigned, and
    // CloseSettingsPanel() likewise resumes it without one.
    setGamePaused(engine(), true);
}

void GenericFunctions::CloseSettingsPanel() {
    click();
    setGamePaused(engine(), false);
    if (SceneNode* p = settingPanel.get()) {
        p->setActive(false);
        ScreenCovers::hidden(*p);
    }
}

void GenericFunctions::PrivacyBtn() {
    click();
    if (SceneNode* p = privacyPolicyPanal.get()) {
        p->setActive(true);
        ScreenCovers::shown(*p);
    }
    if (SoundManager* s = SoundManager::instance(engine())) s->StopLoop1();
}

void GenericFunctions::PrivacyOkBtn() {
    click();
    if (SceneNode* p = privacyPolicyPanal.get()) {
        p->setActive(false);
        ScreenCovers::hidden(*p);
    }
    if (SoundManager* s = SoundManager::instance(engine())) s->PlayLoop1(s->gasStoveBurn);
    // Stored whether or not a panel or an ad manager exists.
    engine().settings().setInt("PrivacyPolicyPanelShownOnce", 1);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(engine())) {
        // An ad manager that is already initialized can show its banner at once; otherwise
        // accepting the policy is what starts the initialization.
        if (ads->initialized)
            ads->ShowBanner();
        else
            ads->InitializeAds();
    }
}

void GenericFunctions::openwebsite() {
    click();
    // The call returns at once. With the gate required and the address allowed, the address opens
    // only after the gate is passed; a press while a gate already shows is dropped.
    openThroughGate(engine(), websiteUrl);
}

void GenericFunctions::openPrivacywebsite() {
    click();
    openThroughGate(engine(), privacyUrl);
}

void GenericFunctions::OpenUrl() {
    click();
    openThroughGate(engine(), "market://details?id=" + engine().os().packageId);
}

void GenericFunctions::closeExitPanel() {
    click();
    // Only lifts the pause; no node is hidden here.
    setGamePaused(engine(), false);
}

void GenericFunctions::flip(const NodeRef& fallbackButton, const char* onName, const char* key,
                            const SpriteRef& onSp, const SpriteRef& offSp, bool music) {
    // The pressed button; a call that came without a press (a script) acts on the switch itself.
    SceneNode* pressed = engine().eventSystem().currentSelected();
    UiImage* img = pressed ? pressed->getComponent<UiImage>() : nullptr;
    // Also reached when the selected node has no UiImage, so a selection that isn't a picture
    // button falls back to the switch.
    if (!img)
        if (SceneNode* b = fallbackButton.get()) img = b->getComponent<UiImage>();
    // The picture, not the stored value, tells the current state. onName must therefore equal
    // spriteName() of onSp: if they differed, the switch would never be seen as on and every press
    // would turn it on again. With no image at all the switch is turned on too.
    const bool showsOn = img && spriteName(img->sprite) == onName;
    auto apply = [&](float v) {
        if (music)
            SoundManager::applyMusicVolume(engine(), v);
        else
            SoundManager::applyEffectsVolume(engine(), v);
    };
    if (showsOn) {
        if (img) img->sprite = offSp;
        // Written along with the picture, because update() and the next start() read the setting;
        // without it the effects switch would jump back once the game runs unpaused.
        engine().settings().setInt(key, 1);
        apply(0);
    } else {
        engine().settings().setInt(key, 0);
        if (img) img->sprite = onSp;
        apply(1);
    }
}

void GenericFunctions::SoundOnOff() {
    // The effects switch really does compare with "music on" and the music switch with "sound on";
    // swapping the names to match the methods would break both.
    flip(soundButton, "music on", kSoundKey, soundOnSp, soundOffSp, false);
}

void GenericFunctions::BGSoundOnOff() {
    flip(soundButton1, "sound on", kMusicKey, musicOnSp, musicOffSp, true);
}

void GenericFunctions::LoadSelectedScene(const std::string& sceneName) {
    loadThroughLoadingScreen(engine(), sceneName);
}

void GenericFunctions::loadThroughLoadingScreen(Engine& engine, const std::string& sceneName) {
    // Set only on the way to the main menu, and read by start().
    if (sceneName == kMainMenu) MainManager::showAdNow(engine) = true;
    if (SoundManager* s = SoundManager::instance(engine)) s->PlayClick();
    // The loading scene must not begin under the pause of a settings panel left open.
    setGamePaused(engine, false);
    // Has to be stored before the load, since loadScene() is given only the loading scene's name
    // and not the final target.
    MainManager::selectedSceneName(engine) = sceneName;
    engine.loadScene(kLoadingScene);
}

void GenericFunctions::ShowInt() { engine().log().error("Int Shown"); }

const StepTable<GenericFunctions>& GenericFunctions::steps() {
    using G = GenericFunctions;
    // The strings are the names under which the methods can be called, as start() does with
    // "ShowInt", so a renamed method needs its string and the callers' strings kept in step.
    static const StepTable<G> t{
        {"ShowSettingsPanel", &G::ShowSettingsPanel},
        {"CloseSettingsPanel", &G::CloseSettingsPanel},
        {"PrivacyBtn", &G::PrivacyBtn},
        {"PrivacyOkBtn", &G::PrivacyOkBtn},
        {"openwebsite", &G::openwebsite},
        {"openPrivacywebsite", &G::openPrivacywebsite},
        {"OpenUrl", &G::OpenUrl},
        {"closeExitPanel", &G::closeExitPanel},
        {"SoundOnOff", &G::SoundOnOff},
        {"BGSoundOnOff", &G::BGSoundOnOff},
        {"LoadSelectedScene", &G::LoadSelectedScene},
        {"ShowInt", &G::ShowInt},
    };
    return t;
}

const ComponentType& GenericFunctions::type() {
    using G = GenericFunctions;
    static const ComponentType t = TypeBuilder<G>("GenericFunctions")
                                       .field("settingPanel", &G::settingPanel)
                                       .field("soundButton", &G::soundButton)
                                       .field("soundButton1", &G::soundButton1)
                                       .field("privacyPolicyPanal", &G::privacyPolicyPanal)
                                       .field("soundOnSp", &G::soundOnSp)
                                       .field("soundOffSp", &G::soundOffSp)
                                       .field("musicOnSp", &G::musicOnSp)
                                       .field("musicOffSp", &G::musicOffSp)
                                       .field("websiteUrl", &G::websiteUrl)
                                       .field("privacyUrl", &G::privacyUrl)
                                       .steps(steps())
                                       .build();
    return t;
}

}  // namespace kk
