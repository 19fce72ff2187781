// Vertex uploads through staging buffers: lavapipe's one memory type is host-visible, so the
// renderer writes its buffers directly unless told that the memory is not; then every upload is
// staged and copied buffer to buffer, and the drawn pixels show whether all of it arrived.
#include "vulkan_draw_fixture.h"

namespace {

using zyrtest::Rgba;
using zyrtest::Vertex;
using zyrtest::VulkanDrawTest;

class VulkanStaging : public VulkanDrawTest {
 protected:
  void SetUp() override {
    VulkanDrawTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    VkPhysicalDeviceMemoryProperties& memory = renderer->memoryProperties;
    for (uint32_t i = 0; i < memory.memoryTypeCount; ++i)
      memory.memoryTypes[i].propertyFlags &= ~VkMemoryPropertyFlags(VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT);
    renderer->ClearRenderTarget(0, 0, 0, 1);
  }

  // Two triangles filling the part of clip space from x0 to x1.
  static void AddQuad(std::vector<Vertex>& out, float x0, float x1, const std::array<float, 3>& c) {
    const Vertex corners[4] = {{x0, -1, 0, c[0], c[1], c[2], 1, 0, 0},
                               {x1, -1, 0, c[0], c[1], c[2], 1, 0, 0},
                               {x0, 1, 0, c[0], c[1], c[2], 1, 0, 0},
                               {x1, 1, 0, c[0], c[1], c[2], 1, 0, 0}};
    for (int index : {0, 1, 2, 2, 1, 3}) out.push_back(corners[index]);
  }
};

// The left half red and the right half green from one staged upload; then, with the buffer
// drawn from in this frame, an update of the first half's vertices alone goes to a fresh buffer
// that takes the rest by a buffer-to-buffer copy: the right half is green again only through it.
TEST_F(VulkanStaging, StagedVerticesArriveWhole) {
  zyr::ZYRShader* color = Keep(renderer->LoadDefaultShaderColor());
  ASSERT_NE(color, nullptr);
  const zyr::ZYRVertexLayout* layout = Layout(color, zyr::kPrimitiveTriangleList);
  std::vector<Vertex> quads;
  AddQuad(quads, -1, 0, {1, 0, 0});
  AddQuad(quads, 0, 1, {0, 1, 0});
  zyr::RendererVertices* vertices = MakeVertices(quads);
  ASSERT_EQ(static_cast<zyr::VulkanVertices*>(vertices)->vertexBuffers.GetItem(0)->flags &
                zyr::VulkanBuffer::kHostVisible,
            0u)
      << "the upload must be staged";
  ASSERT_EQ(Bind(color, opaque, layout), 0);
  ASSERT_EQ(renderer->DrawVertices(nullptr, vertices, -1), 0);
  std::vector<uint8_t> screen = Screen();
  EXPECT_EQ(At(screen, kWidth / 4, kHeight / 2), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(screen, 3 * kWidth / 4, kHeight / 2), (Rgba{0, 255, 0, 255}));

  // A new frame on black; drawing the left quad alone leaves the right half black.
  ASSERT_EQ(renderer->Swap(), 0);
  renderer->ClearRenderTarget(0, 0, 0, 1);
  ASSERT_EQ(Bind(color, opaque, layout), 0);
  ASSERT_EQ(renderer->DrawVertices(nullptr, vertices, 6), 0);
  std::vector<Vertex> blue;
  AddQuad(blue, -1, 0, {0, 0, 1});
  ASSERT_EQ(renderer->UpdateVertices(vertices, blue.data(), 0, 6), 0);
  ASSERT_EQ(Bind(color, opaque, layout), 0);
  ASSERT_EQ(renderer->DrawVertices(nullptr, vertices, -1), 0);
  screen = Screen();
  EXPECT_EQ(At(screen, kWidth / 4, kHeight / 2), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(At(screen, 3 * kWidth / 4, kHeight / 2), (Rgba{0, 255, 0, 255}));
}

}  // namespace
