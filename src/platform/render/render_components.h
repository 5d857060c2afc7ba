#pragma once
// Things that draw outside the UI images: sprite renderers and particle effects.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/assets.h"

namespace kk {

class SpriteRenderer : public Component {
  public:
    SpriteRef sprite;
    Rgba color;
    Vec2 size{1, 1};  // world units
    int sortingOrder = 0;
    static const ComponentType& type();
};

/// A particle emitter whose look is scene data. Stop ends emission; live particles fade out.
class ParticleEffect : public Component {
  public:
    /// The most particles one effect may keep, and emit in one burst, from a scene file: a
    /// phone draws a few thousand small sprites a frame, not more.
    static constexpr int kMaxParticles = 4096;
    /// The highest emission rate (particles per second) a scene file may ask for: a second of
    /// emission then fills at most the largest effect.
    static constexpr float kMaxRate = 4096;

    struct Settings {
        float rate = 20;     // particles per second while playing
        int burst = 0;       // particles emitted at once on play
        float duration = 1;  // seconds of emission; <= 0 emits until stopped
        bool loop = false;
        float lifetime = 1;
        float speed = 2;
        float spreadDegrees = 360;
        float directionDegrees = 90;  // 0 = +x, 90 = up
        Vec3 gravity{0, -2, 0};
        float startSize = 0.3f;
        float endSize = 0.1f;
        Rgba startColor{1, 1, 1, 1};
        Rgba endColor{1, 1, 1, 0};
        SpriteRef sprite;
        int sortingOrder = 30;
        int maxParticles = 300;
    } settings;
    bool playOnAwake = false;

    struct Particle {
        Vec3 pos, vel;
        float age, life;
    };

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void start() override;
    void update() override;
    static const ComponentType& type();

  private:
    void emit(int n);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitted_ = 0;
    float playTime_ = 0;
};

}  // namespace kk
