/*
 * Simulates particles in one unordered list, from emission to death. Play rewinds the emission
 * cycle; Simulate, which Update calls with the frame time, first ages, removes and moves the
 * living particles, then emits from the bursts and the steady rate. Both emit through Emit, which
 * stops at maxParticles, and Spawn, which draws the start values from the system's own random
 * stream. Play has to sort the bursts before Simulate walks them, because nextBurst_ only moves
 * forward until the cycle wraps. Colour, size and world position over life are worked out on
 * request, not stored.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Systems without a seed of their own take the next of a sequence that every run restarts, so a run
// replays its particles exactly.
// Counted per World, so every World's systems draw the same streams.
PerWorld<std::uint64_t> gSystemsSeeded;

// A uniform height with a uniform angle spreads directions evenly, since bands of equal height on
// a sphere have equal area. A height of 0.6 gives r = 0.8. The max keeps rounding from putting a
// negative number under the root.
Vec3 RandomUnitVector(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, 2.0f * math::Pi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), z, r * std::sin(phi)};
}

bool EarlierBurst(const ParticleBurst& a, const ParticleBurst& b) {
    return a.time < b.time;
}

} // namespace

// The pair [0.5, 20] sets both members. An object starts from a default burst, so one with only
// "count" gets time 0, and target is written after every member has been read, so a failed read
// leaves it unchanged.
bool FieldTraits<ParticleBurst>::Read(ParticleBurst& target, const FieldValue& value, FieldReader& reader) {
    if (value.IsArray() && value.Size() == 2 && value[0].IsNumber() && value[1].IsInteger()) {
        target.time = value[0].Float();
        target.count = static_cast<int>(value[1].Int());
        return true;
    }
    if (!value.IsObject())
        return reader.Fail("a burst is {\"time\": seconds, \"count\": n} or [seconds, n]"), false;
    ParticleBurst burst;
    bool ok = value.EachMember([&](const std::string& name, const FieldValue& item) {
        if (name == "time" && item.IsNumber()) {
            burst.time = item.Float();
        } else if (name == "count" && item.IsInteger()) {
            burst.count = static_cast<int>(item.Int());
        } else {
            return reader.Fail("a burst takes \"time\" (seconds) and \"count\" (a whole number), not '" +
                               name + "'"),
                   false;
        }
        return true;
    });
    if (!ok) return false;
    target = burst;
    return true;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("endColorMultiplier", &ParticleSystem::endColorMultiplier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

// Seeds on the first draw, not on creation, so systems with randomSeed 0 take their place in the
// World's sequence in the order of their first draw. Later calls continue the same stream: Play
// does not restart it, and changing randomSeed after the first draw has no effect.
Random& ParticleSystem::Rng() {
    if (!seeded_) {
        const std::uint64_t seed =
            randomSeed != 0 ? static_cast<std::uint64_t>(randomSeed)
                            : Random::kDefaultSeed + 0x9E3779B97F4A7C15ull * ++gSystemsSeeded.Get();
        random_.Seed(seed);
        seeded_ = true;
    }
    return random_;
}

void ParticleSystem::Awake() {
    // Room for the full cap up front, so spawning does not reallocate unless maxParticles is
    // raised later. A negative cap would become a huge size without the max.
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Sorted on every Play because bursts is public and may have changed since the last one.
    std::sort(bursts.begin(), bursts.end(), EarlierBurst);
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    nextBurst_ = 0;
    // Bursts at the very start show in the frame that asked for them.
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f; ++nextBurst_)
        Emit(bursts[nextBurst_].count);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// The cap is checked before each spawn: with 250 alive and a cap of 256, Emit(20) adds 6 and drops
// the other 14. A count of zero or less adds nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    Random& random = Rng();
    Vec3 offset{0.0f};
    Vec3 direction{0.0f, 1.0f, 0.0f};
    switch (shape) {
    case Shape::Sphere:
    case Shape::Hemisphere: {
        direction = RandomUnitVector(random);
        if (shape == Shape::Hemisphere) direction.y = std::abs(direction.y);
        // The cube root fills the ball evenly, as volume grows with the cube of the radius: a draw
        // of 0.125 lands at half the radius, so one particle in eight starts in the inner half.
        offset = direction * (shapeRadius * std::cbrt(random.Value()));
        break;
    }
    case Shape::Cone: {
        const float phi = random.Range(0.0f, 2.0f * math::Pi);
        // On a disc the area grows with the square, so here the square root evens out the density.
        const float r = shapeRadius * std::sqrt(random.Value());
        offset = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
        // The direction reuses the offset's phi, so a particle leans outwards on the side where it
        // starts. coneAngle is measured from the axis: at 25 degrees a draw of 0.25 tilts it by
        // 12.5.
        const float theta = coneAngle * math::Deg2Rad * std::sqrt(random.Value());
        direction = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        break;
    }
    }
    Particle p;
    const float speed = random.Range(startSpeed.x, startSpeed.y);
    // World-space particles take the object's position and rotation once, at birth. Local ones
    // stay in object space and are placed by WorldPosition.
    if (worldSpace) {
        const Transform& t = transform();
        const Quat rotation = t.Rotation();
        p.position = t.Position() + rotation * offset;
        p.velocity = rotation * direction * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    // CurrentColor and CurrentSize divide by lifetime, so it must stay above zero.
    p.lifetime = std::max(random.Range(startLifetime.x, startLifetime.y), 1e-3f);
    p.size = std::max(random.Range(startSize.x, startSize.y), 0.0f);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Most systems wait for a crash or a bite with nothing to move: no need to read where they stand.
    if (!(dt > 0.0f) || (particles_.empty() && !emitting_)) return;
    Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    // Local velocities are in object space, so world-down gravity is turned by the inverse
    // rotation, which for a unit quaternion is its conjugate.
    if (!worldSpace) gravity = glm::conjugate(transform().Rotation()) * gravity;
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 keeps 0.8 of
    // the velocity at dt 0.1, and 0 rather than -0.2 at dt 0.6.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // After a removal i stays put, because the particle moved into this place has not been
        // aged yet.
        if (p.age >= p.lifetime) {
            // Particles keep no order; swapping the last one in keeps removal cheap.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows movement, so new particles stay at their start with age 0 until the next
    // step.
    if (!emitting_) return;
    cycleTime_ += dt;
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_; ++nextBurst_)
        Emit(bursts[nextBurst_].count);
    if (rateOverTime > 0.0f) {
        // The fraction carries over so that low rates still emit: 10 per second at dt 0.25 gives
        // 2.5, which emits 2 and keeps 0.5; the next step reaches 3 and emits 3.
        rateCarry_ += rateOverTime * dt;
        const int whole = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(whole);
        Emit(whole);
    }
    if (cycleTime_ >= duration) {
        if (looping && duration > 0.0f) {
            // Keeping the overshoot stops the cycle from drifting: with duration 1, a time of 1.05
            // goes on from 0.05, and bursts due by then fire in this same step.
            cycleTime_ = std::fmod(cycleTime_, duration);
            nextBurst_ = 0;
            for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_; ++nextBurst_)
                Emit(bursts[nextBurst_].count);
        } else {
            emitting_ = false;
        }
    }
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const float life = math::Clamp01(p.age / p.lifetime);
    return p.color * glm::mix(Color(1.0f), endColorMultiplier, life);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime) return p.size;
    return p.size * std::max(0.0f, sizeOverLifetime->Evaluate(math::Clamp01(p.age / p.lifetime)));
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (worldSpace) return p.position;
    const Transform& t = transform();
    return t.Position() + t.Rotation() * p.position;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}
void ParticleSystem::OnEnable() {
    EnabledList<ParticleSystem>::Add(this);
}
void ParticleSystem::OnDisable() {
    EnabledList<ParticleSystem>::Remove(this);
}
ParticleSystem::~ParticleSystem() {
    EnabledList<ParticleSystem>::Remove(this);
}

} // namespace engine
