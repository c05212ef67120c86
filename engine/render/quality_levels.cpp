/*
 * Keeps one settings record per quality level in a static array, plus the level in effect, and
 * clamps level numbers before they index the array.
 */
#include "engine/render/quality_levels.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
std::array<RenderPipelineSettings, QualityLevels::kCount> pipelines;

int Clamped(int level) {
    // With four levels, 7 becomes 3 and -1 becomes 0.
    return std::clamp(level, 0, QualityLevels::kCount - 1);
}
}  // namespace

int QualityLevels::level_ = 0;

void QualityLevels::SetLevel(int level) {
    level_ = Clamped(level);
}

RenderPipelineSettings& QualityLevels::PipelineSettings(int level) {
    return pipelines[static_cast<std::size_t>(Clamped(level))];
}

float QualityLevels::CurrentRenderScale() {
    const float scale = PipelineSettings(level_).renderScale;
    // A scale outside (0, 1] would draw nothing or more than the screen.
    return scale > 0 && scale <= 1 ? scale : 1.0f;
}

void QualityLevels::Reset() {
    level_ = 0;
    for (RenderPipelineSettings& p : pipelines) p.renderScale = 1;
}

}  // namespace engine
