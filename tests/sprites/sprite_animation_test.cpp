// Animation frames: cutting a sheet (with the message when fewer fit), adding images, play ranges
// forwards and backwards, looping, the strict timing rule, sizes following frames, and the
// frame-number messages.
#include "sprites_fixture.h"

namespace {

using spritetest::Sprites;
using zyr::cImage;
using zyr::cSprite;

// The current frames seen after each of the updates.
std::vector<int> Steps(cSprite& sprite, const std::vector<float>& updates) {
  // GetCurrentFrame counts from 0, while SetFrame and Play count from 1, so an entry of 2 in this
  // list means the third frame.
  std::vector<int> frames;
  for (float seconds : updates) {
    sprite.UpdateAnimation(seconds);
    frames.push_back(sprite.GetCurrentFrame());
  }
  return frames;
}

// The 256 by 128 sheet holds four columns and two rows of 64-pixel frames, so asking for 10 leaves
// the sprite with 8 and a message. A request that cannot be met in full still keeps the frames
// that fit, which may be none.
TEST_F(Sprites, ASheetIsCutLeftToRightTopToBottom) {
  cImage* sheet = Image(256, 128);
  struct Case {
    int width, height, count, frames;
    std::string reports;
  } cases[] = {
      {64, 64, 10, 8, "Image is not big enough to have that many animation frames \n"},
      {64, 64, 8, 8, ""},
      {128, 128, 2, 2, ""},  // a frame exactly as wide as the space left still fits
      {300, 10, 1, 0, "Image is not big enough to have that many animation frames \n"},
      {64, 64, 0, 0, ""},
  };
  // TakeReports hands over the messages gathered since its last call, so reading it in each round
  // ties a message to its own case.
  for (const Case& c : cases) {
    cSprite sprite(sheet);
    sprite.SetAnimation(c.width, c.height, c.count);
    EXPECT_EQ(sprite.GetFrameCount(), c.frames) << c.width << " x " << c.count;
    EXPECT_EQ(TakeReports(), c.reports) << c.width << " x " << c.count;
  }
  cSprite sprite(sheet);
  sprite.SetAnimation(64, 64, 8);
  // Index 5 in rows of four is the second column of the second row. Its left edge is 64 / 256 =
  // 0.25 and its top edge 64 / 128 = 0.5.
  const zyr::cSpriteFrame* sixth = sprite.GetFrame(5);
  EXPECT_FLOAT_EQ(sixth->u1, 0.25f);
  EXPECT_FLOAT_EQ(sixth->v1, 0.5f);
  EXPECT_FLOAT_EQ(sixth->u2, 0.5f);
  EXPECT_FLOAT_EQ(sixth->v2, 1.0f);
  EXPECT_FLOAT_EQ(sprite.GetWidth(), 64);  // the automatic size follows the frame
}

// At 10 frames per second a period is 0.1, and a step needs more than a full period. In the first
// case 0.1 leaves frame 0 showing, the extra 0.001 moves to frame 1, and the remainder carries
// over so that each later 0.1 is enough. An end of 0 means the last frame, and a start beyond the
// count is held to the last frame.
TEST_F(Sprites, PlayRangesStepOnTheFrameClock) {
  cImage* sheet = Image(64, 8);
  struct Case {
    const char* name;
    bool loop;
    int from, to;
    std::vector<float> updates;
    std::vector<int> frames;
    bool playing;
  } cases[] = {
      {"once 1 to 3", false, 1, 3, {0.1f, 0.001f, 0.1f, 0.1f, 0.1f}, {0, 1, 2, 2, 2}, false},
      {"backwards 5 to 2, looping", true, 5, 2, {0.11f, 0.1f, 0.1f, 0.1f, 0.1f}, {3, 2, 1, 4, 3}, true},
      {"from beyond the count, to 0", false, 20, 0, {0.5f}, {7}, false},
      {"3.5 periods at once", true, 1, 0, {0.35f, 0.06f}, {3, 4}, true},
  };
  for (const Case& c : cases) {
    cSprite sprite(sheet);
    sprite.SetAnimation(8, 8, 8);
    sprite.Play(10, c.loop, c.from, c.to);
    EXPECT_EQ(Steps(sprite, c.updates), c.frames) << c.name;
    EXPECT_EQ(sprite.GetPlaying(), c.playing) << c.name;
  }
}

// The reports are read once at the end, so the expected text also fixes their order. The two
// Resume calls together give a single message.
TEST_F(Sprites, SpeedResumeAndFrameNumbers) {
  cSprite sprite(Image(32, 8));
  sprite.SetID(7);
  sprite.SetFrame(2);
  sprite.Resume();
  EXPECT_FLOAT_EQ(sprite.GetFramePeriod(), 1.0f / 60);
  sprite.SetAnimation(8, 8, 4);
  sprite.Resume();
  EXPECT_TRUE(sprite.GetPlaying());
  sprite.Stop();
  // Numbers outside 1 to 4 are reported and then held to the nearest end: 0 shows index 0 and 9
  // shows index 3.
  sprite.SetFrame(0);
  EXPECT_EQ(sprite.GetCurrentFrame(), 0);
  sprite.SetFrame(9);
  EXPECT_EQ(sprite.GetCurrentFrame(), 3);
  // A speed of 0 has no finite period, so a long one of 1000 stands in for it.
  sprite.SetSpeed(0);
  EXPECT_FLOAT_EQ(sprite.GetFramePeriod(), 1000);
  EXPECT_EQ(TakeReports(),
            "Tried to set an animation frame on a sprite (7) that has no animation\n"
            "ResumeSprite called without first calling PlaySprite\n"
            "Invalid frame number 0 for sprite (7), should be in the range 1 to 4.\n"
            "Invalid frame number 9 for sprite (7), should be in the range 1 to 4.\n");
}

TEST_F(Sprites, FramesOfOtherImagesResizeAutomaticSidesAndKeepTheScale) {
  cImage* small = Image(10, 10);
  cImage* large = Image(20, 40);
  cSprite automatic;
  automatic.AddAnimationFrame(small);
  automatic.AddAnimationFrame(large);
  EXPECT_FLOAT_EQ(automatic.GetWidth(), 10);
  automatic.SetFrame(2);
  EXPECT_EQ(automatic.GetImage(), large);
  EXPECT_FLOAT_EQ(automatic.GetWidth(), 20);
  EXPECT_FLOAT_EQ(automatic.GetHeight(), 40);

  cSprite scaled;
  scaled.AddAnimationFrame(small);
  scaled.AddAnimationFrame(large);
  // Explicit sides do not follow the frame's image. The size stays 30 times the scale of 2, which
  // is 60, even after the step to the larger image.
  scaled.SetSize(30, 30);
  scaled.SetScale(2, 2);
  scaled.Play(1, true, 1, 2);
  scaled.UpdateAnimation(1.5f);
  EXPECT_EQ(scaled.GetCurrentFrame(), 1);
  EXPECT_FLOAT_EQ(scaled.GetWidth(), 60);
  EXPECT_FLOAT_EQ(scaled.GetHeight(), 60);
}

// The range 6 to 8 is set while there are eight frames and is stale once only two are left. Resume
// takes up the old range, so the frame index has to be kept below the new count.
TEST_F(Sprites, AResumedRangeStaysWithinFramesReplacedMeanwhile) {
  cImage* sheet = Image(64, 8);
  cSprite sprite(sheet);
  sprite.SetAnimation(8, 8, 8);
  sprite.Play(10, true, 6, 8);
  sprite.SetAnimation(8, 8, 2);
  sprite.Resume();
  // Each update is longer than the 0.1 period, so the ten of them step often enough to pass both
  // the start and the wrap of the range.
  for (int i = 0; i < 10; ++i) {
    sprite.UpdateAnimation(0.11f);
    ASSERT_LT(sprite.GetCurrentFrame(), 2);
  }
}

}  // namespace
