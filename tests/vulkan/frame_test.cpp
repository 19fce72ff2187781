// Frames on the screen: clears presented and read back, resizing, surfaces without an area.
#include "frame/display.h"
#include "vulkan_fixture.h"

namespace {

using VulkanFrame = zyrtest::VulkanRendererTest;
using Pixels = std::vector<int>;

// GetDataFromScreen allocates the array and the caller frees it with delete[]. It holds four bytes
// per pixel, so 2 by 3 pixels give 24 values. They are widened to int, which makes a failed
// comparison print numbers.
Pixels ReadScreen(zyr::Renderer& renderer, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  uint8_t* pixels = nullptr;
  renderer.GetDataFromScreen(&pixels, x, y, width, height);
  Pixels bytes(pixels, pixels + width * height * 4);
  delete[] pixels;
  return bytes;
}

using zyrtest::Repeat;

TEST_F(VulkanFrame, SetupMakesTheSwapChainAtTheWindowSize) {
  EXPECT_EQ(renderer->surfaceWidth, kWidth);
  EXPECT_EQ(renderer->surfaceHeight, kHeight);
  // At least three, not exactly three: an implementation may make more images than it was asked
  // for.
  EXPECT_GE(renderer->swapChainImageCount, 3u);
  EXPECT_TRUE(renderer->frameFlags & zyr::VulkanRenderer::kSizedSurface);
}

// Bytes come back in the order red, green, blue, alpha, whatever layout the swap chain has. Each
// channel is the colour times 255, so 0.2, 0.4 and 0.6 read as 51, 102 and 153. The rows cover one
// pixel, an offset rectangle and a 64 by 48 area.
TEST_F(VulkanFrame, ClearedScreenReadsBackAsRGBA) {
  struct Case {
    float colour[4];
    int32_t x, y;
    uint32_t width, height;
    Pixels pixel;
  } cases[] = {
      {{1, 0, 0, 1}, 0, 0, 1, 1, {255, 0, 0, 255}},
      {{0.2f, 0.4f, 0.6f, 1}, 10, 20, 2, 3, {51, 102, 153, 255}},
      {{0, 0, 1, 1}, 0, 0, 64, 48, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    renderer->ClearRenderTarget(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
    ASSERT_EQ(renderer->BeginDrawing(), 0);
    // The read comes before Swap, while the cleared frame is still the one being drawn.
    EXPECT_EQ(ReadScreen(*renderer, c.x, c.y, c.width, c.height), Repeat(c.pixel, c.width * c.height));
    EXPECT_EQ(renderer->Swap(), 0);
  }
}

TEST_F(VulkanFrame, NothingDrawnReadsBackAsZeros) {
  // Two by two pixels of four bytes make the 16 zeros; no clear and no BeginDrawing come before
  // the read.
  EXPECT_EQ(ReadScreen(*renderer, 0, 0, 2, 2), Pixels(16, 0));
}

TEST_F(VulkanFrame, FramesKeepRunningAcrossBothSlots) {
  for (int frame = 0; frame < 5; ++frame) {
    renderer->ClearRenderTarget(0, 1, 0, 1);
    ASSERT_EQ(renderer->Swap(), 0);
    // The slot moves on with each Swap: 1 after the first frame, 0 after the second, and 1 again
    // after the fifth. Five frames therefore use both slots more than once, which would show a
    // slot that cannot be reused.
    EXPECT_EQ(renderer->frameSlot, uint32_t((frame + 1) % 2));
  }
  renderer->ClearRenderTarget(0, 1, 0, 1);
  ASSERT_EQ(renderer->BeginDrawing(), 0);
  EXPECT_EQ(ReadScreen(*renderer, 63, 47, 1, 1), (Pixels{0, 255, 0, 255}));
}

}  // namespace

namespace {

TEST_F(VulkanFrame, ResizeRebuildsTheSwapChainAtTheNextSwap) {
  // The window itself is resized first, since ResizeWindow only tells the renderer about it.
  ASSERT_TRUE(winapi::SetWindowPos(window, nullptr, 0, 0, 100, 80, winapi::SWP_NOMOVE | winapi::SWP_NOZORDER));
  EXPECT_EQ(renderer->ResizeWindow(nullptr, window, 100, 80), 0);
  // With a surface in place, ResizeWindow only leaves a request; the swap chain is replaced during
  // a later Swap.
  EXPECT_EQ(renderer->rebuildRequested, 1u);
  // Three swaps go through both frame slots and back to the first, so frames also run on the new
  // swap chain.
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->surfaceWidth, 100u);
  EXPECT_EQ(renderer->surfaceHeight, 80u);
  // The depth image has to follow the swap chain, as both are attachments of the same screen pass.
  EXPECT_EQ(renderer->depthImage->width, 100u);
  renderer->ClearRenderTarget(1, 1, 0, 1);
  ASSERT_EQ(renderer->BeginDrawing(), 0);
  // Pixel 99, 79 is the last one of the new size.
  EXPECT_EQ(ReadScreen(*renderer, 99, 79, 1, 1), (Pixels{255, 255, 0, 255}));
}

// Without a surface area frames are recorded and dropped: nothing is submitted or presented.
TEST_F(VulkanFrame, WithoutASurfaceSwapSubmitsNothingAndFramesGoOn) {
  renderer->DestroySurface();
  // Reports hands over the messages gathered since the previous call, so a later check sees only
  // newer ones.
  EXPECT_EQ(Reports(), std::vector<std::string>{"W Destroyed surface"});
  EXPECT_FALSE(renderer->frameFlags & zyr::VulkanRenderer::kSizedSurface);
  for (int frame = 0; frame < 3; ++frame) {
    renderer->ClearRenderTarget(1, 0, 0, 1);
    EXPECT_EQ(renderer->BeginDrawing(), 0);
    // BeginDrawing succeeds without a surface but starts no render pass, so callers cannot take
    // its 0 to mean that a pass is open.
    EXPECT_EQ(renderer->IsRenderPassActive(), 0);
    EXPECT_EQ(renderer->Swap(), 0);
    // The slot advances only with a submitted frame, so it stays 0 here however often Swap is
    // called.
    EXPECT_EQ(renderer->frameSlot, 0u);
    EXPECT_EQ(renderer->previousFrameSlot, -1) << "nothing was submitted";
  }
  EXPECT_EQ(renderer->ResizeWindow(nullptr, window, kWidth, kHeight), 0);
  // With no surface to keep, ResizeWindow makes one at once instead of waiting for the next Swap.
  EXPECT_TRUE(renderer->frameFlags & zyr::VulkanRenderer::kSizedSurface);
  renderer->ClearRenderTarget(0, 0, 1, 1);
  ASSERT_EQ(renderer->BeginDrawing(), 0);
  EXPECT_EQ(ReadScreen(*renderer, 0, 0, 1, 1), (Pixels{0, 0, 255, 255}));
}

TEST_F(VulkanFrame, VsyncOffPresentsWithMailboxFromTheNextSwap) {
  renderer->SetVSync(0);
  // SetVSync only records the wish; the swap chain keeps FIFO until Swap rebuilds it.
  EXPECT_EQ(renderer->swapChainPresentMode, VK_PRESENT_MODE_FIFO_KHR);
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->swapChainPresentMode, VK_PRESENT_MODE_MAILBOX_KHR);  // Xvfb offers it
  // Switching on and off again between two swaps ends at the earlier setting, so mailbox must
  // still be in use after the Swap.
  renderer->SetVSync(1);
  renderer->SetVSync(0);
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->swapChainPresentMode, VK_PRESENT_MODE_MAILBOX_KHR);
  renderer->SetVSync(1);
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->swapChainPresentMode, VK_PRESENT_MODE_FIFO_KHR);
}

// An invalid mode is reported and the current one kept. Mode 0 puts off presenting: presentImage
// holds the waiting image after each Swap, and the next Swap presents it first. Going back to mode
// 1 must leave no image waiting, so presentImage is -1 straight away.
TEST_F(VulkanFrame, PresentModes) {
  renderer->SetPresentMode(2);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Invalid present mode, ust be 0 or 1"});
  EXPECT_EQ(renderer->presentMode, 1u);
  renderer->SetPresentMode(0);
  renderer->ClearRenderTarget(1, 0, 1, 1);
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_NE(renderer->presentImage, -1) << "presented at the start of the next Swap";
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_NE(renderer->presentImage, -1);
  renderer->SetPresentMode(1);
  EXPECT_EQ(renderer->presentImage, -1);
}

TEST_F(VulkanFrame, CleanUpLeavesNothingBehind) {
  zyr::RendererImage* image = nullptr;
  const uint8_t pixel[4] = {1, 2, 3, 4};
  // The image is left undeleted on purpose: CleanUp has to empty the image list itself.
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 1, 1, pixel, 0, &image), 0);
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->CleanUp(), 0);
  EXPECT_EQ(renderer->images, nullptr);
  EXPECT_EQ(renderer->device, VK_NULL_HANDLE);
  EXPECT_EQ(renderer->instance, VK_NULL_HANDLE);
  EXPECT_EQ(renderer->surface, VK_NULL_HANDLE);
  EXPECT_EQ(renderer->allocator, nullptr);
  EXPECT_EQ(renderer->CleanUp(), 0) << "a second clean-up finds nothing to do";
}

}  // namespace

namespace {

// The acquire answers what a surface that changed under the swap chain would: out of date with
// no image (nothing signalled), or suboptimal with an image. The swap chains made are counted.
PFN_vkAcquireNextImageKHR realAcquire = nullptr;
PFN_vkCreateSwapchainKHR realCreateSwapChain = nullptr;
// What the next acquire answers. Install does not reset it, so each test sets it before its first
// frame.
VkResult g_acquireAnswer = VK_SUCCESS;
int g_swapChainsMade = 0;

VKAPI_ATTR VkResult VKAPI_CALL FakeAcquire(VkDevice device, VkSwapchainKHR swapChain, uint64_t timeout,
                                           VkSemaphore semaphore, VkFence fence, uint32_t* index) {
  if (g_acquireAnswer == VK_ERROR_OUT_OF_DATE_KHR) return g_acquireAnswer;
  const VkResult result = realAcquire(device, swapChain, timeout, semaphore, fence, index);
  // A real failure is passed on; only a real success is replaced by the wanted answer. With
  // VK_SUBOPTIMAL_KHR the index and semaphore are thus truly valid.
  return result == VK_SUCCESS ? g_acquireAnswer : result;
}

VKAPI_ATTR VkResult VKAPI_CALL CountingCreateSwapChain(VkDevice device, const VkSwapchainCreateInfoKHR* info,
                                                       const VkAllocationCallbacks* allocator, VkSwapchainKHR* chain) {
  // Counted before the real call, so a failed attempt counts too.
  ++g_swapChainsMade;
  return realCreateSwapChain(device, info, allocator, chain);
}

// Puts the fakes in place of the loaded functions, and back.
struct SwapChainFakes {
  // Must run after the base SetUp, which loads the functions, and only once before Restore: a
  // second call would save the fakes as the real functions, and they would call themselves without
  // end. The count starts at 0 here, so the swap chain made during set-up is not in it.
  void Install() {
    realAcquire = zyr::vkAcquireNextImageKHR;
    zyr::vkAcquireNextImageKHR = FakeAcquire;
    realCreateSwapChain = zyr::vkCreateSwapchainKHR;
    zyr::vkCreateSwapchainKHR = CountingCreateSwapChain;
    g_swapChainsMade = 0;
  }
  // The null checks make this harmless when Install never ran, and clearing the saved pointers
  // does the same for a second call.
  void Restore() {
    if (realAcquire) zyr::vkAcquireNextImageKHR = realAcquire;
    if (realCreateSwapChain) zyr::vkCreateSwapchainKHR = realCreateSwapChain;
    realAcquire = nullptr;
    realCreateSwapChain = nullptr;
  }
};

class VulkanAcquire : public zyrtest::VulkanRendererTest {
 protected:
  void SetUp() override {
    VulkanRendererTest::SetUp();
    // GoogleTest calls TearDown even after a skip or failure in SetUp, which is why Restore must
    // cope without Install.
    if (IsSkipped() || HasFatalFailure()) return;
    fakes.Install();
  }
  void TearDown() override {
    // The real functions go back before the base fixture takes the renderer down.
    fakes.Restore();
    VulkanRendererTest::TearDown();
  }

  SwapChainFakes fakes;
};

// Validation fails the test on a semaphore waited on without a signal, or signalled for nobody.
TEST_F(VulkanAcquire, OutOfDateDropsTheScreenDrawingAndRebuildsAtSwap) {
  g_acquireAnswer = VK_ERROR_OUT_OF_DATE_KHR;
  renderer->ClearRenderTarget(1, 0, 0, 1);
  EXPECT_EQ(renderer->BeginDrawing(), 0);
  // A lost acquire is no error to the caller: BeginDrawing returns 0, but there is no image and no
  // pass, and a rebuild is requested.
  EXPECT_EQ(renderer->acquiredImage, -1);
  EXPECT_EQ(renderer->IsRenderPassActive(), 0);
  EXPECT_EQ(renderer->rebuildRequested, 1u);
  EXPECT_EQ(Reports(), std::vector<std::string>{"W Acquire: Swap chain image is out of date"});
  g_acquireAnswer = VK_SUCCESS;
  ASSERT_EQ(renderer->Swap(), 0);  // acquires again, now with an image
  EXPECT_EQ(renderer->rebuildRequested, 0u);
  g_acquireAnswer = VK_ERROR_OUT_OF_DATE_KHR;
  ASSERT_EQ(renderer->Swap(), 0);  // nothing to present this time
  // Here the acquire fails inside Swap itself; the frame ends without an image waiting to be
  // presented.
  EXPECT_EQ(renderer->presentImage, -1);
  g_acquireAnswer = VK_SUCCESS;
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  renderer->ClearRenderTarget(0, 1, 0, 1);
  ASSERT_EQ(renderer->BeginDrawing(), 0);
  EXPECT_EQ(ReadScreen(*renderer, 0, 0, 1, 1), (Pixels{0, 255, 0, 255}));
}

// Frames that each acquire an image, draw and present it.
void DrawFrames(zyr::VulkanRenderer& renderer, int count) {
  for (int frame = 0; frame < count; ++frame) {
    renderer.ClearRenderTarget(0, 0, 1, 1);
    // A failed ASSERT returns from this function only, so the calling test goes on to its own
    // checks.
    ASSERT_EQ(renderer.BeginDrawing(), 0);
    EXPECT_NE(renderer.acquiredImage, -1);
    ASSERT_EQ(renderer.Swap(), 0);
  }
}

// After a resize a suboptimal image is routine: it is used, and the swap chain is made anew
// after the frame without a word, once per window size however long the surface stays so.
TEST_F(VulkanAcquire, SuboptimalUsesTheImageAndRebuildsOncePerWindowSizeQuietly) {
  g_acquireAnswer = VK_SUBOPTIMAL_KHR;
  const auto frames = [this](int count) { DrawFrames(*renderer, count); };
  frames(3);
  // Three suboptimal frames give one rebuild: the first asks for it, and the other two find the
  // size already dealt with.
  EXPECT_EQ(g_swapChainsMade, 1);
  ASSERT_EQ(renderer->ResizeWindow(nullptr, window, kWidth, kHeight), 0);
  frames(3);
  EXPECT_EQ(g_swapChainsMade, 2) << "the resize's own, and none for the same size";
  ASSERT_TRUE(winapi::SetWindowPos(window, nullptr, 0, 0, 100, 80, winapi::SWP_NOMOVE | winapi::SWP_NOZORDER));
  ASSERT_EQ(renderer->ResizeWindow(nullptr, window, 100, 80), 0);
  // One frame with a clean acquire separates the causes: the third swap chain comes from the
  // resize alone, and the fourth can only come from the suboptimal answer after it.
  g_acquireAnswer = VK_SUCCESS;
  frames(1);
  EXPECT_EQ(g_swapChainsMade, 3) << "the resize's own";
  g_acquireAnswer = VK_SUBOPTIMAL_KHR;
  frames(3);
  EXPECT_EQ(g_swapChainsMade, 4) << "a new size may be suboptimal once more";
  EXPECT_EQ(Reports(), std::vector<std::string>{});
  EXPECT_EQ(renderer->rebuildRequested, 0u);
}

// Installed as the engine's renderer, on the display's window: a rebuild reads the window's size
// back through the display, which hands it to the renderer as a resize to the size it has.
class VulkanEngineAcquire : public zyrtest::VulkanEngineTest {
 protected:
  void SetUp() override {
    VulkanEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Gives the display the window that a rebuild asks it about.
    zyr::SetDisplayWindow(nullptr, window);
    fakes.Install();
  }
  void TearDown() override {
    fakes.Restore();
    // The display lets go of the window before the base fixture is torn down.
    zyr::SetDisplayWindow(nullptr, nullptr);
    VulkanEngineTest::TearDown();
  }

  SwapChainFakes fakes;
};

TEST_F(VulkanEngineAcquire, ASurfaceThatStaysSuboptimalIsRebuiltOnce) {
  g_acquireAnswer = VK_SUBOPTIMAL_KHR;
  DrawFrames(*renderer, 4);
  // The rebuild comes back to the renderer as a resize to the same size. If that counted as a new
  // size, each suboptimal frame could start another rebuild and the count would grow with the four
  // frames.
  EXPECT_EQ(g_swapChainsMade, 1);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

}  // namespace
