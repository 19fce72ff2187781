// QR codes in images: drawing a text's symbol as a new image, and reading a symbol back from an
// image's pixels with ZXing.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#undef ZX_USE_UTF8  // the switch is for ZXing's headers alone

#include <cstdlib>
#include <cstring>
#include <vector>

#include "images/cimage.h"
#include "images/qrencoder.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

constexpr uint32_t kModulePixels = 10;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;  // red in the low byte

}  // namespace

bool cImage::EncodeQR(const char* text, int errorMode) {
  if (!text) return false;
  const int level = errorMode < 0 ? 0 : errorMode > 3 ? 3 : errorMode;
  static uint8_t bitmap[kQRBitmapBytes];
  const int modules = QREncodeString(level, 0, text, 0, bitmap);
  if (modules <= 0) {
    Warning("Failed to encode QR Code, string may be too long");
    return false;
  }
  const uint32_t m = uint32_t(modules), side = m * kModulePixels + 2 * kModulePixels;
  uint32_t* pixels = static_cast<uint32_t*>(std::malloc(size_t(side) * side * 4));
  if (!pixels) return false;
  for (uint32_t r = 0; r < side; ++r) {
    for (uint32_t c = 0; c < side; ++c) {
      uint32_t colour = kOpaqueWhite;
      if (r >= kModulePixels && r < side - kModulePixels && c >= kModulePixels && c < side - kModulePixels) {
        const uint32_t bit = (r / kModulePixels - 1) * m + (c / kModulePixels - 1);
        if (bitmap[bit / 8] & (0x80 >> (bit % 8))) colour = kOpaqueBlack;
      }
      pixels[size_t(r) * side + c] = colour;
    }
  }
  LoadFromData(side, side, reinterpret_cast<const uint8_t*>(pixels), 0);
  std::free(pixels);
  return true;
}

uint32_t cImage::DecodeQR(ZYRString& out) {
  if (!GetRoot()->GetRendererImage()) return 0;
  uint8_t* rgba = nullptr;
  if (!GetRawData(&rgba) || !rgba) return 0;
  const uint32_t width = GetWidth(), height = GetHeight();
  std::vector<uint8_t> luminance(size_t(width) * height);
  for (size_t i = 0; i < luminance.size(); ++i) {
    const uint8_t* p = rgba + i * 4;
    // round((r + g + b) / 3) with halves to even; a third never ends in a half.
    luminance[i] = p[3] ? uint8_t((p[0] + p[1] + p[2] + 1) / 3) : 0;
  }
  delete[] rgba;
  const ZXing::DecodeHints hints = ZXing::DecodeHints()
                                       .setFormats(ZXing::BarcodeFormat::QRCode)
                                       .setBinarizer(ZXing::Binarizer::GlobalHistogram)
                                       .setTryRotate(false);
  const ZXing::Result result =
      ZXing::ReadBarcode(ZXing::ImageView(luminance.data(), int(width), int(height), ZXing::ImageFormat::Lum), hints);
  if (result.isValid()) out.SetStr(result.text().c_str());
  return out.GetNumBytes();
}

}  // namespace zyr
