// A ray answered from a hull's planes must give Bullet's own answer: the computer cars steer by them.
#include "engine/physics/internal/HullRay.h"

#include "engine/physics/internal/HullShape.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace physicstest {
namespace {

using engine::Vec3;
using engine::detail::ColliderBody;
using engine::detail::JudgeRay;
using engine::detail::RayVerdict;

// Whether Bullet's ray test meets the shape between from and to.
bool BulletMeets(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                 const btVector3& to) {
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    object.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, &shape, pose,
                                    result);
    return result.hasHit();
}

// Rays of every kind about a hull under a scale and several placements: each one answered from the
// planes is answered as Bullet answers it, and most of them are answered so.
void ExpectBulletsAnswers(const std::vector<Vec3>& hull, Vec3 scale, const char* what) {
    ColliderBody body;
    body.desc.kind = engine::ColliderShape::Kind::Mesh;
    body.hull = hull;
    body.scale = scale;
    std::vector<btVector3> points;
    for (const Vec3& p : hull)
        points.emplace_back(p.x * scale.x, p.y * scale.y, p.z * scale.z);
    auto made = std::make_unique<engine::detail::HullShape>();
    engine::detail::HullShape& shape = *made;
    shape.setMargin(engine::detail::kHullMargin);
    shape.SetPoints(points.data(), static_cast<int>(points.size()));
    body.shape = std::move(made);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f), angle(-3.1f, 3.1f);
    int answered = 0, hits = 0, misses = 0;
    const int rays = 3000;
    for (int i = 0; i < rays; ++i) {
        const btTransform pose(btQuaternion(btVector3(0, 1, 0), angle(random)),
                               btVector3(coordinate(random), coordinate(random) * 0.2f, coordinate(random)));
        const btVector3 from =
            pose.getOrigin() + btVector3(coordinate(random), coordinate(random), coordinate(random));
        // Aimed at a point near the hull, and on past it or stopping short.
        const btVector3 aim =
            pose(btVector3(coordinate(random) * 0.1f, coordinate(random) + 3.0f, coordinate(random) * 0.1f));
        const btVector3 to = from + (aim - from) * (i % 2 == 0 ? 1.5f : 0.9f);
        const RayVerdict verdict = JudgeRay(body, pose, from, to);
        if (verdict == RayVerdict::Unsure) continue;
        ++answered;
        const bool meets = verdict == RayVerdict::Hits;
        (meets ? hits : misses) += 1;
        EXPECT_EQ(meets, BulletMeets(shape, pose, from, to)) << what << ", ray " << i;
    }
    EXPECT_GT(answered, rays * 3 / 4) << what;
    EXPECT_GT(hits, rays / 20) << what;
    EXPECT_GT(misses, rays / 4) << what;
}

TEST(HullRays, ARayAnsweredFromTheHullsPlanesIsAnsweredAsBulletAnswersIt) {
    // A trail segment's prism (its corners as the mesh repeats them), risen and narrowed; a slanted one
    // where the trail turns; and the same mirrored.
    std::vector<Vec3> segment;
    for (float x : {-0.06f, 0.06f})
        for (float y : {0.0f, 1.0f})
            for (float z : {-0.125f, 0.125f})
                segment.emplace_back(x, y, z);
    ExpectBulletsAnswers(segment, {1.0f, 3.7f, 1.0f}, "segment");
    std::vector<Vec3> slanted = segment;
    for (Vec3& p : slanted)
        if (p.z > 0) p.x += 0.08f;
    ExpectBulletsAnswers(slanted, {0.6f, 2.5f, 1.0f}, "slanted segment");
    ExpectBulletsAnswers(slanted, {-1.0f, 2.0f, 1.0f}, "mirrored segment");
}

// Rays of every kind about a box collider (its half extents, margin included) under several placements:
// each one answered from its faces is a hit Bullet finds too, and most of Bullet's clear hits are answered.
void ExpectBulletsBoxAnswers(const btVector3& half, float reach, bool tilted, const char* what) {
    ColliderBody body;
    body.desc.kind = engine::ColliderShape::Kind::Box;
    auto made = std::make_unique<btBoxShape>(half);
    const btBoxShape& shape = *made;
    body.shape = std::move(made);

    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), angle(-3.1f, 3.1f);
    int hits = 0, bulletsHits = 0;
    const int rays = 3000;
    for (int i = 0; i < rays; ++i) {
        const btQuaternion turn =
            tilted ? btQuaternion(btVector3(unit(random), 1, unit(random)).normalized(), angle(random))
                   : btQuaternion(btVector3(0, 1, 0), angle(random));
        const btTransform pose(turn, btVector3(unit(random), unit(random), unit(random)) * reach);
        const btVector3 from = pose(btVector3(unit(random), unit(random), unit(random)) * (half * 2.5f)) +
                               btVector3(unit(random), unit(random), unit(random)) * reach;
        // Aimed at a point in or near the box, and on past it or stopping short.
        const btVector3 aim = pose(btVector3(unit(random), unit(random), unit(random)) * (half * 1.2f));
        const btVector3 to = from + (aim - from) * (i % 2 == 0 ? 1.5f : 0.9f);
        const RayVerdict verdict = JudgeRay(body, pose, from, to);
        const bool bulletMeets = BulletMeets(shape, pose, from, to);
        bulletsHits += bulletMeets;
        EXPECT_NE(verdict, RayVerdict::Misses) << what << ", ray " << i;
        if (verdict != RayVerdict::Hits) continue;
        ++hits;
        EXPECT_TRUE(bulletMeets) << what << ", ray " << i;
    }
    EXPECT_GT(hits, bulletsHits / 2) << what;
    EXPECT_GT(hits, rays / 20) << what;
}

TEST(HullRays, ABoxHitAnsweredFromItsFacesIsAHitForBulletToo) {
    // A car's body, a thin wall, and the arena's floor (a ground check goes down into it from above).
    ExpectBulletsBoxAnswers({0.5f, 0.25f, 0.9f}, 1.0f, true, "car");
    ExpectBulletsBoxAnswers({2.0f, 0.05f, 3.0f}, 2.0f, true, "wall");
    ExpectBulletsBoxAnswers({20.0f, 0.5f, 20.0f}, 10.0f, false, "floor");

    ColliderBody floor;
    floor.desc.kind = engine::ColliderShape::Kind::Box;
    floor.shape = std::make_unique<btBoxShape>(btVector3(20.0f, 0.5f, 20.0f));
    const btTransform pose(btQuaternion::getIdentity(), btVector3(20.0f, -0.5f, 20.0f));
    EXPECT_EQ(JudgeRay(floor, pose, {3.0f, 1.25f, 7.0f}, {3.0f, -0.75f, 7.0f}), RayVerdict::Hits);
    // Off the floor, or starting inside it, left to Bullet.
    EXPECT_EQ(JudgeRay(floor, pose, {-3.0f, 1.25f, 7.0f}, {-3.0f, -0.75f, 7.0f}), RayVerdict::Unsure);
    EXPECT_EQ(JudgeRay(floor, pose, {3.0f, -0.5f, 7.0f}, {3.0f, -2.0f, 7.0f}), RayVerdict::Unsure);
}

TEST(HullRays, OnlyASmallHullWithVolumeHasPlanes) {
    std::vector<btVector4> planes;
    std::vector<Vec3> box;
    for (float x : {0.0f, 1.0f})
        for (float y : {0.0f, 2.0f})
            for (float z : {0.0f, 3.0f})
                box.emplace_back(x, y, z);
    box.emplace_back(0.5f, 1.0f, 1.5f); // inside: no face of its own
    engine::detail::MakeHullPlanes(box, planes);
    EXPECT_EQ(planes.size(), 6u);
    for (const btVector4& plane : planes)
        for (const Vec3& p : box)
            EXPECT_LE(plane.x() * p.x + plane.y() * p.y + plane.z() * p.z, plane.w() + 1e-5f);

    const std::vector<Vec3> flat = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.2f}};
    engine::detail::MakeHullPlanes(flat, planes);
    EXPECT_TRUE(planes.empty());

    std::vector<Vec3> many;
    for (int i = 0; i < 17; ++i)
        many.emplace_back(std::cos(i * 0.4f), std::sin(i * 0.4f), static_cast<float>(i % 3));
    engine::detail::MakeHullPlanes(many, planes);
    EXPECT_TRUE(planes.empty());
}

} // namespace
} // namespace physicstest
