#pragma once
#include "engine/scene/handle.h"

namespace engine {

/// The render-pipeline settings of one quality level: how large the scene
/// is drawn before it is scaled up to the screen (1 full size, 0.5 half).
struct RenderPipelineSettings : Trackable {
    float renderScale = 1;
};

/// The project's quality levels 0 (lowest) to kCount - 1, each with its
/// render-pipeline settings, and the level in effect. Process-wide, like the
/// platform's quality settings; the front end reads CurrentRenderScale when
/// it draws. Main thread only.
class QualityLevels {
  public:
    static constexpr int kCount = 4;

    static int Level() { return level_; }
    /// Applies `level`, clamped to the project's levels.
    static void SetLevel(int level);
    /// The settings of `level` (clamped to the project's levels).
    static RenderPipelineSettings& PipelineSettings(int level);
    /// The render scale of the level in effect, clamped to (0, 1].
    static float CurrentRenderScale();
    /// Level 0 and render scale 1 everywhere (tests).
    static void Reset();

  private:
    static int level_;
};

}  // namespace engine
