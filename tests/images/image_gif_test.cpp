// Animated GIF files made with gifbuild: each stored frame is the canvas after its drawing
// (disposal 1 keeps what transparent pixels cover, disposal 2 first fills the background, an
// interlaced frame lands in display order, a frame beyond the screen is clipped), frames step on
// the engine timer by their delays, and a frame without any colour map is skipped.
#include "images_fixture.h"
#include "support/fixed_clock.h"
#include "zyr.h"

namespace {

using imagetest::Images;
using imagetest::Pixels;
using imagetest::PixelsOf;
using imagetest::Shell;
using zyr::cImage;

const char* const kHeader = R"(screen width 4
screen height 3
screen colors 4
screen background 1
pixel aspect byte 0

screen map
	rgb 255 000 000 is R
	rgb 000 000 255 is B
	rgb 000 255 000 is G
	rgb 255 255 255 is t
end
)";

std::string Control(int disposal, int delay) {
  return "graphics control\n\tdisposal mode " + std::to_string(disposal) + "\n\tuser input flag off\n\tdelay " +
         std::to_string(delay) + "\n\ttransparent index 3\nend\n\n";
}

std::string Frame(int number, int left, int top, int width, int height, const std::string& rows, bool interlaced = false) {
  return "image # " + std::to_string(number) + "\nimage left " + std::to_string(left) + "\nimage top " +
         std::to_string(top) + "\n" + (interlaced ? "image interlaced\n" : "") + "image bits " +
         std::to_string(width) + " by " + std::to_string(height) + "\n" + rows + "\n";
}

// Canvas rows in the letters of the screen map, as RGBA.
Pixels Canvas(const std::string& letters) {
  Pixels pixels;
  for (char letter : letters) {
    if (letter == ' ') continue;
    const Pixels colour = letter == 'R' ? Pixels{255, 0, 0, 255} : letter == 'G' ? Pixels{0, 255, 0, 255} : Pixels{0, 0, 255, 255};
    pixels.insert(pixels.end(), colour.begin(), colour.end());
  }
  return pixels;
}

class Gifs : public Images {
 protected:
  void Build(const std::string& file, const std::string& text) {
    WriteRead(file + ".txt", text);
    Shell("gifbuild '" + ReadPath(file + ".txt") + "' > '" + ReadPath(file) + "'");
  }
};

TEST_F(Gifs, FramesAreTheCanvasAfterEachDrawingAndStepByTheirDelays) {
  Build("anim.gif", std::string(kHeader) +                                                 //
                        Control(1, 50) + Frame(1, 0, 0, 4, 3, "RRRR\nRttR\nRRRR") +         //
                        Control(1, 100) + Frame(2, 1, 1, 2, 2, "Gt\ntG") +                  //
                        Control(2, 50) + Frame(3, 0, 0, 4, 3, "tttR\ntGtt\nRBGt", true) +  //
                        Frame(4, 3, 2, 3, 2, "RRR\nRRR"));
  const Pixels expected[] = {Canvas("RRRR RBBR RRRR"), Canvas("RRRR RGBR RRGR"), Canvas("BBBR BGBB RBGB"),
                             Canvas("BBBB BBBB BBBR")};
  const float delays[] = {0.5f, 1.0f, 0.5f, 0.5f};

  zyrtest::FixedClock clock{1'000'000};
  zyr::ResetTimer();
  clock.Advance(1);
  cImage image("anim.gif");
  EXPECT_EQ(TakeReports(), "");
  ASSERT_EQ(image.GetFrameCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(image.GetFrame(i)->delay, delays[i]) << i;
  EXPECT_EQ(PixelsOf(image), expected[0]);

  cImage::UpdateAnimatedImages();  // the first frame is shown from now
  for (uint32_t next = 1; next <= 4; ++next) {
    clock.Advance(delays[next - 1] - 0.05);
    cImage::UpdateAnimatedImages();
    EXPECT_EQ(image.GetCurrentFrame(), next - 1);
    clock.Advance(0.1);
    cImage::UpdateAnimatedImages();
    ASSERT_EQ(image.GetCurrentFrame(), next % 4);
    EXPECT_EQ(PixelsOf(image), expected[next % 4]) << "frame " << next % 4;
  }

  // A clock set back moves on at once.
  zyr::ResetTimer();
  cImage::UpdateAnimatedImages();
  EXPECT_EQ(image.GetCurrentFrame(), 1u);
}

TEST_F(Gifs, OneFrameIsAnimatedButNeverChanges) {
  Build("still.gif", std::string(kHeader) + Frame(1, 0, 0, 4, 3, "RRRR\nRRRR\nRRRR"));
  zyrtest::FixedClock clock{1'000'000};
  cImage image("still.gif");
  EXPECT_EQ(cImage::GetFirstAnimated(), &image);
  clock.Advance(10);
  cImage::UpdateAnimatedImages();
  clock.Advance(10);
  cImage::UpdateAnimatedImages();
  EXPECT_EQ(image.GetCurrentFrame(), 0u);
  EXPECT_EQ(renderer->Count("CreateImage2D"), 1);
}

TEST_F(Gifs, AFrameWithoutAnyColourMapIsSkipped) {
  Build("mapped.gif", std::string(kHeader) + Frame(1, 0, 0, 4, 3, "RRRR\nRRRR\nRRRR") + Frame(2, 0, 0, 4, 3, "GGGG\nGGGG\nGGGG"));
  // The same file with its global colour table taken out: bytes 13 to 24 after the packed byte
  // at 10 had announced them.
  std::string bytes = Read(ReadPath("mapped.gif"));
  bytes[10] = char(bytes[10] & 0x70);
  bytes.erase(13, 12);
  WriteRead("unmapped.gif", bytes);

  cImage image;
  EXPECT_TRUE(image.Load("unmapped.gif"));
  EXPECT_EQ(TakeReports(),
            "GIF frame has no colour map, it is skipped\nGIF frame has no colour map, it is skipped\n"
            "Failed to parse gif image\n");
  EXPECT_EQ(image.GetFrameCount(), 0u);
  EXPECT_EQ(image.GetWidth(), 64u);  // the missing-image picture
}

TEST_F(Gifs, ReloadingAnAnimatedImageEndsItsAnimation) {
  Build("two.gif", std::string(kHeader) + Frame(1, 0, 0, 4, 3, "RRRR\nRRRR\nRRRR") + Frame(2, 0, 0, 4, 3, "GGGG\nGGGG\nGGGG"));
  Shell("convert -size 2x2 xc:blue '" + ReadPath("still.png") + "'");
  zyrtest::FixedClock clock{1'000'000};
  cImage image("two.gif");
  ASSERT_EQ(image.GetFrameCount(), 2u);
  image.Load("still.png");
  EXPECT_EQ(image.GetFrameCount(), 0u);
  for (int i = 0; i < 3; ++i) {
    clock.Advance(1);
    cImage::UpdateAnimatedImages();
  }
  EXPECT_EQ(PixelsOf(image), imagetest::Solid(2, 2, {0, 0, 255, 255}));
}

}  // namespace
