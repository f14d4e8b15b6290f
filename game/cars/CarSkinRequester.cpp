/*
 * Requests the skin template asynchronously with the car's transform and passes the result on
 * through OnSkinSpawned. Start issues the request once, and the completion callback raises the
 * event.
 */
#include "game/cars/CarSkinRequester.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
constexpr const char* kSkinKey = "Car_0";
}

void CarSkinRequester::Start() {
    engine::Assets* assets = engine::Assets::CurrentOrNull();
    if (!assets) {
        engine::Log::Error("CarSkinRequester on '{}': no asset system; the skin is not loaded",
                           gameObject().Name());
        return;
    }
    // The load may finish after this component is destroyed, so the callback holds a weak handle
    // and checks it before raising the event.
    engine::Weak<CarSkinRequester> self(this);
    assets->InstantiateAsync(kSkinKey, &transform(), false)
        .Completed([self](const engine::AsyncOperation<engine::Weak<engine::GameObject>>& op) {
            engine::GameObject* skin = op.Result().Get();
            CarSkinRequester* requester = self.Get();
            if (!skin || !requester) return;
            if (requester->OnSkinSpawned.HandlerCount() > 0) requester->OnSkinSpawned.Invoke(skin);
        });
}
