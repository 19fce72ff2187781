// Drawing a 2D skeleton: its slots' sprites in draw-index order with the sprites fixed to its
// bones between them by z-order, and what deleting either side leaves behind.
#include <algorithm>
#include <map>

#include "skeleton2d_fixture.h"
#include "text/cfont.h"
#include "text/ctext.h"

namespace {

using namespace zyr;
using skeletontest::Build;

class Skeleton2DDraw : public spritetest::Sprites {
 protected:
  // Three slots at draw indices 0, 1, 2, each showing a sprite with its own image.
  void SetUp() override {
    Sprites::SetUp();
    Build(skeleton, {{"root"}}, {});
    for (int i = 0; i < 3; ++i) {
      auto* slot = new Slot2D(&skeleton);
      slot->m_pSetupSprite = NewSprite();
      slot->m_pSetupBone = skeleton.GetBone(0);
      slot->m_iDrawIndex = i;
      skeleton.m_slots.Add(slot);
      slotSprites.push_back(slot->m_pSetupSprite);
      skeleton.m_sprites.Add(slot->m_pSetupSprite);
    }
    skeleton.Update(0);
  }
  void TearDown() override {
    skeleton.m_sprites.Clear();  // the images are the fixture's
    for (cSprite* sprite : slotSprites) delete sprite;
    Sprites::TearDown();
  }

  cSprite* NewSprite() {
    auto* sprite = new cSprite(Image(4, 4));
    sprite->SetPositionByOffset(100, 100);
    return sprite;
  }

  // Which sprites one Draw drew, by name: s0-s2 the slots, fixed sprites by the names given.
  std::string Drawn() {
    renderer->ClearRecords();
    skeleton.Draw();
    std::string order;
    for (const zyrtest::RecordedDraw& draw : renderer->Draws()) {
      for (size_t i = 0; i < slotSprites.size(); ++i)
        if (draw.images.at(0) == slotSprites[i]->GetImage()) order += " s" + std::to_string(i);
      for (const auto& [name, sprite] : fixed)
        if (draw.images.at(0) == sprite->GetImage()) order += " " + name;
    }
    return order;
  }

  cSprite* Fix(const std::string& name, int zOrder) {
    cSprite*& sprite = fixed[name];
    if (!sprite) sprite = NewSprite();
    sprite->FixToSkeleton2D(&skeleton, skeleton.GetBone(0), zOrder);
    return sprite;
  }

  Skeleton2D skeleton;
  std::vector<cSprite*> slotSprites;
  std::map<std::string, cSprite*> fixed;
};

TEST_F(Skeleton2DDraw, FixedSpritesInterleaveBySlotOrder) {
  EXPECT_EQ(Drawn(), " s0 s1 s2");
  Fix("front", 3);
  Fix("back", -5);
  Fix("c", 1);
  Fix("d", 1);
  EXPECT_EQ(Drawn(), " back s0 c d s1 s2 front");
  Fix("c", 1);  // fixed again: behind its peer of equal z-order
  EXPECT_EQ(Drawn(), " back s0 d c s1 s2 front");
  skeleton.m_slots.GetItem(0)->m_iDrawIndex = 2;  // slots 0 and 2 change places
  skeleton.m_slots.GetItem(2)->m_iDrawIndex = 0;
  EXPECT_EQ(Drawn(), " back s2 d c s1 s0 front");
  for (auto& [name, sprite] : fixed) delete sprite;  // each leaves the list as it goes
  EXPECT_EQ(skeleton.GetFirstFixedSprite(), nullptr);
}

TEST_F(Skeleton2DDraw, HiddenPartsLeaveTheirPlacesEmpty) {
  Fix("a", 1);
  slotSprites[1]->SetVisible(false);
  EXPECT_EQ(Drawn(), " s0 a s2");
  fixed["a"]->SetVisible(false);
  EXPECT_EQ(Drawn(), " s0 s2");
  fixed["a"]->SetVisible(true);
  skeleton.m_slots.GetItem(2)->m_iDrawIndex = 3;  // outside the slots: not drawn
  skeleton.m_slots.GetItem(0)->m_iDrawIndex = -1;
  EXPECT_EQ(Drawn(), " a");
  skeleton.SetVisible(0);
  EXPECT_EQ(Drawn(), "");
  delete fixed["a"];
}

// Deleting a skeleton leaves the program's fixed sprites alive and unfixed.
TEST_F(Skeleton2DDraw, DeletedSkeletonUnfixesItsSprites) {
  auto* other = new Skeleton2D;
  Build(*other, {{"root"}}, {});
  cSprite* sprite = NewSprite();
  sprite->FixToSkeleton2D(other, other->GetBone(0), 0);
  EXPECT_EQ(sprite->GetSkeleton2D(), other);
  delete other;
  EXPECT_EQ(sprite->GetSkeleton2D(), nullptr);
  EXPECT_EQ(sprite->GetBone(), nullptr);
  cSprite clone(*sprite);
  EXPECT_EQ(clone.GetSkeleton2D(), nullptr);
  delete sprite;
}

}  // namespace

namespace {

using namespace zyr;

class SpritesOnBones : public spritetest::Sprites {};

// A 10 x 10 sprite centred at (5, 0) on a bone at (100, 50): its corners go through the bone's
// world matrix, also when the skeleton is flipped.
TEST_F(SpritesOnBones, CornersFollowTheBoneMatrix) {
  const struct {
    float angle, scaleX;
    int flipH;
    float x[4], y[4];  // corners: top-left, bottom-left, top-right, bottom-right of the sprite
  } cases[] = {
      {0, 1, 0, {100, 100, 110, 110}, {45, 55, 45, 55}},
      {90, 1, 0, {105, 95, 105, 95}, {50, 50, 60, 60}},
      {0, 2, 0, {100, 100, 120, 120}, {45, 55, 45, 55}},
      {0, 1, 1, {100, 100, 90, 90}, {45, 55, 45, 55}},
  };
  for (const auto& c : cases) {
    Skeleton2D skeleton;
    skeletontest::Build(skeleton, {{"root", -1, 100, 50, c.angle}}, {});
    skeleton.GetBone(0)->m_fSetupScaleX = c.scaleX;
    skeleton.SetFlipH(c.flipH);
    skeleton.Update(0);
    cSprite sprite(Image(4, 4));
    sprite.SetSize(10, 10);
    sprite.SetPositionByOffset(5, 0);
    sprite.SetBone(skeleton.GetBone(0));
    float quad[cSprite::kBatchFloats];
    sprite.BatchQuad(quad);
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << c.scaleX << " flip " << c.flipH);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quad[i * 9], c.x[i], 1e-4) << "corner " << i;
      EXPECT_NEAR(quad[i * 9 + 1], c.y[i], 1e-4) << "corner " << i;
    }
    EXPECT_TRUE(sprite.GetInScreen());
    sprite.SetBone(nullptr);
  }
}

// The on-screen test places the sprite through its bone and widens its radius by the bone's
// larger scale, a mirrored (negative) one included.
TEST_F(SpritesOnBones, OnScreenTestFollowsTheBone) {
  Skeleton2D skeleton;
  skeletontest::Build(skeleton, {{"root", -1, -100, 500}}, {});
  skeleton.Update(0);
  cSprite sprite(Image(4, 4));
  sprite.SetSize(10, 10);
  sprite.SetPositionByOffset(0, 0);
  EXPECT_TRUE(sprite.GetInScreen());
  sprite.SetBone(skeleton.GetBone(0));
  EXPECT_FALSE(sprite.GetInScreen());  // at x = -100, radius 7
  const struct {
    float scaleX;
    bool inScreen;
  } cases[] = {{1, false}, {10, true}, {-10, true}, {-0.01f, false}};
  for (const auto& c : cases) {
    skeleton.GetBone(0)->m_fSetupX = -20;
    skeleton.GetBone(0)->m_fSetupScaleX = c.scaleX;
    skeleton.Update(0);
    EXPECT_EQ(sprite.GetInScreen(), c.inScreen) << "bone scale " << c.scaleX;
  }
  sprite.SetBone(nullptr);
}

}  // namespace

namespace {

using namespace zyr;

class BoneNames : public spritetest::Sprites {
 protected:
  // Two 100-unit bones along x, the second at (300, 400).
  void SetUp() override {
    Sprites::SetUp();
    skeletontest::Build(skeleton, {{"root", -1, 100, 100}, {"arm", 0, 200, 300}}, {});
    for (uint32_t i = 0; i < 2; ++i) skeleton.GetBone(i)->m_fLength = 100;
    skeleton.Update(0);
  }
  // What the engine's clean-up releases before the renderer goes.
  void TearDown() override {
    Skeleton2D::DeleteBoneNameText();
    cText::ReleaseBuiltInImages();
    cFont::DeleteDefaultFont();
    Sprites::TearDown();
  }

  // The top-left of the glyphs of each name drawn by one DrawBoneNames.
  std::vector<std::pair<float, float>> NameCorners() {
    renderer->ClearRecords();
    skeleton.DrawBoneNames();
    std::vector<std::pair<float, float>> corners;
    for (const zyrtest::RecordedDraw& draw : renderer->Draws()) {
      const float* vertex = reinterpret_cast<const float*>(draw.vertexData.data());
      float left = 1e9f, top = 1e9f;
      for (size_t v = 0; v < draw.vertexData.size() / 36; ++v) {
        left = std::min(left, vertex[v * 9]);
        top = std::min(top, vertex[v * 9 + 1]);
      }
      corners.emplace_back(left, top);
    }
    return corners;
  }

  Skeleton2D skeleton;
};

// Each name is drawn at the middle of its bone, (L + 1) / 2 along it, converted by the view: its
// glyphs start there within a pixel across and a glyph's ascent gap down. An invisible skeleton
// names nothing.
TEST_F(BoneNames, NamesSitAtTheMiddleOfTheirBonesInTheView) {
  const float middles[2][2] = {{150.5f, 100}, {350.5f, 400}};
  const auto corners = NameCorners();
  ASSERT_EQ(corners.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(corners[i].first, middles[i][0], 1) << "bone " << i;
    EXPECT_NEAR(corners[i].second, middles[i][1] + 5, 3) << "bone " << i;
  }
  zyr::SetViewOffset(-100, -200);
  const auto moved = NameCorners();
  zyr::SetViewOffset(0, 0);
  ASSERT_EQ(moved.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(moved[i].first, corners[i].first + 100, 1) << "bone " << i;
    EXPECT_NEAR(moved[i].second, corners[i].second + 200, 1) << "bone " << i;
  }
  skeleton.SetVisible(0);
  EXPECT_TRUE(NameCorners().empty());
}

// The shared text and the font it made go with the engine's clean-up, leaving none of the
// renderer's objects behind.
TEST_F(BoneNames, TheSharedTextGoesBeforeTheRenderer) {
  cText::ReleaseBuiltInImages();
  cFont::DeleteDefaultFont();
  const size_t before = renderer->LiveHandles();
  skeleton.DrawBoneNames();
  EXPECT_GT(renderer->LiveHandles(), before);
  Skeleton2D::DeleteBoneNameText();
  cText::ReleaseBuiltInImages();
  cFont::DeleteDefaultFont();
  EXPECT_EQ(renderer->LiveHandles(), before);
}

}  // namespace
