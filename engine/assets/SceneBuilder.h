#pragma once
// Builds scene objects from a scene or template document through the
// component registry. Each problem in the data is one error line naming file,
// object, component and field; that piece is skipped and the build goes on.
#include "engine/assets/Catalogue.h"
#include "engine/assets/DefinitionCache.h"
#include "engine/core/World.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class SceneBuilder {
public:
    SceneBuilder(World& world, DefinitionCache& definitions, CatalogueSource& catalogue,
                 const PrefetchedDefinitions* prefetched)
        : world_(world), definitions_(definitions), catalogue_(catalogue), prefetched_(prefetched) {}

    // Makes the document's objects in `scene`; call it inside World::BeginBuild / EndBuild.
    // Returns the roots in file order. With singleRoot (a template) roots after the first
    // are reported and destroyed.
    std::vector<GameObject*> Build(const nlohmann::json& document, const std::string& file, Scene& scene,
                                   bool singleRoot);

    // The asset keys the last Build's fields named (each once it passed its check), in file order.
    const std::vector<std::string>& ReferencedKeys() const { return referencedKeys_; }

    // The shape every scene and template file has: an object with an "objects" array. Any thread.
    static bool CheckShape(const nlohmann::json& document, const std::string& file, std::string& error);

private:
    World& world_;
    DefinitionCache& definitions_;
    CatalogueSource& catalogue_;
    const PrefetchedDefinitions* prefetched_;
    std::vector<std::string> referencedKeys_;
};

} // namespace engine
