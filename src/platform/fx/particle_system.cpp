/*
 * Turns emitter settings read from JSON into moving, drawn quads. Each step ages and moves the
 * live particles, removes the dead, then emits new ones from a cycle clock and a fractional carry
 * that Play resets. Particles stay in the chosen simulation space; ToWorld and SimulationGravity
 * convert between it and world axes. Draw changes nothing in the system, so size and fade are
 * worked out afresh from each particle's remaining lifetime.
 */
#include "platform/fx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/data/reflect.hpp"
#include "platform/sys/random.hpp"
#include "platform/ui/render_service.hpp"

namespace engine {

ENGINE_REGISTER(ParticleSystem) {
  f.Field("duration", &ParticleSystem::duration, limits::kSeconds)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime, limits::kSeconds)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize, limits::kSize)
      .Field("lifetimeVariation", &ParticleSystem::lifetimeVariation, limits::kFraction)
      .Field("speedVariation", &ParticleSystem::speedVariation, limits::kFraction)
      .Field("sizeVariation", &ParticleSystem::sizeVariation, limits::kFraction)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("emissionRate", &ParticleSystem::emissionRate, limits::kParticleRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("maxParticles", &ParticleSystem::maxParticles, limits::kParticles)
      .Field("shape", &ParticleSystem::shape)
      .Field("simulationSpace", &ParticleSystem::simulationSpace, limits::Members(2))
      .Field("sprite", &ParticleSystem::sprite)
      .LayerField("sortingLayerName", &ParticleSystem::sortingLayerName)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime, limits::kScaleFactor)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Show("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .Show("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Kinds(kParticleSystem);
}

void FieldTraits<ParticleBurst>::Read(ParticleBurst& out, const nlohmann::json& j, LoadContext& ctx,
                                      const std::string& path) {
  const char* expected = "a burst {\"time\": seconds, \"count\": particles} or [time, count]";
  const nlohmann::json *time = nullptr, *count = nullptr;
  std::string timeAt = path, countAt = path;
  if (j.is_array() && j.size() == 2) {
    time = &j[0], count = &j[1];
    timeAt += "/0", countAt += "/1";
  } else if (j.is_object() && j.contains("time") && j.contains("count") && j.size() == 2) {
    // The size test above rejects extra keys, so a misspelt third key fails instead of being
    // ignored.
    time = &j["time"], count = &j["count"];
    timeAt += "/time", countAt += "/count";
  } else {
    ctx.Fail(path, expected);
  }
  FieldTraits<float>::Read(out.time, *time, ctx, timeAt);
  FieldTraits<int>::Read(out.count, *count, ctx, countAt);
  CheckBound(out.time, limits::kSeconds, ctx, timeAt);
  CheckBound(out.count, limits::kParticles, ctx, countAt);
}

void FieldTraits<ParticleShape>::Read(ParticleShape& out, const nlohmann::json& j, LoadContext& ctx,
                                      const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "a shape {\"radius\", \"angle\", \"direction\"}");
  for (auto& [key, value] : j.items()) {
    std::string at = path + "/" + key;
    if (key == "radius")
      FieldTraits<float>::Read(out.radius, value, ctx, at);
    else if (key == "angle")
      FieldTraits<float>::Read(out.angle, value, ctx, at);
    else if (key == "direction")
      FieldTraits<Vec2>::Read(out.direction, value, ctx, at);
    else
      ctx.Fail(at, "one of the keys \"radius\", \"angle\", \"direction\"");
  }
  // Zero is allowed: Spawn then skips the disc and starts every particle at the emitter's origin.
  if (out.radius < 0) ctx.Fail(path + "/radius", "a radius of 0 or more");
}

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Positive degrees turn counterclockwise with y up: {1, 0} by 90 gives {0, 1}.
Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A random factor in 1 ± variation; no draw at all for a fixed value.
float Vary(float variation) {
  return variation > 0 ? 1.f + EffectsRandom::Range(-variation, variation) : 1.f;
}

}  // namespace

bool ParticleSystem::isEmitting() const {
  // The 0.001 floor must match the one in Emit, or the two would disagree on when a cycle ends.
  return playing_ && (looping || time_ < std::max(duration, 0.001f));
}

void ParticleSystem::Play() {
  // A one-shot system whose cycle is over but whose particles still live is not emitting, so Play
  // restarts it.
  if (isEmitting()) return;
  playing_ = true;
  time_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.assign(particles_.begin(), particles_.end());
  return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in) {
  // The max with 0 keeps a negative maxParticles from becoming a huge size_t.
  size_t n = std::min(in.size(), static_cast<size_t>(std::max(0, maxParticles)));
  particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

Vec3 ParticleSystem::ToWorld(Vec3 simulated) const {
  if (simulationSpace == SimulationSpace::World || !gameObject()) return simulated;
  Vec2 r = Rotate(simulated.xy(), gameObject()->eulerAngles().z);
  return gameObject()->position() + Vec3{r.x, r.y, simulated.z};
}

Vec3 ParticleSystem::SimulationGravity() const {
  if (simulationSpace == SimulationSpace::World || !gameObject()) return {gravity, 0};
  // The inverse of the turn in ToWorld, so gravity still pulls along world axes. With the emitter
  // at 90 degrees, gravity {0, -10} becomes {-10, 0} here, and ToWorld's rotation brings that back
  // to {0, -10}.
  return {Rotate(gravity, -gameObject()->eulerAngles().z), 0};
}

// Velocity changes first and the position uses the new one: from rest, accel -10 over 0.5 s gives
// velocity -5 and a move of -2.5.
void ParticleSystem::Move(Particle& p, Vec3 accel, float dt) {
  p.velocity += accel * dt;
  p.position += p.velocity * dt;
}

void ParticleSystem::Simulate(float gameDelta) {
  // A zero delta freezes everything, including emission and the removal of expired particles.
  if (gameDelta <= 0) return;
  Vec3 g = SimulationGravity();
  for (Particle& p : particles_) {
    p.remainingLifetime -= gameDelta;
    Move(p, g, gameDelta);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!playing_) return;
  // Emission comes after the move above because Spawn already advances a new particle to the end
  // of this frame; the other order would move it twice.
  Emit(gameDelta);
  if (!looping && !isEmitting() && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(double dt) {
  // A cycle of 0 would make every span 0, and a looping system would never leave the loop below.
  const double cycle = std::max(duration, 0.001f);
  double elapsed = 0;  // seconds of this frame already emitted
  while (elapsed < dt) {
    if (!looping && time_ >= cycle) break;
    // Each pass stops at the end of the frame or of the cycle. With a looping cycle of 1 s, time_
    // 0.9 and dt 0.3, the first pass covers 0.1 s and the second the first 0.2 s of the next
    // cycle.
    double span = std::min(dt - elapsed, cycle - time_);
    double t0 = time_, t1 = time_ + span;
    // A particle born s seconds into the span has lived the rest of the frame.
    for (const ParticleBurst& b : bursts)
      if (b.time >= t0 && b.time < t1)
        for (int i = 0; i < b.count; ++i) Spawn(static_cast<float>(dt - elapsed - (b.time - t0)));
    if (emissionRate > 0) {
      // With rate 10, carry 0.5 and a span of 0.25 s the total is 3: particles are born at 0.05,
      // 0.15 and 0.25 s, and the carry drops to 0.
      double total = emitCarry_ + emissionRate * span;
      int n = static_cast<int>(std::floor(total));
      for (int i = 1; i <= n; ++i) {
        double s = (i - emitCarry_) / emissionRate;
        Spawn(static_cast<float>(std::max(0.0, dt - elapsed - s)));
      }
      emitCarry_ = total - n;
    }
    time_ = t1;
    elapsed += span;
    if (time_ >= cycle) {
      if (!looping) break;
      time_ = 0;
    }
  }
}

void ParticleSystem::Spawn(float age) {
  // At the cap the particle is dropped before any random draw; Emit's carry moves on regardless,
  // so it is not made up for later.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  p.startLifetime = startLifetime * Vary(lifetimeVariation);
  Vec2 offset{0, 0};
  if (shape.radius > 0) {
    // The square root spreads points evenly over the disc's area: a Value of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    float r = shape.radius * std::sqrt(EffectsRandom::Value());
    float a = EffectsRandom::Range(0.f, 360.f);
    offset = Rotate({r, 0}, a);
  }
  float len = shape.direction.Length();
  // A direction too short to normalise falls back to straight up.
  Vec2 dir = len > 1e-6f ? shape.direction * (1 / len) : Vec2{0, 1};
  if (shape.angle > 0) dir = Rotate(dir, EffectsRandom::Range(-shape.angle, shape.angle));
  float speed = startSpeed * Vary(speedVariation);
  p.size = startSize * Vary(sizeVariation);
  p.color = startColor;
  // Checked after the random draws, so a particle that has already outlived its lifetime uses up
  // the same numbers as one that appears.
  if (age >= p.startLifetime) return;
  Vec2 velocity = dir * speed;
  // World particles take the emitter's position and rotation once, here, and do not follow it
  // afterwards; local ones get both each time ToWorld runs.
  if (simulationSpace == SimulationSpace::World && gameObject()) {
    float z = gameObject()->eulerAngles().z;
    velocity = Rotate(velocity, z);
    p.position = gameObject()->position() + Vec3{Rotate(offset, z), 0};
  } else {
    p.position = {offset, 0};
  }
  p.velocity = {velocity, 0};
  Move(p, SimulationGravity(), age);
  p.remainingLifetime = p.startLifetime - age;
  particles_.push_back(p);
}

void ParticleSystem::Draw(RenderService& render) const {
  if (particles_.empty()) return;
  // Local particles turn with the emitter; world ones keep their own rotation.
  float spin = simulationSpace == SimulationSpace::Local && gameObject()
                   ? gameObject()->eulerAngles().z
                   : 0.f;
  Vec2 aspect{1, 1};
  if (sprite && sprite.rect.w > 0 && sprite.rect.h > 0) {
    // The longer side of the sprite takes the full particle size: a 64 x 32 rect gives {1, 0.5}.
    float m = std::max(sprite.rect.w, sprite.rect.h);
    aspect = {sprite.rect.w / m, sprite.rect.h / m};
  }
  for (const Particle& p : particles_) {
    // Runs from 0 at birth to 1 at death; a zero startLifetime, possible through SetParticles,
    // counts as 1 to avoid the division.
    float age = p.startLifetime > 0 ? Clamp01(1 - p.remainingLifetime / p.startLifetime) : 1.f;
    // With sizeOverLifetime 0.5, a particle halfway through its life is drawn at 0.75 of its size.
    float size = p.size * (1 + (sizeOverLifetime - 1) * age);
    Color c = p.color;
    if (fadeOut) c.a *= 1 - age;
    if (c.a <= 0 || size <= 0) continue;
    Vec3 centre = ToWorld(p.position);
    Vec2 hw = Rotate({aspect.x * size * 0.5f, 0}, p.rotation + spin);
    Vec2 hh = Rotate({0, aspect.y * size * 0.5f}, p.rotation + spin);
    // Corner order before rotation: top left, top right, bottom right, bottom left.
    Vec3 corners[4] = {centre + Vec3{hh - hw}, centre + Vec3{hh + hw}, centre + Vec3{hw - hh},
                       centre - Vec3{hw + hh}};
    render.AddWorldQuad(sprite.texture, sprite.rect, corners, c, sortingLayerName, sortingOrder);
  }
}

void ParticleSystem::OnEnable() {
  // OnDisable has stopped the system, so this begins a new cycle at time 0.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

}  // namespace engine
