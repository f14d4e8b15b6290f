#pragma once
// Draws its object's MeshFilter mesh with the materials and property blocks of Renderer.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& t) { t.Inherit<Renderer>(); }

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    const char* TypeName() const override { return "MeshRenderer"; }
};

} // namespace engine
