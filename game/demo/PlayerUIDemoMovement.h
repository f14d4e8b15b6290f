#pragma once
// The demo character's walk: while active, a held pointer's drag direction, eased in over a few
// frames, moves the character through its character controller at maxSpeed and turns it to face
// where it goes. The speed does not depend on how fast the pointer moves.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "framework/core/actions/IAction.h"

namespace TolvaneFramework::UI::Examples {

class PlayerUIDemoMovement : public engine::Behaviour, public Core::Actions::IAction<> {
public:
    static void Describe(engine::TypeBuilder<PlayerUIDemoMovement>& t) {
        t.Field("maxSpeed", &PlayerUIDemoMovement::maxSpeed);
    }

    // Pointer position (screen pixels) seen last frame, and the movement applied last frame.
    engine::Vec3 oldMousePos{0.0f};
    engine::Vec3 oldMovement{0.0f};
    // World units per second at a movement of length 1.
    float maxSpeed = 0.0f;

    bool IsActive() const override { return isActive_; }
    bool RapidlyActivable() const override { return false; }

    // Finds the character controller on this object.
    void Awake() override;
    // One step of the walk, after the frame's updates.
    void LateUpdate() override;
    // Faces the horizontal direction of movement; a movement too small to have one changes nothing.
    virtual void Rotate(engine::Vec3 movement);
    void Deactivate() override;
    // Starts the walk measuring from the pointer's current position.
    void Activate() override;

protected:
    // Moves the controller by movementInput x frame time x maxSpeed, when it is enabled.
    void Move(engine::Vec3 movementInput);

    engine::Weak<engine::CharacterController> _characterController;

private:
    bool isActive_ = false;
};

} // namespace TolvaneFramework::UI::Examples
