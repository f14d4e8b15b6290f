/*
 * Turns keyframe data into a list sorted by time and samples it as a piecewise cubic. Reading,
 * SetKeys and AddKey each leave the keys in time order, and Evaluate depends on that order to find
 * the two keys around t. Values outside the keys' range are answered before any interpolation, so
 * the cubic only runs inside an interval of positive length.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Up to this many keys Evaluate steps through the list; above it, a binary search finds the same
// index.
constexpr std::size_t kWalkedKeys = 8;

// Compares times only, so keys of equal time count as equivalent and the stable sorts below keep
// them in the order given.
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

bool ReadNumber(const FieldValue& value, float& out, const char* what, FieldReader& reader) {
    if (!value.IsNumber()) return reader.Fail(std::string("keyframe ") + what + " must be a number"), false;
    out = value.Float();
    return true;
}

// Where a keyframe object's entry goes: a key field, `ignored` for the weights, nullptr for an unknown name.
float* KeyField(Keyframe& key, const std::string& name, float& ignored) {
    if (name == "time") return &key.time;
    if (name == "value") return &key.value;
    if (name == "inTangent") return &key.inTangent;
    if (name == "outTangent") return &key.outTangent;
    if (name == "inWeight" || name == "outWeight" || name == "weightedMode") return &ignored;
    return nullptr;
}

bool ReadKey(const FieldValue& value, Keyframe& key, FieldReader& reader) {
    if (value.IsArray()) {
        // [time, value], [time, value, in, out], or with [in weight, out weight] after those.
        if (value.Size() != 2 && value.Size() != 4 && value.Size() != 6)
            return reader.Fail("a keyframe array is [time, value] or [time, value, inTangent, outTangent]"),
                   false;
        float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        const char* names[] = {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight"};
        for (std::size_t i = 0; i < value.Size(); ++i) {
            float ignored = 0.0f;
            // The fifth and sixth numbers are still checked but land in `ignored`; `fields` has
            // four entries and is not indexed for them. A two-number key keeps its default
            // tangents of 0.
            if (!ReadNumber(value[i], i < 4 ? *fields[i] : ignored, names[i], reader)) return false;
        }
        return true;
    }
    if (!value.IsObject()) return reader.Fail("a keyframe is an array of numbers or an object"), false;
    if (!value.Contains("time") || !value.Contains("value"))
        return reader.Fail("a keyframe needs \"time\" and \"value\""), false;
    return value.EachMember([&](const std::string& name, const FieldValue& item) {
        float ignored = 0.0f;
        float* field = KeyField(key, name, ignored);
        if (!field) return reader.Fail("unknown keyframe key '" + name + "'"), false;
        return ReadNumber(item, *field, name.c_str(), reader);
    });
}

} // namespace

bool FieldTraits<std::vector<Keyframe>>::Read(std::vector<Keyframe>& target, const FieldValue& value,
                                              FieldReader& reader) {
    if (!value.IsArray()) return reader.Fail("expected an array of keyframes"), false;
    // Parsed into a local list, so a bad key leaves the target unchanged.
    std::vector<Keyframe> keys(value.Size());
    for (std::size_t i = 0; i < value.Size(); ++i)
        if (!ReadKey(value[i], keys[i], reader)) return false;
    // Two keys at one time make a jump: with [1, 0] then [1, 5], t just below 1 approaches 0 and t
    // = 1 gives 5, which swapping them would reverse.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    target = std::move(keys);
    return true;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero. With the chord's slope at both ends the cubic is a
    // straight line: (0, 0) to (2, 6) has slope 3 and gives 3 at t = 1.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // With zero tangents only the value terms remain, so 0 to 1 follows 3s^2 - 2s^3: a quarter of
    // the way gives 0.15625.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    keys_ = std::move(keys);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan), key);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails every comparison, so it needs its own test or it would reach the cubic.
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key later than t; the one before it is at or before t. A curve of a few keys (most
    // are two or three, read by every rising and falling trail segment each frame) is walked.
    std::size_t next = 1;
    if (keys_.size() > kWalkedKeys)
        next = static_cast<std::size_t>(
            std::upper_bound(keys_.begin(), keys_.end(), Keyframe{t}, EarlierThan) - keys_.begin());
    else
        while (next + 1 < keys_.size() && !(t < keys_[next].time))
            ++next;
    const Keyframe& a = keys_[next - 1];
    const Keyframe& b = keys_[next];
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Positive, since a.time <= t < b.time. The tangents are per unit of time while s runs from 0
    // to 1, hence their factor of span below.
    float span = b.time - a.time;
    float s = (t - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

} // namespace engine
