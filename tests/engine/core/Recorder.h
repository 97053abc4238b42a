/*
 * Lets tests compare the order of lifecycle steps as "label:step" strings, such as "b:awake".
 * Recorders given the same Journal append to one vector, which the test can still read after they
 * are destroyed, as it shares ownership.
 */
#pragma once
// A component that writes each step it receives into a shared journal.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

using Journal = std::shared_ptr<std::vector<std::string>>;
inline Journal NewJournal() {
    return std::make_shared<std::vector<std::string>>();
}

class Recorder : public engine::Behaviour<Recorder> {
public:
    Recorder(Journal j, std::string id) : journal(std::move(j)), label(std::move(id)) {}
    Journal journal;
    std::string label;
    int updates = 0;

protected:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        ++updates;
        Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

private:
    void Note(const char* step) { journal->push_back(label + ":" + step); }
};

// Frame length for Step in seconds: 90 of these make 1.5 s.
inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace enginetest
