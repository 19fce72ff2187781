// Vertex objects: reuse by vertex size, refused updates, and buffers that multiply while frames
// use them and shrink back once idle.
#include "vulkan_fixture.h"

namespace {

using VulkanVertexObjects = zyrtest::VulkanRendererTest;

// The cast is unchecked, so pass only handles that a Vulkan renderer made.
zyr::VulkanVertices* Vertices(zyr::RendererVertices* handle) { return static_cast<zyr::VulkanVertices*>(handle); }

// What a draw marks on the buffers it reads.
void Use(zyr::VulkanVertices* vertices) {
  // Only the current buffer is marked; the object's other buffers stay unmarked and can go idle.
  vertices->vertexBuffers.GetItem(vertices->currentVertexBuffer)->flags |= zyr::VulkanBuffer::kUsedThisFrame;
}

// CreateVertices reads the handle it is given as well as writing it: a second call with size 12
// leaves both the object and its two vertices in place, while size 16 swaps in another object.
TEST_F(VulkanVertexObjects, CreateKeepsAnObjectOfTheSameVertexSize) {
  zyr::RendererVertices* vertices = nullptr;
  ASSERT_EQ(renderer->CreateVertices(12, &vertices), 0);
  zyr::RendererVertices* first = vertices;
  // Six floats are 24 bytes, which is two vertices of 12 bytes.
  const float data[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(renderer->SetVertices(vertices, data, 2), 0);
  ASSERT_EQ(renderer->CreateVertices(12, &vertices), 0);
  EXPECT_EQ(vertices, first);
  EXPECT_EQ(Vertices(vertices)->vertexCount, 2u);
  ASSERT_EQ(renderer->CreateVertices(16, &vertices), 0);
  EXPECT_NE(vertices, first);
  // The replaced object is still read here, which works because deletion only flags it; no Swap
  // may come before this line.
  EXPECT_TRUE(Vertices(first)->flags & zyr::VulkanVertices::kDeleted);
}

TEST_F(VulkanVertexObjects, RefusedUpdatesGiveTheirCodesAndMessages) {
  zyr::RendererVertices* vertices = nullptr;
  ASSERT_EQ(renderer->CreateVertices(4, &vertices), 0);
  std::vector<float> data(100);
  const uint16_t indices[3] = {0, 1, 2};
  // Even an empty update is refused until SetVertices has given the object a buffer.
  ASSERT_EQ(renderer->UpdateVertices(vertices, data.data(), 0, 0), zyr::kRendererUnusable) << "no buffer yet";
  ASSERT_EQ(renderer->SetVertices(vertices, data.data(), 100), 0);
  ASSERT_EQ(renderer->SetIndices(vertices, indices, 3), 0);
  // An update is refused when first + count passes the total: 95 + 10 = 105 is over 100 and 2 + 2
  // = 4 is over 3, while 90 + 10 = 100 and 0 + 3 = 3 just fit.
  struct Case {
    int result;
    std::vector<std::string> reports;
    int (zyr::Renderer::*update)(zyr::RendererVertices*, const void*, uint32_t, uint32_t);
    uint32_t first, count;
  } cases[] = {
      {53, {"E Vertex data update for offset 95 with 10 vertices exceeds total number of vertices 100"},
       &zyr::Renderer::UpdateVertices, 95, 10},
      {54, {"E Index data update for offset 2 with 2 indices exceeds total number of indices 3"},
       &zyr::Renderer::UpdateIndices, 2, 2},
      {0, {}, &zyr::Renderer::UpdateVertices, 90, 10},
      {0, {}, &zyr::Renderer::UpdateIndices, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // Only the last case starts at 0, so it alone passes the indices; the others pass the floats.
    EXPECT_EQ((renderer.get()->*c.update)(vertices, c.first == 0 ? static_cast<const void*>(indices) : data.data(),
                                          c.first, c.count),
              c.result);
    // Reports() also empties the list, so each case sees only its own messages.
    EXPECT_EQ(Reports(), c.reports);
  }
  EXPECT_EQ(renderer->SetVertices(nullptr, data.data(), 1), zyr::kRendererNullArgument);
  EXPECT_EQ(renderer->DrawVertices(nullptr, nullptr, -1), zyr::kRendererNullArgument);
  // The handle is used after its deletion on purpose: with no Swap in between, the object still
  // exists and must answer with a refusal.
  renderer->DeleteVertices(vertices);
  EXPECT_EQ(renderer->SetVertices(vertices, data.data(), 1), zyr::kRendererUnusable);
  EXPECT_EQ(renderer->DrawVertices(nullptr, vertices, -1), zyr::kRendererUnusable);
}

TEST_F(VulkanVertexObjects, RefilledEveryFrameSettlesAtTwoBuffersAndTheSpareGoesWhenIdle) {
  zyr::RendererVertices* handle = nullptr;
  ASSERT_EQ(renderer->CreateVertices(4, &handle), 0);
  zyr::VulkanVertices* vertices = Vertices(handle);
  const std::vector<float> data(64, 1.0f);
  // A refill may not overwrite the buffer that the previous frame marked, so a second one appears;
  // from then on the two take turns.
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_EQ(renderer->SetVertices(handle, data.data(), 64), 0);
    Use(vertices);
    ASSERT_EQ(renderer->Swap(), 0);
    EXPECT_LE(vertices->vertexBuffers.GetCount(), 2u) << "frame " << frame;
  }
  EXPECT_EQ(vertices->vertexBuffers.GetCount(), 2u);
  // Only drawn from now on: the spare, already free, goes once it has been idle for a whole frame.
  int frames = 0;
  // The limit of 10 frames ends the loop if the spare is never released.
  while (vertices->vertexBuffers.GetCount() > 1 && frames < 10) {
    Use(vertices);
    ASSERT_EQ(renderer->Swap(), 0);
    ++frames;
  }
  EXPECT_EQ(vertices->vertexBuffers.GetCount(), 1u);
  EXPECT_EQ(frames, 2);
  renderer->DeleteVertices(handle);
  // The deleted object leaves the renderer's list only as frames pass, so two swaps come before
  // the check.
  for (int frame = 0; frame < 2; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->vertexObjects, nullptr);
}

}  // namespace
