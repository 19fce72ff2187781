// Reflection without a device: inputs, blocks, members and samplers agree with spirv-cross for the
// built-in shaders and for shaders written with their own layouts; blocks start at the device's
// alignment; names go to engine constants, built-in locations, texture stages or the uniform map;
// shadow maps win their stages; refusals and reports by error mode.
#include <string>
#include <vector>

#include "builtin_texts.h"
#include "reflection_fixture.h"
#include "vulkan/vulkanshaders_compile.h"
#include "core/zyrstring.h"

namespace {

using zyr::kSpirvStagePixel;
using zyr::kSpirvStageVertex;
using zyr::VulkanUniformBlock;
using zyrtest::CompileStage;

// It has one input and no uniforms, so in the tests that pair it with a pixel shader, blocks and
// samplers come from the pixel side alone.
const char* const kVertex450 =
    "#version 450\nlayout(location = 0) in vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";

// SPIR-V without its OpName and OpMemberName instructions.
std::vector<uint32_t> StripNames(const std::vector<uint32_t>& words) {
  // The five header words are copied as they are; instructions begin at word 5.
  std::vector<uint32_t> out(words.begin(), words.begin() + 5);
  for (size_t i = 5; i < words.size();) {
    // An instruction's first word holds its length in words in the upper half and its opcode in
    // the lower. 0x00040005 is an OpName of four words, which is left out and stepped over as a
    // whole.
    const uint32_t count = words[i] >> 16;
    const uint32_t opcode = words[i] & 0xFFFF;
    if (opcode != 5 && opcode != 6) out.insert(out.end(), words.begin() + long(i), words.begin() + long(i + count));
    // A length of zero would keep the loop on the same word for ever, so it moves on by at least
    // one.
    i += count ? count : 1;
  }
  return out;
}

using Reflection = zyrtest::ReflectionTest;

// Reports are read once after the loop, so a message from any of the shaders fails the test at the
// end.
TEST_F(Reflection, BuiltInShadersAgreeWithSpirvCross) {
  for (size_t i = 0; i < zyrtest::kBuiltInCount; ++i) {
    const zyrtest::BuiltIn& builtIn = zyrtest::kBuiltIns[i];
    SCOPED_TRACE(builtIn.name);
    ASSERT_TRUE(ReflectPair(builtIn.vertex.c_str(), builtIn.pixel));
    ExpectMatchesOracle(pair_.vertex, VulkanUniformBlock::kVertex);
    // A built-in may come without a pixel module, and then there is nothing to compare for that
    // stage.
    if (!pair_.pixel.empty()) ExpectMatchesOracle(pair_.pixel, VulkanUniformBlock::kPixel);
  }
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// These texts carry their own set, binding and offset qualifiers, so they go straight to
// CompileStage as GLSL 4.50. ReflectPair is for texts written with attribute, varying and
// gl_FragColor.
TEST_F(Reflection, OwnLayoutsAgreeWithSpirvCross) {
  const char* const pixels[] = {
      // Members of every supported type, arrays, and a first member at an explicit offset.
      "#version 450\n"
      "layout(set = 0, binding = 3) uniform Values { layout(offset = 16) vec4 tint; mat3 m; float f[3]; "
      "mat2 m2[2]; vec2 v2; vec3 v3; float last; };\n"
      "layout(set = 0, binding = 1) uniform sampler2D texture0;\n"
      "layout(location = 0) out vec4 color;\n"
      "void main() { color = texture(texture0, v2) * tint + f[1] + m2[1][0].x + last; }\n",
      // Set 1 alone: set 0 stands empty before it.
      "#version 450\n"
      "layout(set = 1, binding = 0) uniform Later { vec4 a; };\n"
      "layout(location = 0) out vec4 color;\n"
      "void main() { color = a; }\n",
  };
  for (const char* pixel : pixels) {
    SCOPED_TRACE(pixel);
    const std::vector<uint32_t> vertex = CompileStage(kSpirvStageVertex, kVertex450);
    const std::vector<uint32_t> words = CompileStage(kSpirvStagePixel, pixel);
    ASSERT_TRUE(Reflect(vertex, words));
    ExpectMatchesOracle(vertex, VulkanUniformBlock::kVertex);
    ExpectMatchesOracle(words, VulkanUniformBlock::kPixel);
  }
  // The checks from here on see the second shader only, because every Reflect call throws away the
  // one before. Set 0 has to exist although it is empty, since sets are indexed by their number.
  EXPECT_EQ(data_.setCount, 2u);
  EXPECT_EQ(data_.sets[0].blockCount + data_.sets[0].samplerCount, 0u);
  EXPECT_EQ(layouts_[0].size(), 0u);
  // A location packs the set number from bit 12 upwards and the member's index below it: set 1,
  // member 0 gives 4096.
  EXPECT_EQ(shader_->FindUniform("a"), 1 << 12);
}

// Checks that the gap between two blocks of one set follows the alignment passed in, and that
// member offsets move along with their block.
TEST_F(Reflection, BlocksStartAtTheDeviceAlignment) {
  const char* const vertex =
      "attribute vec3 position;\nuniform mat4 zyr_World;\nuniform float scale;\n"
      "void main() { gl_Position = zyr_World * vec4(position * scale, 1.0); }\n";
  const char* const pixel = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";
  struct Case {
    uint32_t alignment;
    uint16_t pixelBlock;
    uint16_t bufferSize;
  };
  // The vertex block holds 68 bytes.
  for (const Case& c : {Case{16, 80, 96}, Case{64, 128, 192}, Case{256, 256, 512}}) {
    // The second block starts at 68 rounded up to the alignment: 80 for 16, 128 for 64, 256 for
    // 256. Its vec4 adds 16 bytes and the sum is rounded up again for the buffer: 96 stays 96, 144
    // becomes 192 and 272 becomes 512.
    SCOPED_TRACE(c.alignment);
    ASSERT_TRUE(ReflectPair(vertex, pixel, c.alignment));
    ASSERT_EQ(data_.setCount, 1u);
    ASSERT_EQ(data_.sets[0].blockCount, 2u);
    EXPECT_EQ(data_.sets[0].blocks[0].offset, 0);
    EXPECT_EQ(data_.sets[0].blocks[0].size, 68);
    EXPECT_EQ(data_.sets[0].blocks[1].offset, c.pixelBlock);
    EXPECT_EQ(data_.sets[0].bufferSize, c.bufferSize);
    // Member 2 is tint, after zyr_World and scale. Its offset counts from the start of the set's
    // buffer, so it equals the offset of its block.
    EXPECT_EQ(data_.sets[0].members[2].offset, c.pixelBlock);
  }
}

// The two shaders mix names of every kind in one set, so the expected numbers depend on the order
// of the declarations; a uniform added in the middle shifts those after it.
TEST_F(Reflection, NamesAreSortedIntoConstantsBuiltInsStagesAndTheMap) {
  const char* const vertex =
      "attribute vec3 position;\nattribute vec2 uv;\nattribute vec4 weight;\nvarying vec2 uvVarying;\n"
      "uniform mat4 zyr_Ortho;\nuniform mat4 zyr_World;\nuniform vec4 uvBounds0;\nuniform float both;\n"
      "void main() { gl_Position = zyr_Ortho * zyr_World * vec4(position, both); "
      "uvVarying = uv * uvBounds0.xy + weight.xy; }\n";
  const char* const pixel =
      "uniform sampler2D cubeMap3;\nuniform sampler2D texture15;\nuniform sampler2D other;\n"
      "varying vec2 uvVarying;\nuniform vec3 fogColor1;\nuniform vec4 textureBounds0;\nuniform vec4 custom;\n"
      "uniform float both;\n"
      "void main() { gl_FragColor = texture2D(cubeMap3, uvVarying) + texture2D(texture15, uvVarying) + "
      "texture2D(other, uvVarying) + vec4(fogColor1, both) + custom + textureBounds0; }\n";
  ASSERT_TRUE(ReflectPair(vertex, pixel));
  ASSERT_EQ(data_.setCount, 1u);
  const zyr::VulkanShaderSet& set = data_.sets[0];

  // Vertex block AA at binding 0: members 0 to 3; samplers at bindings 1 to 3; pixel block AE.
  ASSERT_EQ(set.memberCount, 8u);
  // The default is compared by address: the member points at the engine's own value, not at a
  // copy.
  EXPECT_EQ(set.members[0].defaultValue, &zyr::engineConstants.ortho);
  EXPECT_EQ(set.members[0].type, 7);
  // The entry is a packed location, and in set 0 that is just the member's index: zyr_World is
  // member 1.
  EXPECT_EQ(data_.builtinLocations[zyr::kUniformWorld], 1);
  // zyr_World has a built-in location but no default value, whereas uvBounds0 below has both.
  EXPECT_EQ(set.members[1].defaultValue, nullptr);
  EXPECT_EQ(data_.builtinLocations[zyr::kUniformUVBounds0], 2);
  EXPECT_EQ(set.members[2].defaultValue, &zyr::engineConstants.boundsDefault);
  // The vertex block fills members 0 to 3, so the pixel block begins with fogColor1 at 4, followed
  // by textureBounds0 at 5, custom at 6 and the second "both" at 7.
  EXPECT_EQ(set.members[4].defaultValue, &zyr::engineConstants.fogColor1);
  EXPECT_EQ(data_.builtinLocations[zyr::kUniformFogColor1], 4);
  EXPECT_EQ(data_.builtinLocations[zyr::kUniformTextureBounds0], 5);

  // Names taken by the engine are kept out of the map, so looking them up gives -1; only the
  // shader's own uniforms are found by name.
  EXPECT_EQ(shader_->FindUniform("zyr_Ortho"), -1);
  EXPECT_EQ(shader_->FindUniform("fogColor1"), -1);
  EXPECT_EQ(shader_->FindUniform("custom"), 6);
  // Declared in both stages: a member of each block, either found by name.
  const int32_t both = shader_->FindUniform("both");
  EXPECT_TRUE(both == 3 || both == 7) << both;

  EXPECT_EQ(set.samplerCount, 3u);
  EXPECT_EQ(std::vector<int16_t>(set.samplerBindings, set.samplerBindings + 3), (std::vector<int16_t>{1, 2, 3}));
  // A stage entry is an index into samplerBindings, not a binding: cubeMap3 is sampler 0 at
  // binding 1, texture15 is sampler 1 at binding 2.
  EXPECT_EQ(StageEntry(3), 0);
  EXPECT_EQ(StageEntry(15), 1);
  // Stages that no sampler names hold -1. The sampler "other" carries no stage number and must not
  // claim one of these.
  for (uint32_t stage : {0u, 1u, 2u, 4u, 7u, 14u}) EXPECT_EQ(StageEntry(stage), -1) << stage;

  ASSERT_EQ(shader_->m_iNumAttributes, 3u);
  // The names position and uv are recognised; weight is not, so it becomes a custom attribute and
  // is told apart by its stored name.
  EXPECT_EQ(shader_->m_pAttributes[0].kind, zyr::ZYRShaderAttribute::kPosition);
  EXPECT_EQ(shader_->m_pAttributes[1].kind, zyr::ZYRShaderAttribute::kUV);
  EXPECT_EQ(shader_->m_pAttributes[2].kind, zyr::ZYRShaderAttribute::kCustom);
  EXPECT_STREQ(shader_->m_pAttributes[2].name, "weight");
  EXPECT_EQ(shader_->m_pAttributes[2].location, 2);
  EXPECT_EQ(shader_->m_pAttributes[2].components, 4);

  ASSERT_EQ(layouts_.size(), 1u);
  // The layout gets one entry for each block or sampler: the vertex block, three samplers and the
  // pixel block, in binding order.
  ASSERT_EQ(layouts_[0].size(), 5u);
  EXPECT_EQ(layouts_[0][0].stageFlags, VK_SHADER_STAGE_VERTEX_BIT);
  EXPECT_EQ(layouts_[0][1].descriptorType, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER);
  EXPECT_EQ(layouts_[0][4].descriptorType, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER);
  EXPECT_EQ(layouts_[0][4].stageFlags, VK_SHADER_STAGE_FRAGMENT_BIT);
  // One block or sampler is enough to keep the flag clear.
  EXPECT_EQ(data_.flags & zyr::VulkanShaderData::kNothingToBind, 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// A shadow map and an ordinary texture claim the same stage. The shadow map must get it whichever
// comes first, and the clash is reported while the shader stays usable.
TEST_F(Reflection, ShadowMapWinsItsStageInEitherOrder) {
  const char* const vertex = "varying vec2 uvVarying;\nvoid main() { gl_Position = vec4(0.0); uvVarying = vec2(0.0); }\n";
  struct Case {
    const char* samplers;
    int16_t shadowIndex;
  };
  // shadowIndex is the place of shadowMap among the samplers, which follows the order of
  // declaration: 1 when texture7 comes first, otherwise 0.
  const Case cases[] = {
      {"uniform sampler2D texture7;\nuniform sampler2D shadowMap;\n", 1},
      {"uniform sampler2D shadowMap;\nuniform sampler2D texture7;\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samplers);
    const std::string pixel = std::string(c.samplers) +
                              "varying vec2 uvVarying;\nvoid main() { gl_FragColor = texture2D(texture7, uvVarying) "
                              "+ texture2D(shadowMap, uvVarying); }\n";
    ASSERT_TRUE(ReflectPair(vertex, pixel.c_str()));
    EXPECT_EQ(StageEntry(7), c.shadowIndex);
    EXPECT_EQ(Reports(), std::vector<std::string>{"E Cannot use texture stage 7, it is overriden by shadow mapping"});
  }
  // Cascade maps take their stages downwards: shadowMap2 goes to stage 6, shadowMap3 to 5 and
  // shadowMap4 to 4. As they are declared after the three textures, their sampler indices are 3, 4
  // and 5.
  const char* const cascade =
      "uniform sampler2D texture4;\nuniform sampler2D texture5;\nuniform sampler2D texture6;\n"
      "uniform sampler2D shadowMap2;\nuniform sampler2D shadowMap3;\nuniform sampler2D shadowMap4;\n"
      "varying vec2 uvVarying;\nvoid main() { gl_FragColor = texture2D(texture4, uvVarying) + texture2D(texture5, "
      "uvVarying) + texture2D(texture6, uvVarying) + texture2D(shadowMap2, uvVarying) + texture2D(shadowMap3, "
      "uvVarying) + texture2D(shadowMap4, uvVarying); }\n";
  ASSERT_TRUE(ReflectPair(vertex, cascade));
  EXPECT_EQ(StageEntry(6), 3);
  EXPECT_EQ(StageEntry(5), 4);
  EXPECT_EQ(StageEntry(4), 5);
  // The reports come in the order in which the shadow maps are met, which is why stage 6 leads.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "E Cannot use texture stage 6, it is overriden by cascade shadow mapping",
                           "E Cannot use texture stage 5, it is overriden by cascade shadow mapping",
                           "E Cannot use texture stage 4, it is overriden by cascade shadow mapping"}));
}

// Runs each faulty shader in all three error modes. The mode decides only whether the reports
// appear; whether the shader is usable must not change with it.
TEST_F(Reflection, RefusalsAndReportsByErrorMode) {
  // kMode0 reports show in mode 0 alone, kBelowMode2 in modes 0 and 1, and kEveryMode in all
  // three.
  enum Shown { kMode0, kBelowMode2, kEveryMode };
  // An empty pixel module means that the vertex stage is reflected alone, as in the rows about
  // vertex inputs.
  struct Case {
    const char* name;
    std::vector<uint32_t> vertex;
    std::vector<uint32_t> pixel;
    bool usable;
    std::vector<std::string> reports;  // in mode 0
    Shown shown;
  };
  const std::vector<uint32_t> vertex = CompileStage(kSpirvStageVertex, kVertex450);
  // Three rows share this message: a matrix input, an integer input and a location of 300, which
  // is above the 255 that a byte can hold.
  const std::string input = "E Unsupported shader vertex input, only float, vec2, vec3, vec4 are supported";
  // Each row breaks one rule, so its reports can be listed in full. In the buffer row, 4100 vec4
  // of 16 bytes make 65600 bytes, just above the limit of 65535; in the set row, 16 is the first
  // number that four bits cannot hold.
  const Case cases[] = {
      {"push constants", vertex,
       CompileStage(kSpirvStagePixel,
                    "#version 450\nlayout(push_constant) uniform P { vec4 c; };\nlayout(location = 0) out vec4 o;\n"
                    "void main() { o = c; }\n"),
       false, {"E Shader push constants are not currently supported"}, kMode0},
      // Members of other types are never uploaded; the shader stays usable whatever the mode.
      {"member types", vertex,
       CompileStage(kSpirvStagePixel,
                    "#version 450\nlayout(binding = 0) uniform B { mat2x3 m; int i; vec4 v; };\n"
                    "layout(location = 0) out vec4 o;\nvoid main() { o = v + vec4(m[0], float(i)); }\n"),
       true,
       {"E Unsupported shader variable type, only square matrices are supported",
        "E Unsupported shader variable type, only float, vec2, vec3, vec4, mat2, mat3, and mat4 are supported"},
       kBelowMode2},
      {"matrix input",
       CompileStage(kSpirvStageVertex,
                    "#version 450\nlayout(location = 0) in mat4 m;\nvoid main() { gl_Position = m[0]; }\n"),
       {}, false, {input}, kMode0},
      {"integer input",
       CompileStage(kSpirvStageVertex,
                    "#version 450\nlayout(location = 0) in ivec2 i;\nvoid main() { gl_Position = vec4(i, 0, 1); }\n"),
       {}, false, {input}, kMode0},
      {"input location beyond the attribute's byte",
       CompileStage(kSpirvStageVertex,
                    "#version 450\nlayout(location = 300) in vec4 p;\nvoid main() { gl_Position = p; }\n"),
       {}, false, {input}, kMode0},
      {"no names", StripNames(vertex), {}, false,
       {"E SPIRV shader does not contain variable names, it cannot be used by ZYR"}, kMode0},
      {"set number beyond a packed location's four bits", vertex,
       CompileStage(kSpirvStagePixel,
                    "#version 450\nlayout(set = 16, binding = 0) uniform B { vec4 v; };\n"
                    "layout(location = 0) out vec4 o;\nvoid main() { o = v; }\n"),
       false, {"E Shader descriptor set 16 is above the highest supported set 15"}, kEveryMode},
      {"uniform buffer beyond 16-bit offsets", vertex,
       CompileStage(kSpirvStagePixel,
                    "#version 450\nlayout(binding = 0) uniform B { vec4 v[4100]; };\n"
                    "layout(location = 0) out vec4 o;\nvoid main() { o = v[7]; }\n"),
       false, {"E Shader uniform buffer of set 0 exceeds 65535 bytes"}, kEveryMode},
      {"storage buffer", vertex,
       CompileStage(kSpirvStagePixel,
                    "#version 450\nlayout(binding = 0) buffer S { vec4 v; };\nlayout(location = 0) out vec4 o;\n"
                    "void main() { o = v; }\n"),
       false, {"E Shader descriptor \"S\" is not supported, only uniform blocks and samplers are supported"},
       kEveryMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty module would be refused for being empty, and the row would seem to pass without
    // testing its own fault.
    ASSERT_FALSE(c.vertex.empty());
    for (int mode : {0, 1, 2}) {
      EXPECT_EQ(Reflect(c.vertex, c.pixel, 256, mode), c.usable) << mode;
      // Mode 1 hides only the kMode0 rows, and mode 2 leaves only the kEveryMode rows. For the
      // push constants row this gives true, false, false.
      const bool shown = mode == 0 || (mode == 1 && c.shown != kMode0) || c.shown == kEveryMode;
      // The whole list is compared, so a report that slips out in a silent mode fails as well.
      // Reading it here also empties it for the next mode.
      EXPECT_EQ(Reports(), shown ? c.reports : std::vector<std::string>{}) << mode;
    }
  }
}

// The location is the packed form that FindUniform returns, so 1 means member 1 of set 0, which is
// b.
TEST_F(Reflection, MemberDefaultsAreSetByPackedLocation) {
  ASSERT_TRUE(ReflectPair("uniform vec4 a;\nuniform vec4 b;\nvoid main() { gl_Position = a + b; }\n", ""));
  zyr::ZYRShaderConstantValue value;
  zyr::SetShaderMemberDefault(&data_, 1, &value);
  // The set stores the address it was given, not a copy, so a caller must keep the value alive for
  // as long as the shader data uses it.
  EXPECT_EQ(data_.sets[0].members[1].defaultValue, &value);
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  // 3 << 12 names set 3 while only set 0 exists, and location 2 is one past the two members a and
  // b. Both calls must report and leave the data alone.
  zyr::SetShaderMemberDefault(&data_, 3 << 12, &value);
  zyr::SetShaderMemberDefault(&data_, 2, &value);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"E Invalid set index: 3", "E Invalid location index: 2 for set: 0"}));
}

// The flag is needed in both states: clear when even one uniform exists, set when neither stage
// declares a block or sampler.
TEST_F(Reflection, ShaderWithoutResourcesHasNothingToBind) {
  ASSERT_TRUE(ReflectPair(zyrtest::kBuiltIns[0].vertex.c_str(), "void main() {}\n"));
  EXPECT_EQ(data_.flags & zyr::VulkanShaderData::kNothingToBind, 0);  // zyr_invert
  // Reflect starts from cleared data, so the sets of the built-in shader above cannot leak into
  // this result.
  ASSERT_TRUE(Reflect(CompileStage(kSpirvStageVertex, kVertex450), {}));
  EXPECT_EQ(data_.flags & zyr::VulkanShaderData::kNothingToBind, zyr::VulkanShaderData::kNothingToBind);
  EXPECT_EQ(data_.setCount, 0u);
}

TEST(SpirvModule, UnreadableCodeIsRefused) {
  const std::vector<uint32_t> good = CompileStage(kSpirvStageVertex, kVertex450);
  // The modules fail at different points: no words at all, the magic number without the rest of
  // the header, a full header with a wrong magic number, and a real module cut off after seven
  // words, two past its header.
  const std::vector<std::vector<uint32_t>> bad = {
      {},
      {0x07230203},
      {0x12345678, 0x00010000, 0, 10, 0},
      std::vector<uint32_t>(good.begin(), good.begin() + 7),
  };
  zyr::SpirvReflection reflection;
  for (const std::vector<uint32_t>& words : bad)
    EXPECT_FALSE(zyr::ReflectSpirvModule(words.data(), uint32_t(words.size()), reflection)) << words.size();
  // The same reflection object has been through all the failed calls, so this also shows that a
  // refusal leaves it fit for use.
  EXPECT_TRUE(zyr::ReflectSpirvModule(good.data(), uint32_t(good.size()), reflection));
}

using SpirvCode = zyrtest::ReportsTest;

// Gives the module that both tests below start from, with two inputs, an output, a matrix and an
// array. DamagedModuleNeverReachesTheReflection relies on its exact bytes, so a change to this
// text means finding new offsets there.
std::vector<uint32_t> SeedModule() {
  return CompileStage(kSpirvStageVertex,
                      "#version 450\n"
                      "layout(location = 0) in vec3 position;\n"
                      "layout(location = 1) in vec2 uv;\n"
                      "layout(location = 0) out vec2 uvOut;\n"
                      "layout(binding = 0) uniform AA { mat4 zyr_Ortho; vec4 tint[3]; };\n"
                      "void main() { gl_Position = zyr_Ortho * vec4(position, 1.0) + tint[1]; uvOut = uv; }\n");
}

// The checks are tried one after another: the magic number, then the size, then the validator.
// Every row passes the stages before the one it is meant to fail.
TEST_F(SpirvCode, MagicSizeAndValidityAreChecked) {
  const std::vector<uint32_t> module = SeedModule();
  const uint32_t bytes = uint32_t(module.size() * 4);
  // A header with the right magic number and a whole number of words but no instructions gets past
  // the first two checks, so only the validator can refuse it.
  const uint32_t header[] = {0x07230203, 0x00010000, 0, 1, 0};
  const uint32_t text[] = {0x73726576, 0x206e6f69};  // "version "
  const std::string notGlsl = "E LoadShaderSPIRV() does not support GLSL shaders, use LoadShader() instead";
  struct Case {
    const uint32_t* code;
    uint32_t bytes;
    std::string report;
  };
  // Two bytes are too few to hold the magic number, so that row is reported as GLSL and not as a
  // bad size, even though 2 is no multiple of 4. A null pointer gets the same report, whatever
  // size comes with it.
  const Case cases[] = {
      {module.data(), bytes, ""},
      {module.data(), bytes - 2, "E LoadShaderSPIRV() pixel code size " + std::to_string(bytes - 2) +
                                     " is not a multiple of 4 bytes"},
      {module.data(), 2, notGlsl},
      {text, 8, notGlsl},
      {nullptr, 20, notGlsl},
      {header, 20, "E LoadShaderSPIRV() pixel code is not valid SPIR-V: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The return value must agree with the report: true exactly when none is expected.
    EXPECT_EQ(zyr::CheckSpirvCode(c.code, c.bytes, "pixel"), c.report.empty());
    const std::vector<std::string> reports = Reports();
    if (c.report.empty()) {
      EXPECT_EQ(reports, std::vector<std::string>{});
    } else {
      // Stops here if the list is empty, since the next line reads its first entry.
      ASSERT_EQ(reports.size(), 1u);
      // Only the beginning is compared, because the validator's own words follow the colon in the
      // last row.
      EXPECT_EQ(reports[0].substr(0, c.report.size()), c.report);
    }
  }
}

// Seven bytes changed in a module by the fuzzer made the reflection library crash.
TEST_F(SpirvCode, DamagedModuleNeverReachesTheReflection) {
  std::vector<uint32_t> module = SeedModule();
  // The offsets below fit only this exact module. If the compiler builds another one, the size
  // will most likely differ, and the test stops here instead of changing unrelated bytes.
  ASSERT_EQ(module.size() * 4, 1468u);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(module.data());
  // Each pair is a byte offset and its new value. The header's 20 bytes, with the magic number,
  // stay untouched and the size does not change, so the refusal has to come from the validity
  // check.
  const std::pair<size_t, uint8_t> changes[] = {{45, 0x32},  {46, 0x32},  {47, 0x35}, {847, 0xFC},
                                                {1361, 0x8F}, {1401, 0x40}, {1464, 0x37}};
  for (const auto& [offset, value] : changes) bytes[offset] = value;
  // CheckSpirvCode is the gate in front of ReflectSpirvModule. The test stops at the gate and does
  // not reflect the damaged words itself.
  EXPECT_FALSE(zyr::CheckSpirvCode(module.data(), uint32_t(module.size() * 4), "vertex"));
  ASSERT_EQ(Reports().size(), 1u);
}

}  // namespace
