#pragma once
// Ease curves for tweens: map normalised time to eased progress, and name them for scene files.
#include <optional>
#include <string_view>

namespace kk {

enum class Ease : int {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Shake,
    Count
};

/// Maps normalised time t in [0,1] to eased progress; pure, defined for t outside [0,1] by
/// clamping. Every curve returns exactly 0 at t <= 0 and exactly 1 at t >= 1 (NaN counts as 0).
float ease(Ease e, float t);

/// Name used in scene files, e.g. "linear", "easeInQuad", "easeOutBack", "easeInOutElastic",
/// "spring", "shake". Empty for values outside the enum.
std::string_view easeName(Ease e);

/// Parses such a name (case-sensitive); std::nullopt for unknown names.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace kk
