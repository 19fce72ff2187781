// The shader a mesh is drawn with: the user's, or one generated for the mesh's features, and,
// for a shader with lighting or fog hooks, its variant for the chosen lights; and the vertex
// layout that feeds the shader's attributes from the mesh's interleaved vertices.
#include "images/cimage.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cpointlight.h"
#include "scene3d/shadowsettings.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

namespace {

constexpr const char* kInvalidShaderReplaced = "Invalid shader was removed and replaced with a system generated one";
constexpr const char* kInternalShaderError = "Internal shader error";

// The mesh slot of each attribute kind, from kind 1 (position) to 9 (uv1).
constexpr cMesh::Slot kSlotOfKind[10] = {cMesh::kSlotCount, cMesh::kPosition,    cMesh::kNormal,
                                         cMesh::kUV,        cMesh::kColor,       cMesh::kBoneIndices,
                                         cMesh::kBoneWeights, cMesh::kTangent,   cMesh::kBinormal,
                                         cMesh::kUV1};
constexpr const char* kKindNames[10] = {"",           "position",    "normal",  "uv",       "color",
                                        "boneindices", "boneweights", "tangent", "binormal", "uv1"};

bool HasFlag(const cObject3D* object, uint32_t flag) { return object && (object->flags & flag); }

}  // namespace

// ChooseShader turns the result into a key and compares it with the current shader's key, so a
// difference here is what makes it fetch another generated shader.
ZYRMeshShaderFeatures cMesh::GetShaderFeatures() const {
  ZYRMeshShaderFeatures features = {};
  // The object's lighting flag is not enough: a mesh without normals counts as unlit.
  features.lit = HasNormals() && HasFlag(object, cObject3D::kLighting);
  features.uvs = HasUVs();
  features.uv1 = HasUV1();
  features.vertexColors = HasVertexColors();
  // The skeleton is read without a check below, so HasValidBones may be true only for a mesh whose
  // object has one.
  features.validBones = HasValidBones();
  // The skinning shader declares its bone arrays with the skeleton's bone count.
  features.boneCount = features.validBones ? object->skeleton->GetBoneCount() : 0;
  for (uint32_t stage = 0; stage < 3; ++stage) {
    const cImage* image = images.GetItem(stage);
    features.image[stage] = image != nullptr;
    features.imageBounds[stage] = image && (image->GetFlags() & kImageFlagUVBounds);
  }
  features.lightMap = (flags & kLightMap) != 0;
  features.normalMap = (flags & kNormalMap) != 0;
  features.ownTangents = HasTangents() && HasBinormals();
  features.alphaMask = HasFlag(object, cObject3D::kAlphaMask);
  features.fogged = HasFlag(object, cObject3D::kFog) && GetLightingSettings().fogMode != 0;
  return features;
}

// Settles baseShader first, then the variant for the current lights, and keeps the result in
// finalShader. True means that finalShader is set and layout was filled for it; false means that
// no shader could be settled.
bool cMesh::ChooseShader() {
  if (baseShader && !(baseShader->m_iFlags & ZYRShader::kValid)) {
    if (!(baseShader->m_iFlags & ZYRShader::kUserShader)) {
      Error(kInternalShaderError);
      return false;
    }
    Warning(kInvalidShaderReplaced);
    SetShader(nullptr);
  }

  // User and built-in shaders stay whatever the mesh's features are; a generated one is replaced
  // once its key no longer fits them.
  if (!baseShader || !(baseShader->m_iFlags & (ZYRShader::kUserShader | ZYRShader::kBuiltIn))) {
    const ZYRMeshShaderFeatures features = GetShaderFeatures();
    if (!baseShader || baseShader->GetKey() != ZYRShader::MakeMeshShaderKey(features)) {
      ZYRShader* generated = ZYRShader::GetMeshShader(this, features);
      if (!generated) {
        Error(kInternalShaderError);
        return false;
      }
      SetShader(generated);
    }
  }

  ZYRShader* shader = baseShader;
  if (baseShader->IsLightingBase()) {
    const ZYRLightingSettings settings = GetLightingSettings();
    // Shadows count only on a lit object, so an unlit one does not ask for a separate shadow
    // variant.
    const bool receivesShadows = HasFlag(object, cObject3D::kLighting) && HasFlag(object, cObject3D::kReceivesShadows);
    const uint32_t lightKey =
        ZYRShader::MakeLightingKey(settings, sunLight.active, vertexLightCount, pixelLightCount, receivesShadows);
    // Nothing changed since the last call, so the layout is still filled for this shader. The base
    // is compared too because the light key does not tell which base shader the variant came from.
    if (finalShader && finalShader->GetKey() == lightKey && finalShader->GetBaseShader() == baseShader) return true;
    shader = baseShader->GetLightingShader(settings, sunLight.active, vertexLightCount, pixelLightCount,
                                           receivesShadows, IsNormalMapped());
    if (!shader) {
      if (!(baseShader->m_iFlags & ZYRShader::kUserShader)) {
        Error(kInternalShaderError);
        return false;
      }
      // Dropped now; the next draw generates a shader in its place.
      Warning(kInvalidShaderReplaced);
      // Cleared while baseShader still points to the shader. Another mesh using the same shader
      // then finds it invalid at the top of its own ChooseShader.
      baseShader->m_iFlags &= ~ZYRShader::kValid;
      SetShader(nullptr);
      if (finalShader) finalShader->Release();
      finalShader = nullptr;
      return false;
    }
  }

  // finalShader holds a reference of its own, taken for the new shader before the old one is
  // released. The layout is refilled only on a change, so the warnings of FillVertexLayout do not
  // come back at each draw.
  if (shader != finalShader) {
    shader->AddRef();
    if (finalShader) finalShader->Release();
    finalShader = shader;
    Source().FillVertexLayout(layout, finalShader);
  }
  return true;
}

// Writes one byte offset for each shader attribute, in the shader's order, from the offsets that
// ProcessVertexData has set. Over the vertices of a box, a shader that lists uv before position
// gets 24 and 0.
void cMesh::FillVertexLayout(ZYRVertexLayout& target, const ZYRShader* shader) const {
  const uint32_t count = shader->m_iNumAttributes;
  if (count != target.attributeCount) {
    delete[] target.offsets;
    target.offsets = count ? new uint16_t[count] : nullptr;
    target.attributeCount = uint8_t(count);
  }
  target.primitive = primitive;
  const uint32_t objectID = object ? object->objID : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const ZYRShaderAttribute& wanted = shader->m_pAttributes[i];
    // -1 stands for missing. attributeNames yields the index plus one, so a name read as 0 also
    // ends at -1.
    int index = -1;
    if (wanted.kind >= ZYRShaderAttribute::kPosition && wanted.kind <= ZYRShaderAttribute::kUV1)
      index = slots[kSlotOfKind[wanted.kind]];
    else if (wanted.kind == ZYRShaderAttribute::kCustom && wanted.name)
      index = int(attributeNames.GetItem(wanted.name)) - 1;
    ZYRString message;
    if (index < 0) {
      // The shader then reads this attribute from the start of the vertex rather than from an
      // unset offset.
      target.offsets[i] = 0;
      message.Format("Shader \"%s\" requires vertex attributes that object %d does not provide, this shader may "
                     "fail to display the object",
                     shader->m_sVertexName.GetStr(), int(objectID));
      Warning(message.GetStr());
      continue;
    }
    const cVertexAttrib& attribute = attributes[index];
    target.offsets[i] = attribute.offset;
    if (wanted.components != attribute.components) {
      message.Format("Shader \"%s\" attribute \"%s\" has a different number of components than the vertices in "
                     "object %d provide, this shader may fail to display the object",
                     shader->m_sVertexName.GetStr(), wanted.name ? wanted.name : kKindNames[wanted.kind],
                     int(objectID));
      Warning(message.GetStr());
    }
  }
}

}  // namespace zyr
