/*
 * Adapts the JSON library to the format-neutral field view. A view pairs an untyped node pointer
 * with one stateless format object, whose methods cast the pointer back and query the JSON value.
 * The address of that object also serves as the tag by which a JSON view is recognised.
 */
#include "engine/assets/JsonFieldValue.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// Unchecked cast: `node` must point to a json value, as the views made below do.
const json& J(const void* node) {
    return *static_cast<const json*>(node);
}

class JsonFormat final : public FieldValue::Format {
public:
    bool IsNull(const void* node) const override { return J(node).is_null(); }
    bool IsBool(const void* node) const override { return J(node).is_boolean(); }
    bool IsNumber(const void* node) const override { return J(node).is_number(); }
    bool IsInteger(const void* node) const override { return J(node).is_number_integer(); }
    bool IsString(const void* node) const override { return J(node).is_string(); }
    bool IsArray(const void* node) const override { return J(node).is_array(); }
    bool IsObject(const void* node) const override { return J(node).is_object(); }
    bool Bool(const void* node) const override { return J(node).get<bool>(); }
    // The library converts between number kinds, so 2.7 read as an integer gives 2, but it throws
    // on a value that is not a number. Test the kind first.
    std::int64_t Int(const void* node) const override { return J(node).get<std::int64_t>(); }
    float Float(const void* node) const override { return J(node).get<float>(); }
    double Double(const void* node) const override { return J(node).get<double>(); }
    std::string String(const void* node) const override { return J(node).get<std::string>(); }
    std::size_t Size(const void* node) const override {
        const json& value = J(node);
        // The library's own size() is 1 for a string and the member count for an object, hence the
        // array test.
        return value.is_array() ? value.size() : 0;
    }
    // No bounds check: `index` must be below Size.
    const void* Item(const void* node, std::size_t index) const override { return &J(node)[index]; }
    const void* Member(const void* node, std::string_view key) const override {
        const json& value = J(node);
        if (!value.is_object()) return nullptr;
        auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    }
    bool EachMember(const void* node, void* context,
                    bool (*visit)(void*, const std::string&, const void*)) const override {
        for (const auto& [key, item] : J(node).items())
            if (!visit(context, key, &item)) return false;
        return true;
    }
    std::string Text(const void* node) const override { return J(node).dump(); }
    std::string Mismatch(const void* node, const char* expected) const override {
        // The library's own message, as a failed conversion gives it.
        try {
            // Throws for any value that is not a string, and that message is returned. Other
            // expectations, or a value that is a string, reach the plain text below.
            if (std::string_view(expected) == "string") (void)J(node).get<std::string>();
        } catch (const json::exception& e) {
            return e.what();
        }
        return std::string("expected a ") + expected;
    }
};

// Must stay the one instance in use, because JsonOf compares its address.
const JsonFormat kJson;

} // namespace

FieldValue JsonFieldValue(const json& value) {
    return FieldValue(kJson, &value);
}

const json* JsonOf(const FieldValue& value) {
    // The format is compared before the cast, since a node of another format is not a json value.
    return &value.DataFormat() == &kJson ? static_cast<const json*>(value.Node()) : nullptr;
}

} // namespace engine
