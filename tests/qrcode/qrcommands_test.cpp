// QR-code images: the symbol drawn 10 pixels a module inside a 10-pixel white border, levels
// clamped, texts no version holds refused with the notice, and reading back with the engine's
// decoder: its own symbols, qrencode's, and pictures without a code.
#include <string>

#include "images/images_fixture.h"
#include "core/registries.h"
#include "zyr.h"

namespace {

using imagetest::Pixels;
using zyrtest::Take;

class QRImages : public imagetest::Images {
 protected:
  void TearDown() override {
    for (zyr::cImage* image = zyr::imageRegistry.GetFirst(); image; image = zyr::imageRegistry.GetNext()) delete image;
    zyr::imageRegistry.ClearAll();
  }

  static Pixels PixelsOf(uint32_t id) {
    zyr::cImage* image = zyr::imageRegistry.GetItem(id);
    return image ? imagetest::PixelsOf(*image) : Pixels{};
  }

  // A registered image from a file of the read folder.
  uint32_t Loaded(const std::string& name) {
    auto* image = new zyr::cImage;
    image->Load(("raw:" + ReadPath(name)).c_str());
    const uint32_t id = zyr::imageRegistry.GetFreeID(0x7FFFFFFF);
    image->SetID(id);
    zyr::imageRegistry.AddItem(image, id);
    return id;
  }
};

TEST_F(QRImages, HelloWorldIsTwentyOneModulesInsideAWhiteBorder) {
  const uint32_t id = zyr::EncodeQRCode("HELLO WORLD", 1);
  ASSERT_NE(id, 0u);
  zyr::cImage* image = zyr::imageRegistry.GetItem(id);
  EXPECT_EQ(image->GetWidth(), 230u);
  EXPECT_EQ(image->GetHeight(), 230u);
  const Pixels pixels = PixelsOf(id);
  const auto at = [&](uint32_t x, uint32_t y) { return std::vector<uint8_t>(&pixels[(y * 230 + x) * 4], &pixels[(y * 230 + x) * 4 + 4]); };
  const std::vector<uint8_t> white{255, 255, 255, 255}, black{0, 0, 0, 255};
  for (uint32_t i = 0; i < 230; ++i) {
    for (uint32_t border : {0u, 9u, 220u, 229u}) {
      EXPECT_EQ(at(i, border), white) << i << ", " << border;
      EXPECT_EQ(at(border, i), white) << border << ", " << i;
    }
  }
  // The finder patterns' dark corners: modules (0, 0) and (20, 20) of the top-left and
  // bottom-left finders, (20, 0) of the top-right; module (7, 7) is their light separator.
  EXPECT_EQ(at(10, 10), black);
  EXPECT_EQ(at(219, 10), black);
  EXPECT_EQ(at(10, 219), black);
  EXPECT_EQ(at(85, 85), white);
  EXPECT_EQ(Take(zyr::DecodeQRCode(id)), "HELLO WORLD");
}

TEST_F(QRImages, LevelsOutsideTheRangeAreClamped) {
  const std::string text = "Nebulox 2026";
  const Pixels low = PixelsOf(zyr::EncodeQRCode(text.c_str(), 0));
  const Pixels high = PixelsOf(zyr::EncodeQRCode(text.c_str(), 3));
  EXPECT_NE(low, high);
  EXPECT_EQ(PixelsOf(zyr::EncodeQRCode(text.c_str(), -5)), low);
  EXPECT_EQ(PixelsOf(zyr::EncodeQRCode(text.c_str(), 9)), high);
}

TEST_F(QRImages, TextsNoVersionHoldsMakeNoImage) {
  const uint32_t before = zyr::imageRegistry.GetItemCount();
  EXPECT_EQ(zyr::EncodeQRCode(nullptr, 0), 0u);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(zyr::EncodeQRCode("", 0), 0u);
  const std::string tooLongAtH(2000, 'q');  // bytes: version 40 holds 2,953 at L, 1,273 at H
  EXPECT_EQ(zyr::EncodeQRCode(tooLongAtH.c_str(), 3), 0u);
  EXPECT_EQ(TakeReports(), "Failed to encode QR Code, string may be too long\n"
                           "Failed to encode QR Code, string may be too long\n");
  EXPECT_EQ(zyr::imageRegistry.GetItemCount(), before);
  const uint32_t id = zyr::EncodeQRCode(tooLongAtH.c_str(), 0);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(zyr::imageRegistry.GetItem(id)->GetWidth(), 149u * 10 + 20);  // version 33 holds 2,071 at L
}

TEST_F(QRImages, EncodedTextsDecodeBack) {
  for (const char* text : {"1234567890", "https://zyrforge.example/nebulox?level=3", "Grüße, 世界 — ✓", "こんにちは",
                           "漢字 café 🚀"}) {
    for (int level = 0; level < 4; ++level) {
      const uint32_t id = zyr::EncodeQRCode(text, level);
      EXPECT_EQ(Take(zyr::DecodeQRCode(id)), text) << level;
    }
  }
}

TEST_F(QRImages, QrencodeImagesDecode) {
  for (const std::string text : {"HELLO WORLD", "mixed Case 123", "Grüße"}) {
    imagetest::Shell("qrencode -s 10 -m 1 -o '" + ReadPath("code.png") + "' '" + text + "'");
    EXPECT_EQ(Take(zyr::DecodeQRCode(Loaded("code.png"))), text);
  }
}

TEST_F(QRImages, PicturesWithoutACodeGiveAnEmptyText) {
  imagetest::Shell("convert -size 64x48 xc:white '" + ReadPath("white.png") + "'");
  imagetest::Shell("convert -size 64x48 xc:none '" + ReadPath("clear.png") + "'");
  EXPECT_EQ(Take(zyr::DecodeQRCode(Loaded("white.png"))), "");
  EXPECT_EQ(Take(zyr::DecodeQRCode(Loaded("clear.png"))), "");  // read as all black
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(Take(zyr::DecodeQRCode(77)), "");
  EXPECT_EQ(Take(zyr::DecodeQRCode(0xFFFFFFFF)), "");
  EXPECT_EQ(TakeReports(), "Failed to decode QR image 77 - image does not exist \n"
                           "Failed to decode QR image -1 - image does not exist \n");
}

}  // namespace
