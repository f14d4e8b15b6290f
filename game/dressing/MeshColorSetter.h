#pragma once
// Paints chosen material slots of chosen renderers in the car's colour, once, when it is created: the
// colour of the ColorHolder on its object or nearest ancestor, written as a per-slot "_BaseColor"
// override; materials are never changed. Put it on the skin, which is made after the car is coloured.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/dressing/MeshColorChangeData.h"

#include <vector>

class MeshColorSetter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<MeshColorSetter>& t) {
        t.Field("colorChangeDatas", &MeshColorSetter::colorChangeDatas);
    }

    std::vector<MeshColorChangeData> colorChangeDatas;

    // Writes the holder's colour into every listed slot, in list order; without a holder, nothing.
    void Awake() override;

private:
    engine::MaterialPropertyBlock propertyBlock_;
};
