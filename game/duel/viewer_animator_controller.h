#pragma once
#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// On a viewer figure of the scene: starts its looping animation at a random
/// point ("cycleOffset", 0..1) so the crowd does not move in step.
class ViewerAnimatorController : public engine::Component {
  protected:
    /// Takes the animator of its own object (none: nothing happens).
    void OnCreate() override;

  private:
    engine::Ref<engine::Animator> _myAnimator;
};
