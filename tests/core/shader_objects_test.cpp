// Shader objects: the global list and reference counts, constants set by name, lighting bases
// and their variants, deletion, and the engine-wide start-up values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shader_fixture.h"
#include "shaderconstants.h"
#include "support/recording_renderer.h"

using shadertest::ErrorLog;
using shadertest::InList;
using shadertest::ShaderList;
using zyr::ZYRShader;
using zyr::ZYRShaderConstantArray;
using zyr::ZYRShaderConstantValue;

namespace {

// The tests rely on the order of these uniforms: wave gets location 0, then tint 1 and levels 2
// from the pixel source. zyr_World and zyr_time are supplied by the engine and get no location, so
// adding or moving a plain uniform here shifts the expected numbers.
const char* const kVertex = "attribute vec3 position;\nuniform vec4 wave;\nuniform mat4 zyr_World;\n";
const char* const kPixel = "uniform vec4 tint;\nuniform float levels[8];\nuniform float zyr_time;\n";
// A shader loaded with this source is a lighting base: it hands out variants through
// GetLightingShader and keeps named constants for them instead of attaching them to itself.
const char* const kLightingPixel = "uniform vec4 tint;\nvec3 GetPSLighting( vec3 normal, vec3 pos );\n";
using shadertest::kNoFog;

class ShaderObjects : public testing::Test {
 protected:
  ZYRShader* Load(const char* vertex = kVertex, const char* pixel = kPixel) {
    return renderer->LoadShader(vertex, pixel, "User String", "User String");
  }

  // Filters the renderer's records down to one shader in the order they were made. An entry stands
  // for one attach call, so the size shows whether a constant was attached twice.
  std::vector<zyrtest::RecordedConstant> AttachedTo(const ZYRShader* shader) const {
    std::vector<zyrtest::RecordedConstant> found;
    for (const auto& a : renderer->AttachedConstants())
      if (a.shader == shader) found.push_back(a);
    return found;
  }

  // Members are built in this order and destroyed in reverse, so the log is listening before the
  // renderer exists and until after it is gone.
  ErrorLog errors;
  zyrtest::InstalledRecordingRenderer renderer;
};

using shadertest::Floats;

}  // namespace

TEST_F(ShaderObjects, NewShadersAndAddRefHeadTheList) {
  ZYRShader* first = Load();
  ZYRShader* second = Load();
  // The whole global list is compared, so it must be empty when a test starts; a shader left over
  // from another test would fail this check.
  EXPECT_EQ(ShaderList(), (std::vector<ZYRShader*>{second, first}));
  EXPECT_GT(second->GetSerial(), first->GetSerial());
  EXPECT_EQ(first->GetRefCount(), 0);
  first->AddRef();
  // AddRef also moves the shader to the head of the list, so the order shows recent use and not
  // just the order of loading.
  EXPECT_EQ(ShaderList(), (std::vector<ZYRShader*>{first, second}));
  EXPECT_EQ(first->GetRefCount(), 1);
  first->Release();
  EXPECT_EQ(first->GetRefCount(), 0);
  // Dropping to zero users does not delete a shader. That takes a delete or an earlier
  // DeleteWhenUnused.
  EXPECT_TRUE(InList(first));
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderObjects, ReleasedTooOftenReportsOnceAndStaysListed) {
  ZYRShader* shader = Load();
  shader->AddRef();
  shader->Release();
  // One AddRef and two Releases take the count from 1 to 0 to -1. The report comes with the step
  // below zero, and the shader is not deleted by it.
  shader->Release();
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Shader released too many times"});
  EXPECT_EQ(shader->GetRefCount(), -1);
  EXPECT_TRUE(InList(shader));
}

TEST_F(ShaderObjects, FindUniformAnswersLocationsOfTheMap) {
  ZYRShader* shader = Load();
  EXPECT_EQ(shader->FindUniform("wave"), 0);
  EXPECT_EQ(shader->FindUniform("tint"), 1);
  EXPECT_EQ(shader->FindUniform("levels"), 2);
  // Both shader sources declare an engine name, yet zyr_time and zyr_World answer -1 just like a
  // name that is missing, so -1 does not prove that the source lacks the uniform.
  for (const char* none : {"zyr_time", "zyr_World", "missing", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(shader->FindUniform(none), -1) << (none ? none : "null");
}

// The first set makes the value and attaches it; later sets find it by its uniform location and
// write into the same object. The renderer holds that pointer, so new floats reach it without
// another attach.
TEST_F(ShaderObjects, ConstantByNameIsMadeAndAttachedOnce) {
  ZYRShader* shader = Load();
  shader->SetConstantByName("tint", 1, 2, 3, 4);
  shader->SetConstantByName("tint", 1, 2, 3, 4);
  shader->SetConstantByName("tint", 5, 6, 7, 8);
  ASSERT_EQ(shader->m_constants.GetCount(), 1u);
  const ZYRShaderConstantValue* value = shader->m_constants.GetItem(0);
  EXPECT_EQ(value->GetKeyKind(), ZYRShaderConstantValue::kKeyUniform);
  EXPECT_EQ(value->GetKeyIndex(), 1u);
  EXPECT_EQ(value->GetType(), ZYRShaderConstantValue::kTypeVec4);
  EXPECT_EQ(Floats(*value), (std::vector<float>{5, 6, 7, 8}));
  const auto attached = AttachedTo(shader);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].location, 1u);
  EXPECT_EQ(attached[0].value, value);
}

TEST_F(ShaderObjects, NamesTheShaderDoesNotBearAreIgnoredSilently) {
  ZYRShader* shader = Load();
  // zyr_time is declared in the pixel source but belongs to the engine, so setting it by name must
  // neither make a constant nor report an error.
  for (const char* name : {"missing", "zyr_time", static_cast<const char*>(nullptr)}) {
    shader->SetConstantByName(name, 1, 2, 3, 4);
    shader->SetConstantArrayByName(name, 0, 1, 1, 0, 0, 0);
  }
  EXPECT_EQ(shader->m_constants.GetCount(), 0u);
  EXPECT_TRUE(renderer->AttachedConstants().empty());
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderObjects, ArrayElementsGrowTheArray) {
  ZYRShader* shader = Load();
  // The arguments after the name are the element index, the element type and four components, of
  // which a float uses the first. Index 10 is past the declared levels[8]: the storage follows the
  // highest index set and not the size in the source.
  shader->SetConstantArrayByName("levels", 10, 1, 0.5f, 0, 0, 0);
  ASSERT_EQ(shader->m_constants.GetCount(), 1u);
  auto* array = static_cast<ZYRShaderConstantArray*>(shader->m_constants.GetItem(0));
  ASSERT_TRUE(array->IsArray());
  std::vector<float> expected(11, 0.0f);
  expected[10] = 0.5f;
  EXPECT_EQ(Floats(*array), expected);

  shader->SetConstantArrayByName("levels", 12, 1, 0.25f, 0, 0, 0);
  expected.resize(13, 0.0f);
  expected[12] = 0.25f;
  EXPECT_EQ(array->GetElementCount(), 13);
  EXPECT_EQ(Floats(*array), expected);

  shader->SetConstantArrayByName("levels", 65535, 1, 9, 0, 0, 0);  // beyond the largest index: ignored
  shader->SetConstantArrayByName("levels", 0, 7, 9, 9, 9, 9);      // no element type above vec4
  EXPECT_EQ(Floats(*array), expected);
  // Growing replaces the array's floats but not the array object, so the attached pointer stays
  // good and one attach is enough.
  EXPECT_EQ(AttachedTo(shader).size(), 1u);
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderObjects, ArraySetterOnAPlainConstantChangesNothing) {
  ZYRShader* shader = Load();
  shader->SetConstantByName("tint", 1, 2, 3, 4);
  const uint32_t counter = shader->m_constants.GetItem(0)->GetChangeCounter();
  // The four floats would fit, but tint was made as a plain value and not as an array, so the call
  // is dropped without a report and without a change to the counter.
  shader->SetConstantArrayByName("tint", 0, 4, 9, 9, 9, 9);
  EXPECT_EQ(Floats(*shader->m_constants.GetItem(0)), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(shader->m_constants.GetItem(0)->GetChangeCounter(), counter);
  EXPECT_TRUE(errors.Messages().empty());
}

// A vec4 set on a name that holds a shorter array, or an element that runs past the array's
// end, is refused with a report instead of writing past the array's floats.
TEST_F(ShaderObjects, WritesPastAnArrayAreRefusedAndReported) {
  struct Case {
    const char* name;
    uint32_t index;
    uint8_t arrayType;
    bool vec4ByName;
    uint32_t elementIndex;
    uint8_t elementType;
    const char* report;
  };
  // The first call of each case fixes the size: index 2 of type 1 gives 3 floats, index 1 of type
  // 2 gives 4. A vec4 at element 2 of the first would need floats 2 to 5, and a vec3 at element 1
  // of the second floats 2 to 4, so both pass the end.
  const Case cases[] = {
      {"vec4 on 3 floats", 2, 1, true, 0, 0, "Failed to set shader constant \"levels\" - it holds fewer than 4 floats"},
      {"vec4 element on the last float", 2, 1, false, 2, 4,
       "Failed to set shader constant \"levels\" element 2 - it would pass the end of the array"},
      {"vec3 element on the last vec2", 1, 2, false, 1, 3,
       "Failed to set shader constant \"levels\" element 1 - it would pass the end of the array"},
  };
  for (const Case& c : cases) {
    // A new shader for each case makes item 0 this case's array and not one left by the case
    // before.
    ZYRShader* shader = Load();
    shader->SetConstantArrayByName("levels", c.index, c.arrayType, 0, 0, 0, 0);
    const ZYRShaderConstantValue* array = shader->m_constants.GetItem(0);
    const std::vector<float> before = Floats(*array);
    // The list must hold exactly one report afterwards, so messages from earlier cases are dropped
    // first.
    errors.Messages().clear();
    if (c.vec4ByName)
      shader->SetConstantByName("levels", 1, 2, 3, 4);
    else
      shader->SetConstantArrayByName("levels", c.elementIndex, c.elementType, 1, 2, 3, 4);
    EXPECT_EQ(Floats(*array), before) << c.name;
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{c.report}) << c.name;
  }
}

TEST_F(ShaderObjects, Vec4OnALongEnoughArrayWritesItsStart) {
  ZYRShader* shader = Load();
  // Index 5 makes six floats. The vec4 overwrites the first four and leaves the last two at zero;
  // the array keeps its type and length.
  shader->SetConstantArrayByName("levels", 5, 1, 0, 0, 0, 0);
  shader->SetConstantByName("levels", 1, 2, 3, 4);
  EXPECT_EQ(Floats(*shader->m_constants.GetItem(0)), (std::vector<float>{1, 2, 3, 4, 0, 0}));
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderObjects, NamedConstantOfALightingBaseReachesExistingAndFutureVariants) {
  ZYRShader* base = Load(kVertex, kLightingPixel);
  ASSERT_TRUE(base->IsLightingBase());
  // This variant exists before a constant is set, so the base has to attach new constants to the
  // variants it already has. The one made further down has to pick them up when it is created.
  ZYRShader* existing = base->GetLightingShader(kNoFog, true, 1, 0, false, false);
  ASSERT_NE(existing, nullptr);

  base->SetConstantByName("tint", 1, 2, 3, 4);
  base->SetConstantByName("wave", 5, 6, 7, 8);
  ZYRShaderConstantValue* tint = base->GetNamedConstant("tint");
  ASSERT_NE(tint, nullptr);
  // The base keys its constants by name because a location belongs to one shader. The location is
  // looked up in the variant when the constant is attached to it.
  EXPECT_EQ(tint->GetKeyKind(), ZYRShaderConstantValue::kKeyName);
  EXPECT_STREQ(tint->GetKeyName(), "tint");
  EXPECT_EQ(base->m_constants.GetCount(), 0u);
  EXPECT_TRUE(AttachedTo(base).empty());

  ZYRShader* future = base->GetLightingShader(kNoFog, true, 2, 1, false, false);
  ASSERT_NE(future, existing);
  for (ZYRShader* variant : {existing, future}) {
    const auto attached = AttachedTo(variant);
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(attached[0].location, uint32_t(variant->FindUniform(attached[0].value->GetKeyName())));
    std::vector<ZYRShaderConstantValue*> values = {attached[0].value, attached[1].value};
    // The variants are attached to the base's own value objects, not to copies, so one later set
    // on the base changes what they all see.
    EXPECT_NE(std::find(values.begin(), values.end(), tint), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), base->GetNamedConstant("wave")), values.end());
  }

  // A name the variants do not bear is kept on the base but attached nowhere.
  renderer->ClearRecords();
  base->SetConstantByName("unknown", 1, 1, 1, 1);
  EXPECT_NE(base->GetNamedConstant("unknown"), nullptr);
  EXPECT_TRUE(renderer->AttachedConstants().empty());
}

TEST_F(ShaderObjects, DeletingALightingBaseDeletesItsVariants) {
  ZYRShader* base = Load(kVertex, kLightingPixel);
  ZYRShader* other = Load();
  std::vector<std::string> variantDeletions;
  for (uint32_t lights = 0; lights < 3; ++lights) {
    ZYRShader* variant = base->GetLightingShader(kNoFog, false, lights, 0, false, false);
    // The name is taken while the variant is alive, since the pointer must not be used once the
    // base is deleted.
    variantDeletions.push_back("DeleteShader(" + renderer->NameOf(variant) + ")");
  }
  ASSERT_EQ(base->GetVariantCount(), 3u);
  delete base;
  EXPECT_EQ(ShaderList(), std::vector<ZYRShader*>{other});
  // Four deletions are the base and its three variants; the unrelated shader must not be among
  // them. The order of the calls is left open.
  EXPECT_EQ(renderer->Count("DeleteShader"), 4);
  const std::vector<std::string>& calls = renderer->Calls();
  for (const std::string& deletion : variantDeletions)
    EXPECT_NE(std::find(calls.begin(), calls.end(), deletion), calls.end()) << deletion;
}

TEST_F(ShaderObjects, DeletingAVariantLeavesTheBaseAndTheOthers) {
  ZYRShader* base = Load(kVertex, kLightingPixel);
  ZYRShader* a = base->GetLightingShader(kNoFog, false, 0, 0, false, false);
  ZYRShader* b = base->GetLightingShader(kNoFog, false, 1, 0, false, false);
  ZYRShader* c = base->GetLightingShader(kNoFog, false, 2, 0, false, false);
  delete a;
  ASSERT_EQ(base->GetVariantCount(), 2u);
  // Removing a from {a, b, c} moves c into place 0 and gives {c, b}. An index read before a
  // deletion may therefore name another variant afterwards, or none.
  EXPECT_EQ(base->GetVariant(0), c);  // the last entry takes the freed place
  EXPECT_EQ(base->GetVariant(1), b);
  EXPECT_TRUE(InList(base) && InList(b) && InList(c));
  // Asking again with the settings of b must return b itself and not make a new variant, even
  // after the entries have moved.
  EXPECT_EQ(base->GetLightingShader(kNoFog, false, 1, 0, false, false), b);
}

// A shader whose deletion was asked for while users held it lives until the last one lets go;
// the users of its variants count as its users.
TEST_F(ShaderObjects, DeleteWhenUnusedWaitsForTheLastUser) {
  ZYRShader* unused = Load();
  unused->DeleteWhenUnused();
  // The pointer may already be dangling here. InList just compares addresses and does not read
  // through it.
  EXPECT_FALSE(InList(unused));

  ZYRShader* shader = Load();
  shader->AddRef();
  shader->AddRef();
  shader->DeleteWhenUnused();
  shader->Release();
  EXPECT_TRUE(InList(shader));
  shader->Release();
  EXPECT_FALSE(InList(shader));

  ZYRShader* base = Load(kVertex, kLightingPixel);
  ZYRShader* variant = base->GetLightingShader(kNoFog, false, 0, 0, false, false);
  // The base itself has no users; the one reference is on its variant. That is enough to hold back
  // the deletion of both.
  variant->AddRef();
  base->DeleteWhenUnused();
  EXPECT_TRUE(InList(base) && InList(variant));
  // This Release ends the life of the variant it is called on: the last user is gone, so the
  // waiting base is deleted and takes its variants with it.
  variant->Release();
  EXPECT_TRUE(ShaderList().empty());
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderObjects, InitGlobalsSetsTheEngineConstantsAndMakesTheBuiltInsOnce) {
  // InitGlobals turns the renderer's invertY into the sign in zyr_invert: 1 gives -1 and 0 gives
  // 1. It has to be set before the call.
  renderer->invertY = 1;
  ZYRShader::InitGlobals(2.0f, 1080, 1920);
  const zyr::ZYREngineConstants& c = zyr::engineConstants;
  const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  struct Case {
    const char* name;
    const ZYRShaderConstantValue& value;
    std::vector<float> floats;
  };
  // The floats are compared exactly, so the expected numbers must be computed in the same way as
  // the engine's, in float and not in double. The two sizes passed to InitGlobals are stored in
  // the order given.
  const Case cases[] = {
      {"zyr_time", c.time, {2.0f}},
      {"zyr_sintime", c.sinTime, {std::sin(2.0f)}},
      {"zyr_invert", c.invert, {-1}},
      {"zyr_resolution", c.resolution, {1080, 1920}},
      {"zyr_Ortho", c.ortho, identity},
      {"zyr_ShadowProj", c.shadowProj, identity},
      {"zyr_Shadow4Proj", c.shadow4Proj, identity},
      {"zyr_ShadowParams", c.shadowParams, {1000, 0.001f, 1 / 1024.0f, 1 / 1024.0f}},
      {"zyr_ShadowParams2", c.shadowParams2, {0, 0, 0, 0}},
      {"fogRange", c.fogRange, {50, 700}},
      {"fogColor1", c.fogColor1, {0.63f, 0.72f, 0.82f}},
      {"fogColor2", c.fogColor2, {1, 0.9f, 0.7f}},
      {"zyr_DLightDir", c.dLightDir, {0, 0, 0}},
      {"zyr_LightAmbient", c.lightAmbient, {0, 0, 0}},
      {"bounds default", c.boundsDefault, {1, 1, 0, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(Floats(k.value), k.floats) << k.name;

  // The list runs from the head and new shaders enter there, so loading order reads from the
  // bottom up. Loading another built-in or calling AddRef during start-up would change this list.
  const std::vector<std::string> names = {"Default 3D Particles Color Shader", "Default 3D Particles Tex Shader",
                                          "Default Quad Shader", "Default Font Shader", "Default TexColor Shader",
                                          "Default Color Shader"};
  std::vector<std::string> listed;
  for (ZYRShader* shader : ShaderList()) listed.push_back(shader->m_sVertexName.GetStr());
  EXPECT_EQ(listed, names);
  EXPECT_EQ(ZYRShader::g_pDefaultColor->m_sVertexName.GetStr(), std::string("Default Color Shader"));

  renderer->invertY = 0;
  // A second call sets the constants again but must not load the built-ins again. The reference c
  // still sees the result because the engine constants are written in place.
  ZYRShader::InitGlobals(0.0f, 640, 480);
  EXPECT_EQ(ShaderList().size(), names.size());
  EXPECT_EQ(Floats(c.invert), std::vector<float>{1});
}
