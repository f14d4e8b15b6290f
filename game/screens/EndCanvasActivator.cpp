/*
 * Waits hidden for the match's result, then shows the end screen and fills it. The state channel
 * only triggers this: Init reads the result from the state setter, so the setter must already hold
 * the new state when Win or Lose is announced. The field traits at the end copy and read the
 * visual slots for the reflection system.
 */
#include "game/screens/EndCanvasActivator.h"

#include "engine/core/GameObject.h"
#include "engine/trace/Trace.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"

namespace TolvaneFramework::UI::Runtime::Settings::End {

using Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using Core::Runtime::States::Gameplay::GameplayStateSetter;

void EndCanvasActivator::EndData::SetVisuals(bool isSuccess) {
    const std::size_t i = static_cast<std::size_t>(GetStatusByIndex(isSuccess));
    // Either list may be too short or its target missing; that part then keeps what it showed.
    if (engine::Image* picture = image.Get(); picture && i < sprites.size()) picture->sprite = sprites[i];
    if (engine::Text* label = textVisual.Get(); label && i < texts.size()) label->text = texts[i] + "!";
}

void EndCanvasActivator::Awake() {
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &EndCanvasActivator::GameplayStateChangeEventChannelOnOnStateChange);
    // Hiding comes with the subscription left in place, which is how the inactive screen still
    // hears the result.
    Init(false);
}

void EndCanvasActivator::OnDestroy() {
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &EndCanvasActivator::GameplayStateChangeEventChannelOnOnStateChange);
}

void EndCanvasActivator::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    if (state == GameplayStates::Lose || state == GameplayStates::Win) Init(true);
}

void EndCanvasActivator::Init(bool isActive) {
    gameObject().SetActive(isActive);
    if (!isActive) return;
    const GameplayStates current = GameplayStateSetter::State();
    // WaitForWin counts as success too, since Init goes by the setter's state and not by the
    // announced one.
    const bool success = current == GameplayStates::Win || current == GameplayStates::WaitForWin;
    for (EndData& slot : visuals)
        slot.SetVisuals(success);
    if (engine::Image* burst = sunBurst.Get()) burst->gameObject().SetActive(success);
    engine::Trace::Write("end_screen", {{"success", success}});
}

} // namespace TolvaneFramework::UI::Runtime::Settings::End

namespace engine {

using EndData = TolvaneFramework::UI::Runtime::Settings::End::EndCanvasActivator::EndData;

void FieldTraits<EndData>::Copy(EndData& target, const EndData& source, const CloneMap& map) {
    target.texts = source.texts;
    target.sprites = source.sprites;
    // References go through the clone map, unlike the plain strings above.
    FieldTraits<Weak<Image>>::Copy(target.image, source.image, map);
    FieldTraits<Weak<Text>>::Copy(target.textVisual, source.textVisual, map);
}

bool FieldTraits<EndData>::Read(EndData& target, const FieldValue& value, FieldReader& reader) {
    if (!value.IsObject())
        return reader.Fail("expected an object with texts, sprites, image, textVisual"), false;
    // Read into a local first, so a failure part way leaves target untouched. An absent key is no
    // error and leaves that member empty.
    EndData read;
    if (value.Contains("texts") &&
        !FieldTraits<std::vector<std::string>>::Read(read.texts, value["texts"], reader))
        return false;
    if (value.Contains("sprites") &&
        !FieldTraits<std::vector<std::string>>::Read(read.sprites, value["sprites"], reader))
        return false;
    if (value.Contains("image") && !FieldTraits<Weak<Image>>::Read(read.image, value["image"], reader))
        return false;
    if (value.Contains("textVisual") &&
        !FieldTraits<Weak<Text>>::Read(read.textVisual, value["textVisual"], reader))
        return false;
    target = std::move(read);
    return true;
}

} // namespace engine
