// Converting a shader pair to GLSL 4.50: version line, input and output locations (matrices take
// several), varyings matched by their declaration, uniform blocks and sampler bindings numbered
// across the pair, the colour output, texture calls, precision words, line breaks, and the two
// failures with their reports.
#include <string>
#include <vector>

#include "reports_fixture.h"
#include "vulkan/glslparser.h"
#include "core/zyrstring.h"

namespace {

using zyr::ZYRString;

// One row holds the two sources handed to the converter and the exact text expected back for each.
// A null pixelResult leaves the pixel text out of GoldenResults; the row that uses it has its
// pixel text checked in PixelCallsAndPrecision.
struct Case {
  const char* name;
  const char* vertex;
  const char* pixel;
  const char* vertexResult;
  const char* pixelResult;
};

// The results are compared byte for byte, line ends included: copied lines end in CRLF, while a
// gathered uniform block has bare LF inside. In the first row the vertex block takes binding 0 and
// is named AA, the sampler takes 1, and so the pixel block at 2 is AC, with no AB anywhere. Add
// new rows at the end, since PixelCallsAndPrecision picks its row by index 4.
const Case kCases[] = {
    {"typical pair: vertex block, pixel sampler, pixel block",
     "attribute vec3 position;\n"
     "attribute vec2 uv;\n"
     "varying vec2 uvVarying;\n"
     "uniform mat4 zyr_Ortho;\n"
     "void main()\n"
     "{\n"
     "\tgl_Position = zyr_Ortho * vec4(position,1.0);\n"
     "\tuvVarying = uv;\n"
     "}\n",
     "uniform sampler2D texture0;\n"
     "uniform vec4 tint;\n"
     "varying vec2 uvVarying;\n"
     "void main()\n"
     "{\n"
     "\tgl_FragColor = texture2D(texture0, uvVarying) * tint;\n"
     "}\n",
     "#version 450\r\n"
     "layout(location = 0) in vec3 position;\r\n"
     "layout(location = 1) in vec2 uv;\r\n"
     "layout(location = 0) out vec2 uvVarying;\r\n"
     "layout(binding = 0) uniform AA\n{\n\tmat4 zyr_Ortho;\n};\n"
     "void main()\r\n"
     "{\r\n"
     "\tgl_Position = zyr_Ortho * vec4(position,1.0);\r\n"
     "\tuvVarying = uv;\r\n"
     "}\r\n",
     "#version 450\r\n"
     "layout(binding = 1) uniform sampler2D texture0;\r\n"
     "layout(binding = 2) uniform AC\n{\n\tvec4 tint;\n};\n"
     "layout(location = 0) in vec2 uvVarying;\r\n"
     "layout(location = 0) out vec4 openglFragColor;\r\n\r\n"
     "void main()\r\n"
     "{\r\n"
     "\topenglFragColor = texture(texture0, uvVarying) * tint;\r\n"
     "}\r\n"},

    {"a mat4 input takes four locations, a mat3 varying three",
     "attribute mat4 instance;\nattribute vec3 position;\nattribute vec4 color;\n"
     "varying mat3 basis;\nvarying vec4 colorVarying;\nvoid main() {}\n",
     "varying vec4 colorVarying;\nvarying mat3 basis;\nvoid main() {}\n",
     "#version 450\r\n"
     "layout(location = 0) in mat4 instance;\r\n"
     "layout(location = 4) in vec3 position;\r\n"
     "layout(location = 5) in vec4 color;\r\n"
     "layout(location = 0) out mat3 basis;\r\n"
     "layout(location = 3) out vec4 colorVarying;\r\n"
     "void main() {}\r\n",
     "#version 450\r\n"
     "layout(location = 3) in vec4 colorVarying;\r\n"
     "layout(location = 0) in mat3 basis;\r\n"
     "void main() {}\r\n"},

    {"uniform lines gather into one block where the first stood; tabs and precision words go",
     "\t#version 110\n"
     "uniform float a;\n"
     "attribute vec3 position;\n"
     "\tuniform highp vec2 b;\n"
     "uniform mat2 c[3];\n"
     "void main() {}\n",
     "void main() {}\n",
     "\t#version 450\r\n"
     "layout(binding = 0) uniform AA\n{\n\tfloat a;\n\tvec2 b;\n\tmat2 c[3];\n};\n"
     "layout(location = 0) in vec3 position;\r\n"
     "void main() {}\r\n",
     "#version 450\r\n"
     "void main() {}\r\n"},

    {"CRLF input, empty lines, any version number",
     "#version 120\r\n\r\n\r\nattribute vec3 position;\r\n\n\nvoid main()\r\n{\r\n}\r\n",
     "#version 300 es\r\nvoid main() {}",
     "#version 450\r\n"
     "layout(location = 0) in vec3 position;\r\n"
     "void main()\r\n"
     "{\r\n"
     "}\r\n",
     "#version 450\r\n"
     "void main() {}\r\n"},

    {"texture calls in any case and spacing; precision statements become highp",
     "varying vec2 uvVarying;\nvoid main() {}\n",
     "precision mediump float;\n"
     "precision lowp int;\n"
     "uniform mediump sampler2D texture0;\n"
     "varying highp vec2 uvVarying;\n"
     "void main()\n"
     "{\n"
     "    vec4 a = texture2D (texture0, uvVarying);\n"
     "    vec4 b = TEXTURE2D(texture0, uvVarying) + Texture2DLod(texture0, uvVarying, 0.0);\n"
     "    vec4 c = texture2DLod (texture0, uvVarying, 1.0);\n"
     "}\n",
     "#version 450\r\n"
     "layout(location = 0) out vec2 uvVarying;\r\n"
     "void main() {}\r\n",
     nullptr},

    {"a pixel shader that writes no colour gets no colour output; its own outputs come first",
     "varying vec2 uvVarying;\nvoid main() {}\n",
     "attribute vec4 extra;\nvarying vec2 uvVarying;\nvoid main()\n{\n\textra = vec4(uvVarying, 0.0, 1.0);\n}\n",
     "#version 450\r\n"
     "layout(location = 0) out vec2 uvVarying;\r\n"
     "void main() {}\r\n",
     "#version 450\r\n"
     "layout(location = 0) out vec4 extra;\r\n"
     "layout(location = 0) in vec2 uvVarying;\r\n"
     "void main()\r\n"
     "{\r\n"
     "\textra = vec4(uvVarying, 0.0, 1.0);\r\n"
     "}\r\n"},

    {"with its own output, the colour output takes the next location",
     "void main() {}\n",
     "attribute vec4 extra;\nvoid main()\n{\n\tgl_FragColor = extra;\n}\n",
     "#version 450\r\n"
     "void main() {}\r\n",
     "#version 450\r\n"
     "layout(location = 0) out vec4 extra;\r\n"
     "layout(location = 1) out vec4 openglFragColor;\r\n\r\n"
     "void main()\r\n"
     "{\r\n"
     "\topenglFragColor = extra;\r\n"
     "}\r\n"},
};

using Converter = zyrtest::ReportsTest;

// A row passes only if the conversion succeeds, the text matches and nothing was reported, so a
// warning on good input fails the test too.
TEST_F(Converter, GoldenResults) {
  for (const Case& c : kCases) {
    // The trace puts the row's name into the failure message, which would otherwise show only the
    // texts.
    SCOPED_TRACE(c.name);
    ZYRString vertex, pixel;
    // ASSERT leaves the whole test, so the rows after a failed conversion are not run; a mere text
    // mismatch lets the loop go on.
    ASSERT_TRUE(zyr::ConvertToGLSL450(c.vertex, c.pixel, vertex, pixel, "v", "p"));
    EXPECT_STREQ(vertex.GetStr(), c.vertexResult);
    // EXPECT_STREQ takes a null pointer as different from every string, so a row without a pixel
    // text has to skip the comparison.
    if (c.pixelResult) {
      EXPECT_STREQ(pixel.GetStr(), c.pixelResult);
    }
    EXPECT_EQ(Reports(), std::vector<std::string>{});
  }
}

// Row 4 gets its own test because its pixel text covers many call spellings at once. The index
// ties this test to the order of kCases.
TEST_F(Converter, PixelCallsAndPrecision) {
  ZYRString vertex, pixel;
  ASSERT_TRUE(zyr::ConvertToGLSL450(kCases[4].vertex, kCases[4].pixel, vertex, pixel, "v", "p"));
  // Both precision statements stay but turn to highp, whereas the words mediump and highp inside
  // declarations vanish. The blank between a call's name and its bracket goes as well: "texture2D
  // (texture0" becomes "texture(texture0". The shader writes only local variables, so no colour
  // output is declared.
  EXPECT_STREQ(pixel.GetStr(),
               "#version 450\r\n"
               "precision highp float;\r\n"
               "precision highp int;\r\n"
               "layout(binding = 0) uniform sampler2D texture0;\r\n"
               "layout(location = 0) in vec2 uvVarying;\r\n"
               "void main()\r\n"
               "{\r\n"
               "    vec4 a = texture(texture0, uvVarying);\r\n"
               "    vec4 b = texture(texture0, uvVarying) + textureLod(texture0, uvVarying, 0.0);\r\n"
               "    vec4 c = textureLod(texture0, uvVarying, 1.0);\r\n"
               "}\r\n");
}

// Samplers and blocks share one count, so block names run AA ... AZ, BA with the bindings.
TEST_F(Converter, BlockNamesAndBindingsRunOnAcrossThePair) {
  // The thirteen samplers t0 to t12 take bindings 0 to 12, which leaves 13 for the vertex block.
  std::string vertexText = "#version 110\n";
  for (int i = 0; i < 13; ++i) vertexText += "uniform sampler2D t" + std::to_string(i) + ";\n";
  vertexText += "uniform float a;\nvoid main() {}\n";
  // The pixel count carries on after the vertex block, so t13 to t25 take bindings 14 to 26 and
  // the pixel block gets 27.
  std::string pixelText = "#version 110\n";
  for (int i = 13; i < 26; ++i) pixelText += "uniform sampler2D t" + std::to_string(i) + ";\n";
  pixelText += "uniform float b;\nvoid main() {}\n";
  ZYRString vertex, pixel;
  ASSERT_TRUE(zyr::ConvertToGLSL450(vertexText.c_str(), pixelText.c_str(), vertex, pixel, "v", "p"));
  // Binding 13 gives the letters A and N, N being letter 13 when A counts as 0.
  EXPECT_NE(std::string(vertex.GetStr()).find("layout(binding = 13) uniform AN\n{\n\tfloat a;\n};\n"),
            std::string::npos);
  // Sampler t25 stands at 26 and not 25, because the vertex block used up one number in between.
  // It also takes the number that would have named a block BA.
  EXPECT_NE(std::string(pixel.GetStr()).find("layout(binding = 26) uniform sampler2D t25;\r\n"), std::string::npos);
  // 27 is one full alphabet of 26 plus 1, hence B followed by B.
  EXPECT_NE(std::string(pixel.GetStr()).find("layout(binding = 27) uniform BB\n{\n\tfloat b;\n};\n"),
            std::string::npos);
}

// Builds a shader text with count vec4 declarations, v0 upwards, each of which fills one location.
// The empty main is enough because the text is only converted here.
std::string Varyings(int count, const char* keyword) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(keyword) + " vec4 v" + std::to_string(i) + ";\n";
  return text + "void main() {}\n";
}

// Tests both sides of the limit. Each Reports() call is expected to give only what came in since
// the call before, so the checks must stay next to the conversions they belong to.
TEST_F(Converter, ThirtyTwoVaryingsConvertAThirtyThirdFails) {
  ZYRString vertex, pixel;
  const std::string pixel32 = Varyings(32, "varying");
  EXPECT_TRUE(zyr::ConvertToGLSL450(Varyings(32, "varying").c_str(), pixel32.c_str(), vertex, pixel, "v", "p"));
  // With 32 varyings the last one lands on location 31, the highest that fits.
  EXPECT_NE(std::string(pixel.GetStr()).find("layout(location = 31) in vec4 v31;\r\n"), std::string::npos);
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  // The pixel side keeps its 32 varyings, all of which the vertex side declares, so the count in
  // the vertex shader is the only thing left to fail.
  EXPECT_FALSE(zyr::ConvertToGLSL450(Varyings(33, "varying").c_str(), pixel32.c_str(), vertex, pixel, "v", "p"));
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Vertex shader \"v\" varyings exceed limit of 32 vec4"});
  // A matrix takes its columns from the same limit.
  EXPECT_FALSE(zyr::ConvertToGLSL450(("varying mat4 m;\n" + Varyings(29, "varying")).c_str(), "", vertex, pixel,
                                     nullptr, nullptr));
  // The mat4 takes four locations and the 29 vectors bring the total to 33, one too many, although
  // only 30 varyings are declared. Null shader names show up in the report as "Unknown".
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Vertex shader \"Unknown\" varyings exceed limit of 32 vec4"});
}

// The match is made on the text after the keyword, up to and including the semicolon, not on
// parsed types and names.
TEST_F(Converter, PixelVaryingMustRepeatAVertexOutputExactly) {
  struct Mismatch {
    const char* pixel;
    const char* report;
  };
  // The rows differ from "vec2 uvVarying;" by one extra space, by a name that is only the
  // beginning of the right one, and by the type alone.
  const Mismatch cases[] = {
      {"varying vec2  uvVarying;\n",
       "E Pixel shader \"p\" has varying \"vec2  uvVarying;\" that does not exist in the vertex shader"},
      {"varying vec2 uv;\n", "E Pixel shader \"p\" has varying \"vec2 uv;\" that does not exist in the vertex shader"},
      {"varying vec3 uvVarying;\n",
       "E Pixel shader \"p\" has varying \"vec3 uvVarying;\" that does not exist in the vertex shader"},
  };
  for (const Mismatch& c : cases) {
    ZYRString vertex, pixel;
    // The name given for the pixel shader, "p", has to appear in the report, as the fault is found
    // on that side.
    EXPECT_FALSE(zyr::ConvertToGLSL450("varying vec2 uvVarying;\nvoid main() {}\n", c.pixel, vertex, pixel, "v", "p"));
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
  }
}

}  // namespace
