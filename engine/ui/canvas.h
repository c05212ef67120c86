#pragma once
#include "engine/scene/component.h"

namespace engine {

class Object;

/// A screen-space canvas: the root of a tree of UI elements drawn over the
/// scene. Its object's RectTransform covers the whole screen (its rect is the
/// screen size, read live), and its object sits with no rotation and unit
/// scale so that the world x and y of every element below it are screen
/// pixels. Root canvases are drawn, and hit by UI ray casts, in ascending
/// `sortingOrder`, then in scene order.
///
/// Put root canvases at a scene root (or under an unrotated, unscaled
/// parent): the canvas places itself in world space, not its parent.
class Canvas : public Component {
  public:
    int sortingOrder = 0;

    /// No Canvas on any ancestor object.
    bool isRootCanvas() const;
    /// Puts a root canvas over the screen: the pivot of its RectTransform at
    /// pivot * screen size, world rotation identity, local scale 1. Runs when
    /// the canvas is enabled and, for every root canvas, in the input step of
    /// a frame in which the screen changed size.
    void FitToScreen();

  protected:
    void OnEnable() override { FitToScreen(); }
};

/// Adds a RectTransform (unless there is one) and a Canvas to `object`.
Canvas& AddScreenCanvas(Object& object);

}  // namespace engine
