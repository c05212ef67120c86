/*
 * Collects the enabled renderers of the active and kept scenes as world-space faces sorted far to
 * near, and projects world points to drawable pixels. Gather fills the projector and the light
 * before it calls Queue, which needs the first for depths and culling and the second for shading.
 * The sort comes last, over the faces of all renderers together. The items hold plain renderer
 * pointers, so they must not be used once a renderer is gone.
 */
#include "app/frontend/scene_faces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"

namespace frontend {
namespace {

using engine::Vector2;
using engine::Vector3;

// Only `a` is lowered, so `b` must be given in lower case. "Cube" matches "cube", while "cub" and
// "cubes" fail the final check that both strings ended together.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && !b[i];
}

// The faces of the unit cube: a corner and the two edges from it, ordered
// so the picture reads upright from outside.
struct CubeFace {
    Vector3 origin, edgeU, edgeV;
};
// Queue takes edgeV x edgeU as the outward normal, so swapping or reversing an edge would cull the
// wrong side. The first face gives (0, 1, 0) x (1, 0, 0) = (0, 0, -1), which points out of its z =
// -0.5 plane.
constexpr CubeFace kCubeFaces[6] = {
    {{-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}}, {{0.5f, -0.5f, 0.5f}, {-1, 0, 0}, {0, 1, 0}},
    {{-0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0}}, {{0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0}},
    {{-0.5f, 0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1}},  {{-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1}},
};

}  // namespace

Vector2 ViewProjector::Project(Vector3 world, float& depth) const {
    const Vector3 view = inverseRotation * (world - position);
    // The divisions below do not check the depth, so a caller must compare it with nearPlane
    // before using the point.
    depth = view.z;
    const float ndcX = view.x / (view.z * tanHalfFov * aspect);
    // Maps the view to -1..1, then to pixels. At depth 10 with tanHalfFov 0.5 the half height is
    // 5, so view.y = 2.5 gives 0.5, which is 1440 on a screen 1920 high.
    const float ndcY = view.y / (view.z * tanHalfFov);
    return viewport.ToDrawable({(ndcX + 1) * 0.5f * width, (ndcY + 1) * 0.5f * height});
}

bool SceneFaces::Gather(engine::World& world, const ScreenViewport& viewport) {
    // Cleared before the camera check, so a failed Gather leaves no faces of an earlier frame.
    items_.clear();
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return false;
    ViewProjector& p = projector_;
    p.position = camera->transform().position();
    p.inverseRotation = camera->transform().rotation().Inverse();
    p.tanHalfFov = camera->tanHalfViewHeight();
    p.aspect = camera->aspect();
    p.nearPlane = camera->nearClipPlane;
    p.width = static_cast<float>(camera->pixelWidth());
    p.height = static_cast<float>(camera->pixelHeight());
    p.viewport = viewport;

    renderers_.clear();
    for (engine::Scene* scene : {world.activeScene(), &world.keptScene()})
        if (scene)
            scene->ForEachComponent<engine::Renderer>([this](engine::Renderer& r) {
                if (r.enabled()) renderers_.push_back(&r);
            });
    const engine::Light* light = engine::Light::Main(world);
    hasLight_ = light != nullptr;
    // The light shines along its forward axis, so the reverse points from a surface to the light.
    toLight_ = light ? -light->transform().forward() : Vector3{};
    lightIntensity_ = light ? light->intensity : 0;
    for (engine::Renderer* r : renderers_) Queue(*r);
    // Faces of equal depth keep the order in which they were gathered, so ties do not depend on
    // the sort.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const FaceItem& a, const FaceItem& b) { return a.depth > b.depth; });
    return true;
}

void SceneFaces::Queue(engine::Renderer& renderer) {
    const ViewProjector& p = projector_;
    const engine::Transform& t = renderer.transform();
    // Edges are differences of transformed points: translation cancels out, while rotation and
    // scale remain, so their lengths carry the object's size.
    const auto worldFace = [&t](Vector3 origin, Vector3 edgeU, Vector3 edgeV) {
        const Vector3 o = t.TransformPoint(origin);
        return WorldFace{o, t.TransformPoint(origin + edgeU) - o,
                         t.TransformPoint(origin + edgeV) - o};
    };
    // One depth at the centre stands for the whole face when sorting; the projected point is not
    // used.
    const auto centreDepth = [&p](const WorldFace& f) {
        float depth = 0;
        p.Project(f.origin + f.edgeU * 0.5f + f.edgeV * 0.5f, depth);
        return depth;
    };

    // Any other mesh name, an empty one included, becomes a quad that keeps shade 1 and is never
    // culled.
    if (!EqualsIgnoreCase(renderer.mesh, "cube")) {
        const WorldFace f = worldFace({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
        items_.push_back({centreDepth(f), &renderer, f});
        return;
    }

    // A cube shows the faces turned to the camera, darker the more they turn
    // from the main light; without a light every face is fully lit.
    for (const CubeFace& cf : kCubeFaces) {
        WorldFace f = worldFace(cf.origin, cf.edgeU, cf.edgeV);
        f.flat = false;
        const Vector3 normal = Cross(f.edgeV, f.edgeU).Normalized();
        const Vector3 centre = f.origin + f.edgeU * 0.5f + f.edgeV * 0.5f;
        // Tests the line from the camera to the face, not the camera's forward axis, so
        // perspective is respected. With the camera at z = -10 and a unit cube at the origin, the
        // front gives -9.5 and stays, the back 10.5 and a side 0.5, so both are skipped.
        if (Dot(centre - p.position, normal) >= 0) continue;
        // With intensity 1 a face turned to the light gets 1, one at 60 degrees 0.35 + 0.325 =
        // 0.675, and one turned away 0.35. The clamp stops stronger lights from going past the
        // material's colour.
        f.shade = hasLight_ ? engine::Clamp01(0.35f + 0.65f * lightIntensity_ *
                                                          std::max(0.0f, Dot(normal, toLight_)))
                            : 1.0f;
        items_.push_back({centreDepth(f), &renderer, f});
    }
}

}  // namespace frontend
