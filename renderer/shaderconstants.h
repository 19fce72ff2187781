// Typed shader constant values with change counters, the engine-wide constants that every shader
// may read by a reserved uniform name, and the built-in uniform indices by which draws pass
// per-draw values.
#pragma once

#include <cstdint>

namespace zyr {

// A value attached to a uniform. Renderers remember, per uniform slot, the value's address and
// the change counter they last uploaded, and upload again only when either differs.
class ZYRShaderConstantValue {
 public:
  static constexpr uint8_t kArrayBit = 0x80;
  enum KeyKind : uint8_t { kKeyIndex = 0, kKeyName = 1, kKeyUniform = 2 };
  enum Type : uint8_t {
    kTypeNone = 0,
    kTypeFloat = 1,
    kTypeVec2 = 2,
    kTypeVec3 = 3,
    kTypeVec4 = 4,
    kTypeMat2 = 5,
    kTypeMat3 = 6,
    kTypeMat4 = 7,
  };

  ZYRShaderConstantValue();
  virtual ~ZYRShaderConstantValue();
  ZYRShaderConstantValue(const ZYRShaderConstantValue&) = delete;
  ZYRShaderConstantValue& operator=(const ZYRShaderConstantValue&) = delete;

  // A value without a type takes the setter's type with zeroed floats; the counter grows only
  // when a component differs. Each returns false and writes nothing when the value holds fewer
  // floats than it would write.
  bool SetFloat(float x);
  bool SetVector2(float x, float y);
  bool SetVector3(float x, float y, float z);
  bool SetVector4(float x, float y, float z, float w);
  // Always count a change.
  bool SetMatrix3(const float* values);
  bool SetMatrix4(const float* values);

  void SetKeyIndex(uint32_t index);
  void SetKeyName(const char* name);  // a null or empty name leaves none
  void SetKeyUniform(uint32_t location);

  // Same counter, type, key and floats; the copy owns its own name and floats.
  virtual ZYRShaderConstantValue* Clone() const;

  const float* GetValues() const { return m_pValues; }
  uint32_t GetChangeCounter() const { return m_iChangeCounter; }
  uint16_t GetFloatCount() const { return m_iFloatCount; }  // per element for an array
  uint8_t GetKeyKind() const { return m_iKeyKind; }
  uint8_t GetType() const { return m_iType & ~kArrayBit; }
  bool IsArray() const { return (m_iType & kArrayBit) != 0; }
  uint32_t GetKeyIndex() const { return m_iKeyKind == kKeyName ? 0 : m_key.id; }  // also the location
  const char* GetKeyName() const { return m_iKeyKind == kKeyName ? m_key.name : nullptr; }
  // The floats the value holds: all elements of an array.
  uint32_t GetStorageFloats() const;

  // Floats per element of types 1 to 7; 0 for any other type.
  static uint16_t FloatsOfType(uint8_t type);
  // The first counter of the next value created.
  static uint32_t GetNextChangeCounter();

 protected:
  // Compares count components at offset with the stored floats and stores them when any differs.
  bool WriteComponents(uint32_t offset, const float* components, uint32_t count);
  bool SetVector(uint8_t type, const float* components, uint32_t count);
  bool SetMatrix(uint8_t type, const float* values);
  // Copies everything but the floats' storage size, which the caller has set up in clone.
  void CopyInto(ZYRShaderConstantValue& clone) const;
  void FreeName();

  union {
    char* name;
    uint32_t id;
  } m_key;
  float* m_pValues = nullptr;
  uint32_t m_iChangeCounter;
  uint16_t m_iFloatCount = 0;
  uint8_t m_iKeyKind = kKeyIndex;
  uint8_t m_iType = kTypeNone;
};

// An array of elements of one type; a new array has no type and no elements.
class ZYRShaderConstantArray : public ZYRShaderConstantValue {
 public:
  ZYRShaderConstantArray() { m_iType = kArrayBit; }

  ZYRShaderConstantArray* Clone() const override;

  // Discards the elements; length (1 when 0) zeroed elements of the type, none for a type
  // outside 1 to 7.
  void SetType(uint8_t type, uint16_t length);
  // New zeroed storage for length elements; keep copies the old floats that fit.
  void SetLength(uint16_t length, bool keep);
  // Sets one element from 1 to 4 components (the element type's count) at index x the array's
  // own float count. An array without a type takes the element type; a short one grows to
  // index + 1 elements. Returns false and writes nothing when the components would pass its end.
  bool SetElement(uint16_t index, uint8_t elementType, const float* components);
  // Copies count elements; an array without a type takes the type. Storage only grows, zeroed
  // when it does; the change counter always counts.
  void SetValues(const float* values, uint16_t count, uint8_t type);

  uint16_t GetElementCount() const { return m_iElementCount; }
  uint16_t GetCapacity() const { return m_iCapacity; }

 private:
  uint16_t m_iElementCount = 0;
  uint16_t m_iCapacity = 0;
};

// Built-in uniform indices: the key of a value with key kind 0. Both renderers keep one location
// per index for each shader.
enum ZYRBuiltinUniform : uint32_t {
  kUniformBoneQuats1 = 1,
  kUniformBoneQuats2 = 2,
  kUniformMeshDiffuse = 3,
  kUniformMeshEmissive = 4,
  kUniformFogColor1 = 5,
  kUniformFogColor2 = 6,
  kUniformNormalScale = 7,
  kUniformCameraPos = 8,
  kUniformSpritePos = 9,
  kUniformSpriteSize = 10,
  kUniformWorld = 11,
  kUniformWorldNormal = 12,
  kUniformView = 13,
  kUniformProj = 14,
  kUniformViewProj = 15,
  kUniformWorldViewProj = 16,
  kUniformShadowWorldProj = 17,
  kUniformVSLightPos = 18,
  kUniformVSLightColor = 19,
  kUniformPSLightPos = 20,
  kUniformPSLightColor = 21,
  kUniformUVBounds0 = 22,       // to 29
  kUniformTextureBounds0 = 30,  // to 45
  kUniformSampler0 = 46,        // to 61: Vulkan's samplers of texture stages 0 to 15, no constants
  kBuiltinUniformCount = 62,
};

// The uniform name of a built-in index, null for 0, the sampler indices and beyond.
const char* GetBuiltinUniformName(uint32_t index);
// The built-in index of a uniform name, -1 when it has none.
int32_t FindBuiltinUniform(const char* name);

// The engine-wide constants. Static objects: built before the program starts, given their first
// values by ZYRShader::InitGlobals and kept up to date by the subsystems that own the settings.
struct ZYREngineConstants {
  ZYRShaderConstantValue time;           // "zyr_time"
  ZYRShaderConstantValue sinTime;        // "zyr_sintime"
  ZYRShaderConstantValue invert;         // "zyr_invert"
  ZYRShaderConstantValue resolution;     // "zyr_resolution"
  ZYRShaderConstantValue ortho;          // "zyr_Ortho"
  ZYRShaderConstantValue shadowProj;     // "zyr_ShadowProj"
  ZYRShaderConstantValue shadow2Proj;    // "zyr_Shadow2Proj"
  ZYRShaderConstantValue shadow3Proj;    // "zyr_Shadow3Proj"
  ZYRShaderConstantValue shadow4Proj;    // "zyr_Shadow4Proj"
  ZYRShaderConstantValue shadowParams;   // "zyr_ShadowParams"
  ZYRShaderConstantValue shadowParams2;  // "zyr_ShadowParams2"
  ZYRShaderConstantValue fogRange;       // "fogRange"
  ZYRShaderConstantValue fogColor1;      // "fogColor1"
  ZYRShaderConstantValue fogColor2;      // "fogColor2"
  ZYRShaderConstantValue dLightDir;      // "zyr_DLightDir"
  ZYRShaderConstantValue dLightColor;    // "zyr_DLightColor"
  ZYRShaderConstantValue lightAmbient;   // "zyr_LightAmbient"
  // Serves every uvBounds and textureBounds uniform for which a draw supplies nothing.
  ZYRShaderConstantValue boundsDefault;
};
extern ZYREngineConstants engineConstants;

// The engine-wide constant that a reserved uniform name reads, null for any other name.
ZYRShaderConstantValue* FindEngineConstant(const char* name);

// A copy of the constant, or null for none.
template <class Constant>
Constant* CloneOrNull(const Constant* constant) {
  return constant ? constant->Clone() : nullptr;
}

}  // namespace zyr
