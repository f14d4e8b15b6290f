#pragma once
// Finds a DetectorBase<T> on its object or below it when created and turns
// the detector's two events into overridable operations.
#include "framework/detection/DetectionLog.h"
#include "framework/detection/DetectorBase.h"

namespace TolvaneFramework::Detection::Runtime {

template <class T> class DetectionListenerBase : public engine::Behaviour {
public:
    // Whether the detector currently lists an object; false without a detector.
    virtual bool HasDetectedObj() const { return DetectedObject() != nullptr; }
    // The detector's DetectedObject; none without a detector.
    T* DetectedObject() const {
        DetectorBase<T>* detector = _detector.Get();
        return detector ? detector->DetectedObject() : nullptr;
    }

    void Awake() final {
        _detector = GetComponentInChildren<DetectorBase<T>>();
        if (!_detector) _detector = GetComponent<DetectorBase<T>>();
        if (DetectorBase<T>* detector = _detector.Get()) {
            detector->OnObjectDetected.Subscribe(this, &DetectionListenerBase::OnObjectDetected);
            detector->OnObjectUnDetected.Subscribe(this, &DetectionListenerBase::OnObjectUnDetected);
        }
        AfterAwake();
    }

    void OnDestroy() final {
        BeforeOnDestroy();
        StopListenDetection();
    }

protected:
    DetectionListenerBase() = default;

    virtual void AfterAwake() {}
    virtual void OnObjectDetected(T* /*detectedObj*/) {}
    virtual void OnObjectUnDetected(T* /*detectedObj*/) {}
    virtual void BeforeOnDestroy() {}

    // Asks the detector to empty its list (which reports the end of detection).
    void RequestClearDetectedList() {
        if (DetectorBase<T>* detector = _detector.Get())
            detector->RemoveAllDetected();
        else
            LogNoDetectorToClear(gameObject().Name());
    }
    // Unsubscribes from the detector for good.
    void StopListenDetection() {
        if (DetectorBase<T>* detector = _detector.Get()) {
            detector->OnObjectDetected.Unsubscribe(this, &DetectionListenerBase::OnObjectDetected);
            detector->OnObjectUnDetected.Unsubscribe(this, &DetectionListenerBase::OnObjectUnDetected);
        }
        _detector = nullptr;
    }

private:
    engine::Weak<DetectorBase<T>> _detector;
};

} // namespace TolvaneFramework::Detection::Runtime
