#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tween.hpp"

namespace engine {

// A target whose colour is a public field...
template <class T>
concept PublicColorField = requires(T& t, const Color& c) {
  { t.color } -> std::convertible_to<Color>;
  t.color = c;
};
// ...or reached through an accessor pair.
template <class T>
concept ColorAccessors = requires(T& t, const Color& c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept ColorTarget = std::derived_from<T, Object> &&(PublicColorField<T> || ColorAccessors<T>);

// The world's running tweens. They advance in the tween phase on game time (a time scale of 0
// holds them) unless made real-time. A tween made during a frame takes its first step in the
// next frame's tween phase and reads its start values on the first step after its delay.
// Deactivating the target does not stop it; destroying the target ends it without its
// completion call. Start functions throw NullReference for a missing target.
class Tweens : public WorldService {
 public:
  // World position, local position, or one axis of either.
  static Tween& Move(Ref<GameObject> target, Vec3 to, float duration);
  static Tween& LocalMove(Ref<GameObject> target, Vec3 to, float duration);
  static Tween& MoveX(Ref<GameObject> target, float to, float duration);
  static Tween& MoveY(Ref<GameObject> target, float to, float duration);
  static Tween& MoveZ(Ref<GameObject> target, float to, float duration);
  static Tween& LocalMoveX(Ref<GameObject> target, float to, float duration);
  static Tween& LocalMoveY(Ref<GameObject> target, float to, float duration);
  // World Euler angles in degrees, each axis turning the short way round; ends on toEuler.
  static Tween& Rotate(Ref<GameObject> target, Vec3 toEuler, float duration);
  // Local scale.
  static Tween& Scale(Ref<GameObject> target, Vec3 to, float duration);
  static Tween& Scale(Ref<GameObject> target, float to, float duration);
  // World position: x and z (and the y baseline) follow the ease while y adds `count` parabolic
  // hops of `height`, evenly spread over the duration.
  static Tween& Jump(Ref<GameObject> target, Vec3 to, float height, int count, float duration);

  // The colour of any component with a public `color` field or color()/SetColor(). In-between
  // values stay inside 0..1 whatever the ease.
  template <ColorTarget T>
  static Tween& Color(Ref<T> target, engine::Color to, float duration);
  template <ColorTarget T>
  static Tween& Color(T* target, engine::Color to, float duration) {
    return Color(Ref<T>(target), to, duration);
  }

  // Ends every tween of this object or component without its completion call. For an object
  // this includes the tweens of its components. Returns how many were running.
  static int Kill(const Object* target);
  template <class T>
  static int Kill(const Ref<T>& target) {
    return Kill(static_cast<const Object*>(target.get()));
  }
  // Tweens waiting or running in the current world.
  static size_t Count();

  // The current world's instance.
  static Tweens& Current();

  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::Tweens); }
  void OnObjectDestroyed(GameObject* object) override;
  void OnComponentDestroyed(Component* component) override;

 private:
  static Tween& Start(const Object* target, const Object* owner, float duration,
                      Tween::Begin begin);
  void Advance();
  int KillMatching(ObjectId id);

  // Each tween stays at one address so that the references handed out stay good.
  std::vector<std::unique_ptr<Tween>> tweens_;
};

template <ColorTarget T>
Tween& Tweens::Color(Ref<T> target, engine::Color to, float duration) {
  T* raw = target.get();
  if (!raw) throw NullReference("colour tween of a missing target");
  const Object* owner = raw;
  if constexpr (std::derived_from<T, Component>)
    if (raw->gameObject()) owner = raw->gameObject();
  auto read = [](T& t) -> engine::Color {
    if constexpr (ColorAccessors<T>)
      return t.color();
    else
      return t.color;
  };
  return Start(raw, owner, duration, [target, to, read]() -> Tween::Apply {
    engine::Color from = read(*target);
    return [target, from, to](float t, float e) {
      engine::Color c = to;
      if (t < 1) {
        c = engine::Color::Lerp(from, to, e);
        c = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
      }
      if constexpr (ColorAccessors<T>)
        target->SetColor(c);
      else
        target->color = c;
    };
  });
}

}  // namespace engine
