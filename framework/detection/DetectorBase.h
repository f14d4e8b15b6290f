#pragma once
// Keeps the components of kind T whose colliders are inside this object's
// trigger volume, in order of arrival, and reports two edges: the first live
// arrival (OnObjectDetected) and the last live departure (OnObjectUnDetected).
// An entry is live while its object still carries a T; destroyed entries stay
// listed but no longer count.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <vector>

namespace TolvaneFramework::Detection::Runtime {

template <class T> class DetectorBase : public engine::Behaviour {
public:
    // Raised with the arrival that ends an empty spell, and with the departure that starts one.
    engine::Event<T*> OnObjectDetected;
    engine::Event<T*> OnObjectUnDetected;

    // The most recently added entry still listed, or none.
    T* DetectedObject() const { return detectedObjects_.empty() ? nullptr : detectedObjects_.back().Get(); }

    // Empties the list and reports the end of detection with none, whatever the list held.
    void RemoveAllDetected() {
        detectedObjects_.clear();
        OnUnDetected(nullptr);
    }
    // Drops every entry that is toRemove (for none: every destroyed entry), reporting nothing.
    void ClearDetectedList(T* toRemove) {
        std::erase_if(detectedObjects_,
                      [toRemove](const engine::Weak<T>& entry) { return entry.Get() == toRemove; });
    }

    void OnTriggerEnter(engine::Collider& other) override {
        T* entered = other.gameObject().template GetComponent<T>();
        if (!entered) return;
        // The report comes before the entry is added: subscribers do not see it in DetectedObject yet.
        if (LiveCount() < 1) OnDetected(entered);
        detectedObjects_.push_back(entered);
    }

    void OnTriggerExit(engine::Collider& other) override {
        if (detectedObjects_.empty()) return;
        T* left = other.gameObject().template GetComponent<T>();
        if (!left) return;
        auto first = std::find_if(detectedObjects_.begin(), detectedObjects_.end(),
                                  [left](const engine::Weak<T>& entry) { return entry.Get() == left; });
        if (first != detectedObjects_.end()) detectedObjects_.erase(first);
        if (LiveCount() == 0) OnUnDetected(left);
    }

protected:
    // Room for a few arrivals up front: the first one comes mid-match, in a frame that takes no heap block.
    DetectorBase() { detectedObjects_.reserve(kReserved); }

    // Overrides that still want the events call these.
    virtual void OnDetected(T* detectedObj) { OnObjectDetected.Invoke(detectedObj); }
    virtual void OnUnDetected(T* detectedObj) { OnObjectUnDetected.Invoke(detectedObj); }

private:
    int LiveCount() const {
        int live = 0;
        for (const engine::Weak<T>& entry : detectedObjects_) {
            T* component = entry.Get();
            if (component && component->gameObject().template GetComponent<T>()) ++live;
        }
        return live;
    }

    static constexpr std::size_t kReserved = 8;
    std::vector<engine::Weak<T>> detectedObjects_;
};

} // namespace TolvaneFramework::Detection::Runtime
