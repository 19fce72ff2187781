// Sprite property commands: flag arguments, the angle in degrees, colour channels read back as
// set, the order of checks of the image commands, shaders falling back to the default, the UV
// limits, and conversions of a sprite without an image.
#include "sprite_commands_fixture.h"

namespace {

using spritetest::SpriteCommands;
using zyr::cSprite;

// Drives the sprite commands by ID and checks the outcome through the matching getters, through
// the sprite object, or through the text of the reports. Before each test SetUp creates a sprite
// with image 0, which stands for no image, and keeps its ID for the commands and for Sprite().
// TakeReports hands over only what was reported since it was last called, so its place among the
// commands decides which of them a check covers. IDs 99 for a sprite and 5 for an image are never
// created here and serve as the missing ones.
class SpritePropertyCommands : public SpriteCommands {
 protected:
  void SetUp() override {
    SpriteCommands::SetUp();
    id = zyr::CreateSprite(0);
  }
  cSprite& Sprite() const { return *zyr::GetSpritePtr(id); }

  uint32_t id = 0;
};

TEST_F(SpritePropertyCommands, FlagsCountAboveZeroAsOnButFlipsAnyNonZero) {
  struct Case {
    // -1 separates the two rules: visible, active and snap read it as off, while a horizontal flip
    // reads it as on.
    int value;
    int on;
  } cases[] = {{2, 1}, {1, 1}, {0, 0}, {-1, 0}};
  for (const Case& c : cases) {
    zyr::SetSpriteVisible(id, c.value);
    zyr::SetSpriteActive(id, c.value);
    zyr::SetSpriteSnap(id, c.value);
    EXPECT_EQ(zyr::GetSpriteVisible(id), c.on) << c.value;
    EXPECT_EQ(zyr::GetSpriteActive(id), c.on) << c.value;
    // Snap is read from the flag bits; comparing the masked value with 0 keeps the check
    // independent of which bit it is.
    EXPECT_EQ((Sprite().GetFlags() & zyr::kSpriteSnap) != 0, c.on == 1) << c.value;
    zyr::SetSpriteFlip(id, c.value, 0);
    EXPECT_EQ(zyr::GetSpriteFlippedH(id), c.value != 0) << c.value;
    EXPECT_EQ(zyr::GetSpriteFlippedV(id), 0) << c.value;
  }
}

TEST_F(SpritePropertyCommands, PlacementReadsBackThroughTheGetters) {
  zyr::SetSpriteSize(id, 20, 10);
  zyr::SetSpritePosition(id, 100, 50);
  // The offset starts at the centre of the sprite: 100 + 20 / 2 = 110 and 50 + 10 / 2 = 55.
  EXPECT_EQ(zyr::GetSpriteXByOffset(id), 110);
  EXPECT_EQ(zyr::GetSpriteYByOffset(id), 55);
  zyr::SetSpriteOffset(id, 2, 3);
  // Puts the offset point, not the top-left corner, at (10, 10), so the corner lands at 10 - 2 = 8
  // and 10 - 3 = 7.
  zyr::SetSpritePositionByOffset(id, 10, 10);
  EXPECT_EQ(zyr::GetSpriteX(id), 8);
  EXPECT_EQ(zyr::GetSpriteY(id), 7);
  EXPECT_EQ(zyr::GetSpriteOffsetX(id), 2);
  EXPECT_EQ(zyr::GetSpriteOffsetY(id), 3);
  // Scale multiplies the size set before: 20 * 2 = 40 and 10 * 0.5 = 5.
  zyr::SetSpriteScale(id, 2, 0.5f);
  EXPECT_EQ(zyr::GetSpriteWidth(id), 40);
  EXPECT_EQ(zyr::GetSpriteHeight(id), 5);
  EXPECT_EQ(zyr::GetSpriteScaleX(id), 2);
  EXPECT_EQ(zyr::GetSpriteScaleY(id), 0.5f);
  zyr::SetSpriteDepth(id, 25);
  EXPECT_EQ(zyr::GetSpriteDepth(id), 25);
}

TEST_F(SpritePropertyCommands, AnglesReadBackWithinAFullTurn) {
  struct Case {
    // Whole turns are added or taken off until the angle lies from 0 up to but not including 360:
    // -90 + 360 = 270, 450 - 360 = 90, and 360 itself reads 0.
    float degrees, read;
  } cases[] = {{-90, 270}, {45, 45}, {360, 0}, {450, 90}};
  for (const Case& c : cases) {
    zyr::SetSpriteAngle(id, c.degrees);
    EXPECT_NEAR(zyr::GetSpriteAngle(id), c.read, 1e-3f) << c.degrees;
  }
  zyr::SetSpriteAngleRad(id, -3.14159265f);
  EXPECT_NEAR(zyr::GetSpriteAngleRad(id), 3.14159265f, 1e-5f);
}

TEST_F(SpritePropertyCommands, ColourChannelsReadBackAsSet) {
  zyr::SetSpriteColor(id, 0, 1, 254, 255);
  EXPECT_EQ(zyr::GetSpriteColorRed(id), 0);
  EXPECT_EQ(zyr::GetSpriteColorGreen(id), 1);
  EXPECT_EQ(zyr::GetSpriteColorBlue(id), 254);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(id), 255);
  // Goes through the full channel range, so a rounding loss at a single value would show; ASSERT
  // stops at the first one.
  for (int value = 0; value <= 255; ++value) {
    zyr::SetSpriteColorAlpha(id, value);
    ASSERT_EQ(zyr::GetSpriteColorAlpha(id), value);
  }
  zyr::SetSpriteColorAlpha(id, 128);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(id), 128);
  EXPECT_EQ(zyr::GetSpriteTransparency(id), 1);
  // Too large a value is held at 255; keeping only its low byte would give 300 - 256 = 44.
  zyr::SetSpriteColorRed(id, 300);
  EXPECT_EQ(zyr::GetSpriteColorRed(id), 255);
}

TEST_F(SpritePropertyCommands, TheImageIsCheckedBeforeTheSprite) {
  zyr::cImage* image = RegisterImage(4);
  // Sprite and image are both missing, yet only the image is reported: the command stops at the
  // first failed check.
  zyr::SetSpriteImage(99, 5);
  EXPECT_EQ(TakeReports(), "Image 5 does not exist\n");
  zyr::SetSpriteImage(99, 4);
  EXPECT_EQ(TakeReports(), "Sprite 99 does not exist\n");

  zyr::SetSpriteImage(id, 4);
  EXPECT_EQ(Sprite().GetImage(), image);
  EXPECT_EQ(zyr::GetSpriteImageID(id), 4u);
  // A refused image leaves the one already set in place.
  zyr::SetSpriteImage(id, 5);
  EXPECT_EQ(Sprite().GetImage(), image);
  zyr::SetSpriteImage(id, 0, 1);
  EXPECT_EQ(Sprite().GetImage(), nullptr);
  EXPECT_EQ(zyr::GetSpriteImageID(id), 0u);
  // Taken last, so it also shows that setting image 4 and clearing with image 0 reported nothing.
  EXPECT_EQ(TakeReports(), "Image 5 does not exist\n");
}

TEST_F(SpritePropertyCommands, AdditionalImagesCheckTheStageFirst) {
  zyr::cImage* image = RegisterImage(4);
  // The nearest values on either side of the allowed range; the missing sprite and image go
  // unreported because the stage check ends the command.
  for (int stage : {0, 8}) {
    zyr::SetSpriteAdditionalImage(99, 5, stage);
    EXPECT_EQ(TakeReports(), "SetSpriteAdditionalImage using invalid stage index, must be in the range 1 to 7\n")
        << stage;
  }
  zyr::SetSpriteAdditionalImage(99, 5, 7);
  EXPECT_EQ(TakeReports(), "Image 5 does not exist\n");
  zyr::SetSpriteAdditionalImage(id, 4, 7);
  EXPECT_EQ(Sprite().GetImageStage(7), image);
  // Image 0 empties the stage and is not looked up as a missing image.
  zyr::SetSpriteAdditionalImage(id, 0, 7);
  EXPECT_EQ(Sprite().GetImageStage(7), nullptr);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpritePropertyCommands, AnUnknownShaderGivesTheDefaultShaderSilently) {
  RegisterImage(4);
  zyr::SetSpriteImage(id, 4);
  zyr::SetSpriteShader(id, 123);
  EXPECT_EQ(Sprite().GetShader(), zyr::ZYRShader::g_pDefaultTexColor);
  // The fallback does not count as a shader chosen by the caller, so the flag stays clear.
  EXPECT_EQ((Sprite().GetFlags() & zyr::kSpriteShaderSet), 0u);
  EXPECT_EQ(TakeReports(), "");
  zyr::SetSpriteShader(99, 0);
  EXPECT_EQ(TakeReports(), "Failed to set shader for sprite 99 - sprite does not exist\n");
}

TEST_F(SpritePropertyCommands, UVScaleAndBorderKeepTheirLimits) {
  RegisterImage(4, 8, 8);
  zyr::SetSpriteImage(id, 4);
  zyr::SetSpriteUVScale(id, 0, 0.5f);
  // Nine floats per corner with u at 7 and v at 8; corners run top-left, bottom-left, top-right,
  // bottom-right.
  float quad[cSprite::kBatchFloats];
  Sprite().BatchQuad(quad);
  // UVs are divided by the scale, so a scale of 0 is raised to 0.0001 first; the other axis gives
  // 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(quad[9 * 2 + 7], 1 / 0.0001f);  // top-right u
  EXPECT_FLOAT_EQ(quad[9 * 1 + 8], 2);            // bottom-left v

  zyr::SetSpriteUVBorder(id, -3);
  EXPECT_EQ(Sprite().GetUVBorder(), 0);
  zyr::SetSpriteUVBorder(id, 1.5f);
  EXPECT_EQ(Sprite().GetUVBorder(), 1.5f);
}

TEST_F(SpritePropertyCommands, ExplicitCornerUVsHoldUntilReset) {
  RegisterImage(4, 8, 8);
  zyr::SetSpriteImage(id, 4);
  zyr::SetSpriteUV(id, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f);
  float quad[cSprite::kBatchFloats];
  Sprite().BatchQuad(quad);
  // The arguments are u, v pairs in corner order, so both rise by 0.2 a corner: corner 3 has 0.7
  // and 0.8.
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_FLOAT_EQ(quad[9 * corner + 7], 0.1f + 0.2f * float(corner)) << corner;
    EXPECT_FLOAT_EQ(quad[9 * corner + 8], 0.2f + 0.2f * float(corner)) << corner;
  }
  zyr::ResetSpriteUV(id);
  zyr::SetSpriteUVOffset(id, 0.25f, 0);
  Sprite().BatchQuad(quad);
  // After the reset the offset acts on the plain 0 to 1 range: the left u is 0 + 0.25 and the
  // bottom v is 1 again, not 0.8.
  EXPECT_FLOAT_EQ(quad[7], 0.25f);
  EXPECT_FLOAT_EQ(quad[9 * 3 + 8], 1);
}

TEST_F(SpritePropertyCommands, ConversionsFollowTheSpriteAndItsImage) {
  zyr::SetSpriteSize(id, 20, 20);
  zyr::SetSpritePositionByOffset(id, 100, 100);
  // Without an image there are no pixels to convert to, so both directions give 0 and report
  // nothing.
  EXPECT_EQ(zyr::GetSpritePixelFromX(id, 10), 0);
  EXPECT_EQ(zyr::GetSpriteXFromPixel(id, 4), 0);
  EXPECT_EQ(zyr::GetSpriteImageID(id), 0u);
  EXPECT_EQ(TakeReports(), "");

  RegisterImage(4, 40, 10);
  zyr::SetSpriteImage(id, 4);
  zyr::SetSpriteSize(id, 20, 20);
  // Distances count from the sprite's top-left corner and scale by image size over sprite size: 10
  // * 40 / 20 = 20 across, 10 * 10 / 20 = 5 down.
  EXPECT_EQ(zyr::GetSpritePixelFromX(id, 10), 20);
  EXPECT_EQ(zyr::GetSpritePixelFromY(id, 10), 5);
  EXPECT_EQ(zyr::GetSpriteXFromPixel(id, 4), 2);
  EXPECT_EQ(zyr::GetSpriteYFromPixel(id, 4), 8);
  zyr::SetSpriteAngle(id, 90);
  // A quarter turn carries the sprite's x axis onto the world's downward y axis, so (5, 0) lands 5
  // below the offset point; the next two checks undo the same turn.
  EXPECT_NEAR(zyr::GetWorldXFromSprite(id, 5, 0), zyr::GetSpriteXByOffset(id), 1e-4f);
  EXPECT_NEAR(zyr::GetWorldYFromSprite(id, 5, 0), zyr::GetSpriteYByOffset(id) + 5, 1e-4f);
  EXPECT_NEAR(zyr::GetSpriteXFromWorld(id, zyr::GetSpriteXByOffset(id), zyr::GetSpriteYByOffset(id) + 5), 5, 1e-4f);
  EXPECT_NEAR(zyr::GetSpriteYFromWorld(id, zyr::GetSpriteXByOffset(id) + 5, zyr::GetSpriteYByOffset(id)), -5, 1e-4f);
  zyr::SetSpritePosition(id, 5000, 5000);
  EXPECT_EQ(zyr::GetSpriteInScreen(id), 0);
  zyr::SetSpritePosition(id, 10, 10);
  EXPECT_EQ(zyr::GetSpriteInScreen(id), 1);
}

}  // namespace
