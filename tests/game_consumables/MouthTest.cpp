#include "engine/render/SkinnedMeshRenderer.h"
#include "game/cars/CarSkinRequester.h"
#include "game/common/ColorHolder.h"
#include "game/consumables/ConsumerMeshDeformer.h"
#include "tests/game_consumables/ConsumablesFixture.h"

#include <memory>
#include <vector>

namespace consumablestest {
namespace {

constexpr float kOneFrameOfOpening = 100.0f * (1.0f / 60.0f) / 0.25f;

// A car whose eater carries the mouth: a wider trigger sphere with its own detector and the deformer
// on a "Mouth" child, and a skinned mouth mesh with one blend shape under the car's "Body".
class Mouth : public ConsumablesFixture {
protected:
    void MakeMouthCar(bool rendererInData = true) {
        car = &MakeCar("Car");
        car->root->SetActive(false);
        holder = &car->root->AddComponent<ColorHolder>();
        holder->color = kCarColour;
        GameObject& body = world.CreateGameObject("Body", &car->root->transform());
        requester = &body.AddComponent<CarSkinRequester>();
        // A skin still on its way is not below the car yet.
        skin = &world.CreateGameObject("Car_0", rendererInData ? &body.transform() : nullptr);
        mesh = &skin->AddComponent<SkinnedMeshRenderer>();
        auto base = std::make_shared<Mesh>();
        base->SetVertices({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)});
        base->SetTriangles({0, 1, 2});
        mesh->SetSharedMesh(base);
        auto shapes = std::make_shared<BlendShapes>();
        shapes->shapes.push_back({"Open", {Vec3(0.0f), Vec3(0.0f), Vec3(0.0f, -0.1f, 0.0f)}, {}});
        mesh->SetBlendShapes(shapes);
        GameObject& mouthObject = world.CreateGameObject("Mouth", &car->consumer->transform());
        auto& sphere = mouthObject.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(1.5f);
        detector = &mouthObject.AddComponent<ConsumableDetector>();
        mouth = &mouthObject.AddComponent<ConsumerMeshDeformer>();
        if (rendererInData) mouth->_renderer = mesh;
        chew = &world.CreateGameObject("Chew", &mouthObject.transform()).AddComponent<ParticleSystem>();
        mouth->chewParticle = chew;
        car->root->SetActive(true);
    }
    float Weight() const { return mesh->GetBlendShapeWeight(0); }
    // The weight after each of the next frames.
    std::vector<float> Weights(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(Weight());
        }
        return out;
    }
    void Open() { detector->OnObjectDetected.Invoke(&booster); }
    void Empty() { detector->OnObjectUnDetected.Invoke(nullptr); }
    void Meal() { car->consumer->OnConsumed.Invoke(); }

    static inline const Color kCarColour{0.2f, 0.6f, 0.9f, 1.0f};

    LifeTimeIncreaser& booster = MakeBooster();
    Car* car = nullptr;
    ColorHolder* holder = nullptr;
    CarSkinRequester* requester = nullptr;
    GameObject* skin = nullptr;
    SkinnedMeshRenderer* mesh = nullptr;
    ConsumableDetector* detector = nullptr;
    ConsumerMeshDeformer* mouth = nullptr;
    ParticleSystem* chew = nullptr;
};

TEST_F(Mouth, OpensOverAQuarterSecondWithTheFirstFrameOfProgressAlreadyIn) {
    MakeMouthCar();
    Step();
    Open();
    EXPECT_NEAR(Weight(), kOneFrameOfOpening, 1e-3f);
    Step(16);
    EXPECT_FLOAT_EQ(Weight(), 100.0f);
}

TEST_F(Mouth, APickUpAlreadyBeingEatenDoesNotOpenIt) {
    MakeMouthCar();
    Step();
    booster.Consume(*car->consumer);
    Open();
    Step(20);
    EXPECT_FLOAT_EQ(Weight(), 0.0f);
}

// The chew's weights frame by frame, with and without a closing request three frames into it: the
// request finds the chew running two frames later and leaves the mouth to it.
TEST_F(Mouth, AClosingRequestDuringAChewLeavesTheMouthToTheChew) {
    MakeMouthCar();
    Step();
    Open();
    Step(20);
    Meal();
    const std::vector<float> alone = Weights(90);
    ASSERT_FALSE(mouth->IsChewing());
    ASSERT_FLOAT_EQ(alone.back(), 0.0f);

    Open();
    Step(20);
    Meal();
    std::vector<float> withRequest = Weights(3);
    Empty();
    for (float w : Weights(87))
        withRequest.push_back(w);
    EXPECT_EQ(withRequest, alone);
}

TEST_F(Mouth, TheChewClosesOpensHalfwayClosesOpensToThirtyAndClosesWithThreeBursts) {
    MakeMouthCar();
    Step();
    Meal();
    EXPECT_TRUE(mouth->IsChewing());
    EXPECT_TRUE(chew->IsPlaying());
    const std::vector<float> w = Weights(90);
    EXPECT_FALSE(mouth->IsChewing());
    std::vector<float> peaks; // the weight at each turn from rising to falling
    for (std::size_t i = 1; i + 1 < w.size(); ++i)
        if (w[i] > w[i - 1] && w[i] >= w[i + 1]) peaks.push_back(w[i]);
    EXPECT_EQ(peaks, (std::vector<float>{50.0f, 30.0f}));
    EXPECT_FLOAT_EQ(w.back(), 0.0f);
}

TEST_F(Mouth, AClosingRequestWithoutAChewClosesFromAHundredTwoFramesAfterTheDetectorEmpties) {
    MakeMouthCar();
    Step();
    Open();
    Step(3); // not fully open yet
    ASSERT_LT(Weight(), 100.0f);
    const float before = Weight();
    Empty();
    const std::vector<float> w = Weights(20);
    EXPECT_GT(w[0], before);                               // still opening
    EXPECT_NEAR(w[1], 100.0f - kOneFrameOfOpening, 1e-3f); // the close starts from 100
    EXPECT_FLOAT_EQ(w.back(), 0.0f);
}

TEST_F(Mouth, AMealDuringTheOpeningStopsItAndTheChewStartsFromAHundred) {
    MakeMouthCar();
    Step();
    Open();
    Step(2);
    Meal();
    EXPECT_NEAR(Weight(), 100.0f - kOneFrameOfOpening, 1e-3f);
    Step();
    EXPECT_NEAR(Weight(), 100.0f - 2.0f * kOneFrameOfOpening, 1e-3f);
}

TEST_F(Mouth, TheChewParticlesTakeTheCarColourOneFrameAfterTheFirstFrameAndKeepIt) {
    MakeMouthCar();
    Step(); // first frame: the colour routine waits
    EXPECT_NE(chew->startColor, kCarColour);
    Step();
    EXPECT_EQ(chew->startColor, kCarColour);
    holder->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    Step(5);
    EXPECT_EQ(chew->startColor, kCarColour);
}

TEST_F(Mouth, WithoutARendererInDataItTakesTheSkinsMouthOnceTheSkinArrives) {
    MakeMouthCar(false);
    Step();
    requester->OnSkinSpawned.Invoke(skin);
    Open();
    Step(20);
    EXPECT_FLOAT_EQ(Weight(), 100.0f);
}

// The real meal: the car drives at the booster; the wider mouth opens before the eater reaches it, the
// eater swallows it, and the mouth chews and ends closed although the parked booster left both volumes.
TEST_F(Mouth, DrivingAtTheBoosterOpensTheMouthBeforeTheMealAndEndsClosedAfterTheChew) {
    MakeMouthCar();
    ListenToMeals(*car);
    car->root->transform().SetPosition(kBoosterPos - Vec3(0.0f, 0.5f, 4.0f));
    Step();
    float openBeforeMeal = 0.0f;
    for (int i = 0; i < 200 && car->meals.count == 0; ++i) {
        openBeforeMeal = Weight();
        car->root->transform().SetPosition(car->root->transform().Position() + Vec3(0.0f, 0.0f, 0.05f));
        Step();
    }
    ASSERT_EQ(car->meals.count, 1);
    EXPECT_GT(openBeforeMeal, 50.0f);
    EXPECT_TRUE(mouth->IsChewing());
    Step(120);
    EXPECT_FALSE(mouth->IsChewing());
    EXPECT_FLOAT_EQ(Weight(), 0.0f);
}

} // namespace
} // namespace consumablestest
