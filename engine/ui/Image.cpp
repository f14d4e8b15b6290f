/*
 * Builds the triangle lists for nine-slice and partly filled images. Both builders append to out
 * and leave what it already holds, and neither reads an Image's fields, so the caller passes the
 * values in.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("material", &Image::material)
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sliceBorder", &Image::sliceBorder);
}

void Image::NineSliceTriangles(Rect rect, float border, float uvBorder, std::vector<Vec4>& out) {
    // A 100 x 40 rectangle with border 30 gets 20: the corners meet and the middle row has no
    // height, yet all nine cells are still emitted, 54 vertices.
    const float b = std::clamp(border, 0.0f, 0.5f * std::min(rect.width, rect.height));
    const float xs[4] = {rect.x, rect.x + b, rect.xMax() - b, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b, rect.yMax() - b, rect.yMax()};
    const float us[4] = {0.0f, uvBorder, 1.0f - uvBorder, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const Vec4 a{xs[column], ys[row], us[column], us[row]};
            const Vec4 c{xs[column + 1], ys[row + 1], us[column + 1], us[row + 1]};
            const Vec4 bottomRight{c.x, a.y, c.z, a.w}, topLeft{a.x, c.y, a.z, c.w};
            out.insert(out.end(), {a, topLeft, c, a, c, bottomRight});
        }
}

void Image::FillTriangles(FillMethod method, float amount, std::vector<Vec2>& out) {
    const float fill = std::clamp(amount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (method == FillMethod::Horizontal) {
        const Vec2 a{0, 0}, b{0, 1}, c{fill, 1}, d{fill, 0};
        out.insert(out.end(), {a, b, c, a, c, d});
        return;
    }
    // A fan from the centre through the square's edge: the corners split it into straight pieces.
    constexpr float kTurn = 6.28318530718f;
    const Vec2 centre{0.5f, 0.5f};
    auto edge = [&](float angle) {
        // Sine for x and cosine for y put angle 0 at the top and turn clockwise.
        const Vec2 dir{std::sin(angle), std::cos(angle)};
        // Dividing by the larger component stretches the direction until it touches the square's
        // side.
        return centre + dir * (0.5f / std::max(std::abs(dir.x), std::abs(dir.y)));
    };
    const float end = fill * kTurn;
    float from = 0.0f;
    // Corners lie at odd eighths of a turn; 9 lets the last piece run from 7/8 to the full turn. A
    // fill of 0.5 stops at 1/8, 3/8 and 1/2: three triangles.
    for (int corner = 1; corner <= 9 && from < end; corner += 2) {
        const float to = std::min(end, kTurn * static_cast<float>(corner) / 8.0f);
        out.insert(out.end(), {centre, edge(from), edge(to)});
        from = to;
    }
}

} // namespace engine
