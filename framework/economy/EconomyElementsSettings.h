#pragma once
// The economy's settings asset; it holds nothing yet and does nothing.
#include "engine/assets/DefinitionAsset.h"

namespace TolvaneFramework::Economy::Runtime {

class EconomyElementsSettings : public engine::DefinitionAsset {};

} // namespace TolvaneFramework::Economy::Runtime
