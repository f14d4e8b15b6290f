#pragma once
// A car for the dressing tests: a root with a kinematic body, a steering source the test sets, the
// car's movement and a colour holder, in a world with a 1080 x 1920 screen and a gameplay state setter.
// Frames are 0.02 s, one physics step each.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "game/cars/SimpleCarMovement.h"
#include "game/common/CarInputProviderBase.h"
#include "game/common/ColorHolder.h"
#include "tests/support/FixedInput.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

namespace dressingtest {

using namespace engine;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;

inline const Color kCarColor{0.9f, 0.2f, 0.3f, 1.0f};

using gametest::FixedInput;

class DressingFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    // The game's assets under assetsRoot when given.
    explicit DressingFixture(std::string assetsRoot = {})
        : rig({.input = true,
               .screenWidth = 1080,
               .screenHeight = 1920,
               .physics = true,
               .tweens = true,
               .assetsRoot = std::move(assetsRoot)}) {
        world.CreateScene("game");
        world.CreateGameObject("state").AddComponent<GameplayStateSetter>();
        car = &world.CreateGameObject("car");
        car->SetActive(false);
        car->AddComponent<Rigidbody>().SetIsKinematic(true);
        steering = &car->AddComponent<FixedInput>();
        movement = &car->AddComponent<SimpleCarMovement>();
        car->AddComponent<ColorHolder>().color = kCarColor;
        car->SetActive(true);
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }
    // Asks for a state; the car hears it in the next frame.
    void Request(GameplayStates state) { GameplayStateChangeEventChannel::InvokeRequestEvent(state); }
    // A child of the car, under `parent` (the car when none).
    GameObject& Part(const char* name, GameObject* parent = nullptr) {
        return world.CreateGameObject(name, &(parent ? parent : car)->transform());
    }

    testrig::Rig rig;
    InputSystem& input = rig.Input();
    PhysicsWorld& physics = rig.Physics();
    TweenManager& tweens = rig.Tweens();
    World& world = rig.World();
    GameObject* car = nullptr;
    FixedInput* steering = nullptr;
    SimpleCarMovement* movement = nullptr;
};

} // namespace dressingtest
