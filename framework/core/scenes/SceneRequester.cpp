/*
 * Copies the three reflected fields into a new SceneLoadData and raises it on the static scene
 * request channel, so the sender needs no reference to a loader. Nothing is kept between calls:
 * each call sends the field values of that moment.
 */
#include "framework/core/scenes/SceneRequester.h"

#include "framework/core/scenes/SceneLoadRequestEventChannel.h"

namespace TolvaneFramework::Core::SceneManagement {

void SceneRequester::Describe(engine::TypeBuilder<SceneRequester>& t) {
    t.Field("activateLoadingCanvas", &SceneRequester::activateLoadingCanvas)
        .Field("unloadCurrent", &SceneRequester::unloadCurrent)
        .Field("sceneReference", &SceneRequester::sceneReference)
        .Method("Request", &SceneRequester::Request);
}

void SceneRequester::Request() {
    SceneLoadRequestEventChannel::SceneLoadData sld;
    sld.AssetReference = sceneReference;
    sld.unloadCurrent = unloadCurrent;
    sld.activateLoadingCanvas = activateLoadingCanvas;
    SceneLoadRequestEventChannel::InvokeEvent(sld);
}

} // namespace TolvaneFramework::Core::SceneManagement
