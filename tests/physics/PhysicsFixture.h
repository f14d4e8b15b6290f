#pragma once
// A world with one scene and a physics world, plus small builders and a
// recorder component that writes every contact call-back into a shared log.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace physicstest {

using namespace engine;

// Every call-back as "<receiver> <kind> <other object>", in call order.
using EventLog = std::vector<std::string>;

class ContactRecorder : public Behaviour {
public:
    EventLog* log = nullptr;
    std::vector<Collision> collisions;

    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Write("collision", collision.gameObject->Name());
    }
    void OnTriggerEnter(Collider& other) override { Write("enter", other.gameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Write("exit", other.gameObject().Name()); }

private:
    void Write(const char* kind, const std::string& other) {
        if (log) log->push_back(gameObject().Name() + " " + kind + " " + other);
    }
};

// The closed prism a trail segment generates: four bottom corners (y = 0) raised to height,
// as 24 vertices and 36 indices, four per face.
inline std::shared_ptr<Mesh> PrismMesh(Vec3 f0, Vec3 f1, Vec3 b0, Vec3 b1, float height) {
    Vec3 up(0, height, 0);
    std::vector<Vec3> v = {f0,      f1,      b1, b0, b0 + up, f0 + up, f0,      b0,
                           f0 + up, f1 + up, f1, f0, b1 + up, b0 + up, b0,      b1,
                           f1 + up, b1 + up, b1, f1, b0 + up, b1 + up, f1 + up, f0 + up};
    std::vector<int> t;
    for (int face = 0; face < 6; ++face) {
        int b = 4 * face;
        for (int i : {b + 3, b + 1, b, b + 3, b + 2, b + 1})
            t.push_back(i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// A box-shaped hull from min to max corner.
inline std::shared_ptr<Mesh> BoxMesh(Vec3 lo, Vec3 hi) {
    return PrismMesh({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z},
                     hi.y - lo.y);
}

class PhysicsFixture : public ::testing::Test {
protected:
    GameObject& Make(const std::string& name, Vec3 position = Vec3(0.0f)) {
        GameObject& object = world.CreateGameObject(name);
        object.transform().SetPosition(position);
        return object;
    }
    ContactRecorder& Record(GameObject& object) {
        auto& recorder = object.AddComponent<ContactRecorder>();
        recorder.log = &log;
        return recorder;
    }
    BoxCollider& Box(GameObject& object, Vec3 size = Vec3(1.0f)) {
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    Rigidbody& Body(GameObject& object, bool kinematic = false, bool gravity = false) {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }
    // One frame of exactly one physics step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kStep);
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& entry : log)
            n += entry == line ? 1 : 0;
        return n;
    }

    static constexpr float kStep = 0.02f;
    testrig::Rig rig{{.physics = true}};
    World& world = rig.World();
    Scene& scene = world.CreateScene("s");
    PhysicsWorld& physics = rig.Physics();
    EventLog log;
};

} // namespace physicstest
