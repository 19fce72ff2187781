// The recording renderer that engine tests draw with: it logs calls, counts draws, keeps
// pixels for read-backs and reports handles used after deletion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/apperrors.h"
#include "support/message_sink.h"
#include "support/recording_renderer.h"
#include "vertexlayout.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

using namespace zyr;
using zyrtest::RecordingRenderer;

// The recording renderer is driven directly, and in the last test through its installed form, to
// check its call log, its draw counters, its stored pixels and the codes it returns for misuse.
// Errors arrive in this vector, which sits at namespace scope because the callback captures
// nothing. A draw needs a pipeline bound before it, an order that the first test follows and the
// misuse test breaks.
std::vector<std::string> errors;

class Recording : public testing::Test {
 protected:
  // The vector outlives a test, so it is emptied before each one. The screen of 8 by 4 pixels and
  // the stride of 12 bytes, three floats, are sizes that the tests below count on.
  Recording() {
    errors.clear();
    SetErrorMode(1);
    SetErrorCallback([](const char* m) { errors.push_back(m); });
    renderer.Init();
    renderer.SetupWindow(nullptr, nullptr, 8, 4);
    layout.stride = 12;
  }
  // The callback is global to the engine and would otherwise go on filling the vector during tests
  // that set none of their own.
  ~Recording() override { SetErrorCallback(nullptr); }

  // Shaders are only compared by address here.
  ZYRShader* Shader() { return reinterpret_cast<ZYRShader*>(&shaderStandIn); }

  // Declared before the renderer, so it is built first and destroyed last.
  zyrtest::MessageSink sink;
  RecordingRenderer renderer;
  ZYRRenderState state;
  ZYRVertexLayout layout;
  // Only the address of this int is used as a shader, so nothing may read a shader's fields
  // through it.
  int shaderStandIn = 0;
};

TEST_F(Recording, DrawsAreLoggedAndCounted) {
  RendererVertices* vertices = nullptr;
  RendererPipeline* pipeline = nullptr;
  RendererBinding* binding = nullptr;
  const std::vector<float> points(24 * 3, 0.0f);
  const std::vector<uint16_t> indices(36, 0);
  ASSERT_EQ(renderer.CreateVertices(12, &vertices), 0);
  ASSERT_EQ(renderer.SetVertices(vertices, points.data(), 24), 0);
  ASSERT_EQ(renderer.SetIndices(vertices, indices.data(), 36), 0);
  ASSERT_EQ(renderer.BindPipeline(nullptr, Shader(), &state, &layout, &pipeline), 0);
  ASSERT_EQ(renderer.BindShaderConstants(nullptr, Shader(), nullptr, nullptr, nullptr, &binding), 0);
  // A count of -1 draws the whole object, which the recorded draw below shows as 36 indices.
  ASSERT_EQ(renderer.DrawVertices(nullptr, vertices, -1), 0);

  EXPECT_EQ(renderer.Last("BindPipeline"), "BindPipeline(shader1, 0x61600, 12, 0, null)");
  EXPECT_EQ(renderer.Last("DrawVertices"), "DrawVertices(vertices1, -1)");
  // Indexed: the object's vertices and the triangles of its 36 indices.
  EXPECT_EQ(renderer.verticesDrawn, 24u);
  // A triangle list uses three indices for each triangle, so 36 / 3 = 12.
  EXPECT_EQ(renderer.polygonsDrawn, 12u);
  ASSERT_EQ(renderer.Draws().size(), 1u);
  EXPECT_EQ(renderer.Draws()[0].shader, Shader());
  EXPECT_EQ(renderer.Draws()[0].count, 36u);
  EXPECT_EQ(renderer.Draws()[0].target, "screen");

  layout.primitive = kPrimitiveTriangleStrip;
  renderer.SetIndices(vertices, nullptr, 0);
  renderer.BindPipeline(nullptr, Shader(), &state, &layout, &pipeline);
  // With the indices removed, the count is in vertices. A strip of 10 vertices makes 10 - 2 = 8
  // triangles, which takes the totals from 24 to 34 and from 12 to 20.
  renderer.DrawVertices(nullptr, vertices, 10);
  EXPECT_EQ(renderer.verticesDrawn, 34u);
  EXPECT_EQ(renderer.polygonsDrawn, 20u);

  renderer.DeletePipeline(pipeline);
  renderer.DeleteShaderConstants(binding);
  renderer.DeleteVertices(vertices);
  // BindPipeline ran twice on the same pipeline variable, yet one deletion must leave no live
  // handle, so rebinding with a changed layout may not leave an earlier pipeline behind.
  EXPECT_EQ(renderer.LiveHandles(), 0u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Recording, ImagePixelsAnswerReadBacks) {
  const uint8_t pixels[4 * 2 * 4] = {};
  const uint8_t patch[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
  RendererImage* image = nullptr;
  ASSERT_EQ(renderer.CreateImage2D(kImageFormatRGBA8, 4, 2, pixels, 0, &image), 0);
  ASSERT_EQ(renderer.UpdateSubImage2D(image, 0, 1, 1, 2, 1, patch), 0);
  uint8_t* back = nullptr;
  ASSERT_EQ(renderer.GetImageData(&image, &back), 32u);
  // The caller owns the array it gets back and must free it with delete[].
  std::unique_ptr<uint8_t[]> owned(back);
  // The patch starts at column 1 of row 1, and rows are 4 pixels wide, so its first byte is (1 * 4
  // + 1) * 4 = 20. Its two pixels end before byte 28.
  EXPECT_EQ(std::vector<uint8_t>(back + 20, back + 28), std::vector<uint8_t>(patch, patch + 8));
  // Byte 16 starts row 1, just left of the patch, and must be untouched.
  EXPECT_EQ(back[16], 0);

  // Clearing a frame buffer over the image paints it; the screen keeps its own pixels.
  RendererFrameBuffer* frameBuffer = nullptr;
  ASSERT_EQ(renderer.CreateFrameBuffer(image, nullptr, 1, &frameBuffer), 0);
  renderer.BindFrameBuffer(nullptr, frameBuffer);
  renderer.ClearRenderTarget(1, 0, 0.5f, 1);
  renderer.BindFrameBuffer(nullptr, nullptr);
  renderer.ClearRenderTarget(0, 1, 0, 1);
  renderer.GetImageData(&image, &back);
  // The read above overwrote the raw pointer while the old array was still held here; reset frees
  // the old one and takes the new.
  owned.reset(back);
  // Half intensity is 0.5 * 255 = 127.5, which is stored rounded up as 128.
  EXPECT_EQ(std::vector<uint8_t>(back, back + 4), (std::vector<uint8_t>{255, 0, 128, 255}));
  renderer.GetDataFromScreen(&back, 6, 2, 3, 2);  // one column beyond the right edge
  owned.reset(back);
  // The read starts at column 6, so the bytes from 4 on are column 7, still green, and column 8,
  // which lies off the screen and reads as zeros.
  EXPECT_EQ(std::vector<uint8_t>(back + 4, back + 12), (std::vector<uint8_t>{0, 255, 0, 255, 0, 0, 0, 0}));

  renderer.DeleteFrameBuffer(frameBuffer);
  renderer.DeleteImage(image, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Recording, MisuseIsReportedWithItsCode) {
  RendererImage* image = nullptr;
  RendererVertices* vertices = nullptr;
  RendererImage* floatImage = nullptr;
  renderer.CreateImage2D(kImageFormatRGBA8, 4, 4, nullptr, 0, &image);
  renderer.CreateVertices(12, &vertices);
  const float point[3] = {};
  renderer.SetVertices(vertices, point, 1);
  const uint8_t pixel[4] = {};

  // The calls run while this array is being initialised. Braced lists are evaluated from left to
  // right, so the order of the rows fixes the order of the errors.
  struct Case {
    const char* what;
    int result, expected;
    const char* message;  // null: silent
  } cases[] = {
      {"mip level", renderer.UpdateSubImage2D(image, 1, 0, 0, 1, 1, pixel), 51,
       "Image mipmap level 1 does not exist, image has 1 mip levels"},
      {"vertex update", renderer.UpdateVertices(vertices, point, 1, 1), 53,
       "Vertex data update for offset 1 with 1 vertices exceeds total number of vertices 1"},
      {"draw unbound", renderer.DrawVertices(nullptr, vertices, -1), 57,
       "You must call BindPipeline with a valid shader before DrawVertices"},
      {"constant updates", renderer.BindShaderConstantUpdates(), 1, "BindShaderConstantUpdates currently not used"},
      {"format", renderer.CreateImage2D(12, 1, 1, nullptr, 0, &image), 59, "Image format 12 is not recognised"},
      {"OpenGL 2 format", renderer.CreateImage2D(kImageFormatRGBA16F, 1, 1, nullptr, 0, &floatImage), 33,
       "Image format is not supported"},
      {"null vertices", renderer.DrawVertices(nullptr, nullptr, -1), 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }
  // The cases ran in order above; each reported one message except the last.
  ASSERT_EQ(errors.size(), 6u);
  // The loop ends with the errors and not with the cases, so the null message of the silent row is
  // never compared as a string. That row has to stay last.
  for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i], cases[i].message);

  // A handle used after its deletion is reported, not followed.
  renderer.DeleteImage(image, 0);
  errors.clear();
  // The same update would fit the 4 by 4 image at level 0, so only the deletion can make it fail.
  EXPECT_EQ(renderer.UpdateSubImage2D(image, 0, 0, 0, 1, 1, pixel), kRendererUnusable);
  EXPECT_EQ(renderer.DeleteImage(image, 0), kRendererUnusable);
  EXPECT_EQ(errors.size(), 2u);
  renderer.DeleteVertices(vertices);
}

// Reserved names stay out of the map; the installed renderer's end deletes every shader.
TEST(RecordingShaders, ShadersAreBuiltWithTheUniformMapOfTheirTexts) {
  {
    // The inner scope ends the installed renderer before the check that no shader is left.
    zyrtest::InstalledRecordingRenderer renderer;
    ZYRShader* shader = renderer->LoadShader("uniform highp vec4 wave;\nuniform mat4 zyr_World;\n",
                                             "uniform vec4 tint;\nuniform vec4 wave;\nuniform float zyr_time;\n"
                                             "vec3 GetPSLighting( vec3 normal, vec3 pos );\n",
                                             "wave.vs", "wave.ps");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(renderer->NameOf(shader), "shader1");
    EXPECT_STREQ(shader->m_sPixelName.GetStr(), "wave.ps");
    // The vertex text is read first, so wave gets index 0 and tint, from the pixel text, gets 1.
    // Although both texts declare wave, it is found at its first index.
    EXPECT_EQ(shader->FindUniform("wave"), 0);
    EXPECT_EQ(shader->FindUniform("tint"), 1);
    EXPECT_EQ(shader->FindUniform("zyr_World"), -1);
    EXPECT_EQ(shader->FindUniform("zyr_time"), -1);
    // The declaration of GetPSLighting in the pixel text accounts for the lighting flag.
    EXPECT_EQ(shader->m_iFlags, ZYRShader::kValid | ZYRShader::kUserShader | ZYRShader::kPSLighting);

    // One failure is ordered, so the first build returns null and the second succeeds. The log
    // counts both calls.
    renderer->FailNextShaderBuilds(1);
    EXPECT_EQ(renderer->LoadDefaultShaderFont(), nullptr);
    EXPECT_STREQ(renderer->LoadDefaultShaderFont()->m_sVertexName.GetStr(), "Default Font Shader");
    EXPECT_EQ(renderer->Count("LoadDefaultShaderFont"), 2);
  }
  EXPECT_EQ(ZYRShader::GetFirst(), nullptr);
}

}  // namespace
