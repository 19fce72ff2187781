// The point lights a mesh is drawn with: those whose sphere reaches the mesh's box, at most 8 per
// vertex and 4 per pixel, the nearest when more reach it. Registry order is kept while all fit.
#include <algorithm>
#include <vector>

#include "core/registries.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cpointlight.h"

namespace zyr {

namespace {

struct Candidate {
  cPointLight* light;
  float distanceSquared;  // from the object's position
};

// Squared distance from v to the interval [low, high] on one axis.
float OutsideSquared(float v, float low, float high) {
  if (v > high) return (v - high) * (v - high);
  if (v < low) return (low - v) * (low - v);
  return 0;
}

// Reused from draw to draw: meshes are drawn on the main thread only.
std::vector<Candidate> candidates;

}  // namespace

void cMesh::SelectLights() {
  vertexLightCount = pixelLightCount = 0;
  if (!object || !(object->flags & cObject3D::kLighting) || pointLightRegistry.GetItemCount() == 0) return;

  const ZYRVector& position = object->GetWorldPosition();
  const ZYRQuaternion& rotation = object->GetWorldRotation();
  const ZYRVector& scale = object->GetWorldScale();
  const float largestScale = std::max({scale.x, scale.y, scale.z});
  const ZYRQuaternion inverse(rotation.w, -rotation.x, -rotation.y, -rotation.z);

  candidates.clear();
  uint32_t vertexMode = 0, pixelMode = 0;
  for (cPointLight* light = pointLightRegistry.GetFirst(); light; light = pointLightRegistry.GetNext()) {
    if (light->mode < 0) continue;
    ZYRVector v(light->x - position.x, light->y - position.y, light->z - position.z);
    const float distanceSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    const float reach = largestScale * radius + light->radius;
    if (distanceSquared > reach * reach) continue;
    v.Mult(inverse);
    const float boxSquared = OutsideSquared(v.x, scale.x * bounds.minX, scale.x * bounds.maxX) +
                             OutsideSquared(v.y, scale.y * bounds.minY, scale.y * bounds.maxY) +
                             OutsideSquared(v.z, scale.z * bounds.minZ, scale.z * bounds.maxZ);
    if (boxSquared > light->radius * light->radius) continue;
    candidates.push_back({light, distanceSquared});
    if (light->mode == 0) ++vertexMode;
    else ++pixelMode;
  }

  const auto take = [&](bool pixel, uint32_t limit) {
    for (const Candidate& c : candidates) {
      if ((c.light->mode > 0) != pixel) continue;
      if (pixel && pixelLightCount < limit) pixelLights[pixelLightCount++] = c.light;
      else if (!pixel && vertexLightCount < limit) vertexLights[vertexLightCount++] = c.light;
    }
  };
  // All that fit are taken in registry order; otherwise the nearest.
  if (vertexMode <= kMaxVertexLights) take(false, kMaxVertexLights);
  if (pixelMode <= kMaxPixelLights) take(true, kMaxPixelLights);
  if (vertexMode <= kMaxVertexLights && pixelMode <= kMaxPixelLights) return;

  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distanceSquared < b.distanceSquared; });
  if (vertexMode > kMaxVertexLights) take(false, kMaxVertexLights);
  if (pixelMode <= kMaxPixelLights) return;
  // The nearest pixel-mode lights take the pixel places; the further ones fill free vertex places.
  for (const Candidate& c : candidates) {
    if (c.light->mode == 0) continue;
    if (pixelLightCount < kMaxPixelLights) pixelLights[pixelLightCount++] = c.light;
    else if (vertexLightCount < kMaxVertexLights) vertexLights[vertexLightCount++] = c.light;
  }
}

}  // namespace zyr
