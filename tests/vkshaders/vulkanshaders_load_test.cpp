// Loading shaders the Vulkan way on a stand-in device that hands out handles: user texts converted
// or taken with their own layouts, SPIR-V, lighting bases, the built-in and generated shaders, the
// failure reports by error mode, and every device object destroyed with its shader data.
#include <string>
#include <vector>

#include "reports_fixture.h"
#include "spirv_tools.h"
#include "vulkan/vulkanshaders.h"
#include "vulkan/vulkanshaders_compile.h"
#include "zyrshader.h"

namespace {

using zyr::VulkanBuiltIn;
using zyr::VulkanShaderData;
using zyr::VulkanShaders;
using zyr::ZYRShader;

// The stand-in device: counts live objects, and fails the kind of creation a test asks for.
struct StandInDevice {
  // The first three values index the arrays below; kKinds is their count and gives the arrays
  // their size.
  enum Kind { kModule, kSetLayout, kPipelineLayout, kKinds };
  static inline int live[kKinds] = {};
  static inline bool fail[kKinds] = {};
  // Starts at 1 so that a created handle never equals VK_NULL_HANDLE, which the tests compare
  // against.
  static inline uintptr_t nextHandle = 1;

  template <class Handle>
  static VkResult Create(Kind kind, Handle* out) {
    // A refused creation returns before the count rises and leaves the output handle unwritten.
    // This result has the value -2, the number that the layout failure reports in the tests end
    // with.
    if (fail[kind]) return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    ++live[kind];
    *out = reinterpret_cast<Handle>(nextHandle++);
    return VK_SUCCESS;
  }
  static VKAPI_ATTR VkResult VKAPI_CALL CreateModule(VkDevice, const VkShaderModuleCreateInfo* info,
                                                     const VkAllocationCallbacks*, VkShaderModule* out) {
    // Vulkan takes the code size in bytes and requires whole 32-bit words; the first word must be
    // the SPIR-V magic number. The check runs for each module the loader creates, so every test
    // that builds a shader covers it.
    EXPECT_EQ(info->codeSize % 4, 0u);
    EXPECT_EQ(info->pCode[0], 0x07230203u);
    return Create(kModule, out);
  }
  static VKAPI_ATTR VkResult VKAPI_CALL CreateSetLayout(VkDevice, const VkDescriptorSetLayoutCreateInfo*,
                                                        const VkAllocationCallbacks*, VkDescriptorSetLayout* out) {
    return Create(kSetLayout, out);
  }
  static VKAPI_ATTR VkResult VKAPI_CALL CreatePipelineLayout(VkDevice, const VkPipelineLayoutCreateInfo* info,
                                                             const VkAllocationCallbacks*, VkPipelineLayout* out) {
    // Set layouts have to exist before the pipeline layout that refers to them, so a null entry
    // here means the loader went on after a failure or built them in the wrong order.
    for (uint32_t i = 0; i < info->setLayoutCount; ++i) EXPECT_NE(info->pSetLayouts[i], VK_NULL_HANDLE);
    return Create(kPipelineLayout, out);
  }
  // Destruction only lowers the count of its kind. A missing call leaves the total above zero and
  // a surplus one pushes it below, and both show up in TearDown.
  static VKAPI_ATTR void VKAPI_CALL DestroyModule(VkDevice, VkShaderModule, const VkAllocationCallbacks*) {
    --live[kModule];
  }
  static VKAPI_ATTR void VKAPI_CALL DestroySetLayout(VkDevice, VkDescriptorSetLayout, const VkAllocationCallbacks*) {
    --live[kSetLayout];
  }
  static VKAPI_ATTR void VKAPI_CALL DestroyPipelineLayout(VkDevice, VkPipelineLayout, const VkAllocationCallbacks*) {
    --live[kPipelineLayout];
  }
};

class VulkanShaderLoading : public zyrtest::ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    device_.createShaderModule = &StandInDevice::CreateModule;
    device_.destroyShaderModule = &StandInDevice::DestroyModule;
    device_.createDescriptorSetLayout = &StandInDevice::CreateSetLayout;
    device_.destroyDescriptorSetLayout = &StandInDevice::DestroySetLayout;
    device_.createPipelineLayout = &StandInDevice::CreatePipelineLayout;
    device_.destroyPipelineLayout = &StandInDevice::DestroyPipelineLayout;
    // The flags are static and would outlast a test that left one set, making creations fail in
    // the next test.
    for (bool& f : StandInDevice::fail) f = false;
  }
  void TearDown() override {
    // Newest first: a lighting variant goes before the base that owns it.
    for (auto shader = kept_.rbegin(); shader != kept_.rend(); ++shader) Delete(*shader);
    // Deleting a shader only detaches its data, so the device objects are still alive until this
    // call.
    shaders_.DestroyAll();
    // Checked before the base TearDown, which removes the report callbacks, so they are in place
    // during all of the clean-up above.
    EXPECT_EQ(Live(), 0);
    ReportsTest::TearDown();
  }

  static int Live() {
    // The three indexes are the module, set layout and pipeline layout kinds.
    return StandInDevice::live[0] + StandInDevice::live[1] + StandInDevice::live[2];
  }
  // Null is passed through but not recorded, so a load can be wrapped directly and its result
  // asserted afterwards.
  ZYRShader* Keep(ZYRShader* shader) {
    if (shader) kept_.push_back(shader);
    return shader;
  }
  // The loader has to let go of the shader while the object still exists; freeing it first would
  // leave DeleteShader with a dangling pointer.
  void Delete(ZYRShader* shader) {
    shaders_.DeleteShader(shader);
    delete shader;
  }
  static VulkanShaderData* Data(const ZYRShader* shader) {
    return static_cast<VulkanShaderData*>(shader->m_pRendererData);
  }

  // Declared ahead of shaders_, which is initialised from device_ and errorMode_. Members are
  // constructed in declaration order, so moving shaders_ up would hand it objects not yet
  // initialised. SetUp fills the function table and tests change errorMode_ after the loader is
  // constructed, and it is expected to see both changes.
  zyr::VulkanShaderDevice device_;
  int32_t errorMode_ = 0;
  VulkanShaders shaders_{device_, errorMode_};
  std::vector<ZYRShader*> kept_;
};

// An engine-dialect pair without layouts. The varying uvVarying is written the same way in both
// texts, which the converter needs to match the two stages; zyr_Ortho, tint and texture0 give
// reflection something to find.
const char* const kVertex =
    "attribute vec3 position;\nvarying vec2 uvVarying;\nuniform mat4 zyr_Ortho;\n"
    "void main() { gl_Position = zyr_Ortho * vec4(position, 1.0); uvVarying = position.xy; }\n";
const char* const kPixel =
    "precision mediump float;\nuniform sampler2D texture0;\nuniform highp vec4 tint;\nvarying vec2 uvVarying;\n"
    "void main() { gl_FragColor = texture2D(texture0, uvVarying) * tint; }\n";

TEST_F(VulkanShaderLoading, EngineDialectIsConvertedCompiledAndReflected) {
  ZYRShader* shader = Keep(shaders_.LoadShader(kVertex, kPixel, "v", "p"));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->m_iFlags, ZYRShader::kUserShader | ZYRShader::kValid);
  // The precision qualifiers of kPixel must be gone from the source that the shader keeps.
  EXPECT_EQ(std::string(shader->m_sPixelSource.GetStr()).find("mediump"), std::string::npos);
  const VulkanShaderData* data = Data(shader);
  ASSERT_NE(data, nullptr);
  // This is the only shader loaded so far, so the loader's list has to start with its data.
  EXPECT_EQ(shaders_.first, data);
  EXPECT_NE(data->vertexModule, VK_NULL_HANDLE);
  EXPECT_NE(data->pipelineLayout, VK_NULL_HANDLE);
  EXPECT_EQ(data->vertexCodeSize % 4, 0u);
  // The uniforms of both stages and the sampler are expected to share one descriptor set, which is
  // why the live count below includes a single set layout.
  EXPECT_EQ(data->setCount, 1u);
  EXPECT_EQ(data->samplerCount, 1u);
  EXPECT_EQ(Live(), 4);  // two modules, one set layout, one pipeline layout
  EXPECT_GE(shader->FindUniform("tint"), 0);

  zyr::ZYRShaderConstantValue value;
  shaders_.SetShaderConstant(shader, uint32_t(shader->FindUniform("tint")), &value);
  // Comparing addresses shows that the data refers to the caller's value instead of copying it.
  // The value therefore has to outlive that use, and here it stays in scope until the shader is
  // gone.
  EXPECT_EQ(data->sets[0].members[1].defaultValue, &value);
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  // Deleting detaches the data at once; the device objects go when no binding refers to it.
  kept_.clear();
  // The shader was taken off kept_ just before, otherwise TearDown would delete it a second time.
  Delete(shader);
  EXPECT_EQ(Live(), 4);
  shaders_.DestroyDeleted();
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(shaders_.first, nullptr);
}

TEST_F(VulkanShaderLoading, OwnLayoutsAndSpirvAreTakenAsTheyAre) {
  // Both texts bring their own version line and layouts, so they can go straight to the compiler.
  // The same texts are compiled below by CompileStage and loaded again as SPIR-V.
  const char* const vertex =
      "#version 450\nlayout(location = 0) in vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
  const char* const pixel =
      "#version 450\nlayout(location = 0) out vec4 color;\nlayout (binding = 0) uniform B { vec4 tint; };\n"
      "void main() { color = tint; }\n";
  ZYRShader* shader = Keep(shaders_.LoadShader(vertex, pixel, "v", "p"));
  ASSERT_NE(shader, nullptr);
  EXPECT_GE(shader->FindUniform("tint"), 0);

  const std::vector<uint32_t> vertexCode = zyrtest::CompileStage(zyr::kSpirvStageVertex, vertex);
  const std::vector<uint32_t> pixelCode = zyrtest::CompileStage(zyr::kSpirvStagePixel, pixel);
  // The loader takes sizes in bytes while the vectors count 32-bit words, hence the factor of
  // four.
  ZYRShader* spirv = Keep(shaders_.LoadShaderSPIRV(vertexCode.data(), uint32_t(vertexCode.size() * 4),
                                                   pixelCode.data(), uint32_t(pixelCode.size() * 4)));
  ASSERT_NE(spirv, nullptr);
  // There is no source text to keep for such a shader, so the source holds this marker.
  EXPECT_STREQ(spirv->m_sVertexSource.GetStr(), "SPIRV");
  EXPECT_EQ(spirv->m_iFlags, ZYRShader::kUserShader | ZYRShader::kValid);
  EXPECT_EQ(Data(spirv)->pixelCodeSize, pixelCode.size() * 4);
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  // A valid vertex module is paired with GLSL text passed as words, so the refusal must come from
  // looking at the pixel code. The 40 bytes stay within the text.
  EXPECT_EQ(shaders_.LoadShaderSPIRV(vertexCode.data(), uint32_t(vertexCode.size() * 4),
                                     reinterpret_cast<const uint32_t*>(pixel), 40),
            nullptr);
  EXPECT_EQ(Reports(),
            std::vector<std::string>{"E LoadShaderSPIRV() does not support GLSL shaders, use LoadShader() instead"});
  // The first four bytes are the SPIR-V magic number 0x07230203 in little-endian order, and the
  // final zero ends the array as a C string. That is enough to be recognised as SPIR-V in a call
  // meant for text.
  const char spirvText[] = {0x03, 0x02, 0x23, 0x07, 0x00};
  EXPECT_EQ(shaders_.LoadShader(kVertex, spirvText, "v", "p"), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "E LoadShader() does not support SPIRV shaders, use LoadShaderSPIRV() instead"});
}

TEST_F(VulkanShaderLoading, LightingBaseIsKeptUncompiledUnlessItHasLayouts) {
  // Declaring ApplyFog is what marks this text as a lighting base: the load succeeds with the
  // kApplyFog flag set, but no renderer data is made, as the body is only compiled later as part
  // of a variant.
  const char* const fog = "vec3 ApplyFog( vec3 color, vec3 pointPos );\nvoid main() {}\n";
  ZYRShader* base = Keep(shaders_.LoadShader(kVertex, fog, "v", "p"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->m_iFlags, ZYRShader::kUserShader | ZYRShader::kApplyFog | ZYRShader::kValid);
  EXPECT_EQ(base->m_pRendererData, nullptr);

  // The same pixel text with a vertex text that sets a location is refused, since the engine has
  // to assign the layouts itself for these functions.
  EXPECT_EQ(shaders_.LoadShader("layout(location = 0) in vec3 position;\nvoid main() {}\n", fog, "v", "p"), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "E Failed to load shader, defining variable layout locations and bindings is not "
                           "compatible with the functions GetVSLighting, GetPSLighting, and ApplyFog. You can leave "
                           "out the layout locations and bindings and ZYR will define them internally"});
  // Neither the base nor the refused pair may have created a device object.
  EXPECT_EQ(Live(), 0);
}

TEST_F(VulkanShaderLoading, FailuresAreReportedByErrorMode) {
  // One way for a load to fail, with the reports expected in each error mode. Compile and module
  // failures fall silent in mode 2, while converter, set layout and pipeline layout failures are
  // reported in all three modes.
  struct Case {
    const char* name;
    const char* vertex;
    const char* pixel;
    int failingDevice;  // -1 none
    std::vector<std::string> mode1;  // modes 0 and 1
    std::vector<std::string> mode2;
  };
  // The loader adds this line after the converter's own report, so a converter failure gives two
  // entries in this order.
  const std::string layoutFailure = "E Failed to add layout definitions to shader";
  const Case cases[] = {
      {"compile error", "varying vec2 uvVarying;\nvoid main() { gl_Position = undeclared; }\n", kPixel, -1,
       {"E Failed to convert vertex \"v\" (based on \"v\") shader to SPIRV: ERROR: glsl:3: 'undeclared' : "
        "undeclared identifier \nERROR: glsl:3: 'assign' :  cannot convert from ' temp float' to ' gl_Position "
        "4-component vector of float Position'\nERROR: glsl:3: '' : compilation terminated \nERROR: 3 compilation "
        "errors.  No code generated.\n\n"},
       {}},
      {"pixel without main", kVertex, "uniform vec4 tint;\n", -1,
       {"E Failed to convert pixel \"p\" (based on \"p\") shader to SPIRV: Unknown error"}, {}},
      {"converter failure", kVertex, "varying vec2  uvVarying;\nvoid main() {}\n", -1,
       {"E Pixel shader \"p\" has varying \"vec2  uvVarying;\" that does not exist in the vertex shader",
        layoutFailure},
       {"E Pixel shader \"p\" has varying \"vec2  uvVarying;\" that does not exist in the vertex shader",
        layoutFailure}},
      {"module", kVertex, kPixel, StandInDevice::kModule, {"E Failed to compile SPIRV code from vertex shader"}, {}},
      {"set layout", kVertex, kPixel, StandInDevice::kSetLayout,
       {"E Failed to create descriptor layout: -2"}, {"E Failed to create descriptor layout: -2"}},
      {"pipeline layout", kVertex, kPixel, StandInDevice::kPipelineLayout,
       {"E Failed to create pipeline layout: -2"}, {"E Failed to create pipeline layout: -2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.failingDevice >= 0) StandInDevice::fail[c.failingDevice] = true;
    // Each case is loaded three times on the same loader, so a failed load must not leave anything
    // behind that changes the next attempt.
    for (int mode : {0, 1, 2}) {
      errorMode_ = mode;
      EXPECT_EQ(shaders_.LoadShader(c.vertex, c.pixel, "v", "p"), nullptr);
      // Reports() empties the list as it returns it, so each mode is compared with its own reports
      // only.
      EXPECT_EQ(Reports(), mode < 2 ? c.mode1 : c.mode2) << mode;
    }
    // Cleared within the loop so that the next case fails for its own reason.
    if (c.failingDevice >= 0) StandInDevice::fail[c.failingDevice] = false;
    // A load can fail with objects already made: set layouts exist by the time the pipeline layout
    // is refused. These must be released too, bringing the count back to zero for each case.
    shaders_.DestroyDeleted();
    EXPECT_EQ(Live(), 0);
  }
}

TEST_F(VulkanShaderLoading, StepsRefuseWhatTheyCannotDo) {
  ZYRShader shader;
  // 7 is not a stage the loader knows. In mode 0 that is reported, and in mode 1 the same call
  // below is silent, unlike the load failures above, where modes 0 and 1 report alike.
  shaders_.InternalCompileShader(&shader, 7);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Unrecognised shader type: 7"});
  EXPECT_EQ(shader.m_iFlags & ZYRShader::kValid, 0u);
  errorMode_ = 1;
  ZYRShader quiet;
  shaders_.InternalCompileShader(&quiet, 7);
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  ZYRShader* loaded = Keep(shaders_.LoadShader(kVertex, kPixel, "v", "p"));
  ASSERT_NE(loaded, nullptr);
  // LoadShader has already enumerated the resources, so a second pass is refused instead of
  // replacing the descriptor data. This is reported although errorMode_ is still 1.
  shaders_.InternalEnumerateShaderResources(loaded);
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "E InternalEnumerateShaderResources called on a shader that already has descriptor data"});
  // These two live on the stack and were never passed to Keep, so the loader must release them
  // here, and without the delete that the fixture's Delete would add.
  for (ZYRShader* s : {&shader, &quiet}) shaders_.DeleteShader(s);
}

TEST_F(VulkanShaderLoading, BuiltInShadersAreBuiltWithTheirNames) {
  struct Case {
    VulkanBuiltIn which;
    const char* vertexName;
    const char* pixelName;
    uint32_t flags;
  };
  constexpr uint32_t kBuilt = ZYRShader::kBuiltIn | ZYRShader::kValid;
  // The four shadow shaders carry the user flag besides the built-in one, which the exact
  // comparison of flags below depends on.
  constexpr uint32_t kShadow = kBuilt | ZYRShader::kUserShader;
  const Case cases[] = {
      {VulkanBuiltIn::kColor, "Default Color Shader", "Default Color Shader", kBuilt},
      {VulkanBuiltIn::kTexColor, "Default TexColor Shader", "Default TexColor Shader", kBuilt},
      {VulkanBuiltIn::kFont, "Default Font Shader", "Default Font Shader", kBuilt},
      {VulkanBuiltIn::kShadow, "Shadow Shader", "Shadow Shader", kShadow},
      {VulkanBuiltIn::kShadowAlpha, "Shadow Alpha Mask Shader", "Shadow Alpha Mask Shader", kShadow},
      {VulkanBuiltIn::kShadowBone, "Shadow Bone Shader", "Shadow Bone Shader", kShadow},
      {VulkanBuiltIn::kShadowBoneAlpha, "Shadow Bone Alpha Mask Shader", "Shadow Bone Alpha Mask Shader", kShadow},
      {VulkanBuiltIn::kParticlesTex, "Default 3D Particles Tex Shader", "Default 3D Particles Tex Shader", kBuilt},
      {VulkanBuiltIn::kParticlesColor, "Default 3D Particles Color Shader", "Default 3D Particles Color Shader",
       kBuilt},
      {VulkanBuiltIn::kARiOS, "AR Fullscreen", "AR Texture iOS", kBuilt},
      {VulkanBuiltIn::kQuad, "Default Quad Shader", "Default Quad Shader", kBuilt},
      {VulkanBuiltIn::kSkyBoxSun, "Default SkyBox Sun Shader", "Default SkyBox Sun Shader", kBuilt},
      {VulkanBuiltIn::kSkyBox, "Default SkyBox Shader", "Default SkyBox Shader", kBuilt},
      // No pixel text: returned, but not valid.
      {VulkanBuiltIn::kVideo, "Video Fullscreen", "Video Texture Android", ZYRShader::kBuiltIn},
      {VulkanBuiltIn::kDeviceCamera, "Camera Fullscreen", "Camera Texture Android", ZYRShader::kBuiltIn},
      {VulkanBuiltIn::kARAndroid, "AR Fullscreen", "AR Texture Android", ZYRShader::kBuiltIn},
  };
  // The mode in which compile and module failures are not reported; the check at the end of the
  // test still expects no report of another kind.
  errorMode_ = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelName);
    // Kept in table order, and the assertion below stops the test on a null result, so an index
    // into kept_ equals the index of the case.
    ZYRShader* shader = Keep(shaders_.LoadBuiltIn(c.which, 40));
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->m_sVertexName.GetStr(), c.vertexName);
    EXPECT_STREQ(shader->m_sPixelName.GetStr(), c.pixelName);
    EXPECT_EQ(shader->m_iFlags, c.flags);
  }
  // The camera orientation starts upright.
  const int32_t orientation = kept_[9]->FindUniform("orientation");
  // Entry 9 of kept_ is the kARiOS case, counting from kColor at 0. A case inserted ahead of it
  // would shift the index.
  ASSERT_GE(orientation, 0);
  const zyr::ZYRShaderConstantValue* value = kept_[9]->m_constants.GetItem(0);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetKeyIndex(), uint32_t(orientation));
  // Read as a 2x2 matrix, 1, 0, 0, 1 is the identity, which leaves coordinates unrotated.
  EXPECT_EQ(std::vector<float>(value->GetValues(), value->GetValues() + 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(VulkanShaderLoading, GeneratedShadersAreBuiltOrLeftAsBases) {
  zyr::ZYRMeshShaderFeatures unlit{};
  unlit.uvs = unlit.image[0] = true;
  ZYRShader* plain = Keep(shaders_.Make3DShader(unlit));
  ASSERT_NE(plain, nullptr);
  // Generated shaders carry neither the user flag nor the built-in flag, so valid is the only bit
  // expected.
  EXPECT_EQ(plain->m_iFlags, uint32_t(ZYRShader::kValid));
  EXPECT_NE(Data(plain), nullptr);

  zyr::ZYRMeshShaderFeatures lit = unlit;
  // Adding light and fog to the same features turns the result into a base: it is returned without
  // renderer data, and only the variant made from it below is compiled.
  lit.lit = lit.fogged = true;
  ZYRShader* base = Keep(shaders_.Make3DShader(lit));
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->IsLightingBase());
  EXPECT_EQ(Data(base), nullptr);
  const zyr::ZYRLightingSettings settings = {1, 0, 3, 3};
  // Kept after its base, so the reverse order in TearDown deletes the variant first.
  ZYRShader* variant = Keep(shaders_.Make3DLightingShader(base, settings, 2, 1, 1, 0, true));
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->GetBaseShader(), base);
  EXPECT_EQ(variant->m_iFlags, uint32_t(ZYRShader::kValid));
  // The shadow maps of the cascades take their texture stages.
  for (uint32_t stage : {4u, 5u, 6u, 7u}) EXPECT_GE(Data(variant)->builtinLocations[zyr::kUniformSampler0 + stage], 0);
  // Without a base there is nothing to build from: the result is null, and the next check shows
  // that this adds no report.
  EXPECT_EQ(shaders_.Make3DLightingShader(nullptr, settings, 0, 0, 0, 0, true), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

}  // namespace
