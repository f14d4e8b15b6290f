/*
 * Keeps a list of live rivals from spawn and death events and, once a frame, turns it into arrows.
 * LateUpdate measures the screen, canvas scale, projection and shown HUD rectangles once, then
 * sends the rivals through Place, which finds a point on the inset edge and has SlideOffHud move
 * it clear. Arrow hands out pooled objects by index, so an arrow belongs to no particular car and
 * is placed, turned and coloured anew in each frame it is used. Places are reckoned in pixels and
 * divided by the canvas scale only when written to the arrow.
 */
#include "game/hud/OffScreenIndicators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "game/cars/PlayerSpawner.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/ColorHolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace {
// Arrow pictures come in steps of this many degrees, each its own built-in sprite.
constexpr int kAngleStep = 15;
// Canvas units left between an arrow and a HUD piece it slid off.
constexpr float kHudGap = 8.0f;

// The arrow picture's name for an angle in whole steps from 0 to 345 degrees, made once: the arrows
// take theirs every frame.
const std::string& ArrowSprite(int degrees) {
    static const std::array<std::string, 360 / kAngleStep> names = [] {
        std::array<std::string, 360 / kAngleStep> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = fmt::format("arrow{}", static_cast<int>(i) * kAngleStep);
        return made;
    }();
    // 345 / 15 gives 23, the last of 24 entries; 360 would read past the end, so the caller wraps
    // the angle first.
    return names[static_cast<std::size_t>(degrees / kAngleStep)];
}
} // namespace

void OffScreenIndicators::Awake() {
    rect_ = GetComponent<engine::RectTransform>();
    PlayerSpawner::OnPlayerSpawned.Subscribe(this, &OffScreenIndicators::OnPlayerSpawned);
    CharacterDeathEventChannel::OnDetectorSpawned.Subscribe(this, &OffScreenIndicators::OnDetectorSpawned);
    CharacterDeathEventChannel::OnCharacterDead.Subscribe(this, &OffScreenIndicators::OnCharacterDead);
}

void OffScreenIndicators::OnDestroy() {
    PlayerSpawner::OnPlayerSpawned.Unsubscribe(this, &OffScreenIndicators::OnPlayerSpawned);
    CharacterDeathEventChannel::OnDetectorSpawned.Unsubscribe(this, &OffScreenIndicators::OnDetectorSpawned);
    CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(this, &OffScreenIndicators::OnCharacterDead);
}

// A later spawn replaces the followed car, which LateUpdate leaves without an arrow.
void OffScreenIndicators::OnPlayerSpawned(engine::Transform* car) {
    followed_ = car;
}

void OffScreenIndicators::OnDetectorSpawned(CharacterDeathEventTrigger* car) {
    // The colour stays empty here; LateUpdate looks it up when the car first gets an arrow.
    live_.push_back({car, nullptr});
}

void OffScreenIndicators::OnCharacterDead(CharacterDeathEventTrigger* car) {
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [car](const Rival& rival) { return rival.car.Get() == car; }),
                live_.end());
}

float OffScreenIndicators::CanvasScale() const {
    const engine::RectTransform* rect = rect_ ? rect_.Get() : GetComponent<engine::RectTransform>();
    // The floor keeps LateUpdate's division by the scale away from zero.
    return rect ? std::max(1e-6f, rect->ScaleFactor()) : 1.0f;
}

OffScreenIndicators::Placement OffScreenIndicators::Place(const engine::Vec3& world,
                                                          engine::Vec2 screenSize) const {
    return Place(world, screenSize, CanvasScale());
}

OffScreenIndicators::Placement OffScreenIndicators::Place(const engine::Vec3& world, engine::Vec2 screenSize,
                                                          float canvasScale) const {
    const engine::Camera* camera = engine::Camera::Main(gameObject().GetWorld());
    // The default Placement says on screen, so without a camera or a screen size no arrow is asked
    // for.
    if (!camera || screenSize.x <= 0 || screenSize.y <= 0) return Placement{};
    std::vector<engine::Rect> areas;
    ShownAreas(screenSize, areas);
    return Place(world, *camera, camera->ProjectionFor(screenSize), canvasScale, areas);
}

void OffScreenIndicators::ShownAreas(engine::Vec2 screenSize, std::vector<engine::Rect>& areas) const {
    areas.clear();
    for (const auto& piece : keepClear) {
        const engine::RectTransform* rect = piece.Get();
        if (rect && rect->gameObject().ActiveInHierarchy()) areas.push_back(rect->ScreenRect(screenSize));
    }
}

OffScreenIndicators::Placement OffScreenIndicators::Place(const engine::Vec3& world,
                                                          const engine::Camera& camera,
                                                          const engine::ScreenProjection& projection,
                                                          float canvasScale,
                                                          const std::vector<engine::Rect>& shownAreas) const {
    Placement placement;
    const engine::Vec2 screenSize = projection.screenSize;
    if (screenSize.x <= 0 || screenSize.y <= 0) return placement;
    const std::optional<engine::Vec3> onScreen = projection.WorldToScreenPoint(world);
    // The screen's borders count as inside: x = 0 and x = width both get no arrow.
    if (onScreen && onScreen->x >= 0 && onScreen->x <= screenSize.x && onScreen->y >= 0 &&
        onScreen->y <= screenSize.y)
        return placement;

    // The direction on the screen: the point in camera space through the lens's scale, which also
    // holds for a point behind the camera.
    const engine::Vec3 local = engine::Vec3(projection.view * engine::Vec4(world, 1.0f));
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // Depth is not divided out: only the direction matters, and a negative depth would flip it.
    // With a 90 degree lens on 1600 x 800, local (4, 1) becomes (2, 1), and scaling by the screen
    // size gives the pixel direction 4 : 1.
    engine::Vec2 direction{local.x / (tanHalf * screenSize.x / screenSize.y), local.y / tanHalf};
    // A point straight behind the camera has no sideways direction and normalizing would divide by
    // zero, so its arrow goes to the bottom edge.
    if (glm::length(direction) < 1e-6f) direction = {0.0f, -1.0f};
    direction = glm::normalize(direction * screenSize);

    // At 1600 x 800 with margin 56 and scale 1 this is (744, 344); the floor of 1 keeps a margin
    // wider than half the screen from turning the rectangle inside out.
    const engine::Vec2 half =
        glm::max(screenSize * 0.5f - engine::Vec2(edgeMargin * canvasScale), engine::Vec2(1.0f));
    // The nearer edge crossing wins. For direction (0.8, 0.6) and half (744, 344) the sides lie
    // 930 away and the top 573, so the arrow sits on the top edge. 1e9 stands for an edge the
    // direction runs parallel to.
    const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e9f,
                                 std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e9f);
    placement.onScreen = false;
    placement.position = screenSize * 0.5f + direction * reach;
    placement.angle = glm::degrees(std::atan2(direction.y, direction.x));
    if (!SlideOffHud(placement.position, screenSize * 0.5f - half, screenSize * 0.5f + half, shownAreas,
                     canvasScale))
        return placement;
    // Off the line from the screen's middle, the arrow turns toward where the car lies ahead; a car
    // behind the camera has no such point and keeps the direction from the middle.
    if (onScreen) {
        // An arrow slid from (800, 744) to (900, 744) for a car at (800, 1000) turns from 90 to
        // about 111 degrees.
        const engine::Vec2 toCar = engine::Vec2(*onScreen) - placement.position;
        if (glm::length(toCar) > 1e-3f) placement.angle = glm::degrees(std::atan2(toCar.y, toCar.x));
    }
    return placement;
}

// Expects a position already on the edge of the low-high rectangle, as Place leaves it. Only the
// coordinate along that edge changes, so the arrow stays on it.
bool OffScreenIndicators::SlideOffHud(engine::Vec2& position, engine::Vec2 low, engine::Vec2 high,
                                      const std::vector<engine::Rect>& shownAreas, float canvasScale) const {
    // Along the top or bottom edge the arrow slides sideways, along a side edge up or down.
    const bool alongX = std::abs(position.y - low.y) < 0.5f || std::abs(position.y - high.y) < 0.5f;
    // A corner counts as top or bottom, so an arrow there slides sideways.
    const int axis = alongX ? 0 : 1;
    // Growing the pieces by half an arrow plus the gap lets the arrow be tested as a point: 36 + 8
    // = 44 pixels at size 72 and scale 1.
    const float clearance = (0.5f * arrowSize + kHudGap) * canvasScale;
    bool slid = false;
    // One pass per piece at most: a slide off one piece may land on another.
    for (std::size_t pass = 0; pass < keepClear.size(); ++pass) {
        bool moved = false;
        for (const engine::Rect& area : shownAreas) {
            const engine::Vec2 from = area.min() - engine::Vec2(clearance);
            const engine::Vec2 to = area.max() + engine::Vec2(clearance);
            // Touching the grown border counts as clear, so an arrow just moved onto it is not
            // caught by the same piece again.
            if (position.x <= from.x || position.x >= to.x || position.y <= from.y || position.y >= to.y)
                continue;
            // To the nearer side that stays on the edge, else the other; nowhere when neither does.
            const float before = from[axis], after = to[axis];
            // For a piece from x 700 to 900 and clearance 44, an arrow at 760 is 104 from 656 and
            // 184 from 944, so it goes to 656 unless that lies below low.
            const bool beforeFits = before >= low[axis], afterFits = after <= high[axis];
            const bool nearerBefore = position[axis] - before <= after - position[axis];
            if (beforeFits && (nearerBefore || !afterFits))
                position[axis] = before;
            else if (afterFits)
                position[axis] = after;
            else
                continue;
            moved = slid = true;
        }
        // The pass limit also ends the case of two pieces pushing the arrow back and forth.
        if (!moved) break;
    }
    return slid;
}

OffScreenIndicators::ArrowParts OffScreenIndicators::Arrow(std::size_t index) {
    // Makes the arrow on first use, or again in the same slot when its object is gone. The three
    // lists grow together, so one index serves them all.
    while (arrows_.size() <= index || !arrows_[index].Get()) {
        engine::GameObject& arrow = gameObject().GetWorld().CreateGameObject(fmt::format("Arrow {}", index));
        arrow.transform().SetParent(&transform(), false);
        auto& rect = arrow.AddComponent<engine::RectTransform>();
        // Anchored to the parent's bottom-left corner, where Place's coordinates start.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.sizeDelta = {arrowSize, arrowSize};
        arrow.AddComponent<engine::Image>();
        if (arrows_.size() <= index) {
            arrows_.emplace_back(&arrow);
            arrowRects_.emplace_back();
            arrowImages_.emplace_back();
        } else {
            arrows_[index] = &arrow;
        }
    }
    engine::GameObject* arrow = arrows_[index].Get();
    // Found again only when gone, not every frame.
    if (!arrowRects_[index]) arrowRects_[index] = arrow->GetComponent<engine::RectTransform>();
    if (!arrowImages_[index]) arrowImages_[index] = arrow->GetComponent<engine::Image>();
    return {arrow, arrowRects_[index].Get(), arrowImages_[index].Get()};
}

void OffScreenIndicators::LateUpdate() {
    const engine::InputSystem& input = engine::InputSystem::Current();
    const engine::Vec2 screen{static_cast<float>(input.ScreenWidth()),
                              static_cast<float>(input.ScreenHeight())};
    const float scale = CanvasScale();
    const engine::Transform* followed = followed_.Get();
    std::size_t used = 0;
    // Only while the cars drive: the start and end screens keep the edges clear.
    const bool driving = TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter::State() ==
                         TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates::InGame;
    const engine::Camera* camera = driving ? engine::Camera::Main(gameObject().GetWorld()) : nullptr;
    const bool placeable = camera && screen.x > 0 && screen.y > 0;
    const engine::ScreenProjection projection =
        placeable ? camera->ProjectionFor(screen) : engine::ScreenProjection{};
    if (placeable) ShownAreas(screen, shownAreas_);
    for (Rival& rival : live_) {
        // Leaves used at zero, so the last loop hides the arrows left from the match.
        if (!driving) break;
        CharacterDeathEventTrigger* car = rival.car.Get();
        // A car can be gone or switched off without a death having been announced, so the list
        // alone does not decide.
        if (!car || &car->transform() == followed || !car->gameObject().ActiveInHierarchy()) continue;
        const Placement placement =
            placeable ? Place(car->transform().Position(), *camera, projection, scale, shownAreas_)
                      : Placement{};
        if (placement.onScreen) continue;
        // The index rises only for cars that need an arrow, which keeps the arrows in use at the
        // front of the list.
        const ArrowParts arrow = Arrow(used++);
        arrow.object->SetActive(true);
        if (engine::RectTransform* rect = arrow.rect) {
            // Pixels back to canvas units: at scale 2, pixel 1200 becomes 600.
            rect->anchoredPosition = placement.position / scale;
            // Set again here so that a changed arrowSize also reaches arrows made earlier.
            rect->sizeDelta = {arrowSize, arrowSize};
        }
        engine::Image* image = arrow.image;
        if (!image) continue;
        // An angle of -100 rounds to step -7, or -105 degrees, and wraps to 255. The second
        // remainder turns 360 back into 0.
        const int step = static_cast<int>(std::lround(placement.angle / kAngleStep)) * kAngleStep;
        image->sprite = ArrowSprite(((step % 360) + 360) % 360);
        if (!rival.color) rival.color = car->GetComponent<ColorHolder>();
        const ColorHolder* holder = rival.color.Get();
        // A missing holder or a fully transparent colour gives a white tint.
        image->color = holder && holder->color.a > 0 ? holder->color : engine::Color(1.0f);
    }
    // Hides arrows used in earlier frames but not in this one.
    for (std::size_t i = used; i < arrows_.size(); ++i)
        if (engine::GameObject* arrow = arrows_[i].Get()) arrow->SetActive(false);
    shown_ = static_cast<int>(used);
}
