// A sprite's quad as the draw list receives it: corners rotated about the offset point in display
// proportions, corners snapped to whole device pixels, texture coordinates pulled in by the UV
// border, and each UV adjustment holding until it alone is undone.
#include <array>

#include "sprites_fixture.h"

namespace {

using spritetest::Sprites;
using zyr::cImage;
using zyr::cSprite;

using Corners = std::array<float, 8>;  // x, y of top-left, bottom-left, top-right, bottom-right

Corners Positions(cSprite& sprite) {
  float quad[cSprite::kBatchFloats];
  sprite.BatchQuad(quad);
  Corners corners;
  for (int i = 0; i < 4; ++i) corners[size_t(i * 2)] = quad[i * 9], corners[size_t(i * 2 + 1)] = quad[i * 9 + 1];
  return corners;
}

Corners UVs(cSprite& sprite) {
  float quad[cSprite::kBatchFloats];
  sprite.BatchQuad(quad);
  Corners corners;
  for (int i = 0; i < 4; ++i) corners[size_t(i * 2)] = quad[i * 9 + 7], corners[size_t(i * 2 + 1)] = quad[i * 9 + 8];
  return corners;
}

void ExpectNear(const Corners& got, const Corners& expected, const char* name) {
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << name << " value " << i;
}

// On square units a quarter turn swaps the sides; where a unit is twice as wide as tall, a
// sprite square on the screen stays square on the screen (10 units across become 20 up).
TEST_F(Sprites, CornersTurnAboutTheOffsetPointInDisplayProportions) {
  struct Case {
    const char* name;
    int virtualWidth;
    float width, height, angle;
    Corners corners;
  } cases[] = {
      {"unturned", 1000, 20, 10, 0, {90, 95, 90, 105, 110, 95, 110, 105}},
      {"quarter turn", 1000, 20, 10, 90, {105, 90, 95, 90, 105, 110, 95, 110}},
      {"half turn", 1000, 20, 10, 180, {110, 105, 110, 95, 90, 105, 90, 95}},
      {"quarter turn, wide units", 500, 10, 20, 90, {105, 90, 95, 90, 105, 110, 95, 110}},
  };
  cImage* image = Image(4, 4);
  for (const Case& c : cases) {
    zyr::SetVirtualResolution(c.virtualWidth, 1000);
    zyr::SetDisplayAspect(1);
    cSprite sprite(image);
    sprite.SetSize(c.width, c.height);
    sprite.SetOffset(c.width / 2, c.height / 2);
    sprite.SetPositionByOffset(100, 100);
    sprite.SetAngle(c.angle);
    ExpectNear(Positions(sprite), c.corners, c.name);
  }
}

// Corners land on whole device pixels: one unit a pixel, then two pixels a unit; the view
// moves a sprite in the world before the snap.
TEST_F(Sprites, SnappedCornersLieOnWholeDevicePixels) {
  struct Case {
    const char* name;
    int virtualWidth;
    float viewX;
    Corners corners;
  } cases[] = {
      {"a pixel a unit", 1000, 0, {10, 20, 10, 26, 16, 20, 16, 26}},
      {"two pixels a unit", 500, 0, {10.5f, 20, 10.5f, 26, 15.5f, 20, 15.5f, 26}},
      {"view moved", 1000, 0.4f, {10, 20, 10, 26, 15, 20, 15, 26}},
  };
  cImage* image = Image(4, 4);
  for (const Case& c : cases) {
    zyr::SetVirtualResolution(c.virtualWidth, 1000);
    zyr::SetDisplayAspect(1);
    zyr::SetViewOffset(c.viewX, 0);
    cSprite sprite(image);
    sprite.SetSize(5.4f, 5.6f);
    sprite.SetPosition(10.3f, 20.2f);
    sprite.SetSnap(true);
    ExpectNear(Positions(sprite), c.corners, c.name);
  }
  zyr::SetViewOffset(0, 0);
}

// The border is in texels of the root image, so a region of an atlas loses half a texel of
// the atlas on each side; flips swap the pulled-in edges.
TEST_F(Sprites, TheUVBorderPullsTheTextureEdgesIn) {
  cImage* small = Image(4, 4);
  cImage* atlas = Image(64, 64);
  atlas->AddSubImageDef("a", 0, 0, 8, 8);
  cImage region;
  region.LoadSubImage(atlas, "a", false);

  cSprite whole(small);
  whole.SetUVBorder(1);
  ExpectNear(UVs(whole), {0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f, 0.75f}, "a texel of 4");

  cSprite part(&region);
  const float in = 0.5f / 64, out = 8.0f / 64 - in;
  ExpectNear(UVs(part), {in, in, in, out, out, in, out, out}, "half a texel of the atlas");
  part.SetFlip(1, 0);
  ExpectNear(UVs(part), {out, in, out, out, in, in, in, out}, "flipped");
}

TEST_F(Sprites, EachUVAdjustmentHoldsUntilItIsUndone) {
  using Step = void (*)(cSprite&);
  const struct {
    const char* name;
    Step step;
    Corners uvs;
  } steps[] = {
      {"offset", [](cSprite& s) { s.SetUVOffset(0.25f, 0); }, {0.25f, 0, 0.25f, 1, 1.25f, 0, 1.25f, 1}},
      {"and scale", [](cSprite& s) { s.SetUVScale(0.5f, 1); }, {0.25f, 0, 0.25f, 1, 2.25f, 0, 2.25f, 1}},
      {"scale alone", [](cSprite& s) { s.SetUVOffset(0, 0); }, {0, 0, 0, 1, 2, 0, 2, 1}},
      {"and border", [](cSprite& s) { s.SetUVBorder(1); }, {0.25f, 0.25f, 0.25f, 0.75f, 1.75f, 0.25f, 1.75f, 0.75f}},
      {"border alone", [](cSprite& s) { s.SetUVScale(1, 1); },
       {0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f, 0.75f}},
      {"and corners", [](cSprite& s) { s.SetUV(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f); },
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
      {"corners alone", [](cSprite& s) { s.SetUVBorder(0); }, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
      {"offset after corners", [](cSprite& s) { s.SetUVOffset(0.5f, 0), s.ResetUV(); },
       {0.5f, 0, 0.5f, 1, 1.5f, 0, 1.5f, 1}},
      {"none", [](cSprite& s) { s.SetUVOffset(0, 0); }, {0, 0, 0, 1, 1, 0, 1, 1}},
  };
  cSprite sprite(Image(4, 4));
  for (const auto& [name, step, uvs] : steps) {
    step(sprite);
    ExpectNear(UVs(sprite), uvs, name);
  }
}

}  // namespace
