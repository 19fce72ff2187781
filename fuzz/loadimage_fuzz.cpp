// Image files through LoadImage and the commands that read an image back: the first byte chooses
// the file's kind (PNG, JPEG, GIF, BMP), the rest is the file. A loaded image goes to a memblock
// and back, is saved and loaded again, decoded as a QR code, traced as a sprite's shape and
// read as a height map. The tests' recording renderer keeps the pixels, so read-backs answer.
#include <cstdint>

#include "fuzz_engine.h"
#include "support/recording_renderer.h"

namespace {

// Decoded pixels beyond this are not worth a fuzz run's time; the decoders' own limits stay
// untouched.
constexpr float kMaxPixels = 1 << 20;

void ReadBack(uint32_t image, const char* file) {
  const uint32_t memblock = zyr::CreateMemblockFromImage(image);
  zyr::DeleteImage(zyr::CreateImageFromMemblock(memblock));
  zyr::DeleteMemblock(memblock);
  zyr::SaveImage(image, "saved.png");
  zyr::DeleteImage(zyr::LoadImage("saved.png"));
  zyr::DeleteString(zyr::DecodeQRCode(image));
  const uint32_t sprite = zyr::CreateSprite(image);
  zyr::SetSpriteShape(sprite, 3);
  zyr::DeleteSprite(sprite);
  zyr::DeleteObject(zyr::CreateObjectFromHeightMap(file, 10, 5, 10, 1, 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zyrtest::InstalledRecordingRenderer* renderer = [] {
    zyrfuzz::Engine();
    return new zyrtest::InstalledRecordingRenderer;
  }();
  (void)renderer;
  if (!size) return 0;
  static const char* const kFiles[] = {"input.png", "input.jpg", "input.gif", "input.bmp"};
  const char* file = kFiles[data[0] % 4];
  zyrfuzz::WriteInput(file, data + 1, size - 1);
  const uint32_t image = zyr::LoadImage(file);
  if (image && zyr::GetImageWidth(image) * zyr::GetImageHeight(image) <= kMaxPixels) ReadBack(image, file);
  zyr::DeleteImage(image);
  return 0;
}
