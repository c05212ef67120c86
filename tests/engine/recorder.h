#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine_tests {

/// Writes "<name>.<step>" into a shared journal for every step it receives.
class Recorder : public engine::Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string name, bool recordFrames = false)
        : journal_(journal), name_(std::move(name)), recordFrames_(recordFrames) {}

  protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (recordFrames_) Note("update");
    }
    void OnLateUpdate() override {
        if (recordFrames_) Note("late");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }

  private:
    void Note(const char* step) { journal_.push_back(name_ + "." + step); }

    std::vector<std::string>& journal_;
    std::string name_;
    bool recordFrames_;
};

}  // namespace engine_tests
