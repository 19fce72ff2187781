// Saving images: PNG and JPEG by the extension, read back by libpng (through ImageMagick) and
// libjpeg's djpeg, into the write folder or a "raw:" path, and the messages of SaveImage.
#include "images_fixture.h"

namespace {

using imagetest::ImageCommands;
using imagetest::Pixels;
using imagetest::Shell;

// A 16 x 8 picture with colour smooth enough for JPEG's subsampled chroma, and a few levels of alpha.
Pixels Picture() {
  Pixels pixels;
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x)
      pixels.insert(pixels.end(), {uint8_t(40 + x * 6), uint8_t(60 + y * 12), uint8_t(128 + x * 3), uint8_t(255 - y * 30)});
  return pixels;
}

// RGB of a JPEG file as libjpeg decodes it.
Pixels DjpegRGB(const std::string& path) {
  const std::string pnm = Shell("djpeg -pnm '" + path + "'");
  return Pixels(pnm.end() - 16 * 8 * 3, pnm.end());
}

std::string Magic(const std::filesystem::path& file) { return zyrtest::TempFolder::Read(file).substr(0, 2); }

TEST_F(ImageCommands, SavedPNGFilesHoldTheImageExactly) {
  Make(1, 16, 8, Picture());
  zyr::SaveImage(1, "shots/picture.png");
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(MagickRGBA((WriteFolder() / "shots/picture.png").string()), Picture());
}

TEST_F(ImageCommands, SavedJPEGFilesHoldTheImageWithinTheirLossWithoutAlpha) {
  Make(1, 16, 8, Picture());
  zyr::SaveImage(1, "picture.jpg");
  const Pixels rgb = DjpegRGB((WriteFolder() / "picture.jpg").string());
  const Pixels rgba = Picture();
  for (size_t i = 0; i < 16 * 8; ++i)
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(rgb[i * 3 + c], rgba[i * 4 + c], 8) << "pixel " << i;
}

TEST_F(ImageCommands, TheLowerCasedExtensionChoosesTheFormat) {
  const Pixels pixels = Picture();
  const std::filesystem::path raw = folders_.DataHome() / "raw.png";
  struct Case {
    std::string path;
    std::filesystem::path file;
    const char* magic;
  } cases[] = {
      {"shot.JPG", WriteFolder() / "shot.JPG", "\xFF\xD8"},
      {"shot.PNG", WriteFolder() / "shot.PNG", "\x89P"},
      {"shot", WriteFolder() / "shot", "\xFF\xD8"},
      {"deep/er/shot.png", WriteFolder() / "deep/er/shot.png", "\x89P"},
      {"raw:" + raw.string(), raw, "\x89P"},
  };
  for (const Case& c : cases) {
    zyr::cImage::SavePixels(c.path.c_str(), pixels.data(), 16, 8);
    EXPECT_EQ(Magic(c.file), c.magic) << c.path;
  }
}

TEST_F(ImageCommands, SaveImageReportsWhatItCannotSave) {
  zyr::SaveImage(1, nullptr);
  zyr::SaveImage(1, "a.png");
  zyr::cImage empty;
  empty.Save("b.png");
  EXPECT_EQ(TakeReports(),
            "Failed to save image, the string has not been assigned a value\n"
            "Failed to save image 1 - image does not exist \n"
            "Failed to get image data\n");
  EXPECT_FALSE(std::filesystem::exists(WriteFolder() / "b.png"));
}

}  // namespace
