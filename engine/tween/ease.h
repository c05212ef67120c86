#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack
};

/// The ease every tween uses unless told otherwise. One place, on purpose:
/// the game's motions were tuned with a quick start and a soft landing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1]; Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
