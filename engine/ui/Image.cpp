#include "engine/ui/Image.h"

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("material", &Image::material)
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount);
}

} // namespace engine
