// The render-target commands: render images, and drawing into images or the screen.
#include "core/apperrors.h"
#include "images/cframebuffer.h"
#include "images/cimage.h"
#include "frame/display.h"
#include "frame/display_internal.h"
#include "core/registries.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {

uint32_t CreateRenderImage(uint32_t width, uint32_t height, int format, int mipmap) {
  const uint32_t id = imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID);
  if (!id) {
    Error("Failed to create render image - no free image IDs found");
    return 0;
  }
  CreateRenderImage(id, width, height, format, mipmap);
  return imageRegistry.GetItem(id) ? id : 0;
}

void CreateRenderImage(uint32_t id, uint32_t width, uint32_t height, int format, int mipmap) {
  if (!id) return Error("Failed to create render image - image ID must be greater than 0");
  if (imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to create render image %u - image already exists", id);
  cImage* image = new cImage();
  image->CreateBlankImage(width, height, uint32_t(format), mipmap != 0);
  // A refused size (reported) leaves an image without pixels, which no one could draw into.
  if (!image->GetRendererImage()) {
    delete image;
    return;
  }
  image->SetID(id);
  imageRegistry.AddItem(image, id);
}

void SetRenderToImage(uint32_t colourImage, int depthImage) {
  Renderer* renderer = GetRenderer();
  if (!renderer) return Error("Cannot render to image without a renderer");
  cImage* colour = nullptr;
  if (colourImage) {
    colour = imageRegistry.GetItem(colourImage);
    if (!colour)
      return ReportMessage("Error", __FILE__, __LINE__, "Failed to render to color image %d - image does not exist ",
                           int(colourImage));
  }
  cImage* depth = nullptr;
  if (depthImage > 0) {
    depth = imageRegistry.GetItem(uint32_t(depthImage));
    if (!depth)
      return ReportMessage("Error", __FILE__, __LINE__, "Failed to render to depth image %d - image does not exist ",
                           depthImage);
  }
  const bool ownDepthBuffer = depthImage < 0;
  if (!colour && !depth) return Error("Failed to set render to image, at least one image must be greater than 0");

  DrawAllLines();
  cFrameBuffer* frameBuffer = cFrameBuffer::Find(colour, depth, ownDepthBuffer);
  if (!frameBuffer) {
    frameBuffer = new cFrameBuffer(colour, true, depth, true, ownDepthBuffer);
    if (!frameBuffer->IsValid()) {
      delete frameBuffer;
      return;
    }
  }
  cFrameBuffer::Bind(frameBuffer);

  const int32_t width = frameBuffer->GetWidth();
  const int32_t height = frameBuffer->GetHeight();
  engineConstants.resolution.SetVector2(float(width), float(height));
  renderer->SetViewport(0, 0, ToPixel16(width), ToPixel16(height));
  DisplayState& d = EditDisplayState();
  if (d.userScissorSet) {
    SetScissor(d.userScissor[0], d.userScissor[1], d.userScissor[2], d.userScissor[3]);
    return;
  }
  const int32_t x = ScreenToRenderX(0);
  const int32_t y = ScreenToRenderY(0);
  d.scissor[0] = x;
  d.scissor[1] = y;
  d.scissor[2] = ScreenToRenderX(float(d.virtualWidth)) - x;
  d.scissor[3] = ScreenToRenderY(float(d.virtualHeight)) - y;
  renderer->SetScissor(ToPixel16(x), ToPixel16(y), ToPixel16(d.scissor[2]), ToPixel16(d.scissor[3]));
}

void SetRenderToScreen() {
  DrawAllLines();
  cFrameBuffer::Bind(nullptr);
  DisplayState& d = EditDisplayState();
  engineConstants.resolution.SetVector2(float(d.deviceWidth), float(d.deviceHeight));
  RecalculateDisplay();
  if (!d.screenCleared) ClearScreen();
  d.screenCleared = false;
}

}  // namespace zyr
