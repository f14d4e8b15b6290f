#pragma once
// JSON values as field readers see them: the view the scene, template and definition loaders hand
// to the registry's field readers.
#include "engine/core/FieldValue.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A view of `value`, valid while `value` lives.
FieldValue JsonFieldValue(const nlohmann::json& value);
// The JSON value behind a view made by JsonFieldValue; nullptr for a view of another format.
const nlohmann::json* JsonOf(const FieldValue& value);

} // namespace engine
