/*
 * Fills in a missing mesh on Awake from the built-in name given in data; a mesh that is already
 * set wins over the name.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Primitives.h"

namespace engine {

void MeshFilter::Awake() {
    if (mesh_ || primitive_.empty()) return;
    mesh_ = primitives::Get(primitive_);
    if (!mesh_)
        Log::Error("MeshFilter on '{}': no built-in mesh '{}' (there are {}); nothing is drawn",
                   gameObject().Name(), primitive_, primitives::KnownNames());
}

} // namespace engine
