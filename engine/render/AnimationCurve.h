#pragma once
// A curve of one float over time, a definition asset ("Curve"): keyframes with a time, a value and
// in / out tangents (value per unit of time). Between two keys it is the cubic Hermite spline of their
// values and tangents, the tangents scaled by the keys' time interval; before the first key it holds
// the first value and after the last key the last value. An infinite tangent makes that interval a
// step holding the earlier key's value. Weights are accepted in data and ignored: curves are unweighted.
// In data: {"type": "Curve", "fields": {"keys": [[0, 0, 0, 2], {"time": 1, "value": 1, "inTangent": 0}]}}
// A key is [time, value], [time, value, inTangent, outTangent] or an object of those names.
#include "engine/assets/DefinitionRegistry.h"

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// Keys are read in any order and kept sorted by time.
template <> struct FieldTraits<std::vector<Keyframe>> {
    static void Copy(std::vector<Keyframe>& target, const std::vector<Keyframe>& source, const CloneMap&) {
        target = source;
    }
    static bool Read(std::vector<Keyframe>& target, const FieldValue& value, FieldReader& reader);
};

class AnimationCurve : public DefinitionAsset {
public:
    static constexpr DataName<AnimationCurve> kDataName{"Curve"};
    static void Describe(DefinitionBuilder<AnimationCurve>& d) { d.Field("keys", &AnimationCurve::keys_); }

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) starting and ending flat.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at time t; 0 for a curve without keys, the first key's value for a t that is not a number.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Replaces the keys, sorting them by time.
    void SetKeys(std::vector<Keyframe> keys);
    // Adds a key in time order (after any key of the same time).
    void AddKey(const Keyframe& key);

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
