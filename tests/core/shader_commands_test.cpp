// The shader commands: loading under chosen and issued IDs, their failures, deleting, and
// setting constants by ID.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/registries.h"
#include "shader_fixture.h"
#include "shaderconstants.h"
#include "support/recording_renderer.h"
#include "support/temp_folder.h"

using shadertest::ErrorLog;
using shadertest::InList;
using zyr::ZYRShader;
using zyr::ZYRShaderConstantValue;

namespace {

const char* const kVertexText = "attribute vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
// The ramp array is there for the array setters, which the tests below call with indices 0 and 1.
const char* const kPixelText = "uniform vec4 tint;\nuniform vec4 ramp[4];\nvoid main() { gl_FragColor = tint; }\n";

class ShaderCommands : public testing::Test {
 protected:
  // Writes the text to a file in the test's own folder and returns its full path with the "raw:"
  // prefix, ready to hand to a load command.
  std::string Raw(const std::string& name, const std::string& text) {
    return "raw:" + folder.Write(name, text).string();
  }
  // Names a file in the same folder without creating it, so opening it must fail.
  std::string Missing(const std::string& name) const { return "raw:" + (folder.Path() / name).string(); }

  ZYRShader* Registered(uint32_t id) const { return zyr::shaderRegistry.GetItem(id); }

  // The folder is declared first and so destroyed last, after the renderer and the error log.
  zyrtest::TempFolder folder;
  ErrorLog errors;
  zyrtest::InstalledRecordingRenderer renderer;
};

}  // namespace

// Covers both forms of the command: without an ID one is issued, from above 100000, and with an ID
// the shader goes under the chosen number. Either way the names read "User String", as there is no
// file to name.
TEST_F(ShaderCommands, LoadFromStringRegistersTheShader) {
  const uint32_t issued = zyr::LoadShaderFromString(kVertexText, kPixelText);
  EXPECT_GT(issued, 100000u);
  zyr::LoadShaderFromString(7, kVertexText, kPixelText);
  for (uint32_t id : {issued, 7u}) {
    ASSERT_EQ(zyr::GetShaderExists(id), 1) << id;
    EXPECT_STREQ(Registered(id)->m_sVertexName.GetStr(), "User String");
    EXPECT_STREQ(Registered(id)->m_sPixelName.GetStr(), "User String");
    EXPECT_STREQ(Registered(id)->m_sPixelSource.GetStr(), kPixelText);
  }
  EXPECT_EQ(zyr::GetShaderExists(8), 0);
  EXPECT_TRUE(errors.Messages().empty());
}

// The shader keeps the paths exactly as passed, prefix included, and the sources must match the
// written texts to the last character.
TEST_F(ShaderCommands, LoadFromFilesReadsBothWhole) {
  const std::string vertex = Raw("wave.vs", kVertexText);
  const std::string pixel = Raw("wave.ps", kPixelText);
  const uint32_t id = zyr::LoadShader(vertex.c_str(), pixel.c_str());
  ZYRShader* shader = Registered(id);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->m_sVertexName.GetStr(), vertex);
  EXPECT_EQ(shader->m_sPixelName.GetStr(), pixel);
  EXPECT_STREQ(shader->m_sVertexSource.GetStr(), kVertexText);
  EXPECT_STREQ(shader->m_sPixelSource.GetStr(), kPixelText);
}

TEST_F(ShaderCommands, FullScreenAndSpriteShadersTakeTheRenderersVertexText) {
  const std::string pixel = Raw("glow.ps", kPixelText);
  // The loads and the renderer's texts are held as functions so that each runs inside the loop,
  // within its own row's checks.
  struct Case {
    const char* vertexName;
    std::function<uint32_t()> load;
    std::function<const char*()> vertexText;
  };
  const Case cases[] = {
      {"Default Fullscreen Shader", [&] { return zyr::LoadFullScreenShader(pixel.c_str()); },
       [&] { return renderer->GetQuadVertexShaderSource(); }},
      {"Default Sprite Shader", [&] { return zyr::LoadSpriteShader(pixel.c_str()); },
       [&] { return renderer->GetSpriteVertexShaderSource(); }},
  };
  for (const Case& c : cases) {
    ZYRShader* shader = Registered(c.load());
    ASSERT_NE(shader, nullptr) << c.vertexName;
    EXPECT_STREQ(shader->m_sVertexName.GetStr(), c.vertexName);
    EXPECT_EQ(shader->m_sPixelName.GetStr(), pixel);
    EXPECT_STREQ(shader->m_sVertexSource.GetStr(), c.vertexText());
    EXPECT_STREQ(shader->m_sPixelSource.GetStr(), kPixelText);
  }
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderCommands, ChosenIDsMustBeAboveZeroAndFree) {
  const std::string pixel = Raw("p.ps", kPixelText);
  // Occupies ID 5, so the later rows meet a taken ID. This is also the one shader the registry may
  // hold at the end.
  zyr::LoadShaderFromString(5, kVertexText, kPixelText);
  struct Case {
    std::function<void()> load;
    const char* report;
  };
  const Case cases[] = {
      {[&] { zyr::LoadShaderFromString(0, kVertexText, kPixelText); },
       "Failed to load shader 0, ID must be greater than 0"},
      {[&] { zyr::LoadShader(0u, pixel.c_str(), pixel.c_str()); }, "Failed to load shader 0, ID must be greater than 0"},
      {[&] { zyr::LoadFullScreenShader(0u, pixel.c_str()); },
       "Failed to load full screen shader 0, ID must be greater than 0"},
      {[&] { zyr::LoadSpriteShader(0u, pixel.c_str()); }, "Failed to load sprite shader 0, ID must be greater than 0"},
      {[&] { zyr::LoadShaderFromString(5, kVertexText, kPixelText); }, "Failed to load shader 5 - ID already exists"},
      {[&] { zyr::LoadShader(5, pixel.c_str(), pixel.c_str()); }, "Failed to load shader 5 - ID already exists"},
      {[&] { zyr::LoadFullScreenShader(5, pixel.c_str()); }, "Failed to load full screen shader 5 - ID already exists"},
      {[&] { zyr::LoadSpriteShader(5, pixel.c_str()); }, "Failed to load sprite shader 5 - ID already exists"},
  };
  // Counted after ID 5 was loaded: a refused ID has to be noticed before the renderer is asked to
  // build anything, so the number must not move.
  const int made = renderer->Count("LoadShader");
  for (const Case& c : cases) {
    // Each row must report exactly one message, so those of the row before are cleared first.
    errors.Messages().clear();
    c.load();
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{c.report});
  }
  EXPECT_EQ(renderer->Count("LoadShader"), made);
  EXPECT_EQ(zyr::shaderRegistry.GetItemCount(), 1u);
}

TEST_F(ShaderCommands, FilesThatDoNotOpenAreReportedAfterTheFileLayer) {
  const std::string present = Raw("present.ps", kPixelText);
  const std::string missing = Missing("missing.vs");
  struct Case {
    std::function<void()> load;
    std::string report;
  };
  // ID 3 is used in each row, which works only because a failed load never registers it; otherwise
  // the next row would report an existing ID. Missing vertex and pixel files are told apart in the
  // message.
  const Case cases[] = {
      {[&] { zyr::LoadShader(3, missing.c_str(), present.c_str()); },
       "Failed to open vertex shader file \"" + missing + "\" for reading"},
      {[&] { zyr::LoadShader(3, present.c_str(), missing.c_str()); },
       "Failed to open pixel shader file \"" + missing + "\" for reading"},
      {[&] { zyr::LoadFullScreenShader(3, missing.c_str()); },
       "Failed to open pixel shader file \"" + missing + "\" for reading"},
      {[&] { zyr::LoadSpriteShader(3, missing.c_str()); },
       "Failed to open pixel shader file \"" + missing + "\" for reading"},
  };
  for (const Case& c : cases) {
    errors.Messages().clear();
    c.load();
    // The first message comes from the file layer and only its presence is checked; the second is
    // the command's own. The size is asserted because the next check reads index 1.
    ASSERT_EQ(errors.Messages().size(), 2u) << c.report;
    EXPECT_EQ(errors.Messages()[1], c.report);
  }
  EXPECT_EQ(renderer->Count("LoadShader"), 0);
  EXPECT_EQ(zyr::GetShaderExists(3), 0);
}

TEST_F(ShaderCommands, AShaderTheRendererCannotBuildLeavesItsIDFree) {
  // Two failures are ordered: one is used up by the chosen ID 9, the other by the first issued ID.
  renderer->FailNextShaderBuilds(2);
  zyr::LoadShaderFromString(9, kVertexText, kPixelText);
  EXPECT_EQ(zyr::GetShaderExists(9), 0);
  const uint32_t issued = zyr::LoadShaderFromString(kVertexText, kPixelText);
  EXPECT_GT(issued, 0u);
  EXPECT_EQ(zyr::GetShaderExists(issued), 0);
  // The failures are spent, so this load can succeed. It gets the same number as before, because
  // an issued ID counts as used only once a shader is registered under it.
  EXPECT_EQ(zyr::LoadShaderFromString(kVertexText, kPixelText), issued);
}

// A plain test without the fixture, so no renderer is installed. The command still returns an
// issued ID, but nothing exists under it and the registry offers the same number again.
TEST(ShaderCommandsWithoutRenderer, LoadingReportsAndLeavesTheIssuedIDFree) {
  ErrorLog errors;
  const uint32_t id = zyr::LoadShaderFromString(kVertexText, kPixelText);
  EXPECT_GT(id, 100000u);
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Cannot load shaders without a renderer"});
  EXPECT_EQ(zyr::GetShaderExists(id), 0);
  EXPECT_EQ(zyr::shaderRegistry.GetFreeID(zyr::cIdRegistry<ZYRShader>::kMaxID), id);

  // The renderer is checked before the ID.
  errors.Messages().clear();
  // ID 0 and a file that cannot be opened would each give a message of their own. Getting just the
  // renderer message from both calls shows that neither the ID nor the file was looked at first.
  zyr::LoadSpriteShader(0u, "raw:/nowhere.ps");
  zyr::LoadFullScreenShader("raw:/nowhere.ps");
  EXPECT_EQ(errors.Messages(), std::vector<std::string>(2, "Cannot load shaders without a renderer"));
  zyr::SetShaderErrorMode(2);  // nothing to store it in
}

TEST_F(ShaderCommands, DeleteShaderFreesTheIDAndTheUnusedShader) {
  zyr::DeleteShader(12);  // not registered: nothing, silently
  zyr::LoadShaderFromString(12, kVertexText, kPixelText);
  // The pointer is kept to look the shader up in the list later. Once the shader is deleted it
  // must not be followed.
  ZYRShader* shader = Registered(12);
  zyr::DeleteShader(12);
  EXPECT_EQ(zyr::GetShaderExists(12), 0);
  EXPECT_FALSE(InList(shader));
  EXPECT_EQ(renderer->Count("DeleteShader"), 1);
  EXPECT_TRUE(errors.Messages().empty());
}

// Sprites, meshes and objects that still hold the shader keep it until they let it go.
TEST_F(ShaderCommands, DeleteShaderInUseWaitsForItsUsers) {
  zyr::LoadShaderFromString(12, kVertexText, kPixelText);
  ZYRShader* shader = Registered(12);
  // Stands in for a sprite, mesh or object that uses the shader.
  shader->AddRef();
  zyr::DeleteShader(12);
  // The ID goes at once, but the shader stays in the list and the renderer is not asked to delete
  // it while a reference remains.
  EXPECT_EQ(zyr::GetShaderExists(12), 0);
  EXPECT_TRUE(InList(shader));
  EXPECT_EQ(renderer->Count("DeleteShader"), 0);
  zyr::LoadShaderFromString(12, kVertexText, kPixelText);  // the ID is free again
  // The old shader is still alive here, so the new one cannot have been given the same address and
  // the comparison is meaningful.
  EXPECT_NE(Registered(12), shader);

  // Dropping the last reference is what deletes the shader, now that no ID holds it.
  shader->Release();
  EXPECT_FALSE(InList(shader));
  EXPECT_EQ(renderer->Count("DeleteShader"), 1);
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderCommands, ConstantSettersNeedARegisteredShader) {
  // All six setters must report the missing shader in the same words, including those for arrays.
  // No shader is loaded in this test, so 44 is unknown.
  const std::function<void(uint32_t)> setters[] = {
      [](uint32_t id) { zyr::SetShaderConstantByName(id, "tint", 1, 2, 3, 4); },
      [](uint32_t id) { zyr::SetShaderConstantArrayByName(id, "ramp", 0, 1, 2, 3, 4); },
      [](uint32_t id) { zyr::SetShaderConstantArrayFloatByName(id, "ramp", 0, 1); },
      [](uint32_t id) { zyr::SetShaderConstantArrayVec2ByName(id, "ramp", 0, 1, 2); },
      [](uint32_t id) { zyr::SetShaderConstantArrayVec3ByName(id, "ramp", 0, 1, 2, 3); },
      [](uint32_t id) { zyr::SetShaderConstantArrayVec4ByName(id, "ramp", 0, 1, 2, 3, 4); },
  };
  for (const auto& set : setters) {
    errors.Messages().clear();
    set(44);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Failed to set constant for shader 44 - shader does not exist"});
  }
}

TEST_F(ShaderCommands, ArraySettersGiveTheirElementType) {
  struct Case {
    std::function<void(uint32_t)> set;
    uint8_t type;
    std::vector<float> element;
  };
  // The type code equals the number of floats in an element, 1 to 4, and the general array setter
  // gives 4 just as the Vec4 one does. Index 1 is used rather than 0, so that a setter ignoring
  // the index would fail.
  const Case cases[] = {
      {[](uint32_t id) { zyr::SetShaderConstantArrayByName(id, "ramp", 1, 1, 2, 3, 4); }, 4, {1, 2, 3, 4}},
      {[](uint32_t id) { zyr::SetShaderConstantArrayFloatByName(id, "ramp", 1, 5); }, 1, {5}},
      {[](uint32_t id) { zyr::SetShaderConstantArrayVec2ByName(id, "ramp", 1, 5, 6); }, 2, {5, 6}},
      {[](uint32_t id) { zyr::SetShaderConstantArrayVec3ByName(id, "ramp", 1, 5, 6, 7); }, 3, {5, 6, 7}},
      {[](uint32_t id) { zyr::SetShaderConstantArrayVec4ByName(id, "ramp", 1, 5, 6, 7, 8); }, 4, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    // A new shader for each row starts without constants, so item 0 is the one just set and no row
    // meets an array already made with another type.
    const uint32_t id = zyr::LoadShaderFromString(kVertexText, kPixelText);
    c.set(id);
    ASSERT_EQ(Registered(id)->m_constants.GetCount(), 1u);
    const ZYRShaderConstantValue* ramp = Registered(id)->m_constants.GetItem(0);
    EXPECT_TRUE(ramp->IsArray());
    EXPECT_EQ(ramp->GetType(), c.type);
    // Skips element 0 to reach element 1, which begins one element's worth of floats into the
    // values.
    const float* element = ramp->GetValues() + ramp->GetFloatCount();
    EXPECT_EQ(std::vector<float>(element, element + c.element.size()), c.element);
  }
  // The plain setter is only required to raise no error on a registered shader.
  zyr::SetShaderConstantByName(zyr::LoadShaderFromString(kVertexText, kPixelText), "tint", 1, 2, 3, 4);
  EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ShaderCommands, ShaderErrorModeGoesToTheRenderer) {
  // Each mode differs from the one before, so a call that stored nothing would leave the earlier
  // value and fail.
  for (int mode : {2, 1, 0}) {
    zyr::SetShaderErrorMode(mode);
    EXPECT_EQ(renderer->shaderErrorMode, mode);
  }
}
