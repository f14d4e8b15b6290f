#pragma once
// Arrows at the screen's edge for the rivals the camera does not show: one for every live car other
// than the followed one whose position falls outside the view, in that car's colour, pointing at it.
// A car that dies loses its arrow. Arrows show only while the state is InGame. An arrow that would lie
// over one of the HUD's pieces (the level plate) slides along its edge past it, turned to point at the
// car from there. Sits on a full-screen rectangle of a canvas, active from the scene's start so it
// hears every car arrive; the arrows are its children, made as they are needed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

class CharacterDeathEventTrigger;
class ColorHolder;
namespace engine {
class Camera;
class GameObject;
class Image;
struct ScreenProjection;
class Transform;
} // namespace engine

class OffScreenIndicators : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<OffScreenIndicators>& t) {
        t.Field("arrowSize", &OffScreenIndicators::arrowSize)
            .Field("edgeMargin", &OffScreenIndicators::edgeMargin)
            .Field("keepClear", &OffScreenIndicators::keepClear);
    }

    float arrowSize = 72.0f;  // canvas units
    float edgeMargin = 56.0f; // canvas units from the screen's edge to an arrow's centre
    // The HUD's rectangles that no arrow may cover while they are shown; drawn above the arrows, they
    // would hide them.
    std::vector<engine::Weak<engine::RectTransform>> keepClear;

    // Where a world point lies for the main camera: on screen, or the point on the screen's inset edge
    // toward it (pixels, origin bottom-left; moved along the edge off the keepClear rectangles) and the
    // direction to it from there in degrees, anticlockwise from screen-right.
    struct Placement {
        bool onScreen = true;
        engine::Vec2 position{0.0f};
        float angle = 0.0f;
    };
    Placement Place(const engine::Vec3& world, engine::Vec2 screenSize) const;

    // The arrows shown in the last frame.
    int ShownCount() const { return shown_; }
    // The arrow objects, shown or not, in the order they were made.
    const std::vector<engine::Weak<engine::GameObject>>& Arrows() const { return arrows_; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnPlayerSpawned(engine::Transform* car);
    void OnDetectorSpawned(CharacterDeathEventTrigger* car);
    void OnCharacterDead(CharacterDeathEventTrigger* car);
    // An arrow and the two components it is drawn with, found once when it is made.
    struct ArrowParts {
        engine::GameObject* object;
        engine::RectTransform* rect;
        engine::Image* image;
    };
    ArrowParts Arrow(std::size_t index);
    // Canvas units to pixels: the canvas scaler's factor on the outermost rectangle.
    float CanvasScale() const;
    Placement Place(const engine::Vec3& world, engine::Vec2 screenSize, float canvasScale) const;
    // The same for the main camera's projection and the shown keepClear rectangles on the screen
    // (ShownAreas), made once for every car of a frame.
    Placement Place(const engine::Vec3& world, const engine::Camera& camera,
                    const engine::ScreenProjection& projection, float canvasScale,
                    const std::vector<engine::Rect>& shownAreas) const;
    // The screen rectangles of the keepClear pieces shown now, in their order.
    void ShownAreas(engine::Vec2 screenSize, std::vector<engine::Rect>& areas) const;
    // Slides a position on the inset edge (the rectangle from low to high) along that edge off every
    // shown keepClear rectangle; false when it lay on none.
    bool SlideOffHud(engine::Vec2& position, engine::Vec2 low, engine::Vec2 high,
                     const std::vector<engine::Rect>& shownAreas, float canvasScale) const;

    // A rival and its colour, which is looked up once it is there.
    struct Rival {
        engine::Weak<CharacterDeathEventTrigger> car;
        engine::Weak<const ColorHolder> color;
    };
    std::vector<Rival> live_;
    engine::Weak<engine::RectTransform> rect_; // its own, found at Awake
    engine::Weak<engine::Transform> followed_;
    std::vector<engine::Weak<engine::GameObject>> arrows_;
    std::vector<engine::Rect> shownAreas_; // this frame's, kept for their room
    std::vector<engine::Weak<engine::RectTransform>> arrowRects_;
    std::vector<engine::Weak<engine::Image>> arrowImages_;
    int shown_ = 0;
};
