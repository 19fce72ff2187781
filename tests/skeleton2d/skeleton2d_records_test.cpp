// The records of a 2D skeleton: look-ups by exact name, the Spriter sprite pools, and what a
// skeleton frees when it goes (its sprites, and each image once, clones sharing theirs).
#include "skeleton2d/skeleton2d.h"
#include "sprites/sprites_fixture.h"

namespace {

using namespace zyr;

class Skeleton2DRecords : public spritetest::Sprites {
 protected:
  // A sprite with an image of its own, both for a skeleton to own.
  static cSprite* OwnedSprite(const char* name) {
    auto* image = new cImage;
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    image->LoadFromData(4, 4, pixels.data(), 0);
    auto* sprite = new cSprite(image);
    sprite->SetName(name);
    return sprite;
  }

  // Bones, slots and animations by name.
  static void Fill(Skeleton2D& skeleton, std::vector<const char*> bones, std::vector<const char*> slots,
                   std::vector<std::pair<const char*, float>> animations) {
    skeleton.m_iNumBones = uint32_t(bones.size());
    skeleton.m_pBones = new Bone2D[bones.size()];
    for (size_t i = 0; i < bones.size(); ++i) {
      skeleton.m_pBones[i].m_pSkeleton = &skeleton;
      skeleton.m_pBones[i].m_sName.SetStr(bones[i]);
    }
    for (const char* name : slots) {
      auto* slot = new Slot2D(&skeleton);
      slot->m_sName.SetStr(name);
      skeleton.m_slots.Add(slot);
    }
    skeleton.m_iNumAnimations = uint32_t(animations.size());
    skeleton.m_pAnimations = new Animation2D[animations.size()];
    for (size_t i = 0; i < animations.size(); ++i) {
      skeleton.m_pAnimations[i].m_sName.SetStr(animations[i].first);
      skeleton.m_pAnimations[i].m_fDuration = animations[i].second;
    }
  }
};

TEST_F(Skeleton2DRecords, CreatedSkeletonFindsNothing) {
  Skeleton2D skeleton;
  EXPECT_EQ(skeleton.GetBone(0), nullptr);
  EXPECT_EQ(skeleton.FindBone("root"), nullptr);
  EXPECT_EQ(skeleton.GetSlotIndex("body"), -1);
  EXPECT_EQ(skeleton.FindSprite("body:head"), nullptr);
  EXPECT_EQ(skeleton.GetAnimationIndex("walk"), -1);
  EXPECT_EQ(skeleton.m_iFlags, Skeleton2D::kVisible);
  EXPECT_EQ(skeleton.m_iDepth, 10);
  EXPECT_EQ(skeleton.m_iCurrentAnimation, -1);
  EXPECT_EQ(TakeReports(), "");
}

// Names compare byte for byte and the first in list order wins; indices at the count find nothing.
TEST_F(Skeleton2DRecords, LookUpsTakeTheFirstExactMatch) {
  Skeleton2D skeleton;
  Fill(skeleton, {"root", "arm", "arm", "Arm"}, {"body", "head", "body"}, {{"walk", 1.5f}, {"run", 0.8f}});
  skeleton.m_sprites.Add(OwnedSprite("head:eyes"));
  skeleton.m_sprites.Add(OwnedSprite("head:eyes"));

  EXPECT_EQ(skeleton.GetBoneIndex("arm"), 1);
  EXPECT_EQ(skeleton.GetBoneIndex("Arm"), 3);
  EXPECT_EQ(skeleton.GetBoneIndex("ar"), -1);
  EXPECT_EQ(skeleton.FindBone("arm"), skeleton.GetBone(1));
  EXPECT_EQ(skeleton.GetBone(3), &skeleton.m_pBones[3]);
  EXPECT_EQ(skeleton.GetBone(4), nullptr);
  EXPECT_EQ(skeleton.GetSlotIndex("body"), 0);
  EXPECT_EQ(skeleton.FindSlot("head"), skeleton.m_slots.GetItem(1));
  EXPECT_EQ(skeleton.FindSprite("head:eyes"), skeleton.m_sprites.GetItem(0));
  EXPECT_EQ(skeleton.GetAnimationIndex("run"), 1);
  EXPECT_FLOAT_EQ(skeleton.GetAnimationDuration("walk"), 1.5f);
  EXPECT_EQ(TakeReports(), "");

  EXPECT_EQ(skeleton.GetAnimationDuration(""), 0);
  EXPECT_EQ(skeleton.GetAnimationDuration(nullptr), 0);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(skeleton.GetAnimationDuration("jump"), 0);
  EXPECT_EQ(TakeReports(), "Skeleton does not contain animation \"jump\"\n");
}

TEST_F(Skeleton2DRecords, AnimationSetsFoundByNameAndTimeline) {
  Animation2D animation;
  animation.m_iNumBones = 2;
  animation.m_pBones = new Anim2DBone[2];
  animation.m_pBones[0].m_sName.SetStr("hip");
  animation.m_pBones[1].m_sName.SetStr("hip");
  animation.m_pBones[1].m_iTimelineID = 7;
  animation.m_iNumSlots = 1;
  animation.m_pSlots = new Anim2DSlot[1];
  animation.m_pSlots[0].m_sName.SetStr("hand");
  animation.m_pSlots[0].m_iTimelineID = 3;
  EXPECT_EQ(animation.FindBone("hip"), &animation.m_pBones[0]);
  EXPECT_EQ(animation.FindBoneByTimeline(7), &animation.m_pBones[1]);
  EXPECT_EQ(animation.FindBoneByTimeline(3), nullptr);
  EXPECT_EQ(animation.FindSlot("hand"), &animation.m_pSlots[0]);
  EXPECT_EQ(animation.FindSlotByTimeline(3), &animation.m_pSlots[0]);
  EXPECT_EQ(animation.FindSlot("hip"), nullptr);
}

// A file's pool hands its sprite to one owner at a time and clones it for the others; released,
// every entry is free again.
TEST_F(Skeleton2DRecords, FilePoolSharesAndClonesItsSprite) {
  Skeleton2D skeleton;
  auto* folder = new Skeleton2DFolder;
  auto* file = new Skeleton2DFile;
  folder->m_files.Add(file);
  skeleton.m_folders.Add(folder);
  cSprite* first = OwnedSprite("leg.png");
  file->AddSprite(first, -1);
  skeleton.m_sprites.Add(first);

  int created = -1;
  EXPECT_EQ(file->GetSprite(4, created), first);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(file->GetSprite(4, created), first);
  cSprite* second = file->GetSprite(9, created);
  EXPECT_EQ(created, 1);
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetImage(), first->GetImage());
  skeleton.m_sprites.Add(second);
  cSprite* third = file->GetSprite(2, created);
  skeleton.m_sprites.Add(third);
  EXPECT_EQ(file->m_iCount, 3u);
  EXPECT_EQ(file->m_iCapacity, 3u);
  EXPECT_EQ(file->GetSprite(9, created), second);

  skeleton.ReleaseFileSprites();
  for (uint32_t i = 0; i < file->m_iCount; ++i) EXPECT_EQ(file->m_pEntries[i].owner, -1);
  EXPECT_EQ(file->GetSprite(5, created), first);
  EXPECT_EQ(created, 0);
}

// Pool sprites, their clones and the shared image, and the skeleton's other sprites with their
// own images, are each freed once (AddressSanitizer watches the unit pass).
TEST_F(Skeleton2DRecords, DestructionFreesSpritesAndImagesOnce) {
  auto* skeleton = new Skeleton2D;
  Fill(*skeleton, {"root"}, {"body"}, {{"walk", 1}});
  auto* folder = new Skeleton2DFolder;
  for (int f = 0; f < 2; ++f) {
    auto* file = new Skeleton2DFile;
    folder->m_files.Add(file);
    cSprite* sprite = OwnedSprite("part.png");
    file->AddSprite(sprite, -1);
    skeleton->m_sprites.Add(sprite);
    int created = 0;
    for (int owner = 0; owner < 4; ++owner) {
      cSprite* got = file->GetSprite(owner, created);
      if (created) skeleton->m_sprites.Add(got);
    }
  }
  folder->m_files.Add(new Skeleton2DFile);  // an empty pool
  skeleton->m_folders.Add(folder);
  skeleton->m_sprites.Add(OwnedSprite("body:torso"));
  EXPECT_EQ(skeleton->m_sprites.GetCount(), 9u);
  delete skeleton;
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
