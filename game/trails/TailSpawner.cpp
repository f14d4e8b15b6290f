#include "game/trails/TailSpawner.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "game/common/ColorHolder.h"

#include <algorithm>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

namespace {

// On the squared distance: a segment every sqrt(0.1), about 0.32 units.
constexpr float kLayDistanceSquared = 0.1f;
// The pulse runs back along the trail at 20 segments a second.
constexpr float kPulseStagger = 0.05f;
// About what a trail holds at once (a player's car at speed 5 lays 16 segments a second, each out
// for 3.6 s): copying the template in play costs the frame that lays, made before play it costs none.
constexpr std::size_t kSparePartsBeforePlay = 64;

} // namespace

// ---- laying ------------------------------------------------------------------

void TailSpawner::Update() {
    if (!started_ && !isActive_) {
        MakeSparePart();
        return;
    }
    if (!isActive_ || !started_) return;
    const engine::Vec3 position = transform().Position();
    const engine::Vec3 moved = position - previousPos;
    distance = glm::dot(moved, moved);
    if (!(distance >= kLayDistanceSquared)) return; // not far enough, or not a number
    if (_pooledParts.empty() && sparesTaken_ == spareParts_.size() && !template_)
        return; // the template has not arrived (or failed to)
    TailPart* part = GetAvailableTailPart();
    // The start point stays where the last segment was laid, so the next one laid spans the gap.
    if (!part) return;
    previousPos = position;
    _activeParts.insert(_activeParts.begin(), engine::Weak<TailPart>(part));
    previous = part->GenerateMesh(transform(), previous);
}

TailPart* TailSpawner::GetAvailableTailPart() {
    while (!_pooledParts.empty()) {
        TailPart* part = _pooledParts.front().Get();
        _pooledParts.erase(_pooledParts.begin());
        if (part) return part; // a segment destroyed from outside is skipped
    }
    return SpawnNewPart();
}

TailPart* TailSpawner::SpawnNewPart() {
    TailPart* part = nullptr;
    while (!part && sparesTaken_ < spareParts_.size())
        part = spareParts_[sparesTaken_++].Get(); // a spare destroyed from outside is skipped
    if (!part) part = CopyTemplate();
    if (!part) return nullptr;
    part->Init(*this);
    // The lists hold at most every segment the spawner owns: room for them now, in the frame that
    // already makes a segment, spares the frames that later pool or lay them a growing list. The room
    // doubles, so taking the spares one by one does not copy both lists each time.
    const std::size_t owned = _activeParts.size() + _pooledParts.size() + 1;
    for (std::vector<engine::Weak<TailPart>>* list : {&_activeParts, &_pooledParts})
        if (list->capacity() < owned) list->reserve(std::max(owned, 2 * list->capacity()));
    return part;
}

TailPart* TailSpawner::CopyTemplate() {
    engine::GameObject* source = template_.Get();
    if (!source) return nullptr;
    // At the root of the active scene; the template is awake there, so Awake and OnEnable run first.
    engine::GameObject* copy = gameObject().GetWorld().Instantiate(*source);
    return copy ? copy->GetComponent<TailPart>() : nullptr;
}

void TailSpawner::MakeSparePart() {
    if (!template_ || spareParts_.size() >= kSparePartsBeforePlay) return;
    if (spareParts_.empty()) spareParts_.reserve(kSparePartsBeforePlay);
    // Made as a new segment is, then switched off until laid: laying switches it on again, as it does
    // a pooled one.
    TailPart* part = CopyTemplate();
    if (!part) return;
    part->gameObject().SetActive(false);
    spareParts_.emplace_back(part);
}

void TailSpawner::AddPartToAvailableList(TailPart& part) {
    // By identity, so the search reads only the list (a live segment's id is its own alone).
    const engine::ObjectId id = part.Id();
    for (auto it = _activeParts.begin(); it != _activeParts.end(); ++it)
        if (it->Id() == id) {
            _activeParts.erase(it);
            break;
        }
    _pooledParts.emplace_back(&part);
}

// ---- the booster ---------------------------------------------------------------

void TailSpawner::EatUp() {
    for (std::size_t i = 0; i < _activeParts.size(); ++i)
        if (TailPart* part = _activeParts[i].Get()) part->StartEatPump(static_cast<float>(i) * kPulseStagger);
}

void TailSpawner::IncreasePartDuration(float amount) {
    EatUp();
    _tailPartLifeDuration += amount;
}

engine::Color TailSpawner::OwnerColor() const {
    const ColorHolder* colorHolder = holder.Get();
    return colorHolder ? colorHolder->color : engine::Color(0.0f);
}

// ---- lifecycle ---------------------------------------------------------------

void TailSpawner::Awake() {
    LoadPartTemplate();
}

void TailSpawner::Start() {
    StartRoutine(FirstFrame());
}

engine::Routine TailSpawner::FirstFrame() {
    _detector = GetComponentInParent<CharacterDeathEventTrigger>();
    if (CharacterDeathEventTrigger* detector = _detector.Get())
        detector->OnDeath.Subscribe(this, &TailSpawner::DetectorOnOnCarHit);
    else
        engine::Log::Warning("TailSpawner on '{}': no CharacterDeathEventTrigger on it or its ancestors; "
                             "the trail goes on after the car dies",
                             gameObject().Name());
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        this, &TailSpawner::GameplayStateChangeEventChannelOnOnStateChange);

    co_await engine::WaitUntil{[this] { return isActive_; }};

    holder = GetComponentInParent<ColorHolder>();
    if (!holder)
        engine::Log::Warning("TailSpawner on '{}': no ColorHolder on it or its ancestors; the trail takes "
                             "the colour (0, 0, 0, 0)",
                             gameObject().Name());
    previousPos = transform().Position();
    started_ = true;
}

void TailSpawner::GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
    isActive_ = state == GameplayStates::InGame;
}

void TailSpawner::DetectorOnOnCarHit(bool) {
    isActive_ = false;
}

void TailSpawner::OnDestroy() {
    if (CharacterDeathEventTrigger* detector = _detector.Get())
        detector->OnDeath.Unsubscribe(this, &TailSpawner::DetectorOnOnCarHit);
    GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(
        this, &TailSpawner::GameplayStateChangeEventChannelOnOnStateChange);
    if (engine::GameObject* store = templateHolder_.Get()) gameObject().GetWorld().Destroy(*store);
}

// ---- the template ----------------------------------------------------------------

void TailSpawner::LoadPartTemplate() {
    const std::string& name = gameObject().Name();
    if (!_part.IsSet()) {
        engine::Log::Error("TailSpawner on '{}': no segment template is set (_part); it lays no trail", name);
        return;
    }
    engine::Assets* assets = engine::Assets::CurrentOrNull();
    if (!assets) {
        engine::Log::Error(
            "TailSpawner on '{}': no asset system to load the segment template '{}'; it lays no trail", name,
            _part.Key());
        return;
    }
    // The copy waits under a holder in the world's template store, which never runs, until it is cloned.
    engine::World& world = gameObject().GetWorld();
    engine::GameObject& store =
        world.CreateGameObjectIn(world.TemplateStore(), "TailSpawner template: " + name);
    templateHolder_ = &store;
    engine::Weak<TailSpawner> self(this);
    assets->InstantiateAsync(_part, &store.transform())
        .Completed([self](const engine::AsyncOperation<engine::Weak<engine::GameObject>>& op) {
            TailSpawner* spawner = self.Get();
            if (!spawner) return; // its holder, and the copy with it, went with the spawner
            engine::GameObject* copy = op.Result().Get();
            const std::string& key = spawner->_part.Key();
            if (!copy) {
                engine::Log::Error(
                    "TailSpawner on '{}': the segment template '{}' did not load; it lays no trail",
                    spawner->gameObject().Name(), key);
                return;
            }
            const TailPart* part = copy->GetComponent<TailPart>();
            if (!part) {
                engine::Log::Error(
                    "TailSpawner on '{}': the segment template '{}' has no TailPart on its root; "
                    "it lays no trail",
                    spawner->gameObject().Name(), key);
                return;
            }
            part->ReportMissingParts(key);
            spawner->template_ = copy;
        });
}
