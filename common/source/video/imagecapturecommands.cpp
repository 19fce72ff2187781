// The image-capture screen's commands: open it, take the current camera frame as a new image,
// close it, and hand the captured image to the caller.
#include "images/cimage.h"
#include "video/imagecapture.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

int capturing = 0;
uint32_t capturedImageID = 0;  // not yet fetched with GetCapturedImage

void DeleteCapturedImage() {
  delete imageRegistry.GetItem(capturedImageID);
  capturedImageID = 0;
}

}  // namespace

int ShowImageCaptureScreen() {
  if (capturing) return 1;
  if (!PlatformShowCaptureScreen()) return 0;
  capturing = 1;
  return 1;
}

int IsCapturingImage() { return capturing; }

void CaptureImage() {
  if (!capturing) return;
  if (capturedImageID) DeleteCapturedImage();
  const uint32_t id = imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID);
  if (!id) {
    Error("Failed to capture image - no free image IDs found");
    return;
  }
  auto* image = new cImage;
  if (!image->CaptureFromCamera()) {
    delete image;
    return;
  }
  image->SetID(id);
  imageRegistry.AddItem(image, id);
  capturedImageID = id;
}

void CancelImageCapture() {
  PlatformHideCaptureScreen();
  capturing = 0;
}

void CaptureImageFinished(int success) {
  if (!success && capturedImageID) DeleteCapturedImage();
  capturing = 0;
}

uint32_t GetCapturedImage() {
  if (capturing) return 0;
  const uint32_t id = capturedImageID;
  capturedImageID = 0;
  return id;
}

}  // namespace zyr
