/*
 * Runs the particle simulation: play() restarts the emission clock and fires the burst, and
 * update() emits what the rate calls for, then ages, moves and drops particles. Emission and
 * motion are separate, so live particles go on after stop().
 */
#include "platform/render/render_components.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace kk {

void ParticleEffect::start() {
    if (playOnAwake) play();
}

void ParticleEffect::play() {
    playing_ = true;
    playTime_ = 0;
    emitted_ = 0;
    emit(settings.burst);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::emit(int n) {
    Random& rnd = engine().random();
    Vec3 origin = node().worldPosition();
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
        float half = settings.spreadDegrees * 0.5f;
        float a = (settings.directionDegrees + rnd.range(-half, half)) * kPi / 180.0f;
        float sp = settings.speed * rnd.range(0.6f, 1.0f);
        particles_.push_back({origin,
                              {std::cos(a) * sp, std::sin(a) * sp, 0},
                              0,
                              settings.lifetime * rnd.range(0.7f, 1.0f)});
    }
}

void ParticleEffect::update() {
    float dt = engine().clock().deltaTime();
    if (playing_) {
        playTime_ += dt;
        float want = settings.rate * playTime_;
        // Whole particles still owed: at rate 20, playTime_ 0.13 and 2 emitted, 2.6 - 2 truncates
        // to 0, and the fraction stays owed for a later frame.
        int n = static_cast<int>(want - emitted_);
        if (n > 0) {
            emit(n);
            // Counts all n even when maxParticles held some back, so no backlog bursts out later.
            emitted_ += static_cast<float>(n);
        }
        if (settings.duration > 0 && playTime_ >= settings.duration) {
            if (settings.loop) {
                playTime_ = 0;
                emitted_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.vel += settings.gravity * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace kk
