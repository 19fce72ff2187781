// c3DParticleEmitter: construction, destruction, settings, key frames, forces and the ring.
#include "scene3d/c3dparticleemitter.h"

#include <cmath>

#include "core/registries.h"
#include "images/cimage.h"
#include "sprites/spritevertex.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

uint32_t c3DParticleEmitter::quadsDrawn = 0;

// Both helpers are called directly because transparency already starts at 1 and image at null:
// SetTransparency(1) and SetImage(nullptr) would return early and leave the render state and
// shader unset. The allocation has to match slotCount's initial value, kStartSlots.
c3DParticleEmitter::c3DParticleEmitter() : particles(new c3DParticle[kStartSlots]) {
  ApplyTransparency(1);
  UseShader(ZYRShader::g_pDefault3DParticlesColor);
}

c3DParticleEmitter::~c3DParticleEmitter() {
  delete[] particles;
}

// Sorts the two corners per axis, so they may come in either order: x1 = 5 and x2 = -5 store
// -5..5. Emit adds the zone to the emitter's position, so the values are offsets and not world
// coordinates.
void c3DParticleEmitter::SetStartZone(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
  for (int i = 0; i < 3; ++i) {
    zoneMin[i] = a[i] < b[i] ? a[i] : b[i];
    zoneMax[i] = a[i] < b[i] ? b[i] : a[i];
  }
}

void c3DParticleEmitter::SetAngle(float horizontal, float vertical) {
  angle1 = horizontal < 0 ? 0 : horizontal > 360 ? 360 : horizontal;
  angle2 = vertical < 0 ? 0 : vertical > 180 ? 180 : vertical;
}

// Raises both speeds to at least 0.001 and then orders them, so (3, 1) stores 1..3. Emit
// multiplies the direction vector by a factor from this range, so the direction's length counts
// towards the speed too.
void c3DParticleEmitter::SetVelocityRange(float first, float second) {
  first = first < 0.001f ? 0.001f : first;
  second = second < 0.001f ? 0.001f : second;
  velocityMin = first < second ? first : second;
  velocityMax = first < second ? second : first;
}

void c3DParticleEmitter::SetFrequency(float perSecond) {
  frequency = perSecond < 0 ? 0 : perSecond > 500 ? 500 : perSecond;
  EnsureSlots();
}

void c3DParticleEmitter::SetLife(float seconds) {
  life = seconds < 0.001f ? 0.001f : seconds > 120 ? 120 : seconds;
  EnsureSlots();
}

// Asks for one slot per particle that can be alive at once, rounded up, plus two spare: 10 per
// second for 3 seconds gives 32. Frequency and life both call this, since either can raise the
// product.
void c3DParticleEmitter::EnsureSlots() {
  GrowRing(particles, slotCount, nextSlot, uint32_t(std::ceil(frequency * life)) + 2);
}

void c3DParticleEmitter::SetTransparency(int mode) {
  if (mode != transparency) ApplyTransparency(mode);
}

void c3DParticleEmitter::ApplyTransparency(int mode) {
  transparency = mode;
  ApplyParticleTransparency(renderState, mode);
}

void c3DParticleEmitter::SetImage(cImage* newImage) {
  if (newImage == image) return;
  image = newImage;
  imageId = newImage ? newImage->GetID() : 0;
  UseShader(newImage ? ZYRShader::g_pDefault3DParticlesTex : ZYRShader::g_pDefault3DParticlesColor);
}

// The particle vertex is the sprite vertex: position, colour and uv at offsets 0, 12 and 28.
void c3DParticleEmitter::UseShader(ZYRShader* newShader) {
  shader = newShader;
  BuildSpriteVertexLayout(&vertexLayout, shader);
}

void c3DParticleEmitter::AddColorKey(float time, int red, int green, int blue, int alpha) {
  AddColorKeyFloat(time, red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

// The time is clamped before the position is looked up, so the search and the stored key use the
// same value.
void c3DParticleEmitter::AddColorKeyFloat(float time, float red, float green, float blue, float alpha) {
  if (time < 0) time = 0;
  colorKeys.InsertAt(colorKeys.FirstNotBefore(time)) = {time, red, green, blue, alpha};
}

void c3DParticleEmitter::AddScaleKey(float time, float scale) {
  if (time < 0) time = 0;
  if (scale < 0) scale = 0;
  scaleKeys.InsertAt(scaleKeys.FirstNotBefore(time)) = {time, scale};
}

// The start is clamped first, so a span that ends at or before age 0 is dropped as well: -2..-1
// becomes 0..-1 and is refused. Age applies a force from start up to but not including end.
void c3DParticleEmitter::AddForce(float start, float end, float x, float y, float z) {
  if (start < 0) start = 0;
  if (end <= start) return;
  forces.InsertAt(forces.count) = {start, end, x, y, z};
}

// Shifts the particles already in flight and leaves the emitter's own position alone. Dead slots
// can be skipped because Emit writes a new position before it marks a slot alive.
void c3DParticleEmitter::Offset(float x, float y, float z) {
  for (uint32_t i = 0; i < slotCount; ++i) {
    c3DParticle& p = particles[i];
    if (!p.alive) continue;
    p.x += x, p.y += y, p.z += z;
  }
}

void DeleteAll3DParticleEmitters() {
  // The destructor does not take an emitter out of the registry, so its entries point at deleted
  // objects until ClearAll runs.
  for (c3DParticleEmitter* e = particleEmitter3DRegistry.GetFirst(); e; e = particleEmitter3DRegistry.GetNext())
    delete e;
  particleEmitter3DRegistry.ClearAll();
}

}  // namespace zyr
