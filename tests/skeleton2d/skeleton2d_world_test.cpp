// World transforms of 2D skeleton bones: flips, inherited rotation and scale, roots that follow
// the skeleton, and the Spriter rules under negative scales; slots placing their sprites.
#include "skeleton2d_fixture.h"

namespace {

using namespace zyr;
using skeletontest::Build;
using skeletontest::BoneSpec;

constexpr uint32_t kAll = Bone2D::kAnimated | Bone2D::kInheritRotation | Bone2D::kInheritScale;

class Skeleton2DWorld : public spritetest::Sprites {
 protected:
  Skeleton2D skeleton;
};

// A root that follows the skeleton at (100, 50), moved 20 right by the animation, with a child 10
// along it: flips mirror the root about the skeleton's position and every matrix.
TEST_F(Skeleton2DWorld, FlipsMirrorRootsAboutTheSkeletonAndEveryMatrix) {
  Build(skeleton, {{"root", -1, 7, 7, 30, kAll | Bone2D::kFollowsSkeleton}, {"arm", 0, 10, 0}},
        {{"move", 1, {{0, {{0, 20}}, {}}}}});
  skeleton.SetPosition(100, 50);
  skeleton.PlayAnimation("move", 0, 0, 0);
  const struct {
    int h, v;
    float rootX, rootY, armX, armY, a, d;
  } cases[] = {{0, 0, 120, 50, 130, 50, 1, 1}, {1, 0, 80, 50, 70, 50, -1, 1}, {0, 1, 120, 50, 130, 50, 1, -1},
               {1, 1, 80, 50, 70, 50, -1, -1}};
  for (const auto& c : cases) {
    skeleton.SetFlipH(c.h);
    skeleton.SetFlipV(c.v);
    skeleton.Update(0);
    const Bone2D& root = *skeleton.GetBone(0);
    const Bone2D& arm = *skeleton.GetBone(1);
    SCOPED_TRACE(testing::Message() << "flip " << c.h << c.v);
    EXPECT_FLOAT_EQ(root.m_fWorldX, c.rootX);
    EXPECT_FLOAT_EQ(root.m_fWorldY, c.rootY);
    EXPECT_FLOAT_EQ(arm.m_fWorldX, c.armX);
    EXPECT_NEAR(arm.m_fWorldY, c.armY, 1e-4);
    EXPECT_FLOAT_EQ(arm.m_fA, c.a);
    EXPECT_FLOAT_EQ(arm.m_fD, c.d);
    EXPECT_FLOAT_EQ(arm.m_fWorldAngle, 0);  // angles are not mirrored
  }
  // The following root lost its loaded setup position and angle to the skeleton's.
  EXPECT_FLOAT_EQ(skeleton.GetBone(0)->m_fSetupX, 100);
  EXPECT_FLOAT_EQ(skeleton.GetBone(0)->m_fSetupAngle, 0);
}

// A parent turned 90 degrees and scaled 2: a child that inherits turns and scales with it; one
// that inherits neither keeps its own angle and scale, while its position still follows.
TEST_F(Skeleton2DWorld, InheritRotationAndScale) {
  const struct {
    uint32_t flags;
    float angle, scale;
  } cases[] = {{kAll, 100, 2}, {Bone2D::kAnimated | Bone2D::kInheritScale, 10, 2},
               {Bone2D::kAnimated | Bone2D::kInheritRotation, 100, 1}, {Bone2D::kAnimated, 10, 1}};
  for (const auto& c : cases) {
    Skeleton2D s;
    Build(s, {{"root", -1, 100, 100, 90}, {"child", 0, 10, 0, 10, c.flags}}, {});
    s.GetBone(0)->m_fSetupScaleX = s.GetBone(0)->m_fSetupScaleY = 2;
    s.Update(0);
    const Bone2D& child = *s.GetBone(1);
    SCOPED_TRACE(c.flags);
    EXPECT_NEAR(child.m_fWorldX, 100, 1e-4);
    EXPECT_FLOAT_EQ(child.m_fWorldY, 120);
    EXPECT_FLOAT_EQ(child.m_fWorldAngle, c.angle);
    EXPECT_FLOAT_EQ(child.m_fWorldScaleX, c.scale);
  }
}

// Parents are computed first whatever the array order.
TEST_F(Skeleton2DWorld, ParentsBeforeChildrenInAnyOrder) {
  Build(skeleton, {{"tip", 1, 5, 0}, {"mid", 2, 5, 0}, {"root", -1, 1, 0}}, {});
  skeleton.Update(0);
  EXPECT_FLOAT_EQ(skeleton.GetBone(0)->m_fWorldX, 11);
}

// Spriter skeletons: under a parent whose world scales have a negative product, the child's own
// angle turns the other way.
TEST_F(Skeleton2DWorld, SpriterAnglesUnderNegativeScales) {
  const struct {
    int format;
    float parentScaleX, angle;
  } cases[] = {{Skeleton2D::kSpriter, -1, 20 - 30}, {Skeleton2D::kSpriter, 1, 20 + 30}, {Skeleton2D::kSpine, -1, 20 + 30}};
  for (const auto& c : cases) {
    Skeleton2D s;
    s.m_iSourceFormat = c.format;
    Build(s, {{"root", -1, 0, 0, 20}, {"child", 0, 0, 0, 30}}, {});
    s.GetBone(0)->m_fSetupScaleX = c.parentScaleX;
    s.Update(0);
    EXPECT_FLOAT_EQ(s.GetBone(1)->m_fWorldAngle, c.angle) << c.format << " " << c.parentScaleX;
  }
}

// Spine slots without key frames show their setup attachment and colour; a Spriter slot that the
// animation does not mention shows nothing.
TEST_F(Skeleton2DWorld, SlotsShowTheirSetupOrNothing) {
  for (int format : {Skeleton2D::kSpine, Skeleton2D::kSpriter}) {
    Skeleton2D s;
    s.m_iSourceFormat = format;
    Build(s, {{"root"}}, {{"idle", 1, {}}});
    auto* sprite = new cSprite(Image(8, 8));
    s.m_sprites.Add(sprite);
    auto* slot = new Slot2D(&s);
    slot->m_pSetupSprite = sprite;
    slot->m_pSetupBone = s.GetBone(0);
    slot->m_iSetupColor = 0x10203040;
    s.m_slots.Add(slot);
    s.PlayAnimation("idle", 0, 0, 0);
    EXPECT_EQ(sprite->GetVisible(), format == Skeleton2D::kSpine) << format;
    if (format == Skeleton2D::kSpine) {
      EXPECT_EQ(slot->m_pSprite, sprite);
      EXPECT_EQ(slot->m_iColor, 0x10203040u);
      EXPECT_NEAR(sprite->GetRed(), 0x10 / 255.0f, 1e-6);
      EXPECT_EQ(slot->m_pBone, s.GetBone(0));
      EXPECT_EQ(sprite->GetBone(), s.GetBone(0));
    }
    s.m_sprites.Clear();  // the fixture's image belongs to the fixture
    delete sprite;
  }
}

}  // namespace
