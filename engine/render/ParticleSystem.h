#pragma once
// Particles simulated on the CPU in the frame's Update (so they also run headless) and drawn by the
// renderer as camera-facing soft discs: bursts and a steady rate while playing, a start colour, size,
// speed and lifetime drawn per particle, gravity, drag, size over life and a colour change over life.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/AnimationCurve.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

struct ParticleBurst {
    float time = 0.0f; // seconds after Play
    int count = 10;
};

template <> struct FieldTraits<ParticleBurst> {
    static void Copy(ParticleBurst& target, const ParticleBurst& source, const CloneMap&) { target = source; }
    // {"time": 0, "count": 12} or [time, count].
    static bool Read(ParticleBurst& target, const FieldValue& value, FieldReader& reader);
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color{1.0f}; // at birth
    float size = 1.0f; // at birth
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem final : public Behaviour {
public:
    // Where new particles start and which way they fly.
    enum class Shape : int {
        Sphere = 0,     // anywhere in a ball of shapeRadius, flying outwards
        Hemisphere = 1, // the upper half (the object's +y), flying outwards
        Cone = 2,       // from a disc of shapeRadius, within coneAngle of the object's +y
    };

    static void Describe(TypeBuilder<ParticleSystem>& t);

    float duration = 1.0f; // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = false;
    Vec2 startLifetime{1.0f, 1.0f}; // seconds, drawn from [x, y]
    Vec2 startSpeed{3.0f, 5.0f};    // units per second, drawn from [x, y]
    Vec2 startSize{0.2f, 0.3f};     // diameter in world units, drawn from [x, y]
    Color startColor{1.0f};
    float gravityModifier = 1.0f; // times 9.81 down
    float drag = 0.0f;            // share of the speed lost per second
    float rateOverTime = 0.0f;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    Shape shape = Shape::Hemisphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;                          // degrees, for Shape::Cone
    std::shared_ptr<AnimationCurve> sizeOverLifetime; // factor over life 0..1; none keeps the size
    Color endColorMultiplier{1.0f, 1.0f, 1.0f, 0.0f}; // the colour factor at the end of life (from 1)
    int maxParticles = 256;
    bool worldSpace = true; // false: particles move with the object
    int randomSeed = 0;     // 0: a seed of the system's own

    // Starts an emission cycle from its beginning (the bursts fire again); living particles stay.
    void Play();
    // Stops emitting; the living particles play out. clear: remove them too.
    void Stop(bool clear = false);
    // Removes every particle.
    void Clear();
    // Emits count particles at once (up to maxParticles alive).
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    std::size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's colour and size now, after the changes over its life.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    // Advances the system by dt seconds: what Update does with the frame time.
    void Simulate(float dt);
    // Where a particle is drawn: its position, through the object's placement for local particles.
    Vec3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

    static constexpr float kGravity = 9.81f;

private:
    void Spawn();
    Random& Rng();

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
};

} // namespace engine
