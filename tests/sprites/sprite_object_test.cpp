// The sprite object: automatic and explicit sizes, corner and offset positioning, angles, depth
// to z, transparency from alpha and images, shaders, user values, cloning, and images deleted
// while sprites show them.
#include <cmath>

#include "sprites_fixture.h"
#include "support/fresh_process.h"

namespace {

using spritetest::Sprites;
using zyr::cImage;
using zyr::cSprite;

// The height is chosen so that the sprite looks square. With 500 by 1000 units on a square
// display, a vertical unit is half as long as a horizontal one, so 10 units of width match 20 of
// height.
TEST_F(Sprites, ADefaultSpriteIsTenUnitsWideAndTallByTheUnitAspect) {
  struct Case {
    int virtualWidth, virtualHeight;
    float height;
  } cases[] = {{1000, 1000, 10}, {500, 1000, 20}, {1000, 500, 5}};  // shown square
  for (const Case& c : cases) {
    // The display is set up before the sprite is made, because the default height depends on it.
    zyr::SetVirtualResolution(c.virtualWidth, c.virtualHeight);
    zyr::SetDisplayAspect(1);
    cSprite sprite;
    EXPECT_FLOAT_EQ(sprite.GetWidth(), 10) << c.virtualWidth;
    EXPECT_FLOAT_EQ(sprite.GetHeight(), c.height) << c.virtualWidth;
    EXPECT_FLOAT_EQ(sprite.GetX(), 0);
    EXPECT_FLOAT_EQ(sprite.GetY(), 0);
    EXPECT_EQ(sprite.GetDepth(), 10);
    EXPECT_FLOAT_EQ(sprite.GetZ(), 0.001f);
    EXPECT_EQ(sprite.GetTransparencyMode(), 0);
    EXPECT_EQ(sprite.GetShader(), zyr::ZYRShader::g_pDefaultColor);
    EXPECT_EQ(sprite.GetRenderState().flags, 0x21400u);
  }
}

// A negative side is worked out from the other one by the image's shape: 50 high gives 50 * 200 /
// 100 = 100 wide. With both negative the size is that of the image in pixels, and a side of 0
// becomes a tiny positive number.
TEST_F(Sprites, SizesFollowTheImageOnTheSidesGivenAsNegative) {
  cImage* image = Image(200, 100);
  struct Case {
    float width, height, expectedWidth, expectedHeight;
  } cases[] = {{-1, 50, 100, 50}, {-1, -1, 200, 100}, {50, -1, 50, 25}, {30, 40, 30, 40}, {0, 0, 0.00001f, 0.00001f}};
  for (const Case& c : cases) {
    cSprite sprite(image);
    sprite.SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(sprite.GetWidth(), c.expectedWidth) << c.width << "," << c.height;
    EXPECT_FLOAT_EQ(sprite.GetHeight(), c.expectedHeight) << c.width << "," << c.height;
  }
}

TEST_F(Sprites, ASizeChangeKeepsTheCornerOrTheOffsetPointLastPlaced) {
  cSprite byCorner;
  byCorner.SetPosition(10, 20);
  byCorner.SetSize(40, 40);
  EXPECT_FLOAT_EQ(byCorner.GetX(), 10);
  EXPECT_FLOAT_EQ(byCorner.GetY(), 20);

  cSprite byOffset;
  byOffset.SetPositionByOffset(10, 20);
  byOffset.SetSize(40, 40);
  EXPECT_FLOAT_EQ(byOffset.GetXByOffset(), 10);
  EXPECT_FLOAT_EQ(byOffset.GetYByOffset(), 20);
  // The offset point is the centre by default, so a width of 40 about x = 10 puts the left edge at
  // 10 - 20 = -10.
  EXPECT_FLOAT_EQ(byOffset.GetX(), -10);

  cSprite scaled;
  scaled.SetSize(10, 10);
  scaled.SetPosition(5, 5);
  // SetScale keeps the corner at 5. The width of 30 then puts the offset point at 5 + 15 = 20, the
  // value SetScaleByOffset has to preserve below.
  scaled.SetScale(3, 2);
  EXPECT_FLOAT_EQ(scaled.GetX(), 5);
  EXPECT_FLOAT_EQ(scaled.GetWidth(), 30);
  EXPECT_FLOAT_EQ(scaled.GetScaleY(), 2);
  scaled.SetScaleByOffset(1, 1);
  EXPECT_FLOAT_EQ(scaled.GetXByOffset(), 20);  // the offset point stays
}

// Negative angles are brought up by whole turns: -90 becomes 270 degrees, and -720.5 becomes
// 359.5, about 6.2745 radians.
TEST_F(Sprites, AnglesAreKeptWithinOneTurn) {
  struct Case {
    float degrees, radians;
  } cases[] = {{-90, 3 * float(M_PI) / 2}, {720, 0}, {90, float(M_PI) / 2}, {-720.5f, 6.2744589f}};
  for (const Case& c : cases) {
    cSprite sprite;
    sprite.SetAngle(c.degrees);
    EXPECT_NEAR(sprite.GetAngleRad(), c.radians, 1e-5) << c.degrees;
  }
}

// z is the depth divided by 10000, and negative depths are allowed: -250 gives -0.025. Setting z
// works backwards to a whole depth.
TEST_F(Sprites, DepthAndZFollowEachOther) {
  cSprite sprite;
  sprite.SetDepth(5);
  EXPECT_FLOAT_EQ(sprite.GetZ(), 0.0005f);
  sprite.SetDepth(-250);
  EXPECT_FLOAT_EQ(sprite.GetZ(), -0.025f);
  sprite.SetZ(0.1234f);
  EXPECT_EQ(sprite.GetDepth(), 1234);
}

TEST_F(Sprites, TransparencyFollowsAlphaAndImagesUntilSetExplicitly) {
  struct Case {
    const char* name;
    uint8_t imageAlpha;
    uint32_t spriteAlpha;
    int mode;
    uint32_t stateBits;  // blend, depth write, depth function, blend factors
  } cases[] = {
      {"opaque", 255, 255, 0, 0x1400},
      {"alpha 254", 255, 254, 1, 0x3132},
      {"transparent image", 100, 255, 1, 0x3132},
  };
  // Either source of transparency is enough by itself: a sprite alpha just below 255, or an image
  // that is not opaque.
  for (const Case& c : cases) {
    cSprite sprite(Image(4, 4, c.imageAlpha));
    sprite.SetAlpha(c.spriteAlpha);
    EXPECT_EQ(sprite.GetTransparencyMode(), c.mode) << c.name;
    EXPECT_EQ(sprite.GetRenderState().flags & 0x77FF, c.stateBits) << c.name;
  }
  cSprite sprite(Image(4, 4));
  // Going down to 254 and back to 255 shows that the automatic mode also returns to opaque and
  // does not stick once it has been switched on.
  sprite.SetAlpha(254);
  sprite.SetAlpha(255);
  EXPECT_EQ(sprite.GetTransparencyMode(), 0);
  // From here on the mode is explicit, so the alpha of 100 set below no longer changes it.
  sprite.SetTransparency(2);
  EXPECT_EQ(sprite.GetRenderState().flags & 0x77FF, 0x3111u);
  sprite.SetAlpha(100);
  EXPECT_EQ(sprite.GetTransparencyMode(), 2);
  // The custom factors show up once mode 3 is chosen. The first argument fills the low four bits
  // and the second the next four, so 4 and 5 read as 0x54.
  sprite.SetBlendModes(4, 5);
  sprite.SetTransparency(3);
  EXPECT_EQ(sprite.GetRenderState().flags & 0xFF, 0x54u);
}

TEST_F(Sprites, TheShaderFollowsTheImageUntilSet) {
  cSprite sprite;
  EXPECT_EQ(sprite.GetShader(), zyr::ZYRShader::g_pDefaultColor);
  sprite.SetImage(Image(2, 2));
  EXPECT_EQ(sprite.GetShader(), zyr::ZYRShader::g_pDefaultTexColor);
  // The font shader serves only as one that differs from both automatic choices.
  zyr::ZYRShader* own = zyr::ZYRShader::g_pDefaultFont;
  sprite.SetShader(own);
  // Taking the image away would switch an automatic shader to the colour one, so this shows that
  // the explicit choice holds. Setting a null shader hands the choice back to the sprite.
  sprite.SetImage(nullptr);
  EXPECT_EQ(sprite.GetShader(), own);
  sprite.SetShader(nullptr);
  EXPECT_EQ(sprite.GetShader(), zyr::ZYRShader::g_pDefaultColor);
}

TEST_F(Sprites, SubImagesGetAHalfTexelBorder) {
  cImage* atlas = Image(64, 64);
  atlas->AddSubImageDef("a", 0, 0, 8, 8);
  // The region is declared before the sprite and so outlives it, because locals are destroyed in
  // reverse order.
  cImage region;
  region.LoadSubImage(atlas, "a", false);
  cSprite sprite(&region);
  EXPECT_FLOAT_EQ(sprite.GetUVBorder(), 0.5f);
  // Replacing the region by a whole image must also reset the border, or the half texel would be
  // cut from an image that has no neighbours.
  sprite.SetImage(atlas);
  EXPECT_FLOAT_EQ(sprite.GetUVBorder(), 0);
}

// Valid indices run from 0 to 127, so 127 is stored and 128 is refused with a message. The cast -1
// is the largest unsigned value and must be refused as well, not treated as a small number.
TEST_F(Sprites, UserValuesUpToTheLimit) {
  cSprite sprite;
  sprite.SetUserInt(0, 7);
  sprite.SetUserInt(100, 9);  // far beyond the array grows it to hold the index
  sprite.SetUserFloat(127, 1.5f);
  sprite.SetUserString(3, "three");
  sprite.SetUserInt(128, 1);
  sprite.SetUserFloat(128, 1);
  sprite.SetUserString(uint32_t(-1), "x");
  EXPECT_EQ(TakeReports(),
            "Cannot store more than 128 integers in a sprite\n"
            "Cannot store more than 128 floats in a sprite\n"
            "Cannot store more than 128 strings in a sprite\n");
  EXPECT_EQ(sprite.GetUserInt(0), 7);
  EXPECT_EQ(sprite.GetUserInt(100), 9);
  // Index 5 was never set but lies inside the array grown for index 100, so the slots in between
  // must have been filled with 0. Reads past the limit also give 0 or an empty string.
  EXPECT_EQ(sprite.GetUserInt(5), 0);
  EXPECT_EQ(sprite.GetUserInt(128), 0);
  EXPECT_FLOAT_EQ(sprite.GetUserFloat(127), 1.5f);
  EXPECT_STREQ(sprite.GetUserString(3), "three");
  EXPECT_STREQ(sprite.GetUserString(4), "");
  EXPECT_STREQ(sprite.GetUserString(1000), "");
}

TEST_F(Sprites, CloningAFileSpriteWarnsOnceAndLoadsItsOwnImage) {
  // The picture is made 8 pixels wide so that the width check below can tell that the clone really
  // loaded it.
  imagetest::Shell("convert -size 8x4 xc:red '" + (ReadFolder() / "ship.png").string() + "'");
  // The warning appears once per process, and an earlier test may already have used it up. A fresh
  // process makes the count reliable.
  ZYR_IN_FRESH_PROCESS({
    cSprite original("ship.png");
    cSprite first(original);
    cSprite second(original);
    EXPECT_EQ(TakeReports(),  // once per run
              "Warning, cloning a sprite created with LoadSprite will load the image multiple times, use LoadImage and "
              "CreateSprite instead for better performance\n");
  });
  // This part runs in the test's own process and does not look at the reports, so it does not
  // matter whether the warning appears here.
  cSprite original("ship.png");
  original.SetName("hull");
  original.SetColor(10, 20, 30, 255);
  cSprite first(original);
  cSprite second(original);
  EXPECT_NE(first.GetImage(), original.GetImage());
  EXPECT_NE(second.GetImage(), first.GetImage());
  EXPECT_EQ(first.GetImage()->GetWidth(), 8u);
  EXPECT_STREQ(second.GetName().GetStr(), "hull");
  EXPECT_FLOAT_EQ(second.GetGreen(), 20 / 255.0f);
  EXPECT_GT(second.GetSerial(), first.GetSerial());
}

TEST_F(Sprites, ADeletedImageLeavesItsSpritesWithoutIt) {
  // These images are made with new and not through the fixture's Image helper, because the test
  // deletes them itself while the sprites are still alive.
  cImage* shown = new cImage;
  shown->CreateColorImage(1, 2, 3, 255);
  cImage* stage = new cImage;
  stage->CreateColorImage(1, 2, 3, 255);
  cSprite sprite(shown);
  // Each image is held in more than one place: the first as main image and frame 0, the second as
  // frame 1 and extra stage 1. Deleting an image has to clear every one of these pointers.
  sprite.AddAnimationFrame(shown);
  sprite.AddAnimationFrame(stage);
  sprite.SetAdditionalImage(stage, 1);
  // The clone is made before the deletions, so its own pointers have to be cleared too, not only
  // those of the original.
  cSprite clone(sprite);

  delete shown;
  delete stage;
  for (const cSprite* s : {&sprite, &clone}) {
    EXPECT_EQ(s->GetImage(), nullptr);
    EXPECT_EQ(s->GetImageStage(0), nullptr);
    EXPECT_EQ(s->GetImageStage(1), nullptr);
    // The frames themselves remain in the sprite and only their image pointer becomes null, so
    // code that reads a frame's image must allow for null.
    EXPECT_EQ(s->GetFrame(0)->image, nullptr);
    EXPECT_EQ(s->GetFrame(1)->image, nullptr);
    EXPECT_FALSE(s->HasAdditionalImages());
  }
}

}  // namespace
