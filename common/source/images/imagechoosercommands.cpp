// Choosing an image file as a new image, and printing an image.
#include <string>

#include "images/cimage.h"
#include "images/imagechooser.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

int choosing = 0;
cImage* pending = nullptr;  // the chosen image, unregistered until GetChosenImage

void DropPending() {
  delete pending;
  pending = nullptr;
}

}  // namespace

int ShowChooseImageScreen() {
  if (choosing) return 1;
  DropPending();
  choosing = 1;
  ZYRString path;
  if (PlatformChooseImage(path)) {
    // A file that does not decode leaves the loader's stand-in picture.
    pending = new cImage;
    path.Prepend("raw:");
    pending->Load(path);
  }
  choosing = 0;
  return 1;
}

int IsChoosingImage() { return choosing; }

uint32_t GetChosenImage() {
  if (choosing || !pending) return 0;
  const uint32_t id = imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID);
  if (!id) {
    Error("Failed to choose image - no free image IDs found");
    return 0;
  }
  pending->SetID(id);
  imageRegistry.AddItem(pending, id);
  pending = nullptr;
  return id;
}

void ChooseImageDone(int success) {
  if (!success) DropPending();
  choosing = 0;
}

void PrintImage(uint32_t imageID, float size) {
  cImage* image = imageRegistry.GetItem(imageID);
  if (!image) {
    Error(("Failed to print image " + std::to_string(int32_t(imageID)) + " - image does not exist ").c_str());
    return;
  }
  image->Print(size);
}

}  // namespace zyr
