// The bone, animation, load and save commands: their reports, name rules and poses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "object_fixture.h"
#include "scene3d/animation3d.h"
#include "scene3d/ccamera.h"
#include "scene3d/cmesh.h"
#include "scene3d/skeleton3d.h"

namespace {

using scene3dtest::Objects;

using scene3dtest::kSkinned;

// Adds two objects to the fixture: a model with bones and animations, and a box with neither.
// Commands are tried on both and the text of their reports is compared.
class Commands : public Objects {
 protected:
  void SetUp() override {
    // The skip also returns from SetUp, and the test body doesn't run, so no test works with the
    // IDs still at 0.
    if (!std::filesystem::exists(kSkinned)) GTEST_SKIP() << "assimp-testmodels is not installed";
    animated = zyr::LoadObjectWithChildren(("raw:" + kSkinned).c_str());
    plain = zyr::CreateObjectBox(1, 1, 1);
    // Drops what loading may have reported, so a test starts with no messages waiting.
    TakeMessages();
  }
  // Copies the text and frees the engine's string. Strings returned by commands belong to the
  // caller, so they go through here or straight to DeleteString.
  std::string Text(char* text) {
    std::string s = text;
    zyr::DeleteString(text);
    return s;
  }
  uint32_t animated = 0, plain = 0;
};

// Must stay an ID that no object in these tests has. The expected messages spell out the 9, so a
// new value means changing them too.
constexpr uint32_t kMissing = 9;

// Tries the commands of the table with a missing object, an object without bones, a bone number
// just outside each end of the range, and the last bone, which must be accepted in silence.
TEST_F(Commands, BoneCommandReports) {
  using Command = std::function<void(uint32_t id, uint32_t bone)>;
  // The lambdas give commands with different parameters one shape, so a single loop can run them.
  // The other arguments are arbitrary, since the reports don't mention them.
  const struct {
    Command command;
    const char* words;
  } cases[] = {
      {[](uint32_t o, uint32_t b) { zyr::GetObjectBoneX(o, b); }, "Failed to get bone position"},
      {[](uint32_t o, uint32_t b) { zyr::GetObjectBoneWorldZ(o, b); }, "Failed to get bone world position"},
      {[](uint32_t o, uint32_t b) { zyr::GetObjectBoneAngleY(o, b); }, "Failed to get bone angle"},
      {[](uint32_t o, uint32_t b) { zyr::GetObjectBoneQuatW(o, b); }, "Failed to get bone angle"},
      {[](uint32_t o, uint32_t b) { zyr::GetObjectBoneWorldAngleX(o, b); }, "Failed to get world bone angle"},
      {[](uint32_t o, uint32_t b) { zyr::GetObjectBoneWorldQuatZ(o, b); }, "Failed to get world bone angle"},
      {[](uint32_t o, uint32_t b) { zyr::DeleteString(zyr::GetObjectBoneName(o, b)); }, "Failed to get bone name"},
      {[](uint32_t o, uint32_t b) { zyr::SetObjectBonePosition(o, b, 1, 2, 3); }, "Failed to set bone position"},
      {[](uint32_t o, uint32_t b) { zyr::SetObjectBoneRotation(o, b, 1, 2, 3); }, "Failed to set bone rotation"},
      {[](uint32_t o, uint32_t b) { zyr::SetObjectBoneRotationQuat(o, b, 1, 0, 0, 0); }, "Failed to set bone rotation"},
      {[](uint32_t o, uint32_t b) { zyr::SetObjectBoneLookAt(o, b, 1, 2, 3, 0); }, "Failed to set bone look at"},
      {[](uint32_t o, uint32_t b) { zyr::RotateObjectBoneLocalY(o, b, 9); }, "Failed to set bone local rotation"},
      {[](uint32_t o, uint32_t b) { zyr::SetObjectBoneCanAnimate(o, b, 0); }, "Failed to set bone can animate"},
  };
  const uint32_t count = uint32_t(zyr::GetObjectNumBones(animated));
  for (const auto& c : cases) {
    const std::string words = c.words;
    // The can-animate command spells its report for a missing object in its own way, while its
    // other reports use the words of the table. The comparison is letter by letter, so this one
    // case needs separate text.
    const std::string missingWords =
        words == "Failed to set bone can animate" ? "Failed to set bone can anmimate" : words;
    c.command(kMissing, 1);
    EXPECT_EQ(TakeMessages(), Line(missingWords + " for object 9 - object does not exist"));
    c.command(plain, 1);
    EXPECT_EQ(TakeMessages(), Line(words + " for object " + std::to_string(plain) + " - object does not have any bones"));
    // Bones are numbered from 1 to count, so 0 and count + 1 are the nearest wrong numbers on
    // either side.
    for (uint32_t bone : {0u, count + 1}) {
      c.command(animated, bone);
      EXPECT_EQ(TakeMessages(), Line(words + " for object " + std::to_string(animated) + " bone " +
                                     std::to_string(bone) + " - bone index is out of bounds"));
    }
    c.command(animated, count);
    EXPECT_EQ(TakeMessages(), "") << words;
  }
  // A failed name query still returns an empty string that has to be freed. Its report was checked
  // in the loop above and is dropped on the next line.
  EXPECT_EQ(Text(zyr::GetObjectBoneName(animated, 0)), "");
  TakeMessages();
  // A box without bones has a count of 0 and that is no error: the single message expected below
  // comes from the missing object.
  EXPECT_EQ(zyr::GetObjectNumBones(plain), 0);
  EXPECT_EQ(zyr::GetObjectNumBones(kMissing), 0);
  EXPECT_EQ(TakeMessages(), Line("Failed to get num bones for object 9 - object does not exist"));
}

TEST_F(Commands, BoneNamesAreExact) {
  const std::string name = Text(zyr::GetObjectBoneName(animated, 3));
  // Name and number lead back to each other: bone 3 gives the name, and the name gives 3.
  EXPECT_EQ(zyr::GetObjectBoneByName(animated, name.c_str()), 3);
  std::string upper = name;
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  // A name without lower case letters would equal its upper case form, and the next check would
  // then test nothing.
  ASSERT_NE(upper, name);
  // 0 means not found. A failed search is silent, on an object without bones too, as the last
  // check of the test shows.
  EXPECT_EQ(zyr::GetObjectBoneByName(animated, upper.c_str()), 0);
  EXPECT_EQ(zyr::GetObjectBoneByName(plain, name.c_str()), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Commands, AnimationCommandReports) {
  using Command = std::function<void(uint32_t id)>;
  // Stop and reset share the same words, so their reports can't be told apart by text.
  const struct {
    Command command;
    const char* words;
  } cases[] = {
      {[](uint32_t o) { zyr::PlayObjectAnimation(o, "", 0, -1, 0, 0); }, "Failed to play animation"},
      {[](uint32_t o) { zyr::SetObjectAnimationFrame(o, "", 0, 0); }, "Failed to set animation frame"},
      {[](uint32_t o) { zyr::StopObjectAnimation(o); }, "Failed to stop animation"},
      {[](uint32_t o) { zyr::ResetObjectAnimation(o); }, "Failed to stop animation"},
      {[](uint32_t o) { zyr::SetObjectAnimationSpeed(o, 2); }, "Failed to set animation speed"},
      {[](uint32_t o) { zyr::GetObjectAnimationTime(o); }, "Failed to get animation time"},
      {[](uint32_t o) { zyr::GetObjectIsAnimating(o); }, "Failed to get IsAnimating"},
      {[](uint32_t o) { zyr::GetObjectIsTweening(o); }, "Failed to get IsTweening"},
      {[](uint32_t o) { zyr::GetObjectAnimationDuration(o, "Wuson_Run"); }, "Failed to get animation duration"},
  };
  const std::string id = std::to_string(plain);
  for (const auto& c : cases) {
    const std::string words = c.words;
    c.command(kMissing);
    EXPECT_EQ(TakeMessages(), Line(words + " for object 9 - object does not exist"));
    c.command(plain);
    EXPECT_EQ(TakeMessages(), Line(words + " for object " + id +
                                   " - object is not set up for animation, use LoadObjectWithChildren for animated "
                                   "objects"));
  }
  const std::string a = std::to_string(animated);
  // The messages hold the ID of the model, known only at run time, hence std::string here. An
  // empty name counts as unknown when asking for a duration, although playing with an empty name
  // starts the first animation.
  const struct {
    Command command;
    std::string message;
  } names[] = {
      {[](uint32_t o) { zyr::PlayObjectAnimation(o, "Jump", 0, -1, 0, 0); },
       "Failed to play animation \"Jump\" for object " + a + " - an animation with that name does not exist"},
      {[](uint32_t o) { zyr::SetObjectAnimationFrame(o, "Jump", 0, 0); },
       "Failed to set animation \"Jump\" for object " + a + " - an animation with that name does not exist"},
      {[](uint32_t o) { zyr::GetObjectAnimationDuration(o, ""); },
       "Failed to get duration for animation \"\" on object " + a + " - an animation with that name does not exist"},
  };
  for (const auto& c : names) {
    c.command(animated);
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // Having no animations is not an error: the count is 0, the name is empty and nothing is
  // reported.
  EXPECT_EQ(zyr::GetObjectNumAnimations(plain), 0);
  EXPECT_EQ(Text(zyr::GetObjectAnimationName(plain, 1)), "");
  EXPECT_EQ(TakeMessages(), "");
  zyr::GetObjectNumAnimations(kMissing);
  EXPECT_EQ(TakeMessages(), Line("Failed to get num animations for object 9 - object does not exist"));
  // The string is freed even though the command fails, since a failed name query returns one as
  // well.
  zyr::DeleteString(zyr::GetObjectAnimationName(kMissing, 1));
  EXPECT_EQ(TakeMessages(), Line("Failed to get animation name for object 9 - object does not exist"));
}

TEST_F(Commands, AnimationNamesIgnoreCaseAndAnEmptyNamePlaysTheFirst) {
  EXPECT_EQ(zyr::GetObjectNumAnimations(animated), 3);
  EXPECT_EQ(Text(zyr::GetObjectAnimationName(animated, 2)), "Wuson_Walk");
  // Animations are numbered from 1. Number 0 gives an empty name and, unlike bone 0, no report:
  // the check at the end of this test finds no messages.
  EXPECT_EQ(Text(zyr::GetObjectAnimationName(animated, 0)), "");
  EXPECT_FLOAT_EQ(zyr::GetObjectAnimationDuration(animated, "wuson_walk"), 3.6f);  // 17280 ticks at 4800 a second
  // The start of -5 and the tween time of -2 are below zero: playback begins at 0 and without a
  // tween.
  zyr::PlayObjectAnimation(animated, "", -5, -1, 1, -2);
  zyr::cObject3D& object = *zyr::GetObjectPtr(animated);
  EXPECT_EQ(object.skeleton->currentAnimation, object.animations[0]);
  EXPECT_EQ(zyr::GetObjectIsTweening(animated), 0);
  EXPECT_EQ(zyr::GetObjectAnimationTime(animated), 0);
  // The range 100 to 200 lies wholly past the 3.6 second length, and looping over it must neither
  // hang nor stop. The array counts from 0, so the second animation is animations[1].
  zyr::PlayObjectAnimation(animated, "WUSON_WALK", 100, 200, 1, 0);
  EXPECT_EQ(object.skeleton->currentAnimation, object.animations[1]);
  for (int i = 0; i < 50; ++i) object.Update(10);
  EXPECT_EQ(zyr::GetObjectIsAnimating(animated), 1);  // loop 1: for ever
  zyr::StopObjectAnimation(animated);
  EXPECT_EQ(zyr::GetObjectIsAnimating(animated), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Commands, StopKeepsThePoseAndResetRestoresTheBindPose) {
  const uint32_t bone = 2;
  const float bindX = zyr::GetObjectBoneX(animated, bone);
  zyr::SetObjectBonePosition(animated, bone, bindX + 5, 0, 0);
  // Nothing is playing here, so stopping must leave the position set by hand as it is, while the
  // reset below brings back bindX.
  zyr::StopObjectAnimation(animated);
  EXPECT_EQ(zyr::GetObjectBoneX(animated, bone), bindX + 5);
  zyr::ResetObjectAnimation(animated);
  EXPECT_EQ(zyr::GetObjectBoneX(animated, bone), bindX);

  // A bone that cannot animate keeps the pose it is given while the rest play.
  zyr::SetObjectBoneCanAnimate(animated, bone, 0);
  // Switching animation off for a bone doesn't block the position command: 42 is set afterwards
  // and must still be there after the update.
  zyr::SetObjectBonePosition(animated, bone, 42, 0, 0);
  zyr::PlayObjectAnimation(animated, "Wuson_Run", 0, -1, 1, 0);
  zyr::GetObjectPtr(animated)->Update(100);
  EXPECT_EQ(zyr::GetObjectBoneX(animated, bone), 42);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Commands, SkinnedMeshesAreSeenThroughTheirBonesBoxes) {
  zyr::cObject3D& object = *zyr::GetObjectPtr(animated);
  zyr::CreateStartupCamera();  // at (0, 10, -20), looking at the object
  // Makes sure the mesh really follows bones, as the checks below would otherwise say nothing
  // about the boxes of the bones.
  ASSERT_TRUE(object.GetMesh(0)->HasValidBones());
  object.Update(0);
  EXPECT_TRUE(object.IsInScreen());
  EXPECT_TRUE(object.GetMesh(0)->IsInView());
  object.skeleton->ResetBounds();  // the mesh's own box would still be in view
  // Object and mesh must now both be out of view, which shows that neither falls back on the box
  // of the mesh.
  EXPECT_FALSE(object.IsInScreen());
  EXPECT_FALSE(object.GetMesh(0)->IsInView());
  zyr::DeleteAllCameras();
}

// Built on Objects and not on Commands, so it also runs where the test models are not installed.
TEST_F(Objects, LoadAndSaveCommandReports) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  // The ID is refused before the file matters, so a.obj and a.fbx need not exist. The lambdas hold
  // box by reference, which is fine as it outlives the loop.
  const struct {
    std::function<void()> command;
    std::string message;
  } cases[] = {
      {[] { zyr::LoadObject(0, "a.obj"); }, "Failed to load object 0, ID must be greater than 0"},
      {[&] { zyr::LoadObject(box, "a.obj", 2); }, "Failed to load object " + std::to_string(box) + " - ID already exists"},
      {[] { zyr::LoadObjectWithChildren(0, "a.fbx"); }, "Failed to load object 0, ID must be greater than 0"},
      {[&] { zyr::LoadObjectWithChildren(box, "a.fbx"); },
       "Failed to load object " + std::to_string(box) + " - ID already exists"},
      {[] { zyr::SaveObject(kMissing, "a.obj"); }, "Failed to save object 9 - object does not exist"},
      {[&] { zyr::SaveObject(box, "model"); }, "Failed to save object, no file extension found"},
      {[&] { zyr::SaveObject(box, "model.fbx"); },
       "Failed to save object, unrecognised fileextension. Only .DAE and .OBJ are currently supported"},
  };
  for (const auto& c : cases) {
    c.command();
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // A null file name is ignored without a report.
  zyr::SaveObject(box, nullptr);
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
