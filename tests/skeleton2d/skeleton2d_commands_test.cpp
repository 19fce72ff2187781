// The 2D skeleton commands: their reports for unknown IDs, word for word, creation and deletion,
// the depth limit, bone access by index, and fixing sprites to bones.
#include <functional>

#include "core/registries.h"
#include "skeleton2d/skeleton2dregistry.h"
#include "skeleton2d_fixture.h"
#include "sprites/sprite_commands_fixture.h"

namespace {

using namespace zyr;

// Runs the skeleton commands by ID against the global registries, then checks return values, the
// text reported and the number of entries drawn. Tests reach a skeleton through its ID, or through
// the registry when a command does not expose what they need, such as bone flags or the list of
// fixed sprites. TakeReports hands over the text gathered since its last call, so an empty result
// proves that the commands in between were silent.
class Skeleton2DCommands : public spritetest::SpriteCommands {
 protected:
  void TearDown() override {
    // The registry outlives a single test, so skeletons left in it would still hold their IDs when
    // the next test creates its own. They go first, while what the base fixture set up is still
    // there.
    DeleteAllSkeletons2D();
    SpriteCommands::TearDown();
  }
  // A skeleton under the ID with two bones, "root" and its child "arm" at (5, 0).
  Skeleton2D* CreateWithBones(uint32_t id) {
    // The command makes and registers an empty skeleton; the bones are then built into that
    // registered object, so later commands find them under the same ID. The returned pointer is
    // the registry's and is not for the caller to delete.
    CreateSkeleton2D(id);
    Skeleton2D* skeleton = skeleton2DRegistry.GetItem(id);
    skeletontest::Build(*skeleton, {{"root", -1, 10, 20, 30}, {"arm", 0, 5, 0}}, {});
    return skeleton;
  }
};

TEST_F(Skeleton2DCommands, UnknownIDsReportWordForWord) {
  // Each command is paired with the exact report it must give. Commands that return a bone index
  // also check for -1 inside their lambda. The last two cases fix the order of the checks: with
  // sprite 99 and skeleton 77 both unknown, the report names the sprite.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] { FixSkeleton2DToScreen(77, 1); }, "Failed to fix skeleton 77 to screen - ID does not exist"},
      {[] { PlaySkeleton2DAnimation(77, "a", 0, 0, 0); }, "Failed to play animation for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DAnimationFrame(77, "a", 0, 0); },
       "Failed to set animation frame for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DAnimationSpeed(77, 2); }, "Failed to set animation speed for skeleton 77 - ID does not exist"},
      {[] { StopSkeleton2DAnimation(77); }, "Failed to stop animation for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DPosition(77, 1, 2); }, "Failed to set position for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DRotation(77, 1); }, "Failed to set rotation for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DDepth(77, 1); }, "Failed to set depth for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DFlip(77, 1, 0); }, "Failed to set flip mode for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DVisible(77, 0); }, "Failed to set skeleton 77 visibility - ID does not exist"},
      {[] { SetSkeleton2DBoneAngle(77, 0, 1); }, "Failed to set bone angle for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DBoneMode(77, 0, 0); }, "Failed to get bone for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DBonePosition(77, 0, 1, 2); }, "Failed to set bone position for skeleton 77 - ID does not exist"},
      {[] { SetSkeleton2DBoneScale(77, 0, 1, 2); }, "Failed to set bone scale for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DX(77); }, "Failed to get X position for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DY(77); }, "Failed to get Y position for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DAngle(77); }, "Failed to get angle for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DDepth(77); }, "Failed to get depth for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DCurrentTime(77); }, "Failed to get current time for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DIsAnimating(77); }, "Failed to get is animating for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DIsTweening(77); }, "Failed to get is tweening for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DAnimationTime(77, "a"); }, "Failed to get animation time for skeleton 77 - ID does not exist"},
      {[] { EXPECT_EQ(GetSkeleton2DBone(77, "root"), -1); }, "Failed to get bone for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DBoneX(77, 0); }, "Failed to get bone for skeleton 77 - ID does not exist"},
      {[] { GetSkeleton2DBoneCurrentAngle(77, 0); }, "Failed to get bone for skeleton 77 - ID does not exist"},
      {[] { EXPECT_EQ(GetSkeleton2DBoneParent(77, 0), -1); }, "Failed to get bone for skeleton 77 - ID does not exist"},
      {[] { FixSpriteToSkeleton2D(1, 77, 0, 0); },
       "Failed to attach sprite to skeleton 77 - Skeleton ID does not exist"},
      {[] { FixSpriteToSkeleton2D(99, 77, 0, 0); }, "Failed to attach sprite to skeleton - Sprite ID 99 does not exist"},
  };
  // Sprite 1 has to exist, or the case that fixes it to skeleton 77 would stop at the sprite
  // check. Reports made so far are then dropped, so that the first case compares only its own.
  CreateSprite(1, 0);
  TakeReports();
  for (const auto& [command, message] : cases) {
    command();
    // Comparing the whole text also proves that a command reports once, not twice.
    EXPECT_EQ(TakeReports(), std::string(message) + "\n");
  }
  // Asking whether an unknown skeleton exists, or deleting it, is no error and reports nothing.
  EXPECT_EQ(GetSkeleton2DExists(77), 0);
  DeleteSkeleton2D(77);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Skeleton2DCommands, CreateAndDelete) {
  // Without an argument the command picks a free ID itself and returns it; 0 is never a valid one.
  const uint32_t id = CreateSkeleton2D();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetSkeleton2DExists(id), 1);
  EXPECT_EQ(GetSkeleton2DDepth(id), 10);
  EXPECT_EQ(EntriesRendered(), 1);
  // Both refusals are left to gather, so the check below also covers their order. The skeleton
  // already under the ID stays.
  CreateSkeleton2D(0);
  CreateSkeleton2D(id);
  EXPECT_EQ(TakeReports(), "Failed to create 2D skeleton 0, ID must be greater than 0\nFailed to create 2D skeleton " +
                               std::to_string(id) + " - ID already exists\n");
  // The second deletion finds nothing under the ID and must stay silent.
  DeleteSkeleton2D(id);
  DeleteSkeleton2D(id);
  EXPECT_EQ(GetSkeleton2DExists(id), 0);
  EXPECT_EQ(EntriesRendered(), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Skeleton2DCommands, DepthIsAtMostTenThousand) {
  CreateSkeleton2D(3);
  const struct {
    uint32_t depth;
    int stored;
  } cases[] = {{20000, 10000}, {uint32_t(-1), 10000}, {10000, 10000}, {0, 0}, {42, 42}};
  // The depth is unsigned, so -1 arrives as 4294967295 and is cut to 10000 like 20000 is; it does
  // not become 0.
  for (const auto& c : cases) {
    SetSkeleton2DDepth(3, c.depth);
    EXPECT_EQ(GetSkeleton2DDepth(3), c.stored) << c.depth;
  }
}

// Bone commands by index: a bad index changes nothing and reads 0 (or -1), without a report.
TEST_F(Skeleton2DCommands, BonesByIndex) {
  CreateWithBones(4);
  SetSkeleton2DPosition(4, 100, 200);
  EXPECT_FLOAT_EQ(GetSkeleton2DBoneX(4, 0), 10);
  EXPECT_FLOAT_EQ(GetSkeleton2DBoneAngle(4, 0), 30);
  // The arm lies 5 along a root turned by 30 degrees: 10 + 5 * 0.866 = 14.33. The skeleton's own
  // position of (100, 200) is not part of a bone's current position, or this would read 114.33.
  EXPECT_FLOAT_EQ(GetSkeleton2DBoneCurrentX(4, 1), 10 + 5 * Cos(30));
  // The arm has no angle of its own; the 30 is inherited from the root.
  EXPECT_FLOAT_EQ(GetSkeleton2DBoneCurrentAngle(4, 1), 30);
  EXPECT_EQ(GetSkeleton2DBone(4, "arm"), 1);
  EXPECT_EQ(GetSkeleton2DBone(4, "leg"), -1);
  EXPECT_EQ(GetSkeleton2DBoneParent(4, 1), 0);
  EXPECT_EQ(GetSkeleton2DBoneParent(4, 0), -1);
  SetSkeleton2DBonePosition(4, 1, 50, 0);
  // Mode 0 takes the kAnimated flag off the root, as the flag check below shows.
  SetSkeleton2DBoneMode(4, 0, 0);
  SetSkeleton2DPosition(4, 100, 200);  // updates at once
  // With the arm moved out to 50 the result is 10 + 50 * 0.866 = 53.30.
  EXPECT_FLOAT_EQ(GetSkeleton2DBoneCurrentX(4, 1), 10 + 50 * Cos(30));
  EXPECT_EQ(skeleton2DRegistry.GetItem(4)->GetBone(0)->m_iFlags & Bone2D::kAnimated, 0u);

  // Index 2 is the first one past the two bones, which catches a bound that is off by one; 1000 is
  // far outside. Unlike an unknown skeleton, a bad bone index is not reported.
  for (uint32_t bad : {2u, 1000u}) {
    SetSkeleton2DBoneAngle(4, bad, 1);
    SetSkeleton2DBoneScale(4, bad, 2, 2);
    EXPECT_EQ(GetSkeleton2DBoneX(4, bad), 0);
    EXPECT_EQ(GetSkeleton2DBoneCurrentY(4, bad), 0);
    EXPECT_EQ(GetSkeleton2DBoneParent(4, bad), -1);
  }
  EXPECT_EQ(TakeReports(), "");
}

// Fixing takes the sprite out of the draw list; a bone past the bones reports and leaves it
// there; skeleton 0 puts it back, once.
TEST_F(Skeleton2DCommands, FixingSpritesToBones) {
  RegisterImage(1);
  CreateSprite(5, 1);
  CreateWithBones(6);
  // One entry is the sprite and the other the skeleton.
  EXPECT_EQ(EntriesRendered(), 2);
  FixSpriteToSkeleton2D(5, 6, 2, 0);
  EXPECT_EQ(TakeReports(), "Failed to attach sprite to skeleton 6 - Bone 2 does not exist\n");
  EXPECT_EQ(EntriesRendered(), 2);
  FixSpriteToSkeleton2D(5, 0, 0, 0);  // never fixed: still drawn once
  EXPECT_EQ(EntriesRendered(), 2);

  FixSpriteToSkeleton2D(5, 6, 1, 0);
  // Only the skeleton's entry remains, as the sprite now hangs in the skeleton's own list.
  EXPECT_EQ(EntriesRendered(), 1);
  EXPECT_EQ(skeleton2DRegistry.GetItem(6)->GetFirstFixedSprite()->sprite, spriteRegistry.GetItem(5));
  FixSpriteToSkeleton2D(5, 0, 0, 0);
  EXPECT_EQ(EntriesRendered(), 2);
  EXPECT_EQ(skeleton2DRegistry.GetItem(6)->GetFirstFixedSprite(), nullptr);

  // The sprite is fixed again so that it is deleted while attached; a list that kept it would
  // point at freed memory.
  FixSpriteToSkeleton2D(5, 6, 1, 0);
  DeleteSprite(5);  // leaves the skeleton's list
  EXPECT_EQ(skeleton2DRegistry.GetItem(6)->GetFirstFixedSprite(), nullptr);
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
