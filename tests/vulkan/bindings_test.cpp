// Constant binding through descriptor sets: how many sets a drawable settles at, the default
// image and default values where a draw passes none, which of two values for a member wins,
// the image being rendered to, values too short for their member, and bindings that follow
// their shader.
#include <memory>

#include "vulkan_draw_fixture.h"

namespace {

using zyr::VulkanBinding;
using zyr::ZYRShaderConstantValue;
using zyrtest::Images;
using zyrtest::Rgba;
using zyrtest::StandInImage;
using zyrtest::Values;
using zyrtest::VulkanDrawTest;

using zyrtest::kRenderTarget;

// Passes positions through as clip coordinates, so a quad from -1 to 1 covers the whole viewport
// whatever the display settings are.
constexpr const char* kPlainVertex =
    "attribute vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";

class VulkanBindings : public VulkanDrawTest {
 protected:
  void SetUp() override {
    VulkanDrawTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the renderer is used.
    if (IsSkipped() || HasFatalFailure()) return;
    texColor = Keep(renderer->LoadDefaultShaderTexColor());
    ASSERT_NE(texColor, nullptr);
    // Opaque black, so that a draw whose result is transparent black can be told from a screen
    // that was never drawn to.
    renderer->ClearRenderTarget(0, 0, 0, 1);
  }
  Rgba Centre() { return At(Screen(), kWidth / 2, kHeight / 2); }
  // The descriptor sets each set of the binding holds, used and free.
  static std::vector<uint32_t> SetsHeld(const zyr::RendererBinding* handle) {
    const auto* binding = static_cast<const VulkanBinding*>(handle);
    std::vector<uint32_t> held;
    // One entry for each set index: a binding with a single set that has one descriptor set in use
    // and one free gives {2}.
    for (uint32_t s = 0; s < binding->setCount; ++s)
      held.push_back(binding->sets[s].used.GetCount() + binding->sets[s].free.GetCount());
    return held;
  }
  // Compares addresses and never reads through handle, so it can be asked about a binding that has
  // already been freed.
  static bool IsBinding(const zyr::VulkanRenderer& r, const zyr::RendererBinding* handle) {
    for (const VulkanBinding* binding = r.bindings; binding; binding = binding->next)
      if (binding == handle) return true;
    return false;
  }

  zyr::ZYRShader* texColor = nullptr;
};

// The same handle goes into each draw, and the renderer picks a descriptor set from that binding
// every time. With one draw a frame the sets taken run A, B, A, B, A, B: a set can be used again
// two frames later, so the binding never needs a third.
TEST_F(VulkanBindings, ADrawableTakesASetPerDrawAndSettlesAtTwoWhenDrawnOnceAFrame) {
  StandInImage image;
  image.rendererImage = MakeImage(1, 1, {255, 0, 0, 255}, 0);
  Images images(1);
  images.SetItem(0, image.AsImage());
  zyr::RendererBinding* binding = nullptr;
  std::vector<const zyr::VulkanDescriptorSetData*> taken;
  // A failed assertion leaves only the lambda, which has to return void for the ASSERT macros to
  // compile.
  auto draw = [&] {
    ASSERT_EQ(DrawQuad(texColor, opaque, {1, 1, 1, 1}, nullptr, &images, &binding), 0);
    const auto* bound = static_cast<const VulkanBinding*>(binding);
    ASSERT_EQ(bound->setCount, 1);
    taken.push_back(bound->sets[0].current);
  };
  for (int frame = 0; frame < 6; ++frame) {
    draw();
    ASSERT_EQ(renderer->Swap(), 0);
  }
  EXPECT_EQ(SetsHeld(binding), std::vector<uint32_t>{2});
  // Starts at 2, the first draw that has another two frames before it to compare with.
  for (size_t i = 2; i < taken.size(); ++i) {
    EXPECT_NE(taken[i], taken[i - 1]);
    EXPECT_EQ(taken[i], taken[i - 2]);
  }
  taken.clear();
  // No Swap between these two draws: the first is still recorded against its set, and rewriting
  // that set for the second would change or invalidate the first, so the sets must differ.
  draw();
  draw();
  EXPECT_NE(taken[0], taken[1]) << "twice in one frame";
  EXPECT_EQ(Centre(), (Rgba{255, 0, 0, 255}));
  renderer->DeleteShaderConstants(binding);
}

TEST_F(VulkanBindings, TheDefaultImageStandsInWhereADrawHasNone) {
  StandInImage red, neverUploaded;
  red.rendererImage = MakeImage(1, 1, {255, 0, 0, 255}, 0);
  neverUploaded.rendererImage = MakeImage(1, 1, {}, 0);
  Images withRed(1), withUnuploaded(1);
  withRed.SetItem(0, red.AsImage());
  withUnuploaded.SetItem(0, neverUploaded.AsImage());
  zyr::RendererBinding* binding = nullptr;
  // Draws red first, so the next draw on the same binding shows that leaving out the images
  // replaces the old one instead of keeping it.
  ASSERT_EQ(DrawQuad(texColor, Opaque(), {1, 1, 1, 1}, nullptr, &withRed, &binding), 0);
  EXPECT_EQ(Centre(), (Rgba{255, 0, 0, 255}));
  // The default image is transparent black.
  ASSERT_EQ(DrawQuad(texColor, Opaque(), {1, 1, 1, 1}, nullptr, nullptr, &binding), 0);
  EXPECT_EQ(Centre(), (Rgba{0, 0, 0, 0}));
  // Puts red back on the screen and in the binding; otherwise the transparent result expected next
  // could be left over from the draw before.
  ASSERT_EQ(DrawQuad(texColor, Opaque(), {1, 1, 1, 1}, nullptr, &withRed, &binding), 0);
  // An image that exists but was created without pixels is treated like a missing one.
  ASSERT_EQ(DrawQuad(texColor, Opaque(), {1, 1, 1, 1}, nullptr, &withUnuploaded, &binding), 0);
  EXPECT_EQ(Centre(), (Rgba{0, 0, 0, 0}));
  EXPECT_TRUE(Reports().empty());
  renderer->DeleteShaderConstants(binding);
}

TEST_F(VulkanBindings, NewSamplingSettingsReachAReusedSet) {
  StandInImage image;
  image.rendererImage = MakeImage(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, 0);
  Images images(1);
  images.SetItem(0, image.AsImage());
  zyr::RendererBinding* binding = nullptr;
  // Two frames with a draw each give the binding its two descriptor sets, so the third draw comes
  // back to the first. The image is the same one, so a check of the image alone would miss that
  // the set has to be written again.
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(DrawQuad(texColor, opaque, {1, 1, 1, 1}, nullptr, &images, &binding), 0);
    ASSERT_EQ(renderer->Swap(), 0);
  }
  renderer->SetImageMagFilter(image.rendererImage, 0);
  renderer->SetImageMinFilter(image.rendererImage, 0);
  // The set of the first frame again, written before with the linear sampler.
  ASSERT_EQ(DrawQuad(texColor, opaque, {1, 1, 1, 1}, nullptr, &images, &binding), 0);
  // The pixel just left of the centre has u slightly below 0.5, next to the border between the red
  // and blue texels. Linear filtering would mix in nearly half blue there; pure red shows that the
  // new filter reached the set.
  EXPECT_EQ(At(Screen(), kWidth / 2 - 1, kHeight / 2), (Rgba{255, 0, 0, 255}));
  renderer->DeleteShaderConstants(binding);
}

TEST_F(VulkanBindings, AnImageBeingRenderedToCannotBeSampled) {
  StandInImage target;
  // The id has no part in the drawing; it is the number the error message below names.
  target.id = 7;
  target.rendererImage = MakeImage(8, 8, {}, kRenderTarget);
  zyr::RendererFrameBuffer* frameBuffer = nullptr;
  ASSERT_EQ(renderer->CreateFrameBuffer(target.rendererImage, nullptr, 0, &frameBuffer), 0);
  Images images(1);
  images.SetItem(0, target.AsImage());
  renderer->BindFrameBuffer(nullptr, frameBuffer);
  renderer->SetViewport(0, 0, 8, 8);
  // The pipeline bind succeeds; the refusal comes only when the constants are bound, as that is
  // where the images are looked at.
  ASSERT_EQ(renderer->BindPipeline(nullptr, texColor, &opaque, Layout(texColor), nullptr), 0);
  EXPECT_EQ(renderer->BindShaderConstants(nullptr, texColor, nullptr, nullptr, &images, nullptr),
            zyr::kRendererUnusable);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Image 7 cannot be used as a texture whilst it is currently being "
                                                "used with SetRenderToImage"});
  // Once the frame buffer is unbound the same image can be sampled, so the refusal depends on what
  // is bound now and leaves no mark on the image. The viewport was set for the 8 x 8 target and
  // has to be put back by hand.
  renderer->BindFrameBuffer(nullptr, nullptr);
  renderer->SetViewport(0, 0, kWidth, kHeight);
  EXPECT_EQ(DrawQuad(texColor, Opaque(), {1, 1, 1, 1}, nullptr, &images), 0);
  EXPECT_TRUE(Reports().empty());
  renderer->DeleteFrameBuffer(frameBuffer);
}

// Without a sized surface every frame is dropped: a draw into a render image records nothing,
// and sets, image versions and copies are still recycled each frame; an update made meanwhile
// reaches the image once the surface returns.
TEST_F(VulkanBindings, FramesWithoutASizedSurfaceDrawNothingAndLeaveNothingBehind) {
  StandInImage target, sampled;
  target.rendererImage = MakeImage(8, 8, {}, kRenderTarget);
  sampled.rendererImage = MakeImage(2, 1, {255, 0, 0, 255, 255, 0, 0, 255}, 0);
  zyr::RendererFrameBuffer* frameBuffer = nullptr;
  ASSERT_EQ(renderer->CreateFrameBuffer(target.rendererImage, nullptr, 0, &frameBuffer), 0);
  Images images(1);
  images.SetItem(0, sampled.AsImage());
  zyr::RendererBinding* binding = nullptr;
  renderer->DestroySurface();
  // Reading the reports also empties them, which drops anything DestroySurface may have logged.
  Reports();
  const uint8_t green[4] = {0, 255, 0, 255};
  // Fifty rounds make a leak plain: something left behind by each frame would stand near 50 in the
  // counts below, where at most 2 is allowed.
  for (int frame = 0; frame < 50; ++frame) {
    renderer->BindFrameBuffer(nullptr, frameBuffer);
    renderer->SetViewport(0, 0, 8, 8);
    ASSERT_EQ(DrawQuad(texColor, opaque, {1, 1, 1, 1}, nullptr, &images, &binding), 0);
    renderer->BindFrameBuffer(nullptr, nullptr);
    // Replaces only the second of the two texels, so the read-back at the end must give red, then
    // green.
    ASSERT_EQ(renderer->UpdateSubImage2D(sampled.rendererImage, 0, 1, 0, 1, 1, green), 0);
    ASSERT_EQ(renderer->Swap(), 0);
  }
  const auto* image = static_cast<const zyr::VulkanImage*>(sampled.rendererImage);
  EXPECT_LE(image->versions.GetCount(), 2u);
  EXPECT_EQ(image->imageCopies.GetCount(), 0u);
  // Vectors compare element by element, so with one set this asks for no more than two descriptor
  // sets.
  EXPECT_LE(SetsHeld(binding), std::vector<uint32_t>{2});
  const auto* data = static_cast<const zyr::VulkanShaderData*>(texColor->m_pRendererData);
  ASSERT_GE(data->setCount, 1u);
  EXPECT_EQ(data->sets[0].poolCount, 1u);

  // Gives the renderer a sized surface again, and the Swap after it moves on to a frame that is no
  // longer dropped.
  ASSERT_EQ(renderer->ResizeWindow(nullptr, window, kWidth, kHeight), 0);
  ASSERT_EQ(renderer->Swap(), 0);
  uint8_t* pixels = nullptr;
  zyr::RendererImage* read = sampled.rendererImage;
  // Two texels of four bytes make the 8 returned. The buffer is allocated for the caller, who
  // frees it with delete[].
  ASSERT_EQ(renderer->GetImageData(&read, &pixels), 8u);
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
  delete[] pixels;
  renderer->DeleteShaderConstants(binding);
  renderer->DeleteFrameBuffer(frameBuffer);
}

TEST_F(VulkanBindings, ValuesChosenByKeyFirstOneWinsAndTheDefaultReturns) {
  zyr::ZYRShader* tinted = Load(kPlainVertex, "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n");
  ASSERT_NE(tinted, nullptr);
  // The map holds each location plus one, so one is taken off to get the location itself.
  const uint32_t location = tinted->m_uniformMap.GetItem("tint") - 1;
  ZYRShaderConstantValue red, blue, green;
  for (ZYRShaderConstantValue* value : {&red, &blue}) value->SetKeyName("tint");
  red.SetVector4(1, 0, 0, 1);
  blue.SetVector4(0, 0, 1, 1);
  green.SetVector4(0, 1, 0, 1);
  // Attached to the shader by location, so green needs no key name; it is the value used when a
  // draw supplies none for tint.
  renderer->SetShaderConstant(tinted, location, &green);
  // Both values carry the key tint, and the order of the Add calls decides: red is added first and
  // must win.
  Values redThenBlue(2), blueOnly(1), none(1);
  redThenBlue.Add(&red);
  redThenBlue.Add(&blue);
  blueOnly.Add(&blue);
  zyr::RendererBinding* binding = nullptr;
  const zyr::ZYRVertexLayout* layout = Layout(tinted);
  // The vertex colours are all zero and the shader does not read them, so the colour on screen can
  // come only from tint.
  const std::vector<zyrtest::Vertex> quad = {
      {-1, -1, 0, 0, 0, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 0, 0, 0, 0}, {-1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0}};
  zyr::RendererVertices* vertices = MakeVertices(quad);
  struct Case {
    const char* name;
    Values* constants;
    Values* objectConstants;
    Rgba expected;
  } cases[] = {
      {"the first of two values", &redThenBlue, nullptr, {255, 0, 0, 255}},
      {"a draw's value over the per-object one", &redThenBlue, &blueOnly, {255, 0, 0, 255}},
      {"a per-object value", nullptr, &blueOnly, {0, 0, 255, 255}},
      {"none: the value attached by name", &none, nullptr, {0, 255, 0, 255}},
  };
  // The cases share one binding and their order matters: the last follows a blue draw, so green
  // proves that the attached value returns and the old one does not linger.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(renderer->BindPipeline(nullptr, tinted, &opaque, layout, nullptr), 0);
    ASSERT_EQ(renderer->BindShaderConstants(nullptr, tinted, c.constants, c.objectConstants, nullptr, &binding), 0);
    ASSERT_EQ(renderer->DrawVertices(nullptr, vertices, -1), 0);
    EXPECT_EQ(Centre(), c.expected);
  }
  renderer->DeleteShaderConstants(binding);
}

TEST_F(VulkanBindings, AValueShorterThanItsMemberIsRefused) {
  zyr::ZYRShader* matrix = Load(kPlainVertex, "uniform mat4 m;\nvoid main() { gl_FragColor = m[0]; }\n");
  ASSERT_NE(matrix, nullptr);
  ZYRShaderConstantValue shortValue, whole;
  shortValue.SetKeyName("m");
  shortValue.SetVector4(1, 1, 1, 1);
  whole.SetKeyName("m");
  // Four columns of four floats. The shader outputs m[0], the first column, which is 1, 0, 0, 1
  // and so opaque red.
  const float columns[16] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1};
  whole.SetMatrix4(columns);
  Values withShort(1), withWhole(1);
  withShort.Add(&shortValue);
  withWhole.Add(&whole);
  zyr::RendererBinding* binding = nullptr;
  // The draw itself still succeeds: a vec4 has 4 of the 16 floats, so it is refused as a whole and
  // not copied in part, which would have shown as white here.
  ASSERT_EQ(DrawQuad(matrix, Opaque(), {0, 0, 0, 0}, &withShort, nullptr, &binding), 0);
  EXPECT_EQ(Centre(), (Rgba{0, 0, 0, 0})) << "the buffer keeps its zeros";
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "E Shader constant value holds 4 floats but its uniform needs 16, the value was not used"});
  ASSERT_EQ(DrawQuad(matrix, Opaque(), {0, 0, 0, 0}, &withWhole, nullptr, &binding), 0);
  EXPECT_EQ(Centre(), (Rgba{255, 0, 0, 255}));
  renderer->DeleteShaderConstants(binding);
}

TEST_F(VulkanBindings, BindingsFollowTheirShader) {
  zyr::ZYRShader* plain = Load(kPlainVertex, "void main() { gl_FragColor = vec4(1.0); }\n");
  ASSERT_NE(plain, nullptr);
  zyr::RendererBinding* binding = nullptr;
  // The shader has no uniforms or samplers, so the call succeeds without creating a binding: the
  // handle stays null and the renderer's list stays empty.
  EXPECT_EQ(renderer->BindShaderConstants(nullptr, plain, nullptr, nullptr, nullptr, &binding), 0);
  EXPECT_EQ(binding, nullptr) << "nothing to bind";
  EXPECT_EQ(renderer->bindings, nullptr);

  zyr::ZYRShader* color = Keep(renderer->LoadDefaultShaderColor());
  ASSERT_EQ(DrawQuad(color, Opaque(), {1, 1, 1, 1}, nullptr, nullptr, &binding), 0);
  zyr::RendererBinding* first = binding;
  // Hands the colour shader's binding to a draw with another shader. Its sets do not fit, so the
  // renderer puts a new binding in the handle and only marks the old one for deletion, as recorded
  // draws may still use it.
  ASSERT_EQ(DrawQuad(texColor, Opaque(), {1, 1, 1, 1}, nullptr, nullptr, &binding), 0);
  EXPECT_NE(binding, first);
  EXPECT_EQ(static_cast<VulkanBinding*>(binding)->shaderData, texColor->m_pRendererData);
  // Reading first is valid only because no Swap has run since it was replaced; after the swaps
  // below only its address may be used.
  EXPECT_TRUE(static_cast<VulkanBinding*>(first)->flags & VulkanBinding::kDeletionRequested);
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_FALSE(IsBinding(*renderer, first));
  EXPECT_TRUE(IsBinding(*renderer, binding));
  renderer->DeleteShaderConstants(binding);
}

// Where the copy puts each float of a value, by the member's strides; too short a value and a
// member type it cannot copy leave the buffer untouched.
using VulkanConstantCopy = zyrtest::VulkanTest;

// Two vec3 elements counting 1 to 6, so each float in the buffer shows which element and component
// it came from.
std::unique_ptr<ZYRShaderConstantValue> Vec3Pair() {
  auto array = std::make_unique<zyr::ZYRShaderConstantArray>();
  const float first[3] = {1, 2, 3}, second[3] = {4, 5, 6};
  array->SetElement(0, ZYRShaderConstantValue::kTypeVec3, first);
  array->SetElement(1, ZYRShaderConstantValue::kTypeVec3, second);
  return array;
}
std::unique_ptr<ZYRShaderConstantValue> Vec2Triple() {
  auto array = std::make_unique<zyr::ZYRShaderConstantArray>();
  for (uint16_t e = 0; e < 3; ++e) {
    // Element e holds 2e + 1 and 2e + 2, so the three elements are (1, 2), (3, 4) and (5, 6).
    const float element[2] = {float(2 * e + 1), float(2 * e + 2)};
    array->SetElement(e, ZYRShaderConstantValue::kTypeVec2, element);
  }
  return array;
}
std::unique_ptr<ZYRShaderConstantValue> Vec4() {
  auto value = std::make_unique<ZYRShaderConstantValue>();
  value->SetVector4(1, 2, 3, 4);
  return value;
}
std::unique_ptr<ZYRShaderConstantValue> Counting16() {
  auto value = std::make_unique<ZYRShaderConstantValue>();
  float counting[16];
  for (int i = 0; i < 16; ++i) counting[i] = float(i + 1);
  value->SetMatrix4(counting);
  return value;
}

// In the members below the second number is the byte offset, the third the array stride, the
// fourth the element count and the fifth the matrix column stride. The buffers are checked as
// floats, so four bytes make one place in the expected list.
TEST_F(VulkanConstantCopy, ValuesLandAtTheirMembersStrides) {
  using Value = ZYRShaderConstantValue;
  // The values count up from 1, so -1 cannot be mistaken for a copied float.
  constexpr float _ = -1;  // untouched
  struct Case {
    const char* name;
    zyr::VulkanUniformMember member;
    std::unique_ptr<Value> (*make)();
    std::vector<float> expected;
    const char* report;
  } cases[] = {
      {"vec3 array at stride 16", {nullptr, 4, 16, 2, 0, Value::kTypeVec3}, Vec3Pair, {_, 1, 2, 3, _, 4, 5, 6, _, _},
       nullptr},
      {"mat2 with the smallest column stride", {nullptr, 0, 0, 1, 0, Value::kTypeMat2}, Vec4, {1, 2, _, _, 3, 4, _, _},
       nullptr},
      {"mat3 with 16-byte columns", {nullptr, 0, 0, 1, 16, Value::kTypeMat3}, Counting16,
       {1, 2, 3, _, 4, 5, 6, _, 7, 8, 9, _}, nullptr},
      {"packed vec2 array, one element fewer than the value", {nullptr, 0, 8, 2, 0, Value::kTypeVec2}, Vec2Triple,
       {1, 2, 3, 4, _, _}, nullptr},
      {"vec4 for a mat4", {nullptr, 0, 0, 1, 16, Value::kTypeMat4}, Vec4, {_, _, _, _},
       "E Shader constant value holds 4 floats but its uniform needs 16, the value was not used"},
      {"a type it cannot copy", {nullptr, 0, 0, 1, 0, 0}, Vec4, {_, _, _, _}, "E Unrecognised shader constant type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> buffer(c.expected.size(), _);
    // A case without a report expects true, and one with a report expects false.
    EXPECT_EQ(zyr::CopyConstantValue(c.member, *c.make(), reinterpret_cast<uint8_t*>(buffer.data())), !c.report);
    EXPECT_EQ(buffer, c.expected);
    EXPECT_EQ(Reports(), c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
  }
}

}  // namespace
