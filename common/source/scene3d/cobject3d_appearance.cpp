// The object's colours, transparency and blending, the material setters handed to its meshes,
// and the lazy refresh of its per-object shader constants.
#include <cmath>
#include <utility>

#include "core/zyrmatrix.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "shaderconstants.h"
#include "zyrshader.h"

namespace zyr {

// The colour setters store their values at once and only mark the matching shader constant stale
// in flags; GetShaderConstants rewrites a marked constant when it is next called. Transparency and
// blending go straight into bits of the render state instead. The constant lists are rebuilt
// lazily too, so code that creates or deletes a listed constant must also mark the lists that hold
// it. Colour arguments are divided by 255 without clamping, so 255 becomes 1 and larger values
// exceed it.
void cObject3D::SetColorRed(int value) {
  color[0] = float(value) / 255;
  flags |= kDiffuseStale;
}

void cObject3D::SetColorGreen(int value) {
  color[1] = float(value) / 255;
  flags |= kDiffuseStale;
}

void cObject3D::SetColorBlue(int value) {
  color[2] = float(value) / 255;
  flags |= kDiffuseStale;
}

void cObject3D::SetColorAlpha(int value) {
  color[3] = float(value) / 255;
  flags |= kDiffuseStale;
}

void cObject3D::SetColor(int red, int green, int blue, int alpha) {
  color[0] = float(red) / 255;
  color[1] = float(green) / 255;
  color[2] = float(blue) / 255;
  color[3] = float(alpha) / 255;
  flags |= kDiffuseStale;
}

void cObject3D::SetEmissive(int red, int green, int blue) {
  emissive[0] = float(red) / 255;
  emissive[1] = float(green) / 255;
  emissive[2] = float(blue) / 255;
  flags |= kEmissiveStale;
}

namespace {

// The render state's blend byte: source in the low four bits, destination in the high four.
void SetBlendByte(ZYRRenderState& state, uint32_t source, uint32_t destination) {
  // Both four-bit fields are cleared before the new codes go in, and other flags keep their bits.
  // Source 6 with destination 7 gives 0x76.
  state.flags = (state.flags & ~(kRenderBlendSrcMask | kRenderBlendDstMask)) | (source & 0xF) |
                ((destination & 0xF) << 4);
}

void SetDepth(ZYRRenderState& state, uint32_t function, bool write) {
  state.flags = (state.flags & ~(kRenderDepthFuncMask | kRenderDepthWrite)) | (function << 12) |
                (write ? uint32_t(kRenderDepthWrite) : 0u);
}

}  // namespace

void cObject3D::SetBlendModes(int source, int destination) {
  // The pair is packed with the source high, the reverse of the render state's order: source 6 and
  // destination 7 are kept as 0x67. It is stored in every mode, so a later switch to kCustomBlend
  // can apply it.
  blendPair = uint8_t(source * 16 + (destination & 15));
  if (transparency == kCustomBlend) SetBlendByte(renderState, uint32_t(source), uint32_t(destination));
}

void cObject3D::SetTransparency(uint32_t mode) {
  if (mode > kCustomBlend) mode = kCustomBlend;
  // This comparison must precede the store below, or a change would go unnoticed.
  if (mode != transparency) flags |= kTransparencyChanged;
  transparency = uint8_t(mode);
  if (mode == kOpaque) {
    renderState.flags &= ~kRenderBlend;
    SetDepth(renderState, kDepthLess, true);
  } else {
    renderState.flags |= kRenderBlend;
    if (mode == kAlphaBlend) SetBlendByte(renderState, kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    if (mode == kAdditive) SetBlendByte(renderState, kBlendOne, kBlendOne);
    if (mode == kCustomBlend) SetBlendByte(renderState, blendPair >> 4, blendPair & 0xF);
    // Blended objects are tested against the depth buffer but do not write to it, so they cannot
    // hide what is drawn behind them later.
    SetDepth(renderState, kDepthLessEqual, false);
  }
  SetFogConstants(mode == kAdditive);
}

// Additive objects fade into black fog, not the scene's fog colours.
void cObject3D::SetFogConstants(bool present) {
  for (auto [constant, key] : {std::pair{&fogColor1, kUniformFogColor1}, std::pair{&fogColor2, kUniformFogColor2}}) {
    // A constant already in the wanted state is left alone, so repeated calls allocate nothing and
    // do not force a list rebuild.
    if (present == (*constant != nullptr)) continue;
    if (present) {
      *constant = new ZYRShaderConstantValue;
      (*constant)->SetKeyIndex(key);
      (*constant)->SetVector4(0, 0, 0, 0);
    } else {
      delete *constant;
      *constant = nullptr;
    }
    // After a delete the draw list is out of date; the mark makes GetShaderConstants rebuild it
    // before returning it.
    flags |= kDrawListStale;
  }
}

void cObject3D::RefreshWorldConstant() {
  // The normal and shadow getters both call this, and whichever runs first after a move does the
  // work for both.
  if (!(flags & kWorldStale)) return;
  ZYRMatrix4 world;
  world.MakeWorld(GetWorldRotation(), GetWorldPosition(), GetWorldScale());
  worldConstant->SetMatrix4(world.mat);
  flags &= ~kWorldStale;
}

const cArray<ZYRShaderConstantValue>& cObject3D::GetShaderConstants() {
  if (flags & kDiffuseStale) {
    diffuseConstant->SetVector4(color[0], color[1], color[2], color[3]);
    flags &= ~kDiffuseStale;
  }
  if (flags & kEmissiveStale) {
    emissiveConstant->SetVector4(emissive[0], emissive[1], emissive[2], 0);
    flags &= ~kEmissiveStale;
  }
  RefreshWorldConstant();
  // This has its own flag because a shadow pass may already have cleared kWorldStale. Normals take
  // the inverse scale to stay perpendicular on stretched surfaces: a scale of (2, 1, 1) gives
  // (0.5, 1, 1).
  if (flags & kNormalStale) {
    const ZYRVector& s = GetWorldScale();
    ZYRMatrix3 normal;
    normal.MakeFromQuatScale(GetWorldRotation(), ZYRVector(std::fabs(1 / s.x), std::fabs(1 / s.y), std::fabs(1 / s.z)));
    normalConstant->SetMatrix3(normal.mat);
    flags &= ~kNormalStale;
  }
  if (flags & kDrawListStale) {
    drawConstants.Clear();
    for (ZYRShaderConstantValue* c : {worldConstant, normalConstant, static_cast<ZYRShaderConstantValue*>(boneConstant1),
                                      static_cast<ZYRShaderConstantValue*>(boneConstant2), fogColor1, fogColor2,
                                      diffuseConstant, emissiveConstant})
      if (c) drawConstants.Add(c);
    for (ZYRShaderConstantValue* c = namedConstants.GetFirst(); c; c = namedConstants.GetNext()) drawConstants.Add(c);
    flags &= ~kDrawListStale;
  }
  return drawConstants;
}

const cArray<ZYRShaderConstantValue>& cObject3D::GetShadowShaderConstants() {
  RefreshWorldConstant();
  // The shadow list has a separate flag from the draw list, so a change of bone constants has to
  // mark both.
  if (flags & kShadowListStale) {
    shadowConstants.Clear();
    shadowConstants.Add(worldConstant);
    if (boneConstant1) shadowConstants.Add(boneConstant1);
    if (boneConstant2) shadowConstants.Add(boneConstant2);
    flags &= ~kShadowListStale;
  }
  return shadowConstants;
}

}  // namespace zyr
