/*
 * Links live shaders into one global list and answers requests for generated shaders by searching
 * it for a packed key, asking the active renderer to build one only on a miss. Mesh keys match
 * shaders without a base; lighting keys match variants of the base they are asked on. A base owns
 * its variants, and a user of a variant also holds off a deferred deletion of the base. Constants
 * set by name are kept by uniform location on a plain shader, and by name on a lighting base,
 * which shares them with its variants.
 */
#include "zyrshader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "core/registries.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {

// Null until InitGlobals runs with a renderer, and null again after DeleteAll.
ZYRShader* ZYRShader::g_pDefaultColor = nullptr;
ZYRShader* ZYRShader::g_pDefaultTexColor = nullptr;
ZYRShader* ZYRShader::g_pDefaultFont = nullptr;
ZYRShader* ZYRShader::g_pDefaultQuad = nullptr;
ZYRShader* ZYRShader::g_pDefault3DParticlesTex = nullptr;
ZYRShader* ZYRShader::g_pDefault3DParticlesColor = nullptr;

namespace {

ZYRShader* listHead = nullptr;
ZYRShader* listTail = nullptr;
// Renderers tell a new shader from a freed one at the same address by it.
uint64_t nextSerial = 1;

// A cached shadow shader and the bone count it was asked for. The plain caches leave the count at
// 0, as they are chosen only when there are no bones.
struct ShadowCache {
  ZYRShader* shader = nullptr;
  uint32_t boneCount = 0;
};
ShadowCache shadowPlain, shadowAlpha, shadowBone, shadowBoneAlpha;

constexpr uint32_t kMaxVertexLights = 8;
constexpr uint32_t kMaxPixelLights = 4;
// Both this index and the element count it implies, 65535, fit the uint16_t that
// SetConstantArrayByName narrows the index to.
constexpr uint32_t kMaxArrayIndex = 65534;

}  // namespace

// The two pointers allocated here must match the initial m_iVariantCapacity in the class, because
// AddVariant trusts that number before it writes.
ZYRShader::ZYRShader() : m_iSerial(nextSerial++), m_pVariants(new ZYRShader*[2]) { LinkAtHead(); }

ZYRShader::~ZYRShader() {
  // Set before the variants are deleted: a variant's destructor tests this flag on its base and
  // then skips RemoveVariant, which would otherwise shrink and reorder the array while the loop
  // below walks it.
  m_iFlags |= kDeleted;
  Unlink();
  if (!m_pBaseShader) {
    for (uint32_t i = 0; i < m_iNumVariants; ++i) delete m_pVariants[i];
  } else if (!(m_pBaseShader->m_iFlags & kDeleted)) {
    m_pBaseShader->RemoveVariant(this);
  }
  delete[] m_pVariants;
  FreeAttributes();
  for (uint32_t i = 0; i < m_constants.GetCount(); ++i) delete m_constants.GetItem(i);
  for (ZYRShaderConstantValue* value = m_namedConstants.GetFirst(); value; value = m_namedConstants.GetNext())
    delete value;
  if (Renderer* renderer = GetRenderer()) renderer->DeleteShader(this);
}

ZYRShader* ZYRShader::GetFirst() { return listHead; }

// The shader must not be linked already, or its old neighbours would keep pointing at it. The tail
// changes only when the list was empty.
void ZYRShader::LinkAtHead() {
  m_pPrev = nullptr;
  m_pNext = listHead;
  if (listHead) listHead->m_pPrev = this;
  listHead = this;
  if (!listTail) listTail = this;
}

// Where a neighbour is absent, the list's head or tail takes over the link. Call it only on a
// linked shader: with both links null it would set head and tail to null and lose the whole list.
void ZYRShader::Unlink() {
  if (m_pPrev)
    m_pPrev->m_pNext = m_pNext;
  else
    listHead = m_pNext;
  if (m_pNext)
    m_pNext->m_pPrev = m_pPrev;
  else
    listTail = m_pPrev;
  m_pPrev = m_pNext = nullptr;
}

// The move changes what GetNext returns: a shader taken from the middle of the list then points at
// the old head. A loop that adds references must fetch the next shader first.
void ZYRShader::AddRef() {
  ++m_iRefCount;
  Unlink();
  LinkAtHead();
}

void ZYRShader::Release() {
  if (--m_iRefCount < 0) Error("Shader released too many times");
  // A base and its variants live or die together. If a base marked for deletion has no users and
  // its one used variant drops from 1 to 0, the base is deleted here and takes this variant along,
  // so no member may be touched after the delete.
  ZYRShader* root = m_pBaseShader ? m_pBaseShader : this;
  if (root->m_bDeleteWhenUnused && !root->IsInUse()) delete root;
}

bool ZYRShader::IsInUse() const {
  if (m_iRefCount > 0) return true;
  for (uint32_t i = 0; i < m_iNumVariants; ++i)
    if (m_pVariants[i]->m_iRefCount > 0) return true;
  return false;
}

// The shader may be gone when this returns, so a caller without a reference must drop its pointer.
void ZYRShader::DeleteWhenUnused() {
  if (IsInUse())
    m_bDeleteWhenUnused = true;
  else
    delete this;
}

void ZYRShader::DeleteAll() {
  // Deleting a base takes its variants along, so always delete whatever heads the list.
  while (listHead) delete listHead;
  // The shaders behind these pointers and the shadow caches are deleted by now. Clearing them lets
  // a later InitGlobals or GetShadowShader build new ones instead of handing out dangling
  // pointers.
  g_pDefaultColor = g_pDefaultTexColor = g_pDefaultFont = g_pDefaultQuad = nullptr;
  g_pDefault3DParticlesTex = g_pDefault3DParticlesColor = nullptr;
  shadowPlain = shadowAlpha = shadowBone = shadowBoneAlpha = ShadowCache{};
  shaderRegistry.ClearAll();
}

void ZYRShader::AddVariant(ZYRShader* variant) {
  if (m_iNumVariants == m_iVariantCapacity) {
    // Grows by half, through 2, 3, 4, 6 and 9. From 2 upwards the half is at least 1, so a full
    // array gains room for the write below.
    m_iVariantCapacity = std::max(2u, m_iVariantCapacity + m_iVariantCapacity / 2);
    ZYRShader** variants = new ZYRShader*[m_iVariantCapacity];
    std::copy(m_pVariants, m_pVariants + m_iNumVariants, variants);
    delete[] m_pVariants;
    m_pVariants = variants;
  }
  m_pVariants[m_iNumVariants++] = variant;
}

// A variant that the renderer deleted before handing it out is not in the array.
void ZYRShader::RemoveVariant(ZYRShader* variant) {
  for (uint32_t i = 0; i < m_iNumVariants; ++i) {
    if (m_pVariants[i] == variant) {
      // The last entry fills the gap, so removing B from A, B, C, D leaves A, D, C. An index given
      // to GetVariant therefore does not stay valid across a deletion.
      m_pVariants[i] = m_pVariants[--m_iNumVariants];
      return;
    }
  }
}

void ZYRShader::SetAttributeCount(uint32_t count) {
  FreeAttributes();
  // The trailing parentheses zero the entries. SetAttribute depends on that, since it deletes the
  // old name pointer before storing a new one.
  if (count) m_pAttributes = new ZYRShaderAttribute[count]();
  m_iNumAttributes = count;
}

// The order of kNames must follow ZYRShaderAttribute::Kind, because the kind is the table index
// plus 1: "uv" at index 2 becomes kUV, which is 3. SetAttributeCount must have made room for the
// index first.
void ZYRShader::SetAttribute(uint32_t index, const char* name, uint8_t location, uint8_t components) {
  static constexpr const char* kNames[] = {"position",    "normal",  "uv",       "color", "boneindices",
                                           "boneweights", "tangent", "binormal", "uv1"};
  ZYRShaderAttribute& attribute = m_pAttributes[index];
  attribute.location = location;
  attribute.components = components;
  attribute.kind = ZYRShaderAttribute::kCustom;
  for (uint8_t i = 0; i < std::size(kNames); ++i)
    if (std::strcmp(kNames[i], name) == 0) attribute.kind = uint8_t(i + 1);
  delete[] attribute.name;
  attribute.name = nullptr;
  if (attribute.kind != ZYRShaderAttribute::kCustom) return;
  const size_t size = std::strlen(name) + 1;
  attribute.name = new char[size];
  std::memcpy(attribute.name, name, size);
}

// The named constants stay, since they are keyed by name and do not depend on the layout.
void ZYRShader::ForgetUniforms() {
  m_uniformMap.ClearAll();
  for (uint32_t i = 0; i < m_constants.GetCount(); ++i) delete m_constants.GetItem(i);
  std::destroy_at(&m_constants);  // the list has no way to empty itself
  std::construct_at(&m_constants, 2u);
}

void ZYRShader::FreeAttributes() {
  for (uint32_t i = 0; i < m_iNumAttributes; ++i) delete[] m_pAttributes[i].name;
  delete[] m_pAttributes;
  m_pAttributes = nullptr;
  m_iNumAttributes = 0;
}

int32_t ZYRShader::FindUniform(const char* name) const {
  // Locations are stored plus 1 so that 0 can mean absent: a uniform at location 0 is stored as 1
  // and comes back as 0. A null name gives -1.
  const uint32_t stored = name ? m_uniformMap.GetItem(name) : 0;
  return stored ? int32_t(stored - 1) : -1;
}

// cArray only appends, so the values stay in the order they were set and are searched in turn.
ZYRShaderConstantValue* ZYRShader::FindConstant(uint32_t location) const {
  for (uint32_t i = 0; i < m_constants.GetCount(); ++i) {
    ZYRShaderConstantValue* value = m_constants.GetItem(i);
    if (value->GetKeyIndex() == location) return value;
  }
  return nullptr;
}

void ZYRShader::AttachToVariants(const char* name, ZYRShaderConstantValue* value) const {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  for (uint32_t i = 0; i < m_iNumVariants; ++i) {
    const int32_t location = m_pVariants[i]->FindUniform(name);
    if (location >= 0) renderer->SetShaderConstant(m_pVariants[i], uint32_t(location), value);
  }
}

// Serves a variant built after constants were set, where AttachToVariants serves those that
// already exist. The walk uses the registry's own cursor, so nothing inside the loop may start
// another walk over m_namedConstants.
void ZYRShader::AttachNamedConstants(ZYRShader* variant) {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  for (ZYRShaderConstantValue* value = m_namedConstants.GetFirst(); value;
       value = m_namedConstants.GetNext()) {
    const int32_t location = variant->FindUniform(value->GetKeyName());
    if (location >= 0) renderer->SetShaderConstant(variant, uint32_t(location), value);
  }
}

// An existing value is returned whether or not it is of the kind asked for, so both callers check
// what they got.
ZYRShaderConstantValue* ZYRShader::FindOrAddConstant(const char* name, bool array) {
  // A lighting base keeps a name even if no variant has such a uniform yet, because a variant made
  // later may have it.
  if (IsLightingBase()) {
    if (ZYRShaderConstantValue* value = m_namedConstants.GetItem(name)) return value;
    ZYRShaderConstantValue* value = array ? new ZYRShaderConstantArray : new ZYRShaderConstantValue;
    value->SetKeyName(name);
    m_namedConstants.AddItem(value, name);
    // Attached before the caller fills it in. Later sets change the same object and return above
    // without attaching again, so this relies on the renderer holding the pointer.
    AttachToVariants(name, value);
    return value;
  }
  const int32_t location = FindUniform(name);
  if (location < 0) return nullptr;
  if (ZYRShaderConstantValue* value = FindConstant(uint32_t(location))) return value;
  ZYRShaderConstantValue* value = array ? new ZYRShaderConstantArray : new ZYRShaderConstantValue;
  value->SetKeyUniform(uint32_t(location));
  m_constants.Add(value);
  if (Renderer* renderer = GetRenderer()) renderer->SetShaderConstant(this, uint32_t(location), value);
  return value;
}

void ZYRShader::SetConstantByName(const char* name, float x, float y, float z, float w) {
  if (!name) return;
  ZYRShaderConstantValue* value = FindOrAddConstant(name, false);
  // A name that already holds a shorter array cannot take four floats.
  if (value && !value->SetVector4(x, y, z, w)) {
    ZYRString message;
    message.Format("Failed to set shader constant \"%s\" - it holds fewer than 4 floats", name);
    Error(message.GetStr());
  }
}

void ZYRShader::SetConstantArrayByName(const char* name, uint32_t index, uint8_t elementType, float x,
                                       float y, float z, float w) {
  if (!name) return;
  ZYRShaderConstantValue* value = FindOrAddConstant(name, true);
  // The IsArray test must precede the cast below, as the name may first have been set as a single
  // value.
  if (!value || !value->IsArray() || index > kMaxArrayIndex) return;
  if (elementType < ZYRShaderConstantValue::kTypeFloat || elementType > ZYRShaderConstantValue::kTypeVec4)
    return;
  const float components[4] = {x, y, z, w};
  if (!static_cast<ZYRShaderConstantArray*>(value)->SetElement(uint16_t(index), elementType, components)) {
    ZYRString message;
    message.Format("Failed to set shader constant \"%s\" element %u - it would pass the end of the array",
                   name, index);
    Error(message.GetStr());
  }
}

// Packs the features into bits, with the bone count in bits 8 to 15. A lit mesh with uvs, a stage
// 0 image and 20 valid bones gives 0x41417: 0x17 for bits 0, 1, 2 and 4, 0x1400 for the bones and
// 0x40000 for the image.
uint32_t ZYRShader::MakeMeshShaderKey(const ZYRMeshShaderFeatures& mesh) {
  const bool normalMapped = mesh.lit && mesh.image[2] && mesh.normalMap;
  // Bit 0 is set in every mesh key, so none equals 0, the key of a shader that was not generated.
  // Without it a featureless mesh could match a built-in or user shader.
  uint32_t key = 1;
  if (mesh.lit) key |= 1u << 1;
  if (mesh.uvs) key |= 1u << 2;
  if (mesh.uv1) key |= 1u << 3;
  if (mesh.validBones) key |= 1u << 4 | (mesh.boneCount & 0xFF) << 8;
  if (mesh.image[1] && mesh.lightMap) key |= 1u << 5;
  if (mesh.alphaMask) key |= 1u << 6;
  if (mesh.fogged) key |= 1u << 7;
  if (normalMapped) key |= 1u << 16;
  if (mesh.vertexColors) key |= 1u << 17;
  if (mesh.image[0]) key |= 1u << 18;
  if (mesh.image[0] && mesh.imageBounds[0]) key |= 1u << 19;
  if (mesh.image[1]) key |= 1u << 20;
  if (mesh.image[1] && mesh.imageBounds[1]) key |= 1u << 21;
  if (normalMapped && mesh.imageBounds[2]) key |= 1u << 22;
  // The generated text reads the mesh's own tangents or computes them, so the two never share.
  if (normalMapped && mesh.ownTangents) key |= 1u << 23;
  return key;
}

// Two vertex lights, one pixel light, fog on with differing colours, and received shadows in mode
// 2 with smoothing 3 give 0x390103. The low byte holds the vertex lights plus 1, so a count of 0
// still yields a nonzero key.
uint32_t ZYRShader::MakeLightingKey(const ZYRLightingSettings& settings, bool shadowsOn,
                                    uint32_t vertexLights, uint32_t pixelLights, bool receivesShadows) {
  uint32_t key = ((vertexLights + 1) & 0xFF) | (pixelLights & 0xFF) << 8;
  if (settings.fogMode) key |= 1u << 16;
  if (settings.fogColorsEqual) key |= 1u << 17;
  // Mode and smoothing count only where shadows are received, so other objects keep their variant
  // when the scene's shadow settings change.
  if (shadowsOn && receivesShadows && settings.shadowMappingMode != 0) {
    key |= uint32_t(settings.shadowMappingMode & 3) << 18;
    if (settings.shadowSmoothing >= 1 && settings.shadowSmoothing <= 4)
      key |= uint32_t(settings.shadowSmoothing) << 20;
  }
  return key;
}

ZYRShader* ZYRShader::GetMeshShader(cMesh* mesh, const ZYRMeshShaderFeatures& features) {
  const uint32_t key = MakeMeshShaderKey(features);
  // Variants are skipped because they hold lighting keys in the same field, where an equal number
  // means something else.
  for (ZYRShader* shader = listHead; shader; shader = shader->m_pNext)
    if (!shader->m_pBaseShader && shader->m_iKey == key) return shader;
  Renderer* renderer = GetRenderer();
  ZYRShader* shader = renderer ? renderer->Make3DShader(mesh, features) : nullptr;
  // The constructor has already linked the shader, so storing the key is enough for later searches
  // to find it. A failed build leaves nothing behind and is tried again on the next call.
  if (shader) shader->m_iKey = key;
  return shader;
}

ZYRShader* ZYRShader::GetLightingShader(const ZYRLightingSettings& settings, bool shadowsOn,
                                        uint32_t vertexLights, uint32_t pixelLights, bool receivesShadows,
                                        bool normalMapped) {
  // Clamped before the key is made, so 12 vertex lights share the variant made for 8.
  vertexLights = std::min(vertexLights, kMaxVertexLights);
  pixelLights = std::min(pixelLights, kMaxPixelLights);
  const uint32_t key = MakeLightingKey(settings, shadowsOn, vertexLights, pixelLights, receivesShadows);
  for (ZYRShader* shader = listHead; shader; shader = shader->m_pNext)
    if (shader->m_pBaseShader == this && shader->m_iKey == key) return shader;

  Renderer* renderer = GetRenderer();
  if (!renderer) return nullptr;
  const bool shadowFlag = shadowsOn && settings.shadowMappingMode != 0 && receivesShadows;
  ZYRShader* variant = renderer->Make3DLightingShader(this, settings, shadowsOn, int(vertexLights), int(pixelLights),
                                                      shadowFlag, normalMapped);
  if (!variant) return nullptr;
  variant->m_pBaseShader = this;
  variant->m_iKey = key;
  if (!(m_iFlags & kDeleted)) AddVariant(variant);
  // Brings the new variant up to date with constants set on the base before it existed.
  AttachNamedConstants(variant);
  return variant;
}

ZYRShader* ZYRShader::GetShadowShader(int32_t boneCount, bool alphaMask) {
  Renderer* renderer = GetRenderer();
  if (boneCount < 1) {
    ShadowCache& cache = alphaMask ? shadowAlpha : shadowPlain;
    if (!cache.shader && renderer)
      cache.shader =
          alphaMask ? renderer->LoadDefaultShaderShadowAlpha() : renderer->LoadDefaultShaderShadow();
    return cache.shader;
  }
  ShadowCache& cache = alphaMask ? shadowBoneAlpha : shadowBone;
  // A shader made for 30 bones also serves 20, but a request for 40 replaces it, so the cached
  // count only grows while builds succeed.
  if (cache.shader && cache.boneCount >= uint32_t(boneCount)) return cache.shader;
  if (!renderer) return nullptr;
  // Meshes may still hold references to the smaller shader, so it goes only when the last of them
  // is released.
  if (cache.shader) cache.shader->DeleteWhenUnused();
  cache.shader = alphaMask ? renderer->LoadDefaultShaderShadowBoneAlpha(uint32_t(boneCount))
                           : renderer->LoadDefaultShaderShadowBone(uint32_t(boneCount));
  cache.boneCount = uint32_t(boneCount);
  return cache.shader;
}

// The constants are set even without a renderer; the built-in shaders need one. Calling it again
// resets the constants but keeps the shaders already made and retries those that are null.
void ZYRShader::InitGlobals(float timerSeconds, uint32_t deviceWidth, uint32_t deviceHeight) {
  static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Renderer* renderer = GetRenderer();
  ZYREngineConstants& c = engineConstants;
  c.time.SetFloat(timerSeconds);
  c.sinTime.SetFloat(std::sin(timerSeconds));
  c.invert.SetFloat(renderer && renderer->invertY ? -1.0f : 1.0f);
  c.resolution.SetVector2(float(deviceWidth), float(deviceHeight));
  for (ZYRShaderConstantValue* matrix :
       {&c.ortho, &c.shadowProj, &c.shadow2Proj, &c.shadow3Proj, &c.shadow4Proj})
    matrix->SetMatrix4(kIdentity);
  c.shadowParams.SetVector4(1000.0f, 0.001f, 1.0f / 1024.0f, 1.0f / 1024.0f);
  c.shadowParams2.SetVector4(0, 0, 0, 0);
  c.fogRange.SetVector2(50.0f, 700.0f);
  c.fogColor1.SetVector3(0.63f, 0.72f, 0.82f);
  c.fogColor2.SetVector3(1.0f, 0.9f, 0.7f);
  c.dLightDir.SetVector3(0, 0, 0);
  c.dLightColor.SetVector3(0, 0, 0);
  c.lightAmbient.SetVector3(0, 0, 0);
  c.boundsDefault.SetVector4(1.0f, 1.0f, 0, 0);
  if (!renderer) return;

  if (!g_pDefaultColor) g_pDefaultColor = renderer->LoadDefaultShaderColor();
  if (!g_pDefaultTexColor) g_pDefaultTexColor = renderer->LoadDefaultShaderTexColor();
  if (!g_pDefaultFont) g_pDefaultFont = renderer->LoadDefaultShaderFont();
  if (!g_pDefaultQuad) g_pDefaultQuad = renderer->LoadDefaultShaderQuad();
  if (!g_pDefault3DParticlesTex) g_pDefault3DParticlesTex = renderer->LoadDefaultShader3DParticlesTex();
  if (!g_pDefault3DParticlesColor) g_pDefault3DParticlesColor = renderer->LoadDefaultShader3DParticlesColor();
}

}  // namespace zyr
