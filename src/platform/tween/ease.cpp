/*
 * Turns an Ease value into a point on its curve, computed by the tweeny library, or into its name
 * as text. Both switches list the same values, so a new curve needs a case in each.
 */
#include "platform/tween/ease.hpp"

// The easing library's headers use fixed-width integers without including their header.
#include <cstdint>

#include <tweeny/easing.h>

#include "platform/core/math.hpp"

namespace engine {

float Eased(Ease ease, float t) {
  // Limited before a curve sees it, so progress that runs past the end stays on the end value.
  t = Clamp01(t);
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      // Running from 0 to 1 makes the result a fraction for the caller to scale: at t = 0.5 InQuad
      // gives 0.25 and OutQuad 0.75.
      return E::linear.run(t, 0.f, 1.f);
    case Ease::InQuad:
      return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic:
      return E::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic:
      return E::cubicInOut.run(t, 0.f, 1.f);
    case Ease::OutBack:
      // The back and elastic curves leave the 0 to 1 range on the way, so a caller must not take
      // the result as bounded.
      return E::backOut.run(t, 0.f, 1.f);
    case Ease::InBack:
      return E::backIn.run(t, 0.f, 1.f);
    case Ease::OutBounce:
      return E::bounceOut.run(t, 0.f, 1.f);
    case Ease::OutElastic:
      return E::elasticOut.run(t, 0.f, 1.f);
    case Ease::InOutSine:
      return E::sinusoidalInOut.run(t, 0.f, 1.f);
  }
  // Reached just for a value outside the enum, which then moves linearly.
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutSine:
      return "InOutSine";
  }
  return "?";
}

}  // namespace engine
