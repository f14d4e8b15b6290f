/*
 * Gives the demo tests a character on a floor that they steer by pointer and step frame by frame.
 * SetUp builds the scene and keeps pointers to the components; a test then starts the walk with
 * movement->Activate() or by announcing InGame, drags, and reads At and Facing. Announce sends a
 * state change out directly, while requests for a state are collected in requests. A derived
 * fixture that overrides SetUp must call this one first, since the pointers are null until then.
 */
#pragma once
// A demo world: a floor and the walking character (controller, scheduler, movement, goal) with
// physics and scripted pointer input, stepping at 1/64 s.
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/demo/PlayerDemoUIActionScheduler.h"
#include "game/demo/PlayerUIDemoMovement.h"
#include "game/demo/PlayerUIDemoWinner.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <vector>

namespace demotest {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::UI::Examples::PlayerDemoUIActionScheduler;
using TolvaneFramework::UI::Examples::PlayerUIDemoMovement;
using TolvaneFramework::UI::Examples::PlayerUIDemoWinner;

struct Requests {
    std::vector<GameplayStates> states;
    void OnRequest(GameplayStates state) { states.push_back(state); }
};

class DemoFixture : public ::testing::Test {
protected:
    // 1/64 is exact in binary, so frame times add up without rounding, and full speed covers 4 /
    // 64 = 0.0625 units a frame.
    static constexpr float kFrame = 1.0f / 64.0f;
    static constexpr float kMaxSpeed = 4.0f;

    void SetUp() override {
        world.CreateScene("demo");
        // Subscribed before the components exist, so a request made while they are being added
        // would be recorded too.
        GameplayStateChangeEventChannel::OnRequest.Subscribe(&requests, &Requests::OnRequest);

        engine::GameObject& floor = world.CreateGameObject("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, one unit below the
        // character's origin.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});

        character = &world.CreateGameObject("Character");
        character->transform().SetPosition({0, 1, 0});
        controller = &character->AddComponent<engine::CharacterController>();
        scheduler = &character->AddComponent<PlayerDemoUIActionScheduler>();
        movement = &character->AddComponent<PlayerUIDemoMovement>();
        movement->maxSpeed = kMaxSpeed;
        character->AddComponent<PlayerUIDemoWinner>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    static void Announce(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeStateChangeEvent(state);
    }
    // Holds the pointer down at start (one frame), then moves it by step every frame.
    void Drag(engine::Vec2 start, engine::Vec2 step, int frames) {
        // The press gets a frame of its own, so the first move starts from a pointer already down.
        // The call takes frames + 1 steps and leaves the pointer held at start + step * frames;
        // releasing it is up to the caller.
        input.PointerDown(start.x, start.y);
        Step();
        engine::Vec2 at = start;
        for (int i = 0; i < frames; ++i) {
            at += step;
            input.PointerMove(at.x, at.y);
            Step();
        }
    }
    engine::Vec3 At() const { return character->transform().Position(); }
    engine::Vec3 Facing() const { return character->transform().Forward(); }

    // The references below are bound to parts of this rig, so it has to be declared before them.
    testrig::Rig rig{{.input = true, .physics = true}};
    engine::InputSystem& input = rig.Input();
    engine::PhysicsWorld& physics = rig.Physics();
    engine::World& world = rig.World();
    Requests requests;
    engine::GameObject* character = nullptr;
    engine::CharacterController* controller = nullptr;
    PlayerDemoUIActionScheduler* scheduler = nullptr;
    PlayerUIDemoMovement* movement = nullptr;
};

} // namespace demotest
