#pragma once
#include "engine/anim/animator.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

/// The introduction of the question panel: the foreground image fades out,
/// the panel's move animation plays, and then play starts (PLAYING), 2.25 s
/// after the component was enabled. Disabling it first cancels the start and
/// puts the panel back; enabling it again replays the whole introduction.
///
/// It requests PLAYING unconditionally, and the deck manager deals a fresh
/// deck on every PLAYING, so the scene enables it only on a screen from
/// which play starts, never while PLAYING is current.
class QuestionTextController : public engine::Component {
  public:
    // Set by the scene assembly.
    /// Covers the panel and fades out.
    engine::Ref<engine::Image> _fgImage;
    /// Plays the panel's "RectTransformMove" state.
    engine::Ref<engine::Animator> _questionAnimator;
    /// The panel's rectangle, put back to its starting layout.
    engine::Ref<engine::RectTransform> _rectTransform;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine TextMoveSequnce();
    void InitialRectTransform();
    void ResetFGColor();
};
