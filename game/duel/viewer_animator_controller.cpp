/*
 * Gives the object's animator, if it has one, a random cycle offset at creation.
 */
#include "game/duel/viewer_animator_controller.h"

#include "engine/loop/random.h"
#include "engine/scene/object.h"

void ViewerAnimatorController::OnCreate() {
    _myAnimator = object().GetComponent<engine::Animator>();
    if (_myAnimator) _myAnimator->SetFloat("cycleOffset", engine::Random::Value());
}
