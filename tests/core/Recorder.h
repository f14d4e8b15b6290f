#pragma once
// A component that writes every lifecycle call into a shared journal, so a test
// can compare the order of calls with the order it expects.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    static Journal* journal;
    std::string tag;

    explicit Recorder(std::string tagName = "r") : tag(std::move(tagName)) {}
    static void Describe(engine::TypeBuilder<Recorder>& t) { t.Field("tag", &Recorder::tag); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const char* what) {
        if (journal) journal->push_back(tag + "." + what);
    }
};

inline Journal* Recorder::journal = nullptr;

} // namespace enginetest
