#pragma once
// A world with input, physics, tweens and a gameplay state setter, a floor to drive on, and builders
// for cars and walls. Frames are one fixed step (0.02 s) long unless a test steps otherwise.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "game/common/CarInputProviderBase.h"
#include "tests/support/FixedInput.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

namespace carstest {

using namespace engine;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;

using gametest::FixedInput;

class CarsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr int kWallLayer = 8;

    CarsFixture() {
        world.CreateScene("game");
        world.CreateGameObject("state").AddComponent<GameplayStateSetter>();
        floor = &world.CreateGameObject("floor");
        floor->transform().SetPosition({20, -0.5f, 20});
        floor->AddComponent<BoxCollider>().SetSize({100, 1, 100});
    }
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }
    // Asks for a state; cars hear it in the next frame.
    void Request(GameplayStates state) { GameplayStateChangeEventChannel::InvokeRequestEvent(state); }

    // A car root as the templates build it: a dynamic body that stays upright, and a box collider.
    GameObject& CarBody(Vec3 position, float yaw = 0.0f) {
        GameObject& car = world.CreateGameObject("car");
        car.transform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
        car.AddComponent<BoxCollider>().SetCenter({0, 0.25f, 0});
        car.GetComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        car.AddComponent<Rigidbody>().SetConstraints(kFreezeRotationX | kFreezeRotationZ);
        return car;
    }
    // A small block on the wall layer.
    GameObject& Block(Vec3 position, int layer = kWallLayer) {
        GameObject& block = world.CreateGameObject("block");
        block.SetLayer(layer);
        block.transform().SetPosition(position);
        block.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
        return block;
    }

    testrig::Rig rig{{.input = true, .physics = true, .tweens = true}};
    InputSystem& input = rig.Input();
    PhysicsWorld& physics = rig.Physics();
    TweenManager& tweens = rig.Tweens();
    World& world = rig.World();
    GameObject* floor = nullptr;
};

} // namespace carstest
