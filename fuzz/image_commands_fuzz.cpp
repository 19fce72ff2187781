// An image loaded through the commands with the input beside it as its sub-image list (first
// byte even) or its atlas (odd): the image loads at its size and resized, each definition becomes
// a sub-image, the definitions serve as a text's glyphs, and deleting the image takes its
// sub-images with it. Nothing is drawn (no renderer).
#include <cstdint>
#include <vector>

#include "core/registries.h"
#include "fuzz_engine.h"
#include "images/cimage.h"

namespace {

// A 4 x 4 PNG to hang the definitions on.
const uint8_t kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00, 0x00, 0x00,
    0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x47, 0x0C, 0xC4, 0x71, 0x00, 0xAE,
    0x93, 0x0F, 0xF1, 0xD0, 0x5F, 0x23, 0x9E, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
    0x82};

// Every definition of the image as a sub-image with an ID of its own, at most 16.
std::vector<uint32_t> LoadSubImages(uint32_t imageID) {
  std::vector<uint32_t> parts;
  const zyr::cImage* image = zyr::imageRegistry.GetItem(imageID);
  for (const zyr::cSubImageDef* def = image ? image->GetSubImageDefs() : nullptr; def && parts.size() < 16;
       def = def->next) {
    const uint32_t part = zyr::LoadSubImage(imageID, def->name.GetStr());
    zyr::GetImageWidth(part);
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (!size) return 0;
  static const bool written = (zyrfuzz::WriteInput("sheet.png", kPng, sizeof kPng), true);
  (void)written;
  const char* beside = data[0] % 2 ? "sheet.atlas" : "sheet subimages.txt";
  zyrfuzz::WriteInput(beside, data + 1, size - 1);
  for (const uint32_t image : {zyr::LoadImage("sheet.png"), zyr::LoadImageResized("sheet.png", 0.5f, 3.0f, 0)}) {
    if (!image) continue;
    LoadSubImages(image);
    const uint32_t text = zyr::CreateText("09 Az");
    zyr::SetTextFontImage(text, image);
    zyr::GetTextTotalWidth(text);
    zyr::DeleteText(text);
    zyr::DeleteImage(image);
  }
  std::filesystem::remove(zyrfuzz::Engine().writeFolder / beside);
  return 0;
}
