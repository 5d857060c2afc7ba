/*
 * Describes the platform's component classes to the scene loader and enters them in a registry.
 * Each type() builds its description on the first call, in a function-local static, and returns
 * that same object afterwards, so references to it stay valid while the program runs. The strings
 * are the keys of the scene file: changing one changes the file format, while the C++ member
 * behind it can be renamed freely. registerPlatformComponents() ties the descriptions together,
 * including two that are defined beside their own classes.
 */
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"
#include "platform/render/render_components.h"
#include "platform/render/sprite_cutouts.h"
#include "platform/scene_data/fields.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/ui_components.h"

namespace kk {

const ComponentType& SortingGroup::type() {
    // field() picks the reader from the member's C++ type, so changing that type also changes
    // which JSON values the key accepts.
    static const ComponentType t = TypeBuilder<SortingGroup>("SortingGroup")
                                       .field("sortingOrder", &SortingGroup::sortingOrder)
                                       .build();
    return t;
}

const ComponentType& Canvas::type() {
    static const ComponentType t =
        TypeBuilder<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder).build();
    return t;
}

const ComponentType& UiImage::type() {
    // Only the members listed here can be set by key. The image's `hitFilter` is left out because
    // it is a pointer to a live object, set at run time by SpriteCutouts::awake().
    static const ComponentType t = TypeBuilder<UiImage>("UiImage")
                                       .field("sprite", &UiImage::sprite)
                                       .field("color", &UiImage::color)
                                       .field("raycastTarget", &UiImage::raycastTarget)
                                       .build();
    return t;
}

const ComponentType& Button::type() {
    static const ComponentType t =
        TypeBuilder<Button>("Button").field("interactable", &Button::interactable).build();
    return t;
}

const ComponentType& BoxCollider::type() {
    static const ComponentType t = TypeBuilder<BoxCollider>("BoxCollider")
                                       .field("center", &BoxCollider::center)
                                       .field("size", &BoxCollider::size)
                                       .field("isTrigger", &BoxCollider::isTrigger)
                                       .build();
    return t;
}

const ComponentType& SpriteRenderer::type() {
    // The member types decide the accepted forms: `sprite` takes a picture name or null, `color` a
    // hex string or a list of 3 or 4 channels, and `size` exactly two numbers.
    static const ComponentType t = TypeBuilder<SpriteRenderer>("SpriteRenderer")
                                       .field("sprite", &SpriteRenderer::sprite)
                                       .field("color", &SpriteRenderer::color)
                                       .field("size", &SpriteRenderer::size)
                                       .field("sortingOrder", &SpriteRenderer::sortingOrder)
                                       .build();
    return t;
}

namespace {
// C++ has no single member pointer that reaches a member of a nested struct, so this accessor
// returns the reference instead. With the member as a template argument, each setting gets a plain
// function of its own, which is what fieldAt() takes: settingsField<&PS::rate> is a function from
// ParticleEffect& to float&.
template <auto Member>
auto& settingsField(ParticleEffect& p) {
    return p.settings.*Member;
}
using PS = ParticleEffect::Settings;
}  // namespace

const ComponentType& ParticleEffect::type() {
    // The settings appear flat in the file, next to playOnAwake, and two keys are shorter than
    // their members: `spread` and `direction`. The bounded keys refuse a bad value instead of
    // clamping it: a rate of 5000 gives "outside 0..4096" and leaves the setting as it was. Both
    // bounds must have exactly the member's type, since one template parameter is deduced from all
    // three arguments; hence 0.0f for the rate and 0 for the counts.
    static const ComponentType t =
        TypeBuilder<ParticleEffect>("ParticleEffect")
            .field("playOnAwake", &ParticleEffect::playOnAwake)
            .fieldAt("rate", &settingsField<&PS::rate>, 0.0f, ParticleEffect::kMaxRate)
            .fieldAt("burst", &settingsField<&PS::burst>, 0, ParticleEffect::kMaxParticles)
            .fieldAt("duration", &settingsField<&PS::duration>)
            .fieldAt("loop", &settingsField<&PS::loop>)
            .fieldAt("lifetime", &settingsField<&PS::lifetime>)
            .fieldAt("speed", &settingsField<&PS::speed>)
            .fieldAt("spread", &settingsField<&PS::spreadDegrees>)
            .fieldAt("direction", &settingsField<&PS::directionDegrees>)
            .fieldAt("gravity", &settingsField<&PS::gravity>)
            .fieldAt("startSize", &settingsField<&PS::startSize>)
            .fieldAt("endSize", &settingsField<&PS::endSize>)
            .fieldAt("startColor", &settingsField<&PS::startColor>)
            .fieldAt("endColor", &settingsField<&PS::endColor>)
            .fieldAt("sprite", &settingsField<&PS::sprite>)
            .fieldAt("sortingOrder", &settingsField<&PS::sortingOrder>)
            .fieldAt("maxParticles", &settingsField<&PS::maxParticles>, 0,
                     ParticleEffect::kMaxParticles)
            .build();
    return t;
}

const ComponentType& SoundChannel::type() {
    static const ComponentType t = TypeBuilder<SoundChannel>("SoundChannel")
                                       .field("clip", &SoundChannel::clip)
                                       .field("loop", &SoundChannel::loop)
                                       .field("volume", &SoundChannel::volume)
                                       .build();
    return t;
}

void registerPlatformComponents(ComponentRegistry& r) {
    // Having a type() is not enough: a new platform component must also be added to this list to
    // be registered here. The list holds pointers because an initializer list cannot hold
    // references, and taking them builds any description not yet built.
    for (const ComponentType* t :
         {&Canvas::type(), &SortingGroup::type(), &UiImage::type(), &Button::type(),
          &BoxCollider::type(), &SpriteRenderer::type(), &ParticleEffect::type(),
          &SoundChannel::type(), &FrameAnimation::type(), &SpriteCutouts::type()})
        r.add(*t);
}

}  // namespace kk
