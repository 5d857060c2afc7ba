#pragma once
// The one audio service of the run: an effect channel for short overlapping sounds, seven loop
// channels and seven effect-loop channels, each the SoundChannel of its own child node, and the
// game's clips as named fields. Every operation acts on its channel at once. The music channel's
// child is named "loopsound"; the two stored switches act on channel volumes only. Button clicks
// have a channel of their own ("buttonclick", made by the registered manager), which follows the
// effects switch but not the settings panel's pause, so a click is heard whenever effects are on.
#include <optional>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"
#include "platform/time/step_table.h"

namespace kk {

class Engine;

class SoundManager : public Component {
  public:
    /// The first manager created in the run that `e` runs, while it lives; later ones stay
    /// ordinary objects of their scene.
    static SoundManager* instance(Engine& e) { return registration(e).instance.get(); }
    /// Set by the run's first manager; once set no later manager registers, even if the first
    /// is gone.
    static bool isInstantiated(Engine& e) { return registration(e).isInstantiated; }

    Ref<SoundChannel> effectSource;
    Ref<SoundChannel> loopSource, loopSource1, loopSource2, loopSource3, loopSource4, loopSource5,
        loopSource6;
    Ref<SoundChannel> effectloopSource, effectloopSource1, effectloopSource2, effectloopSource3,
        effectloopSource4, effectloopSource5, effectloopSource6;

    ClipRef buttonClick, bgSound, gasStoveBurn, flourPouring, oilPouring, waterPourOut,
        souceAddition, pettyBacking, eggShell, wiskMixing, rollingPan, souceSpreading,
        knifeCutting2, taptoEatSound;
    /// The game's own sounds of every action, beyond the clips above (each may stay unset: its
    /// action is then silent): a soft pop when something is picked up and a tap when it is put
    /// back; a drop by what falls (a splash, a puff of powder, pieces that plop); the pour of
    /// pieces (a rattle), beside the pours of water, oil, powder (`flourPouring`) and sauce.
    ClipRef pickUpSound, putBackSound, dropSplash, dropPuff, dropPlop, piecesPouring;

    /// What an ingredient is, for the sounds of its drop and its pour.
    enum class Material { water, oil, powder, sauce, pieces };
    /// The pour clip of `m`, and the drop clip of `m` (null when unset).
    const ClipRef& pourClipOf(Material m) const;
    const ClipRef& dropClipOf(Material m) const;
    /// While a PourOf lives, a pour clip (`waterPourOut`, `oilPouring`, `flourPouring`,
    /// `souceAddition`, `piecesPouring`) started on a loop channel plays as the pour clip of the
    /// material instead, when that is set: the kit's pour names what is poured, whatever clip a
    /// dish's step asks for.
    class PourOf {
      public:
        PourOf(SoundManager* s, Material m) : s_(s) {
            if (s_) s_->pouring_ = m;
        }
        ~PourOf() {
            if (s_) s_->pouring_.reset();
        }
        PourOf(const PourOf&) = delete;
        PourOf& operator=(const PourOf&) = delete;

      private:
        SoundManager* s_;
    };

    /// Praise voices; callers play the one randomCheerUp chooses.
    std::vector<ClipRef> cheerUpSounds;
    /// False (the default): a cheer never repeats the voice heard last, it picks uniformly among
    /// the others (a list of one plays that one). True: the plain uniform pick among all of them.
    bool cheerMayRepeat = false;

    /// The run's registration of its sound manager (a run object of the engine).
    struct Registration {
        Ref<SoundManager> instance;
        bool isInstantiated = false;
    };
    static Registration& registration(Engine& e);

    /// Registers the first manager (see `instance`) and gives it its button-click channel.
    void awake() override;

    /// The name of the button-click channel's node.
    static constexpr const char* kClickChannel = "buttonclick";
    /// Plays `buttonClick` once on the button-click channel (over a click still sounding).
    void PlayClick();
    /// When set (the game's --log-sounds), every clip played and every volume the switches
    /// apply is written to the log at information level, with its channel's name.
    static inline bool logSounds = false;

    /// Plays `x` once on the effect channel, over whatever still sounds there.
    void PlayEffect(const ClipRef& x);
    /// Stops every effect still sounding and clears the effect channel's clip.
    void StopEffect();

    // Each sets its channel's clip to `x` and starts it from the beginning.
    void PlayLoop(const ClipRef& x);
    void PlayLoop1(const ClipRef& x);
    void PlayLoop2(const ClipRef& x);
    void PlayLoop3(const ClipRef& x);
    void PlayLoop4(const ClipRef& x);
    void PlayLoop5(const ClipRef& x);
    void PlayLoop6(const ClipRef& x);
    void PlayLoopEffect(const ClipRef& x);
    void PlayLoopEffect1(const ClipRef& x);
    void PlayLoopEffect2(const ClipRef& x);
    void PlayLoopEffect3(const ClipRef& x);
    void PlayLoopEffect4(const ClipRef& x);
    void PlayLoopEffect5(const ClipRef& x);
    void PlayLoopEffect6(const ClipRef& x);

    // Each stops its channel and clears its clip.
    void StopLoop();
    void StopLoop1();
    void StopLoop2();
    void StopLoop3();
    void StopLoop4();
    void StopLoop5();
    void StopLoop6();
    void StopLoopEffect();
    void StopLoopEffect1();
    void StopLoopEffect2();
    void StopLoopEffect3();
    void StopLoopEffect4();
    void StopLoopEffect5();
    void StopLoopEffect6();

    /// Stops loop channels 1 to 6, then effect-loop channels 0 to 6; the music on loop 0 goes on.
    void StopKitchenLoops();
    /// The voice of the next cheer, with one draw of the engine's random numbers: uniformly one
    /// of `cheerUpSounds` other than the last one this chose (any of them with
    /// `cheerMayRepeat`, for the first cheer, or when the last is no longer listed); null if the
    /// list is empty.
    ClipRef randomCheerUp();

    /// Volume `v` on every child of the first SoundManager found except "loopsound".
    static void applyEffectsVolume(Engine& engine, float v);
    /// Volume `v` on the child "loopsound" of the first SoundManager found.
    static void applyMusicVolume(Engine& engine, float v);
    /// The settings panel's pause: volume 0 on every effect channel of the first SoundManager
    /// found but the button-click channel, which gets `clickVolume` (the effects switch's).
    static void applyPausedVolume(Engine& engine, float clickVolume);

    static const ComponentType& type();

  private:
    // Each child's channel as applyVolume reaches it every frame, found again only when a
    // component has been added since, the children changed or a channel went.
    struct ChildChannel {
        Ref<SceneNode> node;
        Ref<SoundChannel> channel;
        bool hadChannel;
        bool music;
        bool click;
    };
    std::vector<ChildChannel> childChannels_;
    uint64_t childChannelsAt_ = ~uint64_t(0);  // engine.componentsRegistered() when found
    const std::vector<ChildChannel>& childChannels();
    Ref<SoundChannel> clickSource_;
    ClipRef lastCheer_;
    std::optional<Material> pouring_;
    /// `x`, or the pour clip of the material being poured when `x` is a pour clip (PourOf).
    const ClipRef& asPoured(const ClipRef& x) const;
    void playLoop(const Ref<SoundChannel>& ch, const ClipRef& x) { play(ch, asPoured(x)); }
    static void play(const Ref<SoundChannel>& ch, const ClipRef& x);
    static void stop(const Ref<SoundChannel>& ch);
    /// `v` on the music channel (`music`) or on every other channel; the click channel gets
    /// `clickVolume` instead when that is not negative.
    static void applyVolume(Engine& engine, float v, bool music, float clickVolume = -1);
    static void logPlay(const SoundChannel& ch, const ClipRef& x);
};

}  // namespace kk
