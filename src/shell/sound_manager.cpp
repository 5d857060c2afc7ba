#include "shell/sound_manager.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"

namespace kk {

SoundManager::Registration& SoundManager::registration(Engine& e) { return e.run<Registration>(); }

void SoundManager::awake() {
    Registration& r = registration(engine());
    if (r.isInstantiated) return;
    r.instance = this;
    engine().dontDestroyOnLoad(node());
    r.isInstantiated = true;
    SceneNode& click = engine().createNode(kClickChannel, &node());
    clickSource_ = &click.addComponent<SoundChannel>();
}

void SoundManager::logPlay(const SoundChannel& ch, const ClipRef& x) {
    if (logSounds && x)
        ch.engine().log().info("sound: " + x->name + " on " + ch.node().name + " at volume " +
                               std::to_string(ch.volume).substr(0, 4));
}

void SoundManager::PlayClick() {
    SoundChannel* c = clickSource_.get();
    if (!c) c = effectSource.get();  // a manager that never registered has none of its own
    if (!c || !buttonClick) return;
    logPlay(*c, buttonClick);
    c->playOneShot(buttonClick);
}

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
    c->clip = nullptr;
}

void SoundManager::PlayEffect(const ClipRef& x) {
    if (SoundChannel* c = effectSource.get()) {
        logPlay(*c, x);
        c->playOneShot(x);
    }
}

void SoundManager::StopEffect() {
    if (SoundChannel* c = effectSource.get()) {
        c->stop();
        c->clip = nullptr;
    }
}

void SoundManager::PlayLoop(const ClipRef& x) { play(loopSource, x); }
void SoundManager::PlayLoop1(const ClipRef& x) { play(loopSource1, x); }
void SoundManager::PlayLoop2(const ClipRef& x) { play(loopSource2, x); }
void SoundManager::PlayLoop3(const ClipRef& x) { play(loopSource3, x); }
void SoundManager::PlayLoop4(const ClipRef& x) { play(loopSource4, x); }
void SoundManager::PlayLoop5(const ClipRef& x) { play(loopSource5, x); }
void SoundManager::PlayLoop6(const ClipRef& x) { play(loopSource6, x); }
void SoundManager::PlayLoopEffect(const ClipRef& x) { play(effectloopSource, x); }
void SoundManager::PlayLoopEffect1(const ClipRef& x) { play(effectloopSource1, x); }
void SoundManager::PlayLoopEffect2(const ClipRef& x) { play(effectloopSource2, x); }
void SoundManager::PlayLoopEffect3(const ClipRef& x) { play(effectloopSource3, x); }
void SoundManager::PlayLoopEffect4(const ClipRef& x) { play(effectloopSource4, x); }
void SoundManager::PlayLoopEffect5(const ClipRef& x) { play(effectloopSource5, x); }
void SoundManager::PlayLoopEffect6(const ClipRef& x) { play(effectloopSource6, x); }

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
    if (cheerUpSounds.empty()) return nullptr;
    return cheerUpSounds[static_cast<size_t>(
        engine().random().range(static_cast<int>(cheerUpSounds.size())))];
}

const std::vector<SoundManager::ChildChannel>& SoundManager::childChannels() {
    const auto& children = node().children();
    bool same = childChannelsAt_ == engine().componentsRegistered() &&
                childChannels_.size() == children.size();
    for (size_t i = 0; same && i < children.size(); ++i) {
        const ChildChannel& c = childChannels_[i];
        const SoundChannel* ch = c.channel.get();
        same =
            c.node.get() == children[i].get() && (!c.hadChannel || (ch && !ch->destroyPending()));
    }
    if (same) return childChannels_;
    childChannels_.clear();
    for (auto& child : children) {
        SoundChannel* ch = child->getComponent<SoundChannel>();
        childChannels_.push_back({NodeRef(child.get()), Ref<SoundChannel>(ch), ch != nullptr,
                                  child->name == "loopsound", child->name == kClickChannel});
    }
    childChannelsAt_ = engine().componentsRegistered();
    return childChannels_;
}

void SoundManager::applyVolume(Engine& engine, float v, bool music, float clickVolume) {
    SoundManager* m = engine.findFirst<SoundManager>();
    if (!m) return;
    for (const ChildChannel& c : m->childChannels()) {
        if (c.music != music) continue;
        SoundChannel* ch = c.channel.get();
        const float want = clickVolume >= 0 && c.click ? clickVolume : v;
        // Applied every frame: the backend hears only changes.
        if (ch && ch->volume != want) {
            ch->setVolume(want);
            if (logSounds)
                engine.log().info("sound: " + c.node->name + " volume " +
                                  std::to_string(want).substr(0, 4));
        }
    }
}

void SoundManager::applyEffectsVolume(Engine& engine, float v) { applyVolume(engine, v, false); }
void SoundManager::applyMusicVolume(Engine& engine, float v) { applyVolume(engine, v, true); }
void SoundManager::applyPausedVolume(Engine& engine, float clickVolume) {
    applyVolume(engine, 0, false, clickVolume);
}

const ComponentType& SoundManager::type() {
    using S = SoundManager;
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
                                       .field("cheerUpSounds", &S::cheerUpSounds)
                                       .build();
    return t;
}

}  // namespace kk
