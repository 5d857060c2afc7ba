/*
 * Plays the game's sounds through channels on child nodes and sets those channels' volumes. A loop
 * request goes through playLoop, which may swap a pour clip for that of the material being poured,
 * and then to play(), which replaces what the channel had. Effects and clicks are one-shots and
 * skip that swap. The volume setters are static: they find a manager through the engine and walk
 * its cached list of child channels, which is rebuilt when it no longer matches the node's
 * children. The first manager to wake registers itself with the run and outlives its scene.
 */
#include "shell/sound_manager.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"

namespace kk {

// Kept by the engine's run and not in a static variable, so the mark and the instance belong to
// one run.
SoundManager::Registration& SoundManager::registration(Engine& e) { return e.run<Registration>(); }

void SoundManager::awake() {
    Registration& r = registration(engine());
    // A later manager stops here: it is not kept across scene loads and gets no click channel, so
    // its PlayClick falls back to the effect channel.
    if (r.isInstantiated) return;
    r.instance = this;
    engine().dontDestroyOnLoad(node());
    r.isInstantiated = true;
    // A child of the kept node, so it lasts as long as the manager does. Its name is what
    // childChannels() later recognises it by.
    SceneNode& click = engine().createNode(kClickChannel, &node());
    clickSource_ = &click.addComponent<SoundChannel>();
}

// The volume is cut to four characters: 0.5 becomes "0.500000" and is logged as "0.50". A null
// clip logs nothing.
void SoundManager::logPlay(const SoundChannel& ch, const ClipRef& x) {
    if (logSounds && x)
        ch.engine().log().sound("sound: " + x->name + " on " + ch.node().name + " at volume " +
                                std::to_string(ch.volume).substr(0, 4));
}

void SoundManager::PlayClick() {
    SoundChannel* c = clickSource_.get();
    if (!c) c = effectSource.get();  // a manager that never registered has none of its own
    if (!c || !buttonClick) return;
    logPlay(*c, buttonClick);
    c->playOneShot(buttonClick);
}

// A null clip acts as a stop, so asking a loop channel for an unset clip silences it and does not
// leave the old loop running.
void SoundManager::play(const Ref<SoundChannel>& ch, const ClipRef& x) {
    SoundChannel* c = ch.get();
    if (!c) return;
    c->clip = x;
    logPlay(*c, x);
    if (x)
        c->play();  // from the start, replacing what the channel played
    else
        c->stop();
}

void SoundManager::stop(const Ref<SoundChannel>& ch) {
    SoundChannel* c = ch.get();
    if (!c) return;
    // An idle channel is left alone.
    if (c->clip || c->isPlaying()) c->stop();
    // With the clip cleared, a repeated stop finds an idle channel and does nothing more.
    c->clip = nullptr;
}

// The clip is passed on as it is: a living PourOf changes loop channels only.
void SoundManager::PlayEffect(const ClipRef& x) {
    if (SoundChannel* c = effectSource.get()) {
        logPlay(*c, x);
        c->playOneShot(x);
    }
}

// Stops the channel without the idle test that stop() makes first.
void SoundManager::StopEffect() {
    if (SoundChannel* c = effectSource.get()) {
        c->stop();
        c->clip = nullptr;
    }
}

// The loop starters share one path: asPoured chooses the clip, then play() sets it and starts the
// channel. The name without a number is channel 0 of its group.
void SoundManager::PlayLoop(const ClipRef& x) { playLoop(loopSource, x); }
void SoundManager::PlayLoop1(const ClipRef& x) { playLoop(loopSource1, x); }
void SoundManager::PlayLoop2(const ClipRef& x) { playLoop(loopSource2, x); }
void SoundManager::PlayLoop3(const ClipRef& x) { playLoop(loopSource3, x); }
void SoundManager::PlayLoop4(const ClipRef& x) { playLoop(loopSource4, x); }
void SoundManager::PlayLoop5(const ClipRef& x) { playLoop(loopSource5, x); }
void SoundManager::PlayLoop6(const ClipRef& x) { playLoop(loopSource6, x); }
void SoundManager::PlayLoopEffect(const ClipRef& x) { playLoop(effectloopSource, x); }
void SoundManager::PlayLoopEffect1(const ClipRef& x) { playLoop(effectloopSource1, x); }
void SoundManager::PlayLoopEffect2(const ClipRef& x) { playLoop(effectloopSource2, x); }
void SoundManager::PlayLoopEffect3(const ClipRef& x) { playLoop(effectloopSource3, x); }
void SoundManager::PlayLoopEffect4(const ClipRef& x) { playLoop(effectloopSource4, x); }
void SoundManager::PlayLoopEffect5(const ClipRef& x) { playLoop(effectloopSource5, x); }
void SoundManager::PlayLoopEffect6(const ClipRef& x) { playLoop(effectloopSource6, x); }

// Returns a reference to the member itself, so it is valid only while this manager lives. Pieces
// leave the switch and share the final return, which gives every path a value.
const ClipRef& SoundManager::pourClipOf(Material m) const {
    switch (m) {
        case Material::water:
            return waterPourOut;
        case Material::oil:
            return oilPouring;
        case Material::powder:
            return flourPouring;
        case Material::sauce:
            return souceAddition;
        case Material::pieces:
            break;
    }
    return piecesPouring;
}

// The three liquids share one splash; powder and pieces have their own clips.
const ClipRef& SoundManager::dropClipOf(Material m) const {
    switch (m) {
        case Material::water:
        case Material::oil:
        case Material::sauce:
            return dropSplash;
        case Material::powder:
            return dropPuff;
        case Material::pieces:
            break;
    }
    return dropPlop;
}

// With oil being poured, a request for `waterPourOut` gives `oilPouring`, while `bgSound` comes
// back unchanged. If `oilPouring` is unset, the water clip plays after all. The early return for a
// null `x` matters: null would equal any unset pour clip, and a request meant to silence the
// channel would start a pour instead.
const ClipRef& SoundManager::asPoured(const ClipRef& x) const {
    if (!pouring_ || !x) return x;
    const bool pour = x == waterPourOut || x == oilPouring || x == flourPouring ||
                      x == souceAddition || x == piecesPouring;
    const ClipRef& as = pourClipOf(*pouring_);
    return pour && as ? as : x;
}

void SoundManager::StopLoop() { stop(loopSource); }
void SoundManager::StopLoop1() { stop(loopSource1); }
void SoundManager::StopLoop2() { stop(loopSource2); }
void SoundManager::StopLoop3() { stop(loopSource3); }
void SoundManager::StopLoop4() { stop(loopSource4); }
void SoundManager::StopLoop5() { stop(loopSource5); }
void SoundManager::StopLoop6() { stop(loopSource6); }
void SoundManager::StopLoopEffect() { stop(effectloopSource); }
void SoundManager::StopLoopEffect1() { stop(effectloopSource1); }
void SoundManager::StopLoopEffect2() { stop(effectloopSource2); }
void SoundManager::StopLoopEffect3() { stop(effectloopSource3); }
void SoundManager::StopLoopEffect4() { stop(effectloopSource4); }
void SoundManager::StopLoopEffect5() { stop(effectloopSource5); }
void SoundManager::StopLoopEffect6() { stop(effectloopSource6); }

// The effect channel is not touched either, so a one-shot still sounding plays to its end. The
// loading screen calls this as it starts.
void SoundManager::StopKitchenLoops() {
    StopLoop1();
    StopLoop2();
    StopLoop3();
    StopLoop4();
    StopLoop5();
    StopLoop6();
    StopLoopEffect();
    StopLoopEffect1();
    StopLoopEffect2();
    StopLoopEffect3();
    StopLoopEffect4();
    StopLoopEffect5();
    StopLoopEffect6();
}

ClipRef SoundManager::randomCheerUp() {
    const int n = static_cast<int>(cheerUpSounds.size());
    if (n == 0) return nullptr;
    // Stays -1 when nothing has to be left out: repeats are allowed, the list holds one voice, no
    // cheer came before, or the last one is no longer listed.
    int last = -1;
    for (int i = 0; i < n && !cheerMayRepeat && n > 1; ++i)
        if (lastCheer_ && cheerUpSounds[static_cast<size_t>(i)] == lastCheer_) last = i;
    // One draw either way, so whatever else the run draws stays where it was.
    int pick;
    if (last < 0) {
        pick = engine().random().range(n);
    } else {
        // Draws from one fewer and steps over the last voice, which keeps the others equally
        // likely. With four voices and last = 1, the draws 0, 1 and 2 become 0, 2 and 3.
        pick = engine().random().range(n - 1);
        if (pick >= last) ++pick;
    }
    lastCheer_ = cheerUpSounds[static_cast<size_t>(pick)];
    return lastCheer_;
}

// Checks the cached list against the node's children and returns it if it still fits, since the
// volume setters ask for it every frame. The reference holds until the next call that rebuilds the
// list.
const std::vector<SoundManager::ChildChannel>& SoundManager::childChannels() {
    const auto& children = node().children();
    // The component count catches a channel added to a child that had none, which neither the
    // number of children nor their identity would show.
    bool same = childChannelsAt_ == engine().componentsRegistered() &&
                childChannels_.size() == children.size();
    for (size_t i = 0; same && i < children.size(); ++i) {
        // Entries are compared by position, so reordered children also force a rebuild. A child
        // that never had a channel still fits; one whose channel is gone or about to be destroyed
        // does not.
        const ChildChannel& c = childChannels_[i];
        const SoundChannel* ch = c.channel.get();
        same =
            c.node.get() == children[i].get() && (!c.hadChannel || (ch && !ch->destroyPending()));
    }
    if (same) return childChannels_;
    childChannels_.clear();
    // Children without a channel get an entry too, because the check above needs one entry per
    // child in the same order. Names are read only here, so the music and click flags are those of
    // the last rebuild.
    for (auto& child : children) {
        SoundChannel* ch = child->getComponent<SoundChannel>();
        childChannels_.push_back({NodeRef(child.get()), Ref<SoundChannel>(ch), ch != nullptr,
                                  child->name == "loopsound", child->name == kClickChannel});
    }
    childChannelsAt_ = engine().componentsRegistered();
    return childChannels_;
}

// Looks the manager up with findFirst and not through the registration, and does nothing if there
// is none.
void SoundManager::applyVolume(Engine& engine, float v, bool music, float clickVolume) {
    SoundManager* m = engine.findFirst<SoundManager>();
    if (!m) return;
    for (const ChildChannel& c : m->childChannels()) {
        if (c.music != music) continue;
        SoundChannel* ch = c.channel.get();
        // Zero is a real click volume, so only a negative value means "none given". A pause with
        // `clickVolume` 1 sets the click channel to 1 and the other effect channels to 0; the
        // music was skipped above.
        const float want = clickVolume >= 0 && c.click ? clickVolume : v;
        // Applied every frame: the backend hears only changes.
        if (ch && ch->volume != want) {
            ch->setVolume(want);
            if (logSounds)
                engine.log().sound("sound: " + c.node->name + " volume " +
                                   std::to_string(want).substr(0, 4));
        }
    }
}

void SoundManager::applyEffectsVolume(Engine& engine, float v) { applyVolume(engine, v, false); }
void SoundManager::applyMusicVolume(Engine& engine, float v) { applyVolume(engine, v, true); }
// The 0 is for the effect channels; passing false for `music` leaves the music volume as it was.
void SoundManager::applyPausedVolume(Engine& engine, float clickVolume) {
    applyVolume(engine, 0, false, clickVolume);
}

const ComponentType& SoundManager::type() {
    using S = SoundManager;
    // Built once, on the first call. The click channel, the last cheer and the material being
    // poured are not listed, as the manager sets them itself while running.
    static const ComponentType t = TypeBuilder<S>("SoundManager")
                                       .field("effectSource", &S::effectSource)
                                       .field("loopSource", &S::loopSource)
                                       .field("loopSource1", &S::loopSource1)
                                       .field("loopSource2", &S::loopSource2)
                                       .field("loopSource3", &S::loopSource3)
                                       .field("loopSource4", &S::loopSource4)
                                       .field("loopSource5", &S::loopSource5)
                                       .field("loopSource6", &S::loopSource6)
                                       .field("effectloopSource", &S::effectloopSource)
                                       .field("effectloopSource1", &S::effectloopSource1)
                                       .field("effectloopSource2", &S::effectloopSource2)
                                       .field("effectloopSource3", &S::effectloopSource3)
                                       .field("effectloopSource4", &S::effectloopSource4)
                                       .field("effectloopSource5", &S::effectloopSource5)
                                       .field("effectloopSource6", &S::effectloopSource6)
                                       .field("buttonClick", &S::buttonClick)
                                       .field("bgSound", &S::bgSound)
                                       .field("gasStoveBurn", &S::gasStoveBurn)
                                       .field("flourPouring", &S::flourPouring)
                                       .field("oilPouring", &S::oilPouring)
                                       .field("waterPourOut", &S::waterPourOut)
                                       .field("souceAddition", &S::souceAddition)
                                       .field("pettyBacking", &S::pettyBacking)
                                       .field("eggShell", &S::eggShell)
                                       .field("wiskMixing", &S::wiskMixing)
                                       .field("rollingPan", &S::rollingPan)
                                       .field("souceSpreading", &S::souceSpreading)
                                       .field("knifeCutting2", &S::knifeCutting2)
                                       .field("taptoEatSound", &S::taptoEatSound)
                                       .field("pickUpSound", &S::pickUpSound)
                                       .field("putBackSound", &S::putBackSound)
                                       .field("dropSplash", &S::dropSplash)
                                       .field("dropPuff", &S::dropPuff)
                                       .field("dropPlop", &S::dropPlop)
                                       .field("piecesPouring", &S::piecesPouring)
                                       .field("cheerUpSounds", &S::cheerUpSounds)
                                       .field("cheerMayRepeat", &S::cheerMayRepeat)
                                       .build();
    return t;
}

}  // namespace kk
