#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/data/sprite.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

class RenderService;

// One live particle. Positions are world units in the world when the system simulates in
// World space, else relative to the emitter (its position and rotation; the emitter's scale
// plays no part). `size` and `color` are the values at emission; the drawn size and alpha
// follow sizeOverLifetime and fadeOut. `rotation` is in degrees.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float startLifetime = 0;
  float remainingLifetime = 0;
  float size = 0;
  Color color;
  float rotation = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle, below the duration
  int count = 0;
};

// Where particles start and which way they leave, in the emitter's space: from a random point
// of a disc of `radius`, along `direction` turned by up to `angle` degrees either way.
struct ParticleShape {
  float radius = 0;
  float angle = 25;
  Vec2 direction{0, 1};
};

enum class SimulationSpace { Local, World };

// Emits, moves and draws particles. Emission runs from Play for `duration` seconds, again and
// again while `looping`: `emissionRate` particles per second plus the bursts of each cycle, up
// to `maxParticles` alive. Particles move at their velocity, which `gravity` (units/s², in
// world axes) bends, and die when their lifetime runs out; a particle emitted part way
// through a frame has already lived the rest of it, so counts and paths do not depend on the
// frame rate. Simulation uses game time in the Late phase and the engine's random generator,
// so a seeded headless run replays. Hiding the object (or disabling the component) stops the
// system and clears its particles; showing it again plays it when playOnAwake is set.
class ParticleSystem : public Behaviour {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 0.2f;
  // Each start value is scaled by a random factor in 1 ± its variation (0..1).
  float lifetimeVariation = 0;
  float speedVariation = 0;
  float sizeVariation = 0;
  Color startColor = Color::White();
  Vec2 gravity{0, 0};
  float emissionRate = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 200;
  ParticleShape shape;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  Sprite sprite;  // none: flat squares of the particle colour
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  float sizeOverLifetime = 1;  // drawn size at the end of life, as a factor of the start size
  bool fadeOut = false;        // alpha falls to 0 over the lifetime

  // Starts a cycle from time 0 unless already playing. Live particles are kept.
  void Play();
  // No more emission; the live particles finish their lives.
  void Stop();
  void Clear();
  // From Play until Stop, or, without looping, until the cycle and its last particle are over.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Copies the live particles into `out` (resized) and returns their number.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles (at most maxParticles); one whose lifetime is over dies at the
  // next step.
  void SetParticles(const std::vector<Particle>& in);
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  // A simulated position as a world position.
  Vec3 ToWorld(Vec3 simulated) const;

  // One simulation step of `gameDelta` seconds and the draw of this frame (what the Late phase
  // does for an active, enabled system).
  void Simulate(float gameDelta);
  void Draw(RenderService& render) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(double dt);
  void Spawn(float age);
  static void Move(Particle& p, Vec3 accel, float dt);
  Vec3 SimulationGravity() const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  double time_ = 0;
  double emitCarry_ = 0;  // fraction of the next rate particle already accumulated
};

template <>
struct NamedEnum<SimulationSpace> {
  static const char* const* Names() {
    static const char* const names[] = {"Local", "World", nullptr};
    return names;
  }
};
template <>
struct FieldTraits<SimulationSpace> : NamedEnumTraits<SimulationSpace> {};

// {"time": 0, "count": 12} or [0, 12].
template <>
struct FieldTraits<ParticleBurst> {
  static void Read(ParticleBurst& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(ParticleBurst& dst, const ParticleBurst& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const ParticleBurst& b) {
    return {{"time", b.time}, {"count", b.count}};
  }
};

// {"radius": 0.2, "angle": 30, "direction": [0, 1]}; keys left out keep their defaults.
template <>
struct FieldTraits<ParticleShape> {
  static void Read(ParticleShape& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path);
  static void Copy(ParticleShape& dst, const ParticleShape& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const ParticleShape& s) {
    return {
        {"radius", s.radius}, {"angle", s.angle}, {"direction", {s.direction.x, s.direction.y}}};
  }
};

}  // namespace engine
