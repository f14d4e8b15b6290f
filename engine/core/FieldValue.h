#pragma once
// One value in data (a scene, template or definition file) as a field reader sees it: its kind, its
// scalar, its items and its members. The core knows no file format: the loader that parsed the file
// hands out views of its own values (engine/assets/JsonFieldValue.h for JSON).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class FieldValue {
public:
    // What a data format provides; `node` is one of its values.
    class Format {
    public:
        virtual bool IsNull(const void* node) const = 0;
        virtual bool IsBool(const void* node) const = 0;
        virtual bool IsNumber(const void* node) const = 0;
        virtual bool IsInteger(const void* node) const = 0;
        virtual bool IsString(const void* node) const = 0;
        virtual bool IsArray(const void* node) const = 0;
        virtual bool IsObject(const void* node) const = 0;
        virtual bool Bool(const void* node) const = 0;
        virtual std::int64_t Int(const void* node) const = 0;
        virtual float Float(const void* node) const = 0;
        virtual double Double(const void* node) const = 0;
        virtual std::string String(const void* node) const = 0;
        virtual std::size_t Size(const void* node) const = 0;
        virtual const void* Item(const void* node, std::size_t index) const = 0;
        // nullptr when the object has no such member.
        virtual const void* Member(const void* node, std::string_view key) const = 0;
        // Calls visit(context, key, value) for each member in order until it returns false.
        virtual bool EachMember(const void* node, void* context,
                                bool (*visit)(void* context, const std::string& key,
                                              const void* value)) const = 0;
        // The value as the format writes it, for error lines.
        virtual std::string Text(const void* node) const = 0;
        // The format's own words for a value that is not of the expected kind ("string", ...).
        virtual std::string Mismatch(const void* node, const char* expected) const = 0;

    protected:
        ~Format() = default;
    };

    FieldValue(const Format& format, const void* node) : format_(&format), node_(node) {}

    bool IsNull() const { return format_->IsNull(node_); }
    bool IsBool() const { return format_->IsBool(node_); }
    // Any number; IsInteger: a whole number as written (no fraction, no exponent).
    bool IsNumber() const { return format_->IsNumber(node_); }
    bool IsInteger() const { return format_->IsInteger(node_); }
    bool IsString() const { return format_->IsString(node_); }
    bool IsArray() const { return format_->IsArray(node_); }
    bool IsObject() const { return format_->IsObject(node_); }

    // Scalars; call only after checking the kind.
    bool Bool() const { return format_->Bool(node_); }
    std::int64_t Int() const { return format_->Int(node_); }
    float Float() const { return format_->Float(node_); }
    double Double() const { return format_->Double(node_); }
    std::string String() const { return format_->String(node_); }

    // Items of an array (Size is 0 for a scalar or null).
    std::size_t Size() const { return format_->Size(node_); }
    FieldValue operator[](std::size_t index) const { return {*format_, format_->Item(node_, index)}; }

    // Members of an object.
    bool Contains(std::string_view key) const { return format_->Member(node_, key) != nullptr; }
    // Only for a member that Contains.
    FieldValue operator[](std::string_view key) const { return {*format_, format_->Member(node_, key)}; }
    // visit(const std::string& key, FieldValue value) for each member in order; a visit that returns
    // false stops the walk, and then so does this (false).
    template <class Visit> bool EachMember(Visit&& visit) const {
        struct Context {
            const Format* format;
            Visit* visit;
        } context{format_, &visit};
        return format_->EachMember(node_, &context, [](void* c, const std::string& key, const void* value) {
            auto* ctx = static_cast<Context*>(c);
            return static_cast<bool>((*ctx->visit)(key, FieldValue(*ctx->format, value)));
        });
    }

    std::string Text() const { return format_->Text(node_); }
    std::string Mismatch(const char* expected) const { return format_->Mismatch(node_, expected); }

    const Format& DataFormat() const { return *format_; }
    const void* Node() const { return node_; }

private:
    const Format* format_;
    const void* node_;
};

} // namespace engine
