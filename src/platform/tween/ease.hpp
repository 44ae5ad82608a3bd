#pragma once

namespace engine {

// The shape of a tween's progress over its duration.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
  InBack,
  OutBounce,
  OutElastic,
  InOutSine,
};

// Every ease, in declaration order, for tools and tests that walk them all.
inline constexpr Ease kAllEases[] = {
    Ease::Linear,  Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic, Ease::OutBack,
    Ease::InBack,  Ease::OutBounce, Ease::OutElastic, Ease::InOutSine,
};

// Maps linear progress t (clamped to 0..1) to eased progress: 0 at t = 0 and 1 at t = 1, up to
// float rounding (a tween puts its exact end value itself). Back and elastic shapes leave 0..1
// on the way.
float Eased(Ease ease, float t);

// The enum's own spelling ("OutBack"), for logs and dumps.
const char* EaseName(Ease ease);

}  // namespace engine
