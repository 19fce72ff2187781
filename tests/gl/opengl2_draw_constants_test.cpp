// Constant binding: which value each uniform takes, uploads only of what changed, the camera and
// world products, and the images bound to the units the shader samples.
#include "core/carray.h"
#include "core/csparsearray.h"
#include "opengl2_draw_fixture.h"
#include "core/zyrmatrix.h"

namespace {

using zyr::ZYRRenderState;
using zyr::ZYRShader;
using zyr::ZYRShaderConstantValue;
using zyrtest::DrawTest;
using zyrtest::GLCalls;
using zyrtest::StandInImage;

using Values = zyr::cArray<ZYRShaderConstantValue>;
using Images = zyr::cSparseArray<zyr::cImage>;

using zyrtest::kWhitePixel;

// Checks which value BindShaderConstants gives a uniform when it may come from the draw's list,
// the per-object list, the engine-wide constants, the camera or a default set on the shader. A
// test builds a small shader, passes value lists to a bind, then reads the uniforms back or counts
// the uploads. Binding depends on what earlier binds left in the program and on the texture units,
// so several tests bind one shader repeatedly and the order of those calls matters.
class OpenGL2Constants : public DrawTest {
 protected:
  // The sum adds the declared uniforms to gl_Position, because a GLSL compiler may drop a uniform
  // that does not affect the output, and it could then be neither set nor read back. With "tint"
  // the line becomes gl_Position = vec4(position, 1.0) + tint.
  ZYRShader* LoadWith(const char* declarations, const char* sum) {
    const std::string vertex = std::string("attribute vec3 position;\n") + declarations +
                               "void main() { gl_Position = vec4(position, 1.0) + " + sum + "; }\n";
    ZYRShader* shader = Load(vertex.c_str(), kWhitePixel);
    EXPECT_NE(shader, nullptr);
    return shader;
  }
  // Values set by name reach the renderer through the installed renderer, which these tests do not install.
  void AttachNamed(ZYRShader* shader) {
    for (uint32_t i = 0; i < shader->m_constants.GetCount(); ++i) {
      ZYRShaderConstantValue* value = shader->m_constants.GetItem(i);
      // The uniform is chosen by the key index stored with the value, not by the value's place in
      // the list.
      renderer().SetShaderConstant(shader, value->GetKeyIndex(), value);
    }
  }
  // A list left null offers no values, so BindConstants(shader) alone shows what a uniform takes
  // without the draw or the object.
  int BindConstants(ZYRShader* shader, Values* constants = nullptr, Values* objectConstants = nullptr,
                    Images* images = nullptr) {
    return renderer().BindShaderConstants(nullptr, shader, constants, objectConstants, images, nullptr);
  }

  // A value can point at its uniform by name, by the uniform's index in this shader, or by the
  // index of a built-in. The two indices are looked up here, so the shader must already be loaded.
  static void Key(ZYRShaderConstantValue& value, int kind, const ZYRShader* shader, const char* name) {
    if (kind == ZYRShaderConstantValue::kKeyName) value.SetKeyName(name);
    if (kind == ZYRShaderConstantValue::kKeyUniform) value.SetKeyUniform(uint32_t(shader->FindUniform(name)));
    if (kind == ZYRShaderConstantValue::kKeyIndex) value.SetKeyIndex(uint32_t(zyr::FindBuiltinUniform(name)));
  }
};

// The first two cases swap the kinds of key between the lists, so the result must depend on the
// list and not on how a value names its uniform.
TEST_F(OpenGL2Constants, TheDrawsListWinsOverThePerObjectList) {
  struct Case {
    const char* uniform;
    int drawKind, objectKind;
  };
  const Case cases[] = {
      {"tint", ZYRShaderConstantValue::kKeyName, ZYRShaderConstantValue::kKeyUniform},
      {"tint", ZYRShaderConstantValue::kKeyUniform, ZYRShaderConstantValue::kKeyName},
      {"zyr_MeshDiffuse", ZYRShaderConstantValue::kKeyIndex, ZYRShaderConstantValue::kKeyIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uniform);
    const std::string declaration = std::string("uniform vec4 ") + c.uniform + ";\n";
    ZYRShader* shader = LoadWith(declaration.c_str(), c.uniform);
    ZYRShaderConstantValue drawValue, objectValue;
    Key(drawValue, c.drawKind, shader, c.uniform);
    Key(objectValue, c.objectKind, shader, c.uniform);
    drawValue.SetVector4(1, 2, 3, 4);
    objectValue.SetVector4(5, 6, 7, 8);
    Values draw(2), object(2);
    draw.Add(&drawValue);
    object.Add(&objectValue);
    ASSERT_EQ(BindConstants(shader, &draw, &object), 0);
    EXPECT_EQ(UniformFloats(shader, c.uniform, 4), (std::vector<float>{1, 2, 3, 4}));
    // With the draw's list gone, the per-object value must replace the 1, 2, 3, 4 still held by
    // the program.
    ASSERT_EQ(BindConstants(shader, nullptr, &object), 0);
    EXPECT_EQ(UniformFloats(shader, c.uniform, 4), (std::vector<float>{5, 6, 7, 8}));
  }
}

TEST_F(OpenGL2Constants, OnlyChangedValuesAreUploaded) {
  ZYRShader* shader = LoadWith("uniform vec4 tint;\nuniform float zyr_time;\n", "tint * zyr_time");
  ZYRShaderConstantValue tint;
  tint.SetKeyName("tint");
  tint.SetVector4(1, 2, 3, 4);
  zyr::engineConstants.time.SetFloat(1);
  Values draw(2);
  draw.Add(&tint);
  // This first bind brings the program up to date with both values, so the steps below count only
  // what they change themselves.
  ASSERT_EQ(BindConstants(shader, &draw), 0);

  // The steps run in order on the same shader and each starts from the values the one before left.
  // Setting equal numbers again costs no upload, so it is the content that counts and not the act
  // of setting.
  struct Step {
    const char* change;
    std::function<void()> apply;
    uint64_t uploads;
  };
  const Step steps[] = {
      {"nothing", [] {}, 0},
      {"the same value again", [&] { tint.SetVector4(1, 2, 3, 4); }, 0},
      {"one component", [&] { tint.SetVector4(1, 2, 3, 5); }, 1},
      {"nothing after the change", [] {}, 0},
      {"an engine-wide constant", [] { zyr::engineConstants.time.SetFloat(2); }, 1},
      {"both", [&] { tint.SetVector4(0, 0, 0, 0); zyr::engineConstants.time.SetFloat(3); }, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // Taken after the change is applied, so only the calls made by the bind are counted.
    const uint64_t before = GLCalls::total;
    ASSERT_EQ(BindConstants(shader, &draw), 0);
    EXPECT_EQ(GLCalls::total - before, step.uploads);
  }
  EXPECT_EQ(UniformFloats(shader, "zyr_time", 1), std::vector<float>{3});
}

TEST_F(OpenGL2Constants, AnUnsetUniformTakesItsDefaultAgain) {
  ZYRShader* shader = LoadWith("uniform vec4 tint;\n", "tint");
  ZYRShaderConstantValue fallback, drawn;
  fallback.SetVector4(1, 1, 1, 1);
  drawn.SetKeyName("tint");
  drawn.SetVector4(2, 2, 2, 2);
  // The default is attached to the uniform's index on the shader itself, so it applies to binds
  // that bring no value for it.
  renderer().SetShaderConstant(shader, uint32_t(shader->FindUniform("tint")), &fallback);
  Values draw(2);
  draw.Add(&drawn);
  ASSERT_EQ(BindConstants(shader), 0);
  EXPECT_EQ(UniformFloats(shader, "tint", 4), (std::vector<float>{1, 1, 1, 1}));
  ASSERT_EQ(BindConstants(shader, &draw), 0);
  EXPECT_EQ(UniformFloats(shader, "tint", 4), (std::vector<float>{2, 2, 2, 2}));
  // The program still holds 2, 2, 2, 2 from the last draw, so the default has to be uploaded
  // again, though it has not changed itself.
  ASSERT_EQ(BindConstants(shader), 0);
  EXPECT_EQ(UniformFloats(shader, "tint", 4), (std::vector<float>{1, 1, 1, 1}));
  // The fallback is a local, so it is taken off the shader while it still exists.
  renderer().SetShaderConstant(shader, uint32_t(shader->FindUniform("tint")), nullptr);
}

// A value set by name is always a vec4; a mat4 uniform must not read 16 floats from it.
TEST_F(OpenGL2Constants, AValueShorterThanItsUniformIsNotOverRead) {
  ZYRShader* shader = LoadWith("uniform mat4 transform;\n", "transform[0]");
  shader->SetConstantByName("transform", 1, 2, 3, 4);
  AttachNamed(shader);
  const uint64_t before = GLCalls::Matrix4Uploads();
  // The bind still succeeds: a value that is too short is passed over, not treated as an error.
  ASSERT_EQ(BindConstants(shader), 0);
  EXPECT_EQ(GLCalls::Matrix4Uploads(), before);

  // An array of two vec4 values fills two elements of a vec4 array uniform, no more.
  ZYRShader* arrays = LoadWith("uniform vec4 rows[3];\n", "rows[0] + rows[1] + rows[2]");
  // Setting element 1 makes the value two vec4 long, one short of the three elements the uniform
  // has.
  arrays->SetConstantArrayByName("rows", 1, 4, 5, 6, 7, 8);
  AttachNamed(arrays);
  ASSERT_EQ(BindConstants(arrays), 0);
  EXPECT_EQ(UniformFloats(arrays, "rows[1]", 4), (std::vector<float>{5, 6, 7, 8}));
}

TEST_F(OpenGL2Constants, CameraAndWorldProducts) {
  ZYRShader* shader = LoadWith(
      "uniform mat4 zyr_View;\nuniform mat4 zyr_Proj;\nuniform vec3 zyr_CameraPos;\nuniform mat4 zyr_WorldViewProj;\n"
      "uniform mat4 zyr_ShadowWorldProj;\n",
      "zyr_View[0] + zyr_Proj[1] + vec4(zyr_CameraPos, 0.0) + zyr_WorldViewProj[2] + zyr_ShadowWorldProj[3]");
  ZYRShaderConstantValue view, proj, viewProj, position, world;
  float viewValues[16], projValues[16], viewProjValues[16], worldValues[16], shadowValues[16];
  for (int i = 0; i < 16; ++i) {
    viewValues[i] = float(i);
    projValues[i] = float(i) + 100;
    // These are not the product of view and proj, whose entries here cannot be negative, while
    // this one starts at -2. The expected results below therefore hold only if the camera's own
    // combined matrix is used.
    viewProjValues[i] = float(i % 5) - 2;
    worldValues[i] = float(i % 3) + 1;
    shadowValues[i] = float(i % 7) * 0.5f;
  }
  view.SetMatrix4(viewValues);
  proj.SetMatrix4(projValues);
  viewProj.SetMatrix4(viewProjValues);
  position.SetVector3(7, 8, 9);
  zyr::engineConstants.shadowProj.SetMatrix4(shadowValues);
  zyrtest::standInCamera = {&view, &proj, &viewProj, &position};

  // Without a world value the products keep their defaults: none yet.
  ASSERT_EQ(BindConstants(shader), 0);
  EXPECT_EQ(UniformFloats(shader, "zyr_View", 16), std::vector<float>(viewValues, viewValues + 16));
  EXPECT_EQ(UniformFloats(shader, "zyr_Proj", 16), std::vector<float>(projValues, projValues + 16));
  EXPECT_EQ(UniformFloats(shader, "zyr_CameraPos", 3), (std::vector<float>{7, 8, 9}));
  // OpenGL sets the uniforms of a newly linked program to zero, so sixteen zeros mean that nothing
  // was uploaded.
  EXPECT_EQ(UniformFloats(shader, "zyr_WorldViewProj", 16), std::vector<float>(16, 0));

  world.SetKeyIndex(zyr::kUniformWorld);
  world.SetMatrix4(worldValues);
  Values object(2);
  object.Add(&world);
  ASSERT_EQ(BindConstants(shader, nullptr, &object), 0);
  for (auto [name, right] : {std::pair{"zyr_WorldViewProj", viewProjValues}, std::pair{"zyr_ShadowWorldProj", shadowValues}}) {
    // The expected value is worked out with the engine's own matrix code: the world matrix is
    // copied in and multiplied in place by the right-hand one. The order matters, since swapping
    // the two gives another matrix.
    zyr::ZYRMatrix4 product, rightMatrix;
    std::copy(worldValues, worldValues + 16, product.mat);
    std::copy(right, right + 16, rightMatrix.mat);
    product.Mult(rightMatrix);
    EXPECT_EQ(UniformFloats(shader, name, 16), std::vector<float>(product.mat, product.mat + 16)) << name;
  }

  // Without a world value again the product stays as the last bind computed it.
  const std::vector<float> last = UniformFloats(shader, "zyr_WorldViewProj", 16);
  ASSERT_EQ(BindConstants(shader), 0);
  EXPECT_EQ(UniformFloats(shader, "zyr_WorldViewProj", 16), last);
}

TEST_F(OpenGL2Constants, ImagesGoToTheUnitsTheShaderSamples) {
  // The fragment shader samples only texture0 and texture5, and the number in the name is the unit
  // the image must reach.
  ZYRShader* shader = Load(
      "attribute vec3 position;\nuniform vec4 textureBounds0;\n"
      "void main() { gl_Position = vec4(position, 1.0) + textureBounds0; }\n",
      "uniform sampler2D texture0;\nuniform sampler2D texture5;\n"
      "void main() { gl_FragColor = texture2D(texture0, vec2(0.5)) + texture2D(texture5, vec2(0.5)); }\n");
  ASSERT_NE(shader, nullptr);
  StandInImage first, fifth, unsampled;
  first.rendererImage = MakeImage(1, 1, {1, 2, 3, 4}, 0);
  first.bounds.SetVector4(0.5f, 0.25f, 0.125f, 0);
  fifth.rendererImage = MakeImage(1, 1, {5, 6, 7, 8}, 0);
  unsampled.rendererImage = MakeImage(1, 1, {9, 9, 9, 9}, 0);
  const uint32_t firstName = renderer().GetImageInternalID(first.rendererImage);
  const uint32_t fifthName = renderer().GetImageInternalID(fifth.rendererImage);

  Images all(8);
  all.SetItem(0, first.AsImage());
  all.SetItem(2, unsampled.AsImage());
  all.SetItem(5, fifth.AsImage());
  all.SetItem(9, unsampled.AsImage());  // stages from 8 on are ignored
  ASSERT_EQ(BindConstants(shader, nullptr, nullptr, &all), 0);
  EXPECT_EQ(renderer().boundTextures[0], firstName);
  // Stage 2 has an image, but the shader does not sample it, so nothing is bound there.
  EXPECT_EQ(renderer().boundTextures[2], 0u);
  EXPECT_EQ(renderer().boundTextures[5], fifthName);
  EXPECT_EQ(UniformFloats(shader, "textureBounds0", 4), (std::vector<float>{0.5f, 0.25f, 0.125f, 0}));

  // The highest stage is 2: unit 5, sampled and bound, is emptied; unit 0 keeps its image.
  Images low(3);
  low.SetItem(2, unsampled.AsImage());
  ASSERT_EQ(BindConstants(shader, nullptr, nullptr, &low), 0);
  EXPECT_EQ(renderer().boundTextures[0], firstName);
  EXPECT_EQ(renderer().boundTextures[5], 0u);
  // Stage 0 has no image in this list, so its bounds go back to 1, 1, 0, 0 even though unit 0
  // keeps its texture.
  EXPECT_EQ(UniformFloats(shader, "textureBounds0", 4), (std::vector<float>{1, 1, 0, 0}));

  // The bind above emptied unit 5, so it is filled again to show that a bind without an image list
  // empties both sampled units.
  renderer().BindImage(static_cast<zyr::OpenGL2Image*>(fifth.rendererImage), 5);
  ASSERT_EQ(BindConstants(shader), 0);
  EXPECT_EQ(renderer().boundTextures[0], 0u);
  EXPECT_EQ(renderer().boundTextures[5], 0u);
  // Asks OpenGL itself, in case only the renderer's record was cleared.
  glActiveTexture(GL_TEXTURE5);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
  // The switch to unit 5 went around the renderer, so its recorded unit is made active again.
  glActiveTexture(GL_TEXTURE0 + GLenum(renderer().activeUnitState));
}

TEST_F(OpenGL2Constants, ARebuiltProgramGetsEveryConstantAndSamplerAgain) {
  ZYRShader* shader = Load(
      "attribute vec3 position;\nuniform vec4 tint;\nvoid main() { gl_Position = vec4(position, 1.0) + tint; }\n",
      "uniform sampler2D texture3;\nvoid main() { gl_FragColor = texture2D(texture3, vec2(0.5)); }\n");
  ASSERT_NE(shader, nullptr);
  ZYRShaderConstantValue tint;
  tint.SetKeyName("tint");
  tint.SetVector4(1, 2, 3, 4);
  Values draw(2);
  draw.Add(&tint);
  ASSERT_EQ(BindConstants(shader, &draw), 0);
  renderer().ReloadShader(shader);
  // Fetched after the reload, which may have put another program in the shader's data.
  const GLuint program = zyr::GetOpenGL2ShaderData(shader)->program;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "texture3"), 0);  // a stale unit that the bind must correct

  // The tint has not changed since the last bind, so a plain comparison would skip it and leave
  // the rebuilt program at zero; the resend flag forces the upload, and the bind then clears it.
  ASSERT_EQ(BindConstants(shader, &draw), 0);
  EXPECT_EQ(shader->m_iFlags & ZYRShader::kResendConstants, 0u);
  EXPECT_EQ(UniformFloats(shader, "tint", 4), (std::vector<float>{1, 2, 3, 4}));
  // Starts at -1, which is no unit, so a query that wrote nothing could not pass for a result.
  GLint unit = -1;
  glGetUniformiv(program, glGetUniformLocation(program, "texture3"), &unit);
  EXPECT_EQ(unit, 3);
}

}  // namespace
