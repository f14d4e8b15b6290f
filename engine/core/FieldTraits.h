#pragma once
// How a field of a given type is copied by Instantiate and read from data.
// Specialise FieldTraits<M> for a new field type. Data comes as a FieldValue, a view that knows no
// file format.
#include "engine/core/FieldValue.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

// Originals to clones, for references inside an instantiated tree.
class CloneMap {
public:
    void Add(ObjectId original, Object* clone) { entries_.emplace_back(original, clone); }
    Object* Find(ObjectId original) const {
        for (const auto& [id, clone] : entries_)
            if (id == original) return clone;
        return nullptr;
    }

private:
    std::vector<std::pair<ObjectId, Object*>> entries_;
};

// What a field reader needs from the loader: object references and errors.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // The object (GameObject or component) a reference in data names; nullptr when dangling.
    virtual Object* ResolveObject(const FieldValue& reference) = 0;
    // Reports a bad value; the loader adds the file, object and field.
    virtual void Fail(const std::string& why) = 0;
};

// Field types without a specialisation are copied by assignment and cannot be read from data.
template <class M, class = void> struct FieldTraits {
    static void Copy(M& target, const M& source, const CloneMap&) { target = source; }
};

template <> struct FieldTraits<std::string> {
    static void Copy(std::string& target, const std::string& source, const CloneMap&) { target = source; }
    static bool Read(std::string& target, const FieldValue& value, FieldReader& reader) {
        if (!value.IsString()) return reader.Fail(value.Mismatch("string")), false;
        target = value.String();
        return true;
    }
};

template <class M> struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M>>> {
    static void Copy(M& target, const M& source, const CloneMap&) { target = source; }
    static bool Read(M& target, const FieldValue& value, FieldReader& reader) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!value.IsBool()) return reader.Fail("expected true or false"), false;
            target = value.Bool();
        } else {
            if (!value.IsNumber()) return reader.Fail("expected a number"), false;
            if constexpr (std::is_integral_v<M>) {
                if (!value.IsInteger()) return reader.Fail("expected a whole number"), false;
            }
            if constexpr (std::is_integral_v<M>)
                target = static_cast<M>(value.Int());
            else if constexpr (std::is_same_v<M, float>)
                target = value.Float();
            else
                target = static_cast<M>(value.Double());
        }
        return true;
    }
};

template <class M> struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void Copy(M& target, const M& source, const CloneMap&) { target = source; }
    static bool Read(M& target, const FieldValue& value, FieldReader& reader) {
        if (!value.IsInteger()) return reader.Fail("expected a whole number"), false;
        target = static_cast<M>(value.Int());
        return true;
    }
};

namespace detail {
template <int N> bool ReadFloats(float* out, const FieldValue& value, FieldReader& reader) {
    if (!value.IsArray() || value.Size() != N)
        return reader.Fail("expected an array of " + std::to_string(N) + " numbers"), false;
    for (int i = 0; i < N; ++i) {
        if (!value[static_cast<std::size_t>(i)].IsNumber()) return reader.Fail("expected numbers"), false;
        out[i] = value[static_cast<std::size_t>(i)].Float();
    }
    return true;
}
} // namespace detail

template <glm::length_t N> struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Copy(V& target, const V& source, const CloneMap&) { target = source; }
    static bool Read(V& target, const FieldValue& value, FieldReader& reader) {
        float values[N];
        if (!detail::ReadFloats<N>(values, value, reader)) return false;
        for (int i = 0; i < N; ++i)
            target[i] = values[i];
        return true;
    }
};

// Rotations are written as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <> struct FieldTraits<Quat> {
    static void Copy(Quat& target, const Quat& source, const CloneMap&) { target = source; }
    static bool Read(Quat& target, const FieldValue& value, FieldReader& reader) {
        float values[4];
        if (value.IsArray() && value.Size() == 3) {
            if (!detail::ReadFloats<3>(values, value, reader)) return false;
            target = math::Euler(values[0], values[1], values[2]);
            return true;
        }
        if (!detail::ReadFloats<4>(values, value, reader)) return false;
        target = glm::normalize(Quat(values[3], values[0], values[1], values[2]));
        return true;
    }
};

template <class T> struct FieldTraits<Weak<T>> {
    static void Copy(Weak<T>& target, const Weak<T>& source, const CloneMap& map) {
        if (Object* clone = map.Find(source.Id()))
            target = Weak<T>(dynamic_cast<T*>(clone));
        else
            target = source;
    }
    static bool Read(Weak<T>& target, const FieldValue& value, FieldReader& reader) {
        if (value.IsNull()) {
            target = nullptr;
            return true;
        }
        Object* object = reader.ResolveObject(value);
        if (!object) return false;
        T* typed = dynamic_cast<T*>(object);
        if (!typed) return reader.Fail("reference names an object of another type"), false;
        target = typed;
        return true;
    }
};

template <class M> struct FieldTraits<std::vector<M>> {
    static void Copy(std::vector<M>& target, const std::vector<M>& source, const CloneMap& map) {
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            FieldTraits<M>::Copy(target[i], source[i], map);
    }
    static bool Read(std::vector<M>& target, const FieldValue& value, FieldReader& reader) {
        if (!value.IsArray()) return reader.Fail("expected an array"), false;
        std::vector<M> items(value.Size());
        for (std::size_t i = 0; i < value.Size(); ++i)
            if (!FieldTraits<M>::Read(items[i], value[i], reader)) return false;
        target = std::move(items);
        return true;
    }
};

} // namespace engine
