// ZYRShader: a vertex and pixel shader pair that the active renderer has built, the global list
// of all shaders, reference counting, constants set by name, and the caches of generated shaders
// (mesh shaders by feature key, lighting variants by lighting key, shadow shaders).
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "core/cidregistry.h"
#include "core/cnameregistry.h"
#include "core/zyrstring.h"

namespace zyr {

class ZYRShaderConstantValue;
class cMesh;

// One vertex input of a shader.
struct ZYRShaderAttribute {
  enum Kind : uint8_t {
    kCustom = 0,
    kPosition = 1,
    kNormal = 2,
    kUV = 3,
    kColor = 4,
    kBoneIndices = 5,
    kBoneWeights = 6,
    kTangent = 7,
    kBinormal = 8,
    kUV1 = 9,
  };
  char* name;  // owned (new[]); set only for a custom attribute
  uint8_t kind;
  uint8_t location;    // the renderer's input location
  uint8_t components;  // 1 to 4
};

// What the feature key of a generated mesh shader reads of a mesh and its object.
struct ZYRMeshShaderFeatures {
  bool lit;             // the mesh has normals and the object's light mode is on
  bool uvs;             // cMesh::HasUVs
  bool uv1;             // cMesh::HasUV1
  bool vertexColors;    // cMesh::HasVertexColors
  bool validBones;      // cMesh::HasValidBones
  uint32_t boneCount;   // of the object's skeleton, 0 without one
  bool image[3];        // the mesh has an image at texture stage 0, 1, 2
  bool imageBounds[3];  // that image's UV-bounds flag is set (atlas sub-image or padded)
  bool lightMap;        // the mesh's light-map flag (stage 1)
  bool normalMap;       // the mesh's normal-map flag (stage 2)
  bool ownTangents;     // the mesh has both tangent and binormal attributes
  bool alphaMask;       // the object's alpha-mask mode
  bool fogged;          // the object's fog mode is on and fog is on
};

// The 3D scene's fog and shadow settings that a lighting key depends on.
struct ZYRLightingSettings {
  int fogMode;            // zyr::GetFogMode
  int fogColorsEqual;     // zyr::GetFogColorsEqual
  int shadowMappingMode;  // zyr::GetShadowMappingMode: 0 none, 1 to 3
  int shadowSmoothing;    // zyr::GetShadowSmoothing: 0 to 4
};

class ZYRShader {
 public:
  enum Flag : uint32_t {
    kResendConstants = 0x20,  // set by a renderer that rebuilt the program, cleared by the next bind
    kSpriteUniforms = 0x80,   // reads "zyr_spritepos" or "zyr_spritesize"
    kUserShader = 0x200,      // loaded from text or SPIR-V, or a shadow shader
    kApplyFog = 0x400,        // the pixel text declares ApplyFog
    kPSLighting = 0x800,      // the pixel text declares GetPSLighting
    kVSLighting = 0x1000,     // the vertex text declares GetVSLighting
    kBuiltIn = 0x2000,
    kDeleted = 0x10000,
    kValid = 0x20000,
    kLightingBase = kApplyFog | kPSLighting | kVSLighting,
  };

  // Only renderers construct shaders. A new shader heads the global list with no users.
  ZYRShader();
  ~ZYRShader();
  ZYRShader(const ZYRShader&) = delete;
  ZYRShader& operator=(const ZYRShader&) = delete;

  // AddRef also moves the shader to the head of the list, where the cache searches meet it
  // first. Release deletes nothing unless DeleteWhenUnused asked for it.
  void AddRef();
  void Release();
  // Deletes the shader now, or, while it or one of its lighting variants has users, once the
  // last of them releases it.
  void DeleteWhenUnused();

  // The packed uniform location of a name, -1 when the shader has no such uniform.
  int32_t FindUniform(const char* name) const;
  void SetConstantByName(const char* name, float x, float y, float z, float w);
  // elementType 1 to 4 (float to vec4); index 0 to 65534.
  void SetConstantArrayByName(const char* name, uint32_t index, uint8_t elementType, float x, float y,
                              float z, float w);

  bool IsLightingBase() const { return (m_iFlags & kLightingBase) != 0; }

  // Engine start-up: the engine-wide constants' first values and the built-in shaders.
  static void InitGlobals(float timerSeconds, uint32_t deviceWidth, uint32_t deviceHeight);

  static uint32_t MakeMeshShaderKey(const ZYRMeshShaderFeatures& mesh);
  static uint32_t MakeLightingKey(const ZYRLightingSettings& settings, bool shadowsOn, uint32_t vertexLights,
                                  uint32_t pixelLights, bool receivesShadows);
  // The generated shader for the mesh's features, found in the list or made; null when the
  // renderer cannot make it. The caller takes its own reference.
  static ZYRShader* GetMeshShader(cMesh* mesh, const ZYRMeshShaderFeatures& features);
  // On a lighting base: the variant for the lights, fog and shadows, found or made; null when
  // the renderer cannot make it.
  ZYRShader* GetLightingShader(const ZYRLightingSettings& settings, bool shadowsOn, uint32_t vertexLights,
                               uint32_t pixelLights, bool receivesShadows, bool normalMapped);
  // A bone count below 1 gives the plain shadow shaders; a cached bone shader made for fewer
  // bones than asked is made again.
  static ZYRShader* GetShadowShader(int32_t boneCount, bool alphaMask);

  // Engine clean-up: deletes every shader, the built-in and cached ones included, and empties the
  // shader registry.
  static void DeleteAll();
  // The global list, most recently used first.
  static ZYRShader* GetFirst();
  ZYRShader* GetNext() const { return m_pNext; }

  // Replaces the attributes with count zeroed entries.
  void SetAttributeCount(uint32_t count);
  // Fills entry index: its kind from the name, and a copy of the name for a custom attribute.
  void SetAttribute(uint32_t index, const char* name, uint8_t location, uint8_t components);
  // A renderer about to reflect a new layout: the uniform map empties and the values set on the
  // shader, which refer to the old layout, are deleted.
  void ForgetUniforms();

  ZYRShader* GetBaseShader() const { return m_pBaseShader; }
  // A renderer making a lighting variant names its base before building it, so that build reports
  // name the user's files; the lighting cache files the variant under its base afterwards.
  void SetBaseShader(ZYRShader* base) { m_pBaseShader = base; }
  uint32_t GetVariantCount() const { return m_iNumVariants; }
  ZYRShader* GetVariant(uint32_t index) const {
    return index < m_iNumVariants ? m_pVariants[index] : nullptr;
  }
  int32_t GetRefCount() const { return m_iRefCount; }
  uint64_t GetSerial() const { return m_iSerial; }
  uint32_t GetKey() const { return m_iKey; }
  // Values set by name on a lighting base; the base owns them.
  ZYRShaderConstantValue* GetNamedConstant(const char* name) const { return m_namedConstants.GetItem(name); }

  // Filled and read by the renderers.
  ZYRString m_sVertexName;
  ZYRString m_sPixelName;
  void* m_pRendererData = nullptr;  // owned by the renderer
  uint32_t m_iFlags = 0;
  ZYRString m_sVertexSource;
  ZYRString m_sPixelSource;
  cNameRegistry m_uniformMap{16};  // uniform name -> packed location + 1
  // Values set on this shader, owned by it; a renderer that rebuilds the shader's layout deletes them.
  cArray<ZYRShaderConstantValue> m_constants{2};
  ZYRShaderAttribute* m_pAttributes = nullptr;
  uint32_t m_iNumAttributes = 0;
  ZYRString m_sVertexCompileLog;
  ZYRString m_sPixelCompileLog;
  ZYRString m_sLinkLog;

  // The built-in shaders made by InitGlobals, kept for the engine's life.
  static ZYRShader* g_pDefaultColor;
  static ZYRShader* g_pDefaultTexColor;
  static ZYRShader* g_pDefaultFont;
  static ZYRShader* g_pDefaultQuad;
  static ZYRShader* g_pDefault3DParticlesTex;
  static ZYRShader* g_pDefault3DParticlesColor;

 private:
  bool IsInUse() const;
  void Unlink();
  void LinkAtHead();
  void AddVariant(ZYRShader* variant);
  void RemoveVariant(ZYRShader* variant);
  void FreeAttributes();
  // The value set by name, made (key kind 1 on a lighting base, 2 elsewhere) and attached when
  // absent; null when a plain shader has no such uniform.
  ZYRShaderConstantValue* FindOrAddConstant(const char* name, bool array);
  ZYRShaderConstantValue* FindConstant(uint32_t location) const;
  void AttachToVariants(const char* name, ZYRShaderConstantValue* value) const;
  void AttachNamedConstants(ZYRShader* variant);

  uint64_t m_iSerial;
  ZYRShader* m_pBaseShader = nullptr;
  uint32_t m_iKey = 0;
  ZYRShader** m_pVariants;
  uint32_t m_iNumVariants = 0;
  uint32_t m_iVariantCapacity = 2;
  cIdRegistry<ZYRShaderConstantValue> m_namedConstants{16};
  int32_t m_iRefCount = 0;
  bool m_bDeleteWhenUnused = false;
  ZYRShader* m_pPrev = nullptr;
  ZYRShader* m_pNext = nullptr;
};

}  // namespace zyr
