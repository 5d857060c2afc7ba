/*
 * Reads tween records from scene data and plays them on the component's own node. The codecs turn
 * JSON into `TweenProperties`, each returning an empty string on success or a message saying what
 * was wrong. `onEnable` sends the records marked `OnStartPlay` through `PlayTween`, the same entry
 * point that callers use with an index. `PlayTween` picks a routine by tween type; the routine
 * waits out the record's delay, applies any starting value, then hands the motion to the engine's
 * tweens and sets the ease on them.
 */
#include "interaction/ui_animator.h"

#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"

namespace kk {

template <>
struct EnumNames<TweenType> {
    // A new tween type needs a name here and a case in `PlayTween`, whose switch has no default
    // and would start nothing for it.
    static std::vector<std::pair<std::string_view, TweenType>> values() {
        return {{"position", TweenType::position},
                {"rotation", TweenType::rotation},
                {"scale", TweenType::scale}};
    }
};

/// An ease curve by its name ("easeInOutBack") or its number in the Ease enumeration.
template <>
struct FieldCodec<Ease> {
    static std::string read(Ease& out, const Json& j, LoadContext&) {
        if (j.is_string()) {
            if (auto e = easeFromName(j.get<std::string>())) return out = *e, std::string();
            std::string shown = j.get<std::string>().substr(0, 40);
            return "unknown ease \"" + shown + "\"";
        }
        if (j.is_number_integer()) {
            // The range is checked on the 64-bit value before the cast, so a negative or huge
            // number is refused instead of becoming an invalid `Ease`; `Ease::Count` itself is
            // refused too.
            int64_t v = j.get<int64_t>();
            if (v >= 0 && v < static_cast<int64_t>(Ease::Count))
                return out = static_cast<Ease>(v), std::string();
            return "ease number out of range";
        }
        return "expected an ease name or number";
    }
};

/// One record, as an object whose keys are the record's field names; absent keys keep defaults.
template <>
struct FieldCodec<TweenProperties> {
    static std::string read(TweenProperties& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) return "expected a tween record";
        // Starting from a fresh record keeps old values from showing through absent keys:
        // {"tweenType": "scale", "time": 0.5} still gets no delay and the `InOutBack` ease. After
        // an error, `out` holds the keys read so far.
        out = TweenProperties{};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            std::string e;
            if (k == "tweenType")
                e = FieldCodec<TweenType>::read(out.tweenType, *it, ctx);
            else if (k == "initialVector")
                e = FieldCodec<Vec3>::read(out.initialVector, *it, ctx);
            else if (k == "finalVector")
                e = FieldCodec<Vec3>::read(out.finalVector, *it, ctx);
            else if (k == "waitInStart")
                e = FieldCodec<float>::read(out.waitInStart, *it, ctx);
            else if (k == "time")
                e = FieldCodec<float>::read(out.time, *it, ctx);
            else if (k == "animationType")
                e = FieldCodec<Ease>::read(out.animationType, *it, ctx);
            else if (k == "OnStartPlay")
                e = FieldCodec<bool>::read(out.OnStartPlay, *it, ctx);
            else if (k == "SuddenMove")
                e = FieldCodec<bool>::read(out.SuddenMove, *it, ctx);
            else
                e = "unknown key";
            // The first bad key ends the reading, and its name goes before the message, as in
            // "animationType: ease number out of range".
            if (!e.empty()) return k.substr(0, 40) + ": " + e;
        }
        return {};
    }
};

const ComponentType& UIAnimator::type() {
    // Only the record list is registered as a field; `rectTransform` is filled at run time by
    // `onEnable`.
    static const ComponentType t = TypeBuilder<UIAnimator>("UIAnimator")
                                       .field("tweenProperties", &UIAnimator::tweenProperties)
                                       .build();
    return t;
}

void UIAnimator::onEnable() {
    for (size_t i = 0; i < tweenProperties.size(); ++i)
        if (tweenProperties[i].OnStartPlay) PlayTween(static_cast<int>(i));
    rectTransform = node().hasRect() ? &node() : nullptr;
}

void UIAnimator::PlayTween(int i) {
    if (i < 0 || static_cast<size_t>(i) >= tweenProperties.size()) {
        engine().log().fault("UIAnimator on " + node().path() + " has no tween " +
                             std::to_string(i));
        return;
    }
    const TweenProperties& p = tweenProperties[static_cast<size_t>(i)];
    switch (p.tweenType) {
        case TweenType::position:
            startRoutine(PositionTween(p));
            break;
        case TweenType::rotation:
            startRoutine(RotationTween(p));
            break;
        case TweenType::scale:
            startRoutine(ScaleTween(p));
            break;
    }
}

// The routines take their record by value: the list may change while they wait.

Routine UIAnimator::PositionTween(TweenProperties p) {
    co_await waitSeconds(p.waitInStart);
    SceneNode& n = node();
    // Placed in world coordinates, tweened in anchored ones: the authored values are of both kinds.
    if (p.SuddenMove) n.setWorldPosition(p.initialVector);
    TweenEngine& tw = engine().tweens();
    // Each axis is a tween of its own, so the ease has to be set on all three for the element to
    // keep to one curve.
    for (TweenHandle h :
         {tw.anchoredXTo(&n, p.finalVector.x, p.time), tw.anchoredYTo(&n, p.finalVector.y, p.time),
          tw.anchoredZTo(&n, p.finalVector.z, p.time)})
        if (Tween* t = tw.get(h)) t->setEase(p.animationType);
}

Routine UIAnimator::RotationTween(TweenProperties p) {
    co_await waitSeconds(p.waitInStart);
    SceneNode& n = node();
    if (p.SuddenMove) n.setLocalEuler(p.initialVector);
    TweenEngine& tw = engine().tweens();
    if (Tween* t = tw.get(tw.rotateTo(&n, p.finalVector, p.time))) t->setEase(p.animationType);
}

Routine UIAnimator::ScaleTween(TweenProperties p) {
    co_await waitSeconds(p.waitInStart);
    SceneNode& n = node();
    // Unlike the other two routines, this one jumps to `initialVector` whatever `SuddenMove` says,
    // and only after the wait: with a delay of 0.5 and a time of 1, the old scale stays for half a
    // second and the final one is reached at about 1.5.
    n.setLocalScale(p.initialVector);
    TweenEngine& tw = engine().tweens();
    if (Tween* t = tw.get(tw.scaleTo(&n, p.finalVector, p.time))) t->setEase(p.animationType);
}

}  // namespace kk
