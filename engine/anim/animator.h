#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// The parameters and current state of an animation controller. Headless
/// there are no clips and no transitions: the game writes triggers, floats,
/// bools and states by name, and the front end (or a test) reads them.
///
/// A trigger stays set until ResetTrigger or ConsumeTrigger clears it, as it
/// would until a transition used it. Every SetTrigger is also appended to
/// triggerLog, and every Play to stateLog, in call order.
class Animator : public Component {
  public:
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
    /// Clears the trigger and says whether it was set (what a transition does).
    bool ConsumeTrigger(const std::string& name);

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    /// 0 for a parameter never set.
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;

    /// Switches to a state by name, from its start.
    void Play(const std::string& stateName);
    /// The state last played; empty before any Play.
    const std::string& currentState() const { return state_; }

    const std::vector<std::string>& triggerLog() const { return triggerLog_; }
    const std::vector<std::string>& stateLog() const { return stateLog_; }

  private:
    std::set<std::string> triggers_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::string state_;
    std::vector<std::string> triggerLog_;
    std::vector<std::string> stateLog_;
};

}  // namespace engine
