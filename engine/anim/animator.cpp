#include "engine/anim/animator.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
    triggerLog_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

bool Animator::ConsumeTrigger(const std::string& name) {
    return triggers_.erase(name) != 0;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& stateName) {
    state_ = stateName;
    stateLog_.push_back(stateName);
}

}  // namespace engine
