#pragma once
// The name data files use for a registered type: the class's own name without its namespace,
// worked out by the compiler, so a name is written once, with the class. A class whose data name
// differs from its class name declares it beside the class:
//
//   class AnimationCurve : public DefinitionAsset {
//   public:
//       static constexpr DataName<AnimationCurve> kDataName{"Curve"};
//   };
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

// A data name declared with the class. It names T only, so a class derived from T that declares
// none goes by its own class name, not T's.
template <class T> struct DataName { std::string_view value; };

namespace type_name_detail {

// "ns::Outer::Type" from the compiler's signature of this function.
template <class T> constexpr std::string_view QualifiedName() {
#if defined(__clang__) || defined(__GNUC__)
    // GCC: "... QualifiedName() [with T = ns::Type; std::string_view = ...]"; clang: "... [T = ns::Type]".
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::size_t start = signature.find("T = ") + 4;
    constexpr std::size_t end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
#else
#error "type names need __PRETTY_FUNCTION__"
#endif
}

// The part after the last "::" that stands outside template arguments.
constexpr std::string_view WithoutScope(std::string_view name) {
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

template <class T, class = void> struct DeclaresDataName : std::false_type {};
template <class T>
struct DeclaresDataName<T, std::void_t<decltype(T::kDataName)>>
    : std::is_same<std::remove_cv_t<decltype(T::kDataName)>, DataName<T>> {};

} // namespace type_name_detail

// The name T goes by in data: its declared data name, or its class name without namespace.
template <class T> constexpr std::string_view TypeName() {
    if constexpr (type_name_detail::DeclaresDataName<T>::value)
        return T::kDataName.value;
    else
        return type_name_detail::WithoutScope(type_name_detail::QualifiedName<T>());
}

} // namespace engine
