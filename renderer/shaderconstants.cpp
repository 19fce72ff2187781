/*
 * Keeps the float storage and change counter behind shader constants, and maps reserved uniform
 * names to built-in indices or engine-wide constants. The first setter gives an untyped value its
 * type and zeroed floats; later setters must fit into that storage. Vector and element setters end
 * in WriteComponents, which counts a change only when a component differs, while matrix setters
 * count every successful call. Destroyed values raise a file-wide counter from which new values
 * start.
 */
#include "shaderconstants.h"

#include <algorithm>
#include <cstring>

namespace zyr {

namespace {

// A value created at the address of a destroyed one must start above the destroyed one's
// counter, or a renderer would take it for the value it already uploaded.
uint32_t nextChangeCounter = 0;

// The caller owns the copy and releases it with delete[], as FreeName does.
char* CopyName(const char* name) {
  if (!name || !*name) return nullptr;
  const size_t size = std::strlen(name) + 1;
  char* copy = new char[size];
  std::memcpy(copy, name, size);
  return copy;
}

// The trailing parentheses zero the floats. A count of 0 gives null, which delete[] accepts, so
// values without storage need no special case.
float* NewZeroedFloats(uint32_t count) { return count ? new float[count]() : nullptr; }

}  // namespace

ZYRShaderConstantValue::ZYRShaderConstantValue() : m_iChangeCounter(nextChangeCounter) { m_key.id = 0; }

ZYRShaderConstantValue::~ZYRShaderConstantValue() {
  // A value that dies with counter 7 leaves nextChangeCounter at 8 or more. Living values may
  // share a counter, since their addresses tell them apart.
  if (m_iChangeCounter >= nextChangeCounter) nextChangeCounter = m_iChangeCounter + 1;
  delete[] m_pValues;
  FreeName();
}

uint32_t ZYRShaderConstantValue::GetNextChangeCounter() { return nextChangeCounter; }

uint16_t ZYRShaderConstantValue::FloatsOfType(uint8_t type) {
  // Indexed by the Type code, so vec4 and mat2 both give 4. A type that still carries kArrayBit,
  // such as 0x84, falls outside the table and gives 0.
  static constexpr uint16_t kFloats[8] = {0, 1, 2, 3, 4, 4, 9, 16};
  return type < 8 ? kFloats[type] : 0;
}

// The cast relies on kArrayBit being set by ZYRShaderConstantArray alone. An array of 3 vec4
// elements holds 3 x 4 = 12 floats.
uint32_t ZYRShaderConstantValue::GetStorageFloats() const {
  if (!IsArray()) return m_iFloatCount;
  return uint32_t(static_cast<const ZYRShaderConstantArray*>(this)->GetElementCount()) * m_iFloatCount;
}

bool ZYRShaderConstantValue::WriteComponents(uint32_t offset, const float* components, uint32_t count) {
  // The sum is taken in 64 bits so that a large offset cannot wrap around and pass the test.
  if (uint64_t(offset) + count > GetStorageFloats()) return false;
  float* stored = m_pValues + offset;
  // != so that a NaN always counts as a change
  bool changed = false;
  // Negative zero equals zero here, so replacing one by the other alone neither stores nor counts.
  for (uint32_t i = 0; i < count; ++i) changed |= stored[i] != components[i];
  if (changed) {
    std::memcpy(stored, components, count * sizeof(float));
    ++m_iChangeCounter;
  }
  return true;
}

// The type matters only to an untyped value; afterwards the storage size decides. A vec4 value
// accepts SetFloat and changes its first component, while a float value refuses SetVector2. A new
// array already carries kArrayBit, so nothing is allocated for it here and the write fails for
// lack of floats.
bool ZYRShaderConstantValue::SetVector(uint8_t type, const float* components, uint32_t count) {
  if (m_iType == kTypeNone) {
    m_iType = type;
    m_iFloatCount = FloatsOfType(type);
    m_pValues = NewZeroedFloats(m_iFloatCount);
  }
  return WriteComponents(0, components, count);
}

bool ZYRShaderConstantValue::SetFloat(float x) { return SetVector(kTypeFloat, &x, 1); }

bool ZYRShaderConstantValue::SetVector2(float x, float y) {
  const float v[2] = {x, y};
  return SetVector(kTypeVec2, v, 2);
}

bool ZYRShaderConstantValue::SetVector3(float x, float y, float z) {
  const float v[3] = {x, y, z};
  return SetVector(kTypeVec3, v, 3);
}

bool ZYRShaderConstantValue::SetVector4(float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  return SetVector(kTypeVec4, v, 4);
}

// The values are copied without a comparison, so setting the same matrix again still makes
// renderers upload it. Fit is judged by storage: a mat4 value accepts nine floats from SetMatrix3,
// but a vec4 value refuses them.
bool ZYRShaderConstantValue::SetMatrix(uint8_t type, const float* values) {
  const uint16_t count = FloatsOfType(type);
  if (m_iType == kTypeNone) {
    m_iType = type;
    m_iFloatCount = count;
    m_pValues = NewZeroedFloats(count);
  }
  if (GetStorageFloats() < count) return false;
  std::memcpy(m_pValues, values, count * sizeof(float));
  ++m_iChangeCounter;
  return true;
}

bool ZYRShaderConstantValue::SetMatrix3(const float* values) { return SetMatrix(kTypeMat3, values); }

bool ZYRShaderConstantValue::SetMatrix4(const float* values) { return SetMatrix(kTypeMat4, values); }

// The current key kind tells whether the union holds an owned pointer, so the SetKey methods call
// this before they change m_iKeyKind.
void ZYRShaderConstantValue::FreeName() {
  if (m_iKeyKind == kKeyName) delete[] m_key.name;
  m_key.id = 0;
}

void ZYRShaderConstantValue::SetKeyIndex(uint32_t index) {
  FreeName();
  m_iKeyKind = kKeyIndex;
  m_key.id = index;
}

void ZYRShaderConstantValue::SetKeyName(const char* name) {
  FreeName();
  m_iKeyKind = kKeyName;
  m_key.name = CopyName(name);
}

void ZYRShaderConstantValue::SetKeyUniform(uint32_t location) {
  FreeName();
  m_iKeyKind = kKeyUniform;
  m_key.id = location;
}

// The clone must be newly built, because its float pointer is overwritten without being freed. A
// name goes through SetKeyName so that each value frees its own copy.
void ZYRShaderConstantValue::CopyInto(ZYRShaderConstantValue& clone) const {
  clone.m_iChangeCounter = m_iChangeCounter;
  clone.m_iType = m_iType;
  clone.m_iFloatCount = m_iFloatCount;
  if (m_iKeyKind == kKeyName)
    clone.SetKeyName(m_key.name);
  else
    clone.m_key.id = m_key.id;
  clone.m_iKeyKind = m_iKeyKind;
  const uint32_t floats = GetStorageFloats();
  clone.m_pValues = NewZeroedFloats(floats);
  if (floats) std::memcpy(clone.m_pValues, m_pValues, floats * sizeof(float));
}

ZYRShaderConstantValue* ZYRShaderConstantValue::Clone() const {
  auto* clone = new ZYRShaderConstantValue;
  CopyInto(*clone);
  return clone;
}

ZYRShaderConstantArray* ZYRShaderConstantArray::Clone() const {
  auto* clone = new ZYRShaderConstantArray;
  // CopyInto handles only the base class's fields, and the clone's GetStorageFloats needs its
  // element count.
  clone->m_iElementCount = m_iElementCount;
  clone->m_iCapacity = m_iCapacity;
  CopyInto(*clone);
  return clone;
}

// The array bit is stored with the type, but the float count is looked up from the bare type. Type
// vec3 with length 4 allocates 12 zeroed floats.
void ZYRShaderConstantArray::SetType(uint8_t type, uint16_t length) {
  if (length == 0) length = 1;
  delete[] m_pValues;
  m_iType = uint8_t(type | kArrayBit);
  m_iFloatCount = FloatsOfType(type);
  m_iElementCount = m_iCapacity = length;
  m_pValues = NewZeroedFloats(uint32_t(length) * m_iFloatCount);
}

void ZYRShaderConstantArray::SetLength(uint16_t length, bool keep) {
  // The new block is filled before the old one is freed, because keep copies out of it. Growing 2
  // vec4 elements to 5 copies 8 floats and leaves the other 12 zero.
  float* values = NewZeroedFloats(uint32_t(length) * m_iFloatCount);
  if (keep) {
    const uint32_t kept = std::min<uint32_t>(length, m_iElementCount) * m_iFloatCount;
    if (kept) std::memcpy(values, m_pValues, kept * sizeof(float));
  }
  delete[] m_pValues;
  m_pValues = values;
  m_iElementCount = m_iCapacity = length;
}

// The offset uses the array's float count, the amount written the element type's. In a vec2 array
// of 4 elements, a vec3 at index 2 fills floats 4 to 6 and so spills into element 3; at index 3 it
// would need 9 floats of 8 and is refused.
bool ZYRShaderConstantArray::SetElement(uint16_t index, uint8_t elementType, const float* components) {
  if (GetType() == kTypeNone)
    SetType(elementType, uint16_t(index + 1));
  else if (m_iCapacity <= index)
    SetLength(uint16_t(index + 1), true);
  return WriteComponents(uint32_t(index) * m_iFloatCount, components, FloatsOfType(elementType));
}

const char* GetBuiltinUniformName(uint32_t index) {
  // The position is the index, so the order must follow ZYRBuiltinUniform: "zyr_World" is entry
  // 11, kUniformWorld.
  static constexpr const char* kNames[kUniformSampler0] = {
      nullptr,           "zyr_bonequats1",    "zyr_bonequats2",      "zyr_MeshDiffuse", "zyr_MeshEmissive",
      "fogColor1",       "fogColor2",         "zyr_NormalScale",     "zyr_CameraPos",   "zyr_spritepos",
      "zyr_spritesize",  "zyr_World",         "zyr_WorldNormal",     "zyr_View",        "zyr_Proj",
      "zyr_ViewProj",    "zyr_WorldViewProj", "zyr_ShadowWorldProj", "zyr_VSLightPos",  "zyr_VSLightColor",
      "zyr_PSLightPos",  "zyr_PSLightColor",  "uvBounds0",           "uvBounds1",       "uvBounds2",
      "uvBounds3",       "uvBounds4",         "uvBounds5",           "uvBounds6",       "uvBounds7",
      "textureBounds0",  "textureBounds1",    "textureBounds2",      "textureBounds3",  "textureBounds4",
      "textureBounds5",  "textureBounds6",    "textureBounds7",      "textureBounds8",  "textureBounds9",
      "textureBounds10", "textureBounds11",   "textureBounds12",     "textureBounds13", "textureBounds14",
      "textureBounds15"};
  return index < kUniformSampler0 ? kNames[index] : nullptr;
}

int32_t FindBuiltinUniform(const char* name) {
  if (!name) return -1;
  // Starts at 1 because entry 0 is null, which strcmp must not receive.
  for (uint32_t index = 1; index < kUniformSampler0; ++index)
    if (std::strcmp(GetBuiltinUniformName(index), name) == 0) return int32_t(index);
  return -1;
}

ZYREngineConstants engineConstants;

// Returns the shared object itself, not a copy. The table holds member pointers, and boundsDefault
// has no entry, so no name finds it. The two fog colours are also built-in uniforms, so
// FindBuiltinUniform knows their names too.
ZYRShaderConstantValue* FindEngineConstant(const char* name) {
  struct Entry {
    const char* name;
    ZYRShaderConstantValue ZYREngineConstants::*value;
  };
  static constexpr Entry kEntries[] = {
      {"zyr_time", &ZYREngineConstants::time},
      {"zyr_sintime", &ZYREngineConstants::sinTime},
      {"zyr_invert", &ZYREngineConstants::invert},
      {"zyr_resolution", &ZYREngineConstants::resolution},
      {"zyr_Ortho", &ZYREngineConstants::ortho},
      {"zyr_ShadowProj", &ZYREngineConstants::shadowProj},
      {"zyr_Shadow2Proj", &ZYREngineConstants::shadow2Proj},
      {"zyr_Shadow3Proj", &ZYREngineConstants::shadow3Proj},
      {"zyr_Shadow4Proj", &ZYREngineConstants::shadow4Proj},
      {"zyr_ShadowParams", &ZYREngineConstants::shadowParams},
      {"zyr_ShadowParams2", &ZYREngineConstants::shadowParams2},
      {"fogRange", &ZYREngineConstants::fogRange},
      {"fogColor1", &ZYREngineConstants::fogColor1},
      {"fogColor2", &ZYREngineConstants::fogColor2},
      {"zyr_DLightDir", &ZYREngineConstants::dLightDir},
      {"zyr_DLightColor", &ZYREngineConstants::dLightColor},
      {"zyr_LightAmbient", &ZYREngineConstants::lightAmbient},
  };
  if (!name) return nullptr;
  for (const Entry& entry : kEntries)
    if (std::strcmp(entry.name, name) == 0) return &(engineConstants.*entry.value);
  return nullptr;
}

}  // namespace zyr
