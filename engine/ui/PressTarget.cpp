/*
 * Finds the element that takes a press by walking the loaded scenes' object trees in drawing order
 * and keeping the last match that is not below an earlier one. PressReaches then climbs from that
 * element towards the root to see whether the asking object is on the way.
 */
#include "engine/ui/PressTarget.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Search {
    Vec2 point;
    Vec2 screen;
    const GameObject* found = nullptr;
    int foundOrder = 0;

    bool Takes(const GameObject& object) const {
        if (const Button* button = object.GetComponent<Button>(); button && button->enabled()) return true;
        const Image* image = object.GetComponent<Image>();
        return image && image->enabled() && image->raycastTarget;
    }

    // Depth first in scene order, as drawn: a later element of the same or a higher order is above.
    void Visit(const GameObject& object, int order) {
        // An inactive object hides its whole subtree, so its children are not visited either.
        if (!object.ActiveInHierarchy()) return;
        // A canvas's order replaces the inherited one for itself and its descendants; the two are
        // not added.
        if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled())
            order = canvas->sortingOrder;
        // The >= lets a later element of equal order win. foundOrder means nothing until found is
        // set.
        if ((!found || order >= foundOrder) && Takes(object)) {
            // An element outside any interface rectangle covers the screen, as it is drawn.
            const RectTransform* rect = object.GetComponent<RectTransform>();
            if (!rect || rect->ContainsScreenPoint(point, screen)) {
                found = &object;
                foundOrder = order;
            }
        }
        for (const Transform* child : object.transform().Children())
            Visit(child->gameObject(), order);
    }
};

} // namespace

const GameObject* TopmostPressTaker(const World& world, Vec2 screenPoint, Vec2 screenSize) {
    Search search{screenPoint, screenSize};
    for (const Scene* scene : world.LoadedScenes())
        for (const GameObject* root : scene->Roots())
            search.Visit(*root, 0);
    return search.found;
}

const GameObject* TopmostPressTaker(Vec2 screenPoint) {
    const World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    const Vec2 screen{static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
    return TopmostPressTaker(*world, screenPoint, screen);
}

bool PressReaches(const GameObject& object, Vec2 screenPoint) {
    const GameObject* taker = TopmostPressTaker(screenPoint);
    // Starts at the taker itself, so a press on an image inside a joystick's area still reaches
    // the joystick.
    for (const Transform* t = taker ? &taker->transform() : nullptr; t; t = t->Parent())
        if (&t->gameObject() == &object) return true;
    // With no taker, or no current world, the press is free and reaches the object.
    return taker == nullptr;
}

} // namespace engine
