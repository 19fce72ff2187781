// Loading user shaders: the text prepared for the engine's dialect, lighting bases, SPIR-V
// refused, and the compile and link reports under each shader error mode.
#include <cstring>
#include <string>

#include "opengl2_draw_fixture.h"

namespace {

using zyr::ZYRShader;
using zyrtest::DrawTest;

// Has no version line, so that the expected text below shows the one that loading adds to the
// vertex shader too.
const char* const kVertex =
    "attribute vec3 position;\nvoid main() { gl_Position = vec4(position,1.0); }\n";
using zyrtest::kWhitePixel;

using OpenGL2Shaders = DrawTest;

TEST_F(OpenGL2Shaders, UserTextIsPreparedForTheDialect) {
  struct Case {
    const char* text;
    const char* prepared;
  };
  // The first text gets version 110, and the second keeps its own 120 with nothing put in front.
  // In the third only the precision statement goes and its line break stays, hence the empty line
  // after the version.
  const Case cases[] = {
      {kWhitePixel, "#version 110\nvoid main() { gl_FragColor = vec4(1.0); }\n"},
      {"#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n",
       "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n"},
      // The precision statement disappears entirely; a declaration loses its precision word.
      {"precision mediump float;\nuniform highp vec2 offset;\nuniform lowp float scale;\n"
       "void main() { gl_FragColor = vec4(offset, scale, 1.0); }\n",
       "#version 110\n\nuniform vec2 offset;\nuniform float scale;\n"
       "void main() { gl_FragColor = vec4(offset, scale, 1.0); }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZYRShader* shader = Load(kVertex, c.text);
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->m_sPixelSource.GetStr(), c.prepared);
    EXPECT_STREQ(shader->m_sVertexSource.GetStr(), (std::string("#version 110\n") + kVertex).c_str());
    EXPECT_EQ(shader->m_iFlags, ZYRShader::kUserShader | ZYRShader::kValid);
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OpenGL2Shaders, LightingBaseIsValidAndLeftUncompiled) {
  struct Case {
    const char* vertex;
    const char* pixel;
    uint32_t flag;
  };
  // Each text only declares the lighting function and gives no body. The declaration alone sets
  // the flag, in the pixel text for the first two and in the vertex text for the third.
  const Case cases[] = {
      {kVertex, "vec3 ApplyFog( vec3 color, vec3 pointPos );\nvoid main() {}\n", ZYRShader::kApplyFog},
      {kVertex, "vec3 GetPSLighting( vec3 normal, vec3 pos );\nvoid main() {}\n", ZYRShader::kPSLighting},
      {"vec3 GetVSLighting( vec3 normal, vec3 pos );\nvoid main() {}\n", kWhitePixel, ZYRShader::kVSLighting},
  };
  for (const Case& c : cases) {
    ZYRShader* shader = Load(c.vertex, c.pixel);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->m_iFlags, ZYRShader::kUserShader | ZYRShader::kValid | c.flag);
    // A lighting base is valid yet has no renderer data, so code that finds the valid flag must
    // not take it that there is a program to bind.
    EXPECT_EQ(shader->m_pRendererData, nullptr);
  }
}

TEST_F(OpenGL2Shaders, SpirvIsRefused) {
  const char spirv[] = {0x03, 0x02, 0x23, 0x07, 0x00};
  EXPECT_EQ(renderer().LoadShader(kVertex, spirv, "v", "p"), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "E LoadShader() does not support SPIRV shaders, use LoadShaderSPIRV() instead"});

  // Two calls but a single expected report, so one of these modes refuses silently. The result is
  // null in both.
  for (int mode : {0, 1}) {
    renderer().shaderErrorMode = mode;
    EXPECT_EQ(renderer().LoadShaderSPIRV(nullptr, 0, nullptr, 0), nullptr);
  }
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Failed to load shader, SPIRV is not supported in OpenGL2"});
}

TEST_F(OpenGL2Shaders, BuildFailuresAreReportedByMode) {
  const char* const brokenVertex = "void main() { gl_Position = undeclared; }\n";
  const char* const brokenPixel = "void main() { gl_FragColor = undeclared; }\n";
  // This compiles, since a shader without main is an error only at link time. It is the way to
  // reach the link report.
  const char* const pixelWithoutMain = "void helper() {}\n";
  struct Case {
    const char* vertex;
    const char* pixel;
    int mode;
    const char* message;  // its start; the driver's log follows; null: no report
  };
  // Modes 0 and 1 both report a failed build, with the link message naming both shaders. Mode 2
  // keeps quiet for all three kinds of failure, and the load still returns null.
  const Case cases[] = {
      {brokenVertex, kWhitePixel, 0, "Vertex shader \"test vertex\" (based on \"test vertex\") failed to compile: "},
      {kVertex, brokenPixel, 1, "Pixel shader \"test pixel\" (based on \"test pixel\") failed to compile: "},
      {kVertex, pixelWithoutMain, 1,
       "Vertex shader \"test vertex\" (based on \"test vertex\") and pixel shader \"test pixel\" (based on "
       "\"test pixel\") failed to link: "},
      {brokenVertex, kWhitePixel, 2, nullptr},
      {kVertex, brokenPixel, 2, nullptr},
      {kVertex, pixelWithoutMain, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixel << " mode " << c.mode);
    sink.Clear();
    renderer().shaderErrorMode = c.mode;
    EXPECT_EQ(Load(c.vertex, c.pixel), nullptr);
    const std::vector<std::string> reports = Reports();
    if (!c.message) {
      EXPECT_TRUE(reports.empty());
      EXPECT_TRUE(sink.Boxes().empty());
      continue;
    }
    ASSERT_EQ(reports.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(reports[0].rfind(std::string("E ") + c.message, 0), 0u) << reports[0];
    // The 2 stands for the "E " in front of the message. Anything beyond that length is the log,
    // whose wording differs between drivers and is not compared.
    EXPECT_GT(reports[0].size(), std::strlen(c.message) + 2);  // with the driver's log
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ("E " + sink.Boxes()[0].text, reports[0]);
  }
}

TEST_F(OpenGL2Shaders, ShortTextIsNotTakenForSpirv) {
  renderer().shaderErrorMode = 2;
  // Two characters are shorter than the four-byte mark that opens a SPIR-V module. The text is no
  // valid GLSL either, so the load fails, but mode 2 silences that failure and a report about
  // SPIR-V would stand out.
  EXPECT_EQ(Load(kVertex, "ab"), nullptr);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
