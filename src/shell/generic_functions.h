#pragma once
// Settings, switches, links and the scene change through the loading screen, in every scene that
// shows a settings or sound button. It applies the two stored switches (sound effects and
// music) as channel volumes: at scene start, every frame, and when a switch is pressed.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"
#include "platform/time/step_table.h"

namespace kk {

class GenericFunctions : public Component {
  public:
    NodeRef settingPanel;
    NodeRef soundButton;   // sound-effects switch
    NodeRef soundButton1;  // music switch
    NodeRef privacyPolicyPanal;
    SpriteRef soundOnSp, soundOffSp;  // the picture in soundOnSp is named "music on"
    SpriteRef musicOnSp, musicOffSp;  // the picture in musicOnSp is named "sound on"
    /// The maker's home page and privacy-policy page.
    std::string websiteUrl = "https://kidskitchen.example.com/";
    std::string privacyUrl = "https://kidskitchen.example.com/privacy";

    void start() override;
    void update() override;

    void ShowSettingsPanel();
    void CloseSettingsPanel();
    void PrivacyBtn();
    void PrivacyOkBtn();
    void openwebsite();
    void openPrivacywebsite();
    void OpenUrl();
    void closeExitPanel();
    void SoundOnOff();
    void BGSoundOnOff();
    /// Goes to `sceneName` through the loading screen.
    void LoadSelectedScene(const std::string& sceneName);
    /// What LoadSelectedScene does, for a scene without this component (a kitchen's home button).
    static void loadThroughLoadingScreen(Engine& engine, const std::string& sceneName);
    void ShowInt();

    /// A picture's name: its file name without folder and extension ("art/menu/music on.png"
    /// is "music on").
    static std::string spriteName(const SpriteRef& sprite);

    static const StepTable<GenericFunctions>& steps();
    static const ComponentType& type();

  private:
    void click();
    bool soundOff() const;
    void setPicture(const NodeRef& button, const SpriteRef& sprite);
    /// Flips a switch by the picture the pressed button shows.
    void flip(const NodeRef& fallbackButton, const char* onName, const char* key,
              const SpriteRef& onSp, const SpriteRef& offSp, bool music);
};

}  // namespace kk
