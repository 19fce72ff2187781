// Shader constant values and arrays: change counters, types fixed by the first set, storage
// bounds, clones, keys, the built-in uniform indices and the engine-wide constants.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shader_fixture.h"
#include "shaderconstants.h"

using zyr::ZYRShaderConstantArray;
using zyr::ZYRShaderConstantValue;

namespace {

// NaN compares unequal to itself, so storing it twice still looks like a change to a setter that
// compares the old and new floats.
const float kNotANumber = std::nanf("");
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

using shadertest::Floats;

}  // namespace

// Each case runs on a new value and states how far the counter must move. The vector and float
// setters count a call when at least one component differs from what is stored, while SetMatrix4
// counts a call even when the sixteen floats are the same.
TEST(ShaderConstantValue, ChangeCounterCountsOnlyChanges) {
  using Sets = std::function<void(ZYRShaderConstantValue&)>;
  struct Case {
    const char* name;
    Sets sets;
    uint32_t changes;
  };
  // Zeros on a new value count as 0 changes because they match what the value already reads as.
  // The float case stores 1, 1, 2 and expects 2: the first 1 differs from the initial zero, the
  // repeat does not, and the 2 does.
  const Case cases[] = {
      {"same vec4 twice", [](auto& v) { v.SetVector4(1, 2, 3, 4); v.SetVector4(1, 2, 3, 4); }, 1},
      {"zeros on a new value", [](auto& v) { v.SetVector4(0, 0, 0, 0); }, 0},
      {"one component differs", [](auto& v) { v.SetVector3(1, 2, 3); v.SetVector3(1, 2, 4); }, 2},
      {"same float twice, then another", [](auto& v) { v.SetFloat(1); v.SetFloat(1); v.SetFloat(2); }, 2},
      {"NaN always differs", [](auto& v) { v.SetFloat(kNotANumber); v.SetFloat(kNotANumber); }, 2},
      {"same vec2 twice", [](auto& v) { v.SetVector2(5, 6); v.SetVector2(5, 6); }, 1},
      {"same mat4 twice", [](auto& v) { v.SetMatrix4(kIdentity); v.SetMatrix4(kIdentity); }, 2},
  };
  for (const Case& c : cases) {
    ZYRShaderConstantValue value;
    // The starting counter is not a fixed number, since it depends on values destroyed earlier in
    // the process, so the checks use the distance from it.
    const uint32_t first = value.GetChangeCounter();
    c.sets(value);
    EXPECT_EQ(value.GetChangeCounter() - first, c.changes) << c.name;
  }
}

// For types 1 to 4 the type number equals the float count, but this does not hold for the matrix,
// which is type 7 with sixteen floats. Code that needs a size must therefore ask for the float
// count and not use the type.
TEST(ShaderConstantValue, FirstSetFixesTheType) {
  struct Case {
    const char* name;
    std::function<bool(ZYRShaderConstantValue&)> set;
    uint8_t type;
    std::vector<float> floats;
  };
  const Case cases[] = {
      {"float", [](auto& v) { return v.SetFloat(7); }, 1, {7}},
      {"vec2", [](auto& v) { return v.SetVector2(1, 2); }, 2, {1, 2}},
      {"vec3", [](auto& v) { return v.SetVector3(1, 2, 3); }, 3, {1, 2, 3}},
      {"vec4", [](auto& v) { return v.SetVector4(1, 2, 3, 4); }, 4, {1, 2, 3, 4}},
      {"mat4", [](auto& v) { return v.SetMatrix4(kIdentity); }, 7, std::vector<float>(kIdentity, kIdentity + 16)},
  };
  for (const Case& c : cases) {
    ZYRShaderConstantValue value;
    EXPECT_TRUE(c.set(value)) << c.name;
    EXPECT_EQ(value.GetType(), c.type) << c.name;
    EXPECT_FALSE(value.IsArray()) << c.name;
    // Floats reads as many floats as the value's storage has, so this compares the size of the
    // storage as well as its content.
    EXPECT_EQ(Floats(value), c.floats) << c.name;
  }
}

// A value keeps its first type: a narrower setter writes its leading components, a wider one
// is refused instead of writing past the value's floats.
TEST(ShaderConstantValue, LaterSettersStayInsideTheStorage) {
  struct Case {
    const char* name;
    // The first setter fixes the type and with it the number of floats; the second is the one
    // under test. A float set to 9 on {1, 2, 3, 4} gives {9, 2, 3, 4}: the components it does not
    // name keep their old content.
    std::function<void(ZYRShaderConstantValue&)> first;
    std::function<bool(ZYRShaderConstantValue&)> then;
    bool written;
    std::vector<float> floats;
  };
  const Case cases[] = {
      {"float into vec4", [](auto& v) { v.SetVector4(1, 2, 3, 4); }, [](auto& v) { return v.SetFloat(9); }, true,
       {9, 2, 3, 4}},
      {"vec2 into vec3", [](auto& v) { v.SetVector3(1, 2, 3); }, [](auto& v) { return v.SetVector2(8, 9); }, true,
       {8, 9, 3}},
      {"vec4 into vec2", [](auto& v) { v.SetVector2(1, 2); }, [](auto& v) { return v.SetVector4(5, 6, 7, 8); },
       false, {1, 2}},
      {"vec4 into float", [](auto& v) { v.SetFloat(1); }, [](auto& v) { return v.SetVector4(5, 6, 7, 8); }, false,
       {1}},
      {"mat4 into vec4", [](auto& v) { v.SetVector4(1, 2, 3, 4); }, [](auto& v) { return v.SetMatrix4(kIdentity); },
       false, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ZYRShaderConstantValue value;
    c.first(value);
    const uint32_t counter = value.GetChangeCounter();
    EXPECT_EQ(c.then(value), c.written) << c.name;
    EXPECT_EQ(Floats(value), c.floats) << c.name;
    // A refused setter must leave the counter alone as well as the floats, or users of the counter
    // would take the value as changed. Accepted writes are left out here because they do move it.
    if (!c.written) {
      EXPECT_EQ(value.GetChangeCounter(), counter) << c.name;
    }
  }
}

// A new value can land at the address of a destroyed one. Starting above the old counter keeps a
// remembered pair of address and counter from matching the new value by accident.
TEST(ShaderConstantValue, NewValueStartsAboveADestroyedOne) {
  auto destroyed = std::make_unique<ZYRShaderConstantValue>();
  // The fifty floats differ from one another and from the initial zero, so each set is a change
  // and the counter ends 50 above its start.
  for (float x = 1; x <= 50; ++x) destroyed->SetFloat(x);
  const uint32_t last = destroyed->GetChangeCounter();
  destroyed.reset();
  ZYRShaderConstantValue next;
  EXPECT_GT(next.GetChangeCounter(), last);

  // A value destroyed with a lower counter does not lower the next start.
  const uint32_t start = ZYRShaderConstantValue::GetNextChangeCounter();
  // This value is made and destroyed without a set, so its counter is still low. The shared start
  // may stay where it is or rise, hence the test for greater or equal, but it must not fall back.
  std::make_unique<ZYRShaderConstantValue>().reset();
  EXPECT_GE(ZYRShaderConstantValue::GetNextChangeCounter(), start);
  ZYRShaderConstantValue later;
  EXPECT_GT(later.GetChangeCounter(), last);
}

// A value has one key at a time, and setting another kind replaces it. GetKeyIndex serves both the
// uniform and the index kind, so the number means nothing until GetKeyKind has been read.
TEST(ShaderConstantValue, KeysOfEachKind) {
  ZYRShaderConstantValue value;
  value.SetKeyName("tint");
  EXPECT_EQ(value.GetKeyKind(), ZYRShaderConstantValue::kKeyName);
  EXPECT_STREQ(value.GetKeyName(), "tint");
  value.SetKeyUniform(0x3005);  // frees the name
  EXPECT_EQ(value.GetKeyKind(), ZYRShaderConstantValue::kKeyUniform);
  EXPECT_EQ(value.GetKeyIndex(), 0x3005u);
  EXPECT_EQ(value.GetKeyName(), nullptr);
  value.SetKeyIndex(zyr::kUniformWorld);
  EXPECT_EQ(value.GetKeyKind(), ZYRShaderConstantValue::kKeyIndex);
  EXPECT_EQ(value.GetKeyIndex(), uint32_t(zyr::kUniformWorld));
  // A null or empty name still selects the name kind but stores no text. Code that sees kKeyName
  // must therefore be ready for a null GetKeyName.
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    value.SetKeyName(none);
    EXPECT_EQ(value.GetKeyKind(), ZYRShaderConstantValue::kKeyName);
    EXPECT_EQ(value.GetKeyName(), nullptr);
  }
}

TEST(ShaderConstantValue, CloneCopiesEverythingIntoItsOwnStorage) {
  ZYRShaderConstantValue value;
  value.SetKeyName("glow");
  value.SetVector3(1, 2, 3);
  // The second set moves the counter past its first change, so the clone has to take over the
  // current counter and the current floats.
  value.SetVector3(4, 5, 6);
  // Clone hands back a raw pointer that the caller owns; the unique_ptr frees it at the end of the
  // test.
  std::unique_ptr<ZYRShaderConstantValue> clone(value.Clone());
  EXPECT_EQ(clone->GetChangeCounter(), value.GetChangeCounter());
  EXPECT_EQ(clone->GetType(), 3);
  EXPECT_EQ(clone->GetFloatCount(), 3);
  EXPECT_STREQ(clone->GetKeyName(), "glow");
  // These two checks compare addresses, not content. If the clone shared the name or the floats, a
  // change to one value would show in the other, and destroying both would free the same memory
  // twice.
  EXPECT_NE(clone->GetKeyName(), value.GetKeyName());
  EXPECT_NE(clone->GetValues(), value.GetValues());
  EXPECT_EQ(Floats(*clone), (std::vector<float>{4, 5, 6}));
}

// Cloning through the base pointer, as owners that copy their constant lists do, keeps an array.
TEST(ShaderConstantArray, CloneThroughTheBaseKeepsTheElements) {
  ZYRShaderConstantArray array;
  array.SetType(ZYRShaderConstantValue::kTypeVec2, 3);
  // A vec2 element takes the first two of these floats. Element 2 starts at float 2 * 2 = 4, so 7
  // and 8 end up as the last two of the six.
  const float element[4] = {7, 8, 0, 0};
  array.SetElement(2, ZYRShaderConstantValue::kTypeVec2, element);
  const ZYRShaderConstantValue& base = array;
  std::unique_ptr<ZYRShaderConstantValue> clone(base.Clone());
  // The casts below are valid only if the clone really is an array, so the test stops here when it
  // is not.
  ASSERT_TRUE(clone->IsArray());
  EXPECT_EQ(static_cast<ZYRShaderConstantArray&>(*clone).GetElementCount(), 3);
  EXPECT_EQ(static_cast<ZYRShaderConstantArray&>(*clone).GetCapacity(), 3);
  EXPECT_EQ(clone->GetChangeCounter(), array.GetChangeCounter());
  EXPECT_EQ(Floats(*clone), (std::vector<float>{0, 0, 0, 0, 7, 8}));
}

TEST(ShaderConstantArray, SetTypeAllocatesZeroedElements) {
  struct Case {
    uint8_t type;
    uint16_t length;
    uint16_t elements;
    uint16_t floatCount;
    bool hasValues;
  };
  // A length of 0 is raised to one element, as {3, 0} shows. Type 6 has nine floats per element,
  // so two elements give 18 zeros. Type 9 has no float count: the array keeps its type and length
  // of 4 but has no storage, and GetValues answers null.
  const Case cases[] = {
      {1, 11, 11, 1, true}, {3, 0, 1, 3, true},   {5, 2, 2, 4, true},
      {6, 2, 2, 9, true},   {7, 1, 1, 16, true},  {9, 4, 4, 0, false},
  };
  for (const Case& c : cases) {
    ZYRShaderConstantArray array;
    // A new array has no element type yet but already reports itself as an array, so IsArray says
    // nothing about whether there is storage.
    EXPECT_EQ(array.GetType(), 0);
    EXPECT_TRUE(array.IsArray());
    array.SetType(c.type, c.length);
    EXPECT_EQ(array.GetType(), c.type) << int(c.type);
    EXPECT_TRUE(array.IsArray());
    EXPECT_EQ(array.GetElementCount(), c.elements) << int(c.type);
    EXPECT_EQ(array.GetCapacity(), c.elements) << int(c.type);
    EXPECT_EQ(array.GetFloatCount(), c.floatCount) << int(c.type);
    EXPECT_EQ(array.GetValues() != nullptr, c.hasValues) << int(c.type);
    EXPECT_EQ(Floats(array), std::vector<float>(size_t(c.elements) * c.floatCount, 0.0f)) << int(c.type);
  }
}

TEST(ShaderConstantArray, SetLengthKeepsWhatFits) {
  struct Case {
    uint16_t length;
    bool keep;
    std::vector<float> floats;
  };
  // All cases start from {1, 2, 3}. Growing with keep appends zeros, and shrinking with keep drops
  // the tail. Without keep the old floats are lost even where they would fit, so length 4 gives
  // four zeros.
  const Case cases[] = {
      {5, true, {1, 2, 3, 0, 0}},
      {2, true, {1, 2}},
      {4, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ZYRShaderConstantArray array;
    array.SetType(ZYRShaderConstantValue::kTypeFloat, 3);
    for (uint16_t i = 0; i < 3; ++i) {
      const float x[1] = {float(i + 1)};
      array.SetElement(i, ZYRShaderConstantValue::kTypeFloat, x);
    }
    array.SetLength(c.length, c.keep);
    EXPECT_EQ(array.GetElementCount(), c.length);
    EXPECT_EQ(array.GetCapacity(), c.length);
    EXPECT_EQ(Floats(array), c.floats) << c.length << (c.keep ? " keep" : "");
  }
}

TEST(ShaderConstantArray, ElementsGrowTheArrayAndCountChanges) {
  ZYRShaderConstantArray array;
  const uint32_t first = array.GetChangeCounter();
  const float ten[1] = {10};
  // The array has no type or length at this point. The first element supplies both: its type
  // becomes the array's, and index 10 makes 11 elements, with the ten before it zero.
  ASSERT_TRUE(array.SetElement(10, ZYRShaderConstantValue::kTypeFloat, ten));
  EXPECT_EQ(array.GetType(), 1);
  EXPECT_EQ(array.GetElementCount(), 11);
  std::vector<float> expected(11, 0.0f);
  expected[10] = 10;
  EXPECT_EQ(Floats(array), expected);

  const float twelve[1] = {12};
  ASSERT_TRUE(array.SetElement(12, ZYRShaderConstantValue::kTypeFloat, twelve));
  // Growing from 11 to 13 elements must keep the 10 at index 10 and leave the skipped element 11
  // at zero.
  expected.resize(13, 0.0f);
  expected[12] = 12;
  EXPECT_EQ(array.GetElementCount(), 13);
  EXPECT_EQ(Floats(array), expected);

  ASSERT_TRUE(array.SetElement(12, ZYRShaderConstantValue::kTypeFloat, twelve));
  // The two writes that grew the array count one change each, and the repeated write counts none
  // because element 12 already holds 12.
  EXPECT_EQ(array.GetChangeCounter() - first, 2u);
}

// Another element type addresses the element by the array's own float count and may write on
// into the next elements, but never past the last one.
TEST(ShaderConstantArray, OtherElementTypesStayInsideTheArray) {
  struct Case {
    const char* name;
    uint8_t arrayType;
    uint16_t length;
    uint16_t index;
    uint8_t elementType;
    bool written;
    std::vector<float> floats;
  };
  // The first float written is the index times the array's floats per element. A vec2 at index 1
  // of a vec4 array starts at float 4. A vec4 at index 1 of five floats covers floats 1 to 4 and
  // fits; at index 2 it would need float 5 and is refused.
  const Case cases[] = {
      {"vec2 into vec4 array", 4, 2, 1, 2, true, {0, 0, 0, 0, 1, 2, 0, 0}},
      {"vec4 into float array, fits", 1, 5, 1, 4, true, {0, 1, 2, 3, 4}},
      {"vec4 into float array, past the end", 1, 5, 2, 4, false, {0, 0, 0, 0, 0}},
      {"vec3 into vec2 array, last element", 2, 2, 1, 3, false, {0, 0, 0, 0}},
  };
  const float components[4] = {1, 2, 3, 4};
  for (const Case& c : cases) {
    ZYRShaderConstantArray array;
    array.SetType(c.arrayType, c.length);
    EXPECT_EQ(array.SetElement(c.index, c.elementType, components), c.written) << c.name;
    // An index inside the array does not make it grow, even when the element would run past the
    // end, so the length must be unchanged in refused cases too.
    EXPECT_EQ(array.GetElementCount(), c.length) << c.name;
    EXPECT_EQ(Floats(array), c.floats) << c.name;
  }
}

TEST(ShaderConstantArray, ScalarSettersOnAnArrayNeedEnoughFloats) {
  ZYRShaderConstantArray empty;
  EXPECT_FALSE(empty.SetVector4(1, 2, 3, 4));  // no element type yet: no floats to write into
  EXPECT_EQ(empty.GetValues(), nullptr);

  // The check is against the whole storage and not one element: two vec2 elements make four
  // floats, just enough for a vec4. Three floats are too few for a vec4 or a matrix.
  ZYRShaderConstantArray vec2s;
  vec2s.SetType(ZYRShaderConstantValue::kTypeVec2, 2);
  EXPECT_TRUE(vec2s.SetVector4(1, 2, 3, 4));  // four floats at the start of the storage
  EXPECT_EQ(Floats(vec2s), (std::vector<float>{1, 2, 3, 4}));

  ZYRShaderConstantArray floats;
  floats.SetType(ZYRShaderConstantValue::kTypeFloat, 3);
  EXPECT_FALSE(floats.SetVector4(1, 2, 3, 4));
  EXPECT_FALSE(floats.SetMatrix4(kIdentity));
  EXPECT_EQ(Floats(floats), (std::vector<float>{0, 0, 0}));
}

TEST(BuiltinUniforms, IndicesAndNamesMatch) {
  struct Case {
    uint32_t index;
    const char* name;
  };
  const Case cases[] = {
      {1, "zyr_bonequats1"},   {2, "zyr_bonequats2"},    {3, "zyr_MeshDiffuse"},      {4, "zyr_MeshEmissive"},
      {5, "fogColor1"},        {6, "fogColor2"},         {7, "zyr_NormalScale"},      {8, "zyr_CameraPos"},
      {9, "zyr_spritepos"},    {10, "zyr_spritesize"},   {11, "zyr_World"},           {12, "zyr_WorldNormal"},
      {13, "zyr_View"},        {14, "zyr_Proj"},         {15, "zyr_ViewProj"},        {16, "zyr_WorldViewProj"},
      {17, "zyr_ShadowWorldProj"}, {18, "zyr_VSLightPos"}, {19, "zyr_VSLightColor"},  {20, "zyr_PSLightPos"},
      {21, "zyr_PSLightColor"}, {22, "uvBounds0"},       {29, "uvBounds7"},           {30, "textureBounds0"},
      {37, "textureBounds7"},  {45, "textureBounds15"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(zyr::GetBuiltinUniformName(c.index), c.name) << c.index;
    EXPECT_EQ(zyr::FindBuiltinUniform(c.name), int32_t(c.index)) << c.name;
  }
  // The table above is a sample; this loop takes each index below kUniformSampler0 through its
  // name and back. It also fails if two indices share a name, since a lookup can answer just one
  // of them.
  for (uint32_t index = 1; index < zyr::kUniformSampler0; ++index)
    EXPECT_EQ(zyr::FindBuiltinUniform(zyr::GetBuiltinUniformName(index)), int32_t(index)) << index;
  for (uint32_t none : {0u, 46u, 61u, 62u, 1000u}) EXPECT_EQ(zyr::GetBuiltinUniformName(none), nullptr) << none;
  // zyr_time is an engine constant and not a built-in uniform, so this lookup must miss it.
  // uvBounds8 and textureBounds16 are one past the end of their runs.
  for (const char* none : {"zyr_time", "uvBounds8", "textureBounds16", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(zyr::FindBuiltinUniform(none), -1) << (none ? none : "null");
}

// Engine constants are looked up in a different table from the built-in uniforms. fogColor1 and
// fogColor2 are in both, while zyr_World is a built-in uniform and no engine constant.
TEST(EngineConstants, EachReservedNameHasItsOwnConstant) {
  const char* names[] = {"zyr_time",        "zyr_sintime",      "zyr_invert",        "zyr_resolution",
                         "zyr_Ortho",       "zyr_ShadowProj",   "zyr_Shadow2Proj",   "zyr_Shadow3Proj",
                         "zyr_Shadow4Proj", "zyr_ShadowParams", "zyr_ShadowParams2", "fogRange",
                         "fogColor1",       "fogColor2",        "zyr_DLightDir",     "zyr_DLightColor",
                         "zyr_LightAmbient"};
  std::set<const ZYRShaderConstantValue*> seen;
  for (const char* name : names) {
    const ZYRShaderConstantValue* constant = zyr::FindEngineConstant(name);
    ASSERT_NE(constant, nullptr) << name;
    // The set holds addresses, so the insert fails when two names lead to the same constant.
    EXPECT_TRUE(seen.insert(constant).second) << name;
    EXPECT_NE(constant, &zyr::engineConstants.boundsDefault) << name;
  }
  EXPECT_EQ(zyr::FindEngineConstant("fogColor1"), &zyr::engineConstants.fogColor1);
  EXPECT_EQ(zyr::FindEngineConstant("zyr_LightAmbient"), &zyr::engineConstants.lightAmbient);
  // The names are matched by case, so ZYR_TIME finds nothing, and null and the empty string are
  // accepted as misses.
  for (const char* other : {"zyr_World", "uvBounds0", "ZYR_TIME", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(zyr::FindEngineConstant(other), nullptr) << (other ? other : "null");
}
