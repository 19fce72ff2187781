// c3DParticleEmitter::Draw: the live particles, newest first, as one batch of quads that face the
// current camera.
#include "core/registries.h"
#include "core/zyrvector.h"
#include "images/cimage.h"
#include "renderer.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/ccamera.h"
#include "sprites/spritevertex.h"
#include "zyr.h"

namespace zyr {

namespace {

// What every quad of one Draw call shares, worked out once before the ring is walked: the camera's
// axes and frustum planes, the image's uv rectangle and half the unscaled size.
struct Billboard {
  ZYRVector right, up;
  ZYRVector normals[6];
  float distances[6];
  float u1, v1, u2, v2;
  float halfSize;
};

// Writes the particle's quad unless its bounding sphere lies outside a frustum plane; true when
// written.
bool WriteQuad(const c3DParticle& p, const Billboard& b, float* out) {
  const float h = b.halfSize * p.scale;
  for (int i = 0; i < 6; ++i) {
    const ZYRVector& n = b.normals[i];
    // The bounding radius is 1.74 times the half side, a little more than the square root of 3. A
    // flat quad's corners are only about 1.42 half sides from its centre, so a quad that touches
    // the frustum is kept. With h = 2 the centre may lie up to 3.48 behind a plane.
    if (n.x * p.x + n.y * p.y + n.z * p.z + b.distances[i] < -1.74f * h) return false;
  }
  const ZYRVector& r = b.right;
  const ZYRVector& u = b.up;
  // Top-left, bottom-left, top-right, bottom-right.
  const float across[4] = {-1, -1, 1, 1};
  const float along[4] = {1, -1, 1, -1};
  const float us[4] = {b.u1, b.u1, b.u2, b.u2};
  const float vs[4] = {b.v1, b.v2, b.v1, b.v2};
  for (int k = 0; k < 4; ++k, out += kSpriteVertexFloats) {
    out[0] = p.x + (across[k] * r.x + along[k] * u.x) * h;
    out[1] = p.y + (across[k] * r.y + along[k] * u.y) * h;
    out[2] = p.z + (across[k] * r.z + along[k] * u.z) * h;
    out[3] = p.red, out[4] = p.green, out[5] = p.blue, out[6] = p.alpha;
    out[7] = us[k], out[8] = vs[k];
  }
  return true;
}

}  // namespace

void c3DParticleEmitter::Draw() {
  // kAlive is set by Update, so an emitter that has not been updated since it was created draws
  // nothing.
  if ((flags & (kVisible | kAlive)) != (kVisible | kAlive)) return;
  Renderer* renderer = GetRenderer();
  cCamera* camera = GetCurrentCamera();
  if (!renderer || !camera) return;
  // The registry is asked by ID and only the pointers are compared, so a deleted image is noticed
  // without being read. Dropping it also switches to the shader for untextured particles.
  if (imageId && imageRegistry.GetItem(imageId) != image) SetImage(nullptr);
  // Room for the whole ring is made at once, so the writer fits even when every slot is alive and
  // in view.
  if (batch.capacity < slotCount) SetFlag(kIndices32, batch.Grow(slotCount));

  Billboard b;
  const ZYRQuaternion& turn = camera->GetWorldRotation();
  // Turning the unit x and y axes by the camera's world rotation gives its right and up in world
  // space. All quads therefore lie parallel to the view plane and share one orientation, wherever
  // they are on the screen.
  b.right = ZYRVector(1, 0, 0);
  b.right.Mult(turn);
  b.up = ZYRVector(0, 1, 0);
  b.up.Mult(turn);
  for (uint32_t i = 0; i < 6; ++i) camera->GetFrustumPlane(i, b.normals[i], b.distances[i]);
  b.u1 = 0, b.v1 = 0, b.u2 = 1, b.v2 = 1;
  if (image) b.u1 = image->GetU1(), b.v1 = image->GetV1(), b.u2 = image->GetU2(), b.v2 = image->GetV2();
  b.halfSize = 0.5f * size;

  const auto write = [&b](const c3DParticle& p, float* out) { return WriteQuad(p, b, out); };
  const uint32_t quads = batch.WriteNewestFirst(particles, slotCount, nextSlot, write);
  if (!quads) return;
  quadsDrawn += quads;
  batch.Draw(quads, shader, renderState, vertexLayout, image, images);
}

}  // namespace zyr
