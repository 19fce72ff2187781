// Skeletons: the bone limit, name lookups, copies and the bind pose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh_fixture.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"

namespace {

using scene3dtest::Meshes;
using zyr::Bone3D;
using zyr::Skeleton3D;

// A chain of count bones named prefix + number, each the child of the one before.
std::vector<Bone3D*> Chain(uint32_t count, const std::string& prefix = "b") {
  // The bones are allocated here and owned by the skeleton they are given to; after SetBones this
  // vector merely points at them.
  std::vector<Bone3D*> bones;
  for (uint32_t i = 0; i < count; ++i) {
    Bone3D* bone = new Bone3D;
    bone->name.SetStr((prefix + std::to_string(i)).c_str());
    // Bone 0 stays the root. The others get two links, parentBone and the node child list, and
    // both must name the same parent.
    if (i) {
      bone->parentBone = bones.back();
      bones.back()->AddChild(bone);
    }
    bones.push_back(bone);
  }
  return bones;
}

// A bone counting its transform changes.
class CountingBone : public Bone3D {
 public:
  void OnTransformChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(Meshes, TwoHundredBonesAreKeptWithOneWarning) {
  std::vector<Bone3D*> bones = Chain(250);
  zyr::cNode below;  // hangs below a bone that is dropped
  // A local node, so deleting bone 220 has to detach it and must not delete it.
  bones[220]->AddChild(&below);
  Skeleton3D skeleton;
  skeleton.SetBones(bones.data(), 250);
  EXPECT_EQ(skeleton.GetBoneCount(), 200u);
  EXPECT_EQ(TakeMessages(), Line("ZYR has a limit of 200 bones per object, extra bones will be ignored"));
  for (uint32_t i = 0; i < 200; ++i) ASSERT_EQ(skeleton.GetBone(i)->index, i);
  EXPECT_EQ(skeleton.GetBone(200), nullptr);
  EXPECT_EQ(below.GetParent(), nullptr);  // the dropped bones are deleted (no leak under ASan)
  // Bone 199 was the parent of bone 200, the first one dropped, so its child list must be empty
  // now.
  EXPECT_EQ(skeleton.GetBone(199)->GetChildCount(), 0u);
}

TEST_F(Meshes, BoneLookupsAreByteWise) {
  std::vector<Bone3D*> bones = Chain(3);
  bones[0]->name.SetStr("arm");
  bones[1]->name.SetStr("Arm");
  bones[2]->name.SetStr("leg");
  Skeleton3D skeleton;
  skeleton.SetBones(bones.data(), 3);
  const struct {
    const char* name;
    int index;
  } cases[] = {{"arm", 0}, {"Arm", 1}, {"ARM", -1}, {"leg", 2}, {"", -1}, {"legs", -1}, {nullptr, -1}};
  // Neither a longer name nor other letter case matches, and an empty or null name gives -1.
  for (const auto& c : cases) {
    EXPECT_EQ(skeleton.FindBoneIndex(c.name), c.index) << (c.name ? c.name : "null");
    EXPECT_EQ(skeleton.FindBone(c.name), c.index < 0 ? nullptr : bones[c.index]);
  }
}

TEST_F(Meshes, ACopyLinksParentsAndPlaysNothing) {
  std::vector<Bone3D*> bones = Chain(5);
  // Position and bind position differ, so a copy that mixed them up would fail the checks on y = 2
  // and z = 6.
  bones[3]->SetNodePosition(1, 2, 3);
  bones[3]->bindPosition = {4, 5, 6};
  Skeleton3D source;
  source.SetBones(bones.data(), 5);
  // Gives the source a running state: the copy must drop the flags and the time but keep the
  // speed.
  source.flags = Skeleton3D::kPlaying | Skeleton3D::kLoopForever;
  source.currentTime = 3;
  source.speed = 2;
  zyr::cObject3D object;
  Skeleton3D copy(source);
  // The object is declared before the copy, so it outlives the bones hung below it.
  copy.AttachRootBones(&object);
  Bone3D* b3 = copy.GetBone(3);
  EXPECT_NE(b3, bones[3]);
  EXPECT_EQ(b3->parentBone, copy.GetBone(2));
  // Both parent links must lead to the copy's own bone 2, not back into the source.
  EXPECT_EQ(b3->GetParent(), copy.GetBone(2));
  EXPECT_EQ(copy.GetBone(0)->GetParent(), &object);
  EXPECT_EQ(b3->GetLocalPosition().y, 2);
  EXPECT_EQ(b3->bindPosition.z, 6);
  EXPECT_EQ(copy.FindBone("b3"), b3);
  EXPECT_EQ(copy.IsAnimating(), 0);
  EXPECT_EQ(copy.flags, 0u);
  EXPECT_EQ(copy.GetAnimationTime(), 0);
  EXPECT_EQ(copy.speed, 2);
}

TEST_F(Meshes, ResetToBindPoseMarksOnlyAChange) {
  CountingBone bone;
  bone.bindPosition = {1, 2, 3};
  bone.SetNodePosition(1, 2, 3);
  // Placing the bone may itself have counted as a change, so counting starts again here.
  bone.changes = 0;
  bone.ResetToBindPose();
  EXPECT_EQ(bone.changes, 0);
  bone.SetNodePosition(0, 0, 0);
  bone.changes = 0;
  bone.ResetToBindPose();
  EXPECT_EQ(bone.changes, 1);
  EXPECT_EQ(bone.GetLocalPosition().z, 3);
}

}  // namespace
