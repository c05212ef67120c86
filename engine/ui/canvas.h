#pragma once
#include "engine/scene/component.h"

namespace engine {

class Object;

/// A screen-space canvas: the root of a tree of UI elements drawn over the
/// scene. Its object's RectTransform covers the whole screen, or only its
/// safe area when `fitSafeArea` is set (its rect is that size, read live),
/// and its object sits with no rotation and unit scale so that the world x
/// and y of every element below it are screen pixels. Root canvases are
/// drawn, and hit by UI ray casts, in ascending `sortingOrder`, then in
/// scene order.
///
/// When the canvas's size changes (a window resized, a phone turned), the
/// elements below it keep their anchored positions: an element anchored to
/// the top right stays that far from the top right corner, one anchored to
/// the centre stays that far from the centre.
///
/// Put root canvases at a scene root (or under an unrotated, unscaled
/// parent): the canvas places itself in world space, not its parent.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    /// Cover the screen's safe area instead of the whole screen.
    bool fitSafeArea = false;

    /// No Canvas on any ancestor object.
    bool isRootCanvas() const;
    /// Puts a root canvas over the screen (or its safe area): the pivot of
    /// its RectTransform at the covered rectangle's corner + pivot * its
    /// size, world rotation identity, local scale 1; then, if that size
    /// differs from the one the elements were laid out for, moves every
    /// element below so that its anchored position holds. Runs when the
    /// canvas is enabled and, for every root canvas, in the input step of a
    /// frame in which the screen changed.
    void FitToScreen();

  protected:
    void OnEnable() override { FitToScreen(); }

  private:
    bool laidOut_ = false;
    float laidOutWidth_ = 0;  // the size the elements below were last laid out for
    float laidOutHeight_ = 0;
};

/// Adds a RectTransform (unless there is one) and a Canvas to `object`.
Canvas& AddScreenCanvas(Object& object);

}  // namespace engine
