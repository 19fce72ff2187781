// The QR-code commands: a text as a new QR-code image, and the text of a QR code in an image.
#include <string>

#include "images/cimage.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

uint32_t EncodeQRCode(const char* text, int errorMode) {
  if (!text) return 0;
  const uint32_t id = imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID);
  if (!id) {
    Error("Failed to encode QR code - no free image IDs found");
    return 0;
  }
  auto* image = new cImage;
  image->SetID(id);
  if (!image->EncodeQR(text, errorMode)) {
    delete image;
    return 0;
  }
  imageRegistry.AddItem(image, id);
  return id;
}

char* DecodeQRCode(uint32_t imageID) {
  cImage* image = imageRegistry.GetItem(imageID);
  if (!image) {
    Error(("Failed to decode QR image " + std::to_string(int32_t(imageID)) + " - image does not exist ").c_str());
    return NewString("");
  }
  ZYRString text;
  if (image->DecodeQR(text) == 0) return NewString("");
  return NewString(text.GetStr(), text.GetNumBytes());
}

}  // namespace zyr
