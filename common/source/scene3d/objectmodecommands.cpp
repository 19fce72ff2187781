// Object render-state and mode commands: culling, depth test, write, bias and range, blending and
// transparency, and the object's on/off modes (alpha mask, lighting, fog, shadows, screen
// culling, visibility, collision).
#include <algorithm>

#include "renderstate.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

// A value too wide for its render-state field keeps only the field's bits, so no other field
// changes.
void SetStateField(uint32_t objID, const char* prefix, uint32_t mask, uint32_t shift, uint32_t value) {
  // The old field is cleared before the new value is merged in, and shift has to be the position
  // of the mask's lowest bit. With a two-bit mask 0xC0000 and shift 18, for example, value 2 gives
  // 0x80000, while value 5 keeps only its low bits and gives 0x40000.
  if (cObject3D* object = FindObject(objID, prefix))
    object->renderState.flags = (object->renderState.flags & ~mask) | ((value << shift) & mask);
}

void SetObjectFlag(uint32_t objID, const char* prefix, uint32_t flag, int on) {
  if (cObject3D* object = FindObject(objID, prefix)) object->flags = on ? object->flags | flag : object->flags & ~flag;
}

// A missing object, once reported, reads as 0 just like a clear flag, so the result alone cannot
// tell them apart. A set flag is returned as 1, not as its bit value.
int GetObjectFlag(uint32_t objID, const char* prefix, uint32_t flag) {
  const cObject3D* object = FindObject(objID, prefix);
  return object && (object->flags & flag) ? 1 : 0;
}

}  // namespace

void SetObjectCullMode(uint32_t objID, int mode) {
  // A negative mode becomes a large unsigned number first: -1 has every bit set and so fills the
  // whole field with ones.
  SetStateField(objID, "Failed to set cull mode for object ", kRenderCullMask, 18, uint32_t(mode));
}

void SetObjectDepthReadMode(uint32_t objID, int mode) {
  SetStateField(objID, "Failed to set depth read mode for object ", kRenderDepthFuncMask, 12, uint32_t(mode));
}

void SetObjectDepthWrite(uint32_t objID, int on) {
  // on is reduced to 0 or 1 so that any nonzero value sets bit 10; a 2 shifted as it is would give
  // bit 11 instead.
  SetStateField(objID, "Failed to set depth write mode for object ", kRenderDepthWrite, 10, on ? 1 : 0);
}

void SetObjectDepthBias(uint32_t objID, float bias) {
  cObject3D* object = FindObject(objID, "Failed to set depth bias for object ");
  if (!object) return;
  // The value is stored also when it is 0, so that GetObjectDepthBias returns what was set last;
  // the flag is set just for a nonzero bias.
  object->renderState.depthBias = bias;
  if (bias != 0)
    object->renderState.flags |= kRenderDepthBias;
  else
    object->renderState.flags &= ~kRenderDepthBias;
}

void SetObjectDepthRange(uint32_t objID, float zNear, float zFar) {
  cObject3D* object = FindObject(objID, "Failed to set depth range for object ");
  if (!object) return;
  ZYRRenderState& state = object->renderState;
  // Clamping comes before the comparison, so that a range that ends up as the full 0 to 1 clears
  // the flag: -1 and 5 become 0 and 1. The two ends are not put in order, so 0.8 and 0.2 are kept
  // as a reversed range.
  state.depthMin = std::clamp(zNear, 0.0f, 1.0f);
  state.depthMax = std::clamp(zFar, 0.0f, 1.0f);
  if (state.depthMin != 0 || state.depthMax != 1)
    state.flags |= kRenderDepthRange;
  else
    state.flags &= ~kRenderDepthRange;
}

void SetObjectBlendModes(uint32_t objID, int source, int destination) {
  if (cObject3D* object = FindObject(objID, "Failed to set blend modes for object "))
    object->SetBlendModes(source, destination);
}

void SetObjectTransparency(uint32_t objID, int mode) {
  if (cObject3D* object = FindObject(objID, "Failed to set transparency mode for object "))
    object->SetTransparency(uint32_t(mode));
}

void SetObjectAlphaMask(uint32_t objID, int on) {
  SetObjectFlag(objID, "Failed to set alpha mask mode for object ", cObject3D::kAlphaMask, on);
}

void SetObjectLightMode(uint32_t objID, int on) {
  SetObjectFlag(objID, "Failed to set light mode for object ", cObject3D::kLighting, on);
}

void SetObjectFogMode(uint32_t objID, int on) {
  SetObjectFlag(objID, "Failed to set fog mode for object ", cObject3D::kFog, on);
}

void SetObjectCastShadow(uint32_t objID, int on) {
  SetObjectFlag(objID, "Failed to set shadow cast mode for object ", cObject3D::kCastsShadows, on);
}

void SetObjectReceiveShadow(uint32_t objID, int on) {
  SetObjectFlag(objID, "Failed to set shadow receive mode for object ", cObject3D::kReceivesShadows, on);
}

void SetObjectScreenCulling(uint32_t objID, int on) {
  // The stored flag has the opposite sense, so on is negated: on = 1 clears kNoScreenCulling and
  // on = 0 sets it.
  SetObjectFlag(objID, "Failed to set screen culling mode for object ", cObject3D::kNoScreenCulling, !on);
}

void SetObjectVisible(uint32_t objID, int on) {
  SetObjectFlag(objID, "Failed to set visibility for object ", cObject3D::kVisible, on);
}

void SetObjectCollisionMode(uint32_t objID, int mode) {
  // Goes through the object's own method instead of SetObjectFlag, and mode is passed on whole,
  // not reduced to on or off.
  if (cObject3D* object = FindObject(objID, "Failed to set collision mode for object "))
    object->SetCollisionMode(mode);
}

int GetObjectCullMode(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to get cull mode for object ");
  // 0 also stands for a missing object, here and in the getters below, so a caller cannot tell it
  // from a mode of 0.
  return object ? int(object->renderState.GetCullMode()) : 0;
}

int GetObjectDepthReadMode(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to get depth read mode for object ");
  return object ? int(object->renderState.GetDepthFunc()) : 0;
}

int GetObjectDepthWrite(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to get depth write mode for object ");
  // Tests the render state's flags, which are separate from the object's own flags that
  // GetObjectFlag reads.
  return object && (object->renderState.flags & kRenderDepthWrite) ? 1 : 0;
}

float GetObjectDepthBias(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to get depth bias for object ");
  return object ? object->renderState.depthBias : 0;
}

int GetObjectTransparency(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to get transparency mode for object ");
  return object ? object->transparency : 0;
}

int GetObjectCastShadowMode(uint32_t objID) {
  return GetObjectFlag(objID, "Failed to GetObjectCastShadowMode for object ", cObject3D::kCastsShadows);
}

int GetObjectReceiveShadowMode(uint32_t objID) {
  return GetObjectFlag(objID, "Failed to GetObjectReceiveShadowMode for object ", cObject3D::kReceivesShadows);
}

int GetObjectVisible(uint32_t objID) {
  return GetObjectFlag(objID, "Failed to get visibility for object ", cObject3D::kVisible);
}

}  // namespace zyr
