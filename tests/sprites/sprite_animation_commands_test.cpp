// Sprite animation commands: the default play is every frame at 10 per second looping, frames
// are numbered from 1 at the interface, the frame messages carry the sprite's ID, and image
// arguments must be registered. Arguments far out of range neither hang an update nor throw, and
// a loaded image lives while its frames name it.
#include <cmath>

#include "sprite_commands_fixture.h"

namespace {

using spritetest::SpriteCommands;

// Plays sprite-sheet animations through the numbered command interface and checks the frame shown,
// the playing flag and the text reported. Every test starts from a 40 x 10 image cut into four 10
// x 10 frames, and time passes only when the sprite manager is updated with a chosen number of
// seconds. State carries on from step to step within a test, so the order of commands matters, and
// taking the reports empties them for the next check.
class SpriteAnimationCommands : public SpriteCommands {
 protected:
  void SetUp() override {
    SpriteCommands::SetUp();
    RegisterImage(1, 40, 10);
    id = zyr::CreateSprite(1);
    zyr::SetSpriteAnimation(id, 10, 10, 4);
  }

  // The current frame after each of the updates of the frame's draw list.
  std::vector<int> Frames(const std::vector<float>& updates) {
    // Each update moves the sprite on for good, so some tests call this only to advance time and
    // ignore the result.
    std::vector<int> frames;
    for (float seconds : updates) {
      zyr::spriteMgr.UpdateAll(seconds);
      frames.push_back(zyr::GetSpriteCurrentFrame(id));
    }
    return frames;
  }

  uint32_t id = 0;
};

TEST_F(SpriteAnimationCommands, PlayWithoutArgumentsLoopsEveryFrameAtTenPerSecond) {
  EXPECT_EQ(zyr::GetSpriteFrameCount(id), 4);
  zyr::PlaySprite(id);
  EXPECT_EQ(zyr::GetSpritePlaying(id), 1);
  EXPECT_FLOAT_EQ(zyr::GetSpritePtr(id)->GetFramePeriod(), 0.1f);
  // The running times are 0.09, 0.11, 0.21, 0.31 and 0.41 s, each just past a 0.1 s boundary after
  // the first, so the fifth update wraps from frame 4 to 1.
  EXPECT_EQ(Frames({0.09f, 0.02f, 0.1f, 0.1f, 0.1f}), (std::vector<int>{1, 2, 3, 4, 1}));
}

TEST_F(SpriteAnimationCommands, RangesAreNumberedFromOneAndStopAtTheirEndWithoutLoop) {
  zyr::PlaySprite(id, 10, 0, 2, 3);
  // Playing shows the first frame of the range at once, before any update.
  EXPECT_EQ(zyr::GetSpriteCurrentFrame(id), 2);
  EXPECT_EQ(Frames({0.11f, 0.11f}), (std::vector<int>{3, 3}));
  EXPECT_EQ(zyr::GetSpritePlaying(id), 0);

  zyr::PlaySprite(id, 10, 1, 0, 9);  // 0 and beyond the count: the whole range
  EXPECT_EQ(Frames({0.11f, 0.11f, 0.11f, 0.11f}), (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(SpriteAnimationCommands, StopKeepsTheFrameAndResumeGoesOnFromIt) {
  zyr::PlaySprite(id, 10);
  Frames({0.11f});
  zyr::StopSprite(id);
  // Half a second would be five frames at this rate, yet the stopped sprite stays on frame 2.
  EXPECT_EQ(Frames({0.5f}), (std::vector<int>{2}));
  zyr::ResumeSprite(id);
  EXPECT_EQ(Frames({0.11f}), (std::vector<int>{3}));
  zyr::SetSpriteSpeed(id, 1);
  // A frame now lasts a whole second: 0.5 s is too short to leave frame 3, and 1.1 s in total
  // reaches frame 4.
  EXPECT_EQ(Frames({0.5f, 0.6f}), (std::vector<int>{3, 4}));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriteAnimationCommands, FrameMessagesNameTheSprite) {
  // A number out of range is reported and also clamped: 9 shows frame 4, and 0 shows frame 1.
  zyr::SetSpriteFrame(id, 9);
  EXPECT_EQ(zyr::GetSpriteCurrentFrame(id), 4);
  zyr::SetSpriteFrame(id, 0);
  EXPECT_EQ(zyr::GetSpriteCurrentFrame(id), 1);
  zyr::ClearSpriteAnimationFrames(id);
  zyr::SetSpriteFrame(id, 1);
  // This test never played the sprite, so there is nothing to resume.
  zyr::ResumeSprite(id);
  EXPECT_EQ(TakeReports(),
            "Invalid frame number 9 for sprite (100001), should be in the range 1 to 4.\n"
            "Invalid frame number 0 for sprite (100001), should be in the range 1 to 4.\n"
            "Tried to set an animation frame on a sprite (100001) that has no animation\n"
            "ResumeSprite called without first calling PlaySprite\n");
}

TEST_F(SpriteAnimationCommands, ASpriteWithoutFramesIsOnFrameOneOfNone) {
  zyr::ClearSpriteAnimationFrames(id);
  EXPECT_EQ(zyr::GetSpriteCurrentFrame(id), 1);
  EXPECT_EQ(zyr::GetSpriteFrameCount(id), 0);
  zyr::PlaySprite(id);
  EXPECT_EQ(zyr::GetSpritePlaying(id), 0);
}

TEST_F(SpriteAnimationCommands, AddedFramesMustBeRegisteredImages) {
  RegisterImage(2, 20, 20);
  const uint32_t plain = zyr::CreateSprite(0);
  zyr::AddSpriteAnimationFrame(plain, 0);
  zyr::AddSpriteAnimationFrame(plain, 5);
  EXPECT_EQ(TakeReports(), "Image 0 does not exist\nImage 5 does not exist\n");
  zyr::AddSpriteAnimationFrame(plain, 2);
  zyr::AddSpriteAnimationFrame(plain, 1);
  // The two refused images added no frame, so image 2 is frame 1 and image 1 is frame 2.
  EXPECT_EQ(zyr::GetSpriteFrameCount(plain), 2);
  zyr::SetSpriteFrame(plain, 2);
  EXPECT_EQ(zyr::GetSpriteImageID(plain), 1u);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriteAnimationCommands, FrameRatesFarAboveTheUpdateRateShowTheFrameReached) {
  struct Case {
    const char* call;
    void (*run)(uint32_t);
  } cases[] = {
      {"PlaySprite(1e10)", [](uint32_t sprite) { zyr::PlaySprite(sprite, 1e10f); }},
      {"SetSpriteSpeed(1e10)", [](uint32_t sprite) { zyr::PlaySprite(sprite), zyr::SetSpriteSpeed(sprite, 1e10f); }},
      {"PlaySprite(infinity)", [](uint32_t sprite) { zyr::PlaySprite(sprite, INFINITY); }},
  };
  for (const Case& c : cases) {
    c.run(id);
    const int frame = Frames({1.0f / 60})[0];
    // One update spans about 167 million frames at 1e10 per second, so the looping cases check
    // only that the frame is in range.
    EXPECT_GE(frame, 1) << c.call;
    EXPECT_LE(frame, 4) << c.call;
    EXPECT_EQ(zyr::GetSpritePlaying(id), 1) << c.call;
  }
  // Without looping the result is exact: the animation stops on its last frame.
  zyr::PlaySprite(id, 1e10f, 0);
  EXPECT_EQ(Frames({1.0f / 60}), (std::vector<int>{4}));
  EXPECT_EQ(zyr::GetSpritePlaying(id), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriteAnimationCommands, AHugeFrameCountCutsWhatTheSheetGives) {
  zyr::SetSpriteAnimation(id, 10, 10, 2000000000);
  // The sheet has room for 40 / 10 = 4 frames, whatever count is asked for.
  EXPECT_EQ(zyr::GetSpriteFrameCount(id), 4);
  EXPECT_NE(TakeReports().find("Image is not big enough to have that many animation frames"), std::string::npos);
}

TEST_F(SpriteAnimationCommands, ALoadedImageLivesWhileItsFramesNameIt) {
  RegisterImage(2, 20, 20);
  const uint32_t loaded = zyr::LoadSprite("Button.png");
  zyr::cImage* own = zyr::GetSpritePtr(loaded)->GetImage();
  const uint32_t width = own->GetWidth(), height = own->GetHeight();
  zyr::SetSpriteAnimation(loaded, int(width), int(height), 1);
  zyr::AddSpriteAnimationFrame(loaded, 2);
  // With image 2 on show, only frame 1 still names the loaded image.
  zyr::SetSpriteFrame(loaded, 2);
  EXPECT_EQ(zyr::GetSpriteImageID(loaded), 2u);
  zyr::SetSpriteFrame(loaded, 1);
  // Asserted, because the next line reads through the pointer taken before the frames changed.
  ASSERT_EQ(zyr::GetSpritePtr(loaded)->GetImage(), own);
  EXPECT_EQ(own->GetWidth(), width);
  // The loaded image was never registered under a number, so its ID reads as 0.
  EXPECT_EQ(zyr::GetSpriteImageID(loaded), 0u);
  // Playing into the added frame and round again shows the loaded image once more.
  zyr::PlaySprite(loaded, 10);
  zyr::spriteMgr.UpdateAll(0.11f);
  EXPECT_EQ(zyr::GetSpriteImageID(loaded), 2u);
  zyr::spriteMgr.UpdateAll(0.11f);
  EXPECT_EQ(zyr::GetSpritePtr(loaded)->GetImage(), own);
  EXPECT_EQ(zyr::GetSpriteWidth(loaded), float(width));
  // Once neither shown nor named by a frame, the loaded image goes with the frames.
  zyr::SetSpriteFrame(loaded, 2);
  zyr::ClearSpriteAnimationFrames(loaded);
  EXPECT_EQ(zyr::GetSpriteImageID(loaded), 2u);
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
