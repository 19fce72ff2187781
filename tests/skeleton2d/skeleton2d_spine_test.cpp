// Skeletons from Spine JSON: member names ignore case and stored names do not; bones, slots and
// region attachments as set up; curves and key frames as written; every failure report ends the
// load and leaves a registered skeleton with what was read; the load commands' checks.
#include "skeleton2d_load_fixture.h"

namespace {

using namespace zyr;

// A 32 x 32 sheet with two regions, "arm" and "head", loaded as image 5.
const char* const kAtlas =
    "\nsheet.png\nsize: 32,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "arm\n  rotate: false\n  xy: 0, 0\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: -1\n"
    "head\n  rotate: false\n  xy: 16, 16\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

// Member names come in mixed case ("Bones", "BODY") while the look-up for "body" still works. The
// bones cover four parent cases: no parent, an earlier bone, a bone listed later and a name that
// no bone has. "face" and "extra" each name a setup attachment for which no sprite is made.
const char* const kRig = R"({
  "Bones": [
    {"name": "root", "x": 3, "y": 4, "rotation": 90, "length": 7, "scaleX": 2},
    {"name": "Arm", "parent": "root", "inheritRotation": false},
    {"name": "early", "parent": "late"},
    {"name": "late", "parent": "nobody", "inheritScale": false}
  ],
  "slots": [
    {"name": "body", "bone": "Arm", "color": "ff000080", "attachment": "arm"},
    {"name": "face", "bone": "late", "attachment": "missing"},
    {"name": "extra", "bone": "root", "attachment": "shape"}
  ],
  "skins": {"default": {
    "BODY": {"arm": {"x": 1, "y": 2, "rotation": 45, "width": 50, "scaleX": -1, "scaleY": 0.5},
             "gone": {"name": "no-region"}},
    "face": {"head": {"type": "region"}, "mesh": {"type": "mesh"}, "box": {"type": "boundingbox"}},
    "extra": {"shape": {"type": "Region"}}
  }}
})";

// Fixture that puts a one-sheet atlas in the read folder and loads it as image 5, so a test needs
// to supply just the skeleton's JSON. Load and LoadAnimations both work on skeleton ID 1, and the
// base class deletes what is left after each test.
class SpineLoad : public skeletontest::LoadedSkeletons {
 protected:
  // The base set-up runs first, then the files are written, then the image is loaded from them.
  // Image 5 must exist before Load runs, because the load commands refuse an atlas image that does
  // not exist.
  void SetUp() override {
    LoadedSkeletons::SetUp();
    WritePng("sheet.png", 32, 32);
    WriteRead("sheet.atlas", kAtlas);
    LoadImage(5, "sheet.png");
  }
  // The skeleton of a file with this text, loaded under ID 1 at scale 2.
  Skeleton2D* Load(const std::string& text, int animations = 1) {
    // ID 1 must be free here. A second load under a taken ID is refused, and Skeleton(1) would
    // then hand back the earlier skeleton, so tests that load twice delete in between. The result
    // is not null after a failed parse or a bad member, since such a load still registers its
    // skeleton.
    WriteRead("rig.json", text);
    LoadSkeleton2DFromJSONFile(1, "rig.json", 2, 5, animations);
    return Skeleton(1);
  }
  // A skeleton of one bone and slot with these animations.
  Skeleton2D* LoadAnimations(const std::string& animations) {
    // The animations text is pasted in as a raw JSON value, so it must be a complete object. Its
    // tracks reach the rig through the names "b" and "s".
    return Load(R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "animations": )" + animations +
                "}");
  }
};

TEST_F(SpineLoad, BonesSlotsAndAttachmentsAsSetUp) {
  // The flag 0 leaves out the animations, a member this rig does not have; with 1 the load would
  // end in a report.
  Skeleton2D* s = Load(kRig, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(TakeReports(), "");
  ASSERT_EQ(s->m_iNumBones, 4u);
  const Bone2D* b = s->m_pBones;
  // Positions are multiplied by the load scale of 2 and y changes sign: x 3 becomes 6, y 4 becomes
  // -8. Angles change sign as well, so 90 becomes -90.
  EXPECT_EQ(b[0].m_fSetupX, 6);
  EXPECT_EQ(b[0].m_fSetupY, -8);
  EXPECT_EQ(b[0].m_fAngle, -90);  // copied into the current pose
  EXPECT_EQ(b[0].m_fLength, 7);   // not scaled
  EXPECT_EQ(b[0].m_fScaleX, 2);
  // Parents: none gives a root that follows the skeleton; a later or unknown name gives neither.
  EXPECT_TRUE(b[0].m_iFlags & Bone2D::kFollowsSkeleton);
  EXPECT_EQ(b[1].m_pParent, &b[0]);
  // One mask tests two flags at once: a bone with a parent does not follow the skeleton directly,
  // and "inheritRotation": false has cleared the other. Scale inheritance was not mentioned in the
  // file and stays on.
  EXPECT_FALSE(b[1].m_iFlags & (Bone2D::kFollowsSkeleton | Bone2D::kInheritRotation));
  EXPECT_TRUE(b[1].m_iFlags & Bone2D::kInheritScale);
  // "early" names a bone further down the list and "late" names one that does not exist. Both end
  // up without a parent, yet without the flag of a true root, and neither is reported.
  for (int i : {2, 3}) {
    EXPECT_EQ(b[i].m_pParent, nullptr);
    EXPECT_FALSE(b[i].m_iFlags & Bone2D::kFollowsSkeleton);
  }
  EXPECT_FALSE(b[3].m_iFlags & Bone2D::kInheritScale);

  ASSERT_EQ(s->m_slots.GetCount(), 3u);
  const Slot2D* body = s->m_slots.GetItem(0);
  EXPECT_EQ(body->m_pBone, &b[1]);
  // The eight hex digits are read as red, green, blue, alpha from the top byte down, so ff000080
  // is full red at alpha 0x80.
  EXPECT_EQ(body->m_iSetupColor, 0xFF000080u);
  // A slot without a color member starts as opaque white.
  EXPECT_EQ(s->m_slots.GetItem(1)->m_iColor, 0xFFFFFFFFu);
  EXPECT_EQ(s->m_slots.GetItem(2)->m_iDrawIndex, 2);

  // The skin entry "BODY" is found for slot "body"; "mesh", "box" and the type "Region" make none.
  ASSERT_EQ(s->m_sprites.GetCount(), 3u);
  cSprite* arm = s->FindSprite("body:arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(body->m_pSprite, arm);
  EXPECT_EQ(arm->GetBone(), &b[1]);
  EXPECT_TRUE(arm->GetVisible());
  EXPECT_EQ(arm->GetImage()->GetWidth(), 16u);
  // The attachment's offset follows the same rule as bones: 1 x 2 is 2, and 2 x 2 with its sign
  // changed is -4.
  EXPECT_EQ(arm->GetXByOffset(), 2);
  EXPECT_EQ(arm->GetYByOffset(), -4);
  // 45 turns into -45, which the sprite gives back as 315.
  EXPECT_NEAR(arm->GetAngle(), 315, 1e-3);
  EXPECT_EQ(arm->GetWidth(), 100);  // 50 x scale 2, then scale x |-1|
  EXPECT_EQ(arm->GetHeight(), 5);  // the default 10, unscaled, at scale y 0.5
  // A negative scale is split in two: its size goes into the width and its sign into the flip
  // flag, so the width stays positive.
  EXPECT_TRUE(arm->GetFlags() & kSpriteFlipH);
  EXPECT_FALSE(arm->GetFlags() & kSpriteFlipV);
  EXPECT_EQ(arm->GetRed(), 1);
  // Alpha 0x80 is 128 of 255, passed on from the slot's color to its sprite.
  EXPECT_FLOAT_EQ(arm->GetAlpha(), 128 / 255.0f);

  // A region the atlas lacks: named, sized and hidden, without an image, and nothing reported.
  cSprite* gone = s->FindSprite("body:gone");
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->GetImage(), nullptr);
  EXPECT_EQ(gone->GetWidth(), 10);
  EXPECT_FALSE(gone->GetVisible());
  // A setup attachment naming no skin entry leaves the slot empty.
  EXPECT_EQ(s->m_slots.GetItem(1)->m_pSprite, nullptr);
  // "shape" is in the skin, but its type made no sprite, so the slot finds nothing under that
  // name.
  EXPECT_EQ(s->m_slots.GetItem(2)->m_pSprite, nullptr);
}

TEST_F(SpineLoad, SlotBonesAreMatchedExactly) {
  // The bone is "arm" and the slot asks for "Arm". Case is ignored for member names but not for
  // names stored as values, so this ends the load.
  Load(R"({"bones": [{"name": "arm"}], "slots": [{"name": "s", "bone": "Arm"}]})", 0);
  EXPECT_EQ(TakeReports(), "Failed to load Spine skeleton, slot bone does not exist\n");
}

// The four keys differ in their curve member: the exact word "stepped", the same word with a
// capital, four numbers, and a lone number. The second and fourth fall back to the plain key frame
// without a report.
TEST_F(SpineLoad, CurvesChooseTheKeyFrameClass) {
  Skeleton2D* s = LoadAnimations(R"({"a": {"bones": {"b": {"rotate": [
      {"time": 0, "angle": 10, "curve": "stepped"},
      {"time": 1, "angle": 20, "curve": "Stepped"},
      {"time": 2, "angle": 30, "curve": [0.25, 0, 0.75, 1]},
      {"time": 3, "angle": 40, "curve": 7}]}}}})");
  EXPECT_EQ(TakeReports(), "");
  const auto& keys = s->m_pAnimations[0].m_pBones[0].m_rotations;
  ASSERT_EQ(keys.m_iCount, 4u);
  EXPECT_NE(dynamic_cast<Anim2DKeyFrameRotationStepped*>(keys.m_pFrames[0]), nullptr);
  // typeid compares the exact class of the object, which is needed here because a dynamic_cast to
  // the plain class would also accept classes derived from it.
  EXPECT_EQ(typeid(*keys.m_pFrames[1]), typeid(Anim2DKeyFrameRotation));
  auto* curved = dynamic_cast<Anim2DKeyFrameRotationCurved*>(keys.m_pFrames[2]);
  ASSERT_NE(curved, nullptr);
  // The curve's numbers are taken in the order x1, y1, x2, y2, so 0.25 is the first and 0.75 the
  // third.
  EXPECT_EQ(curved->m_curve.x1, 0.25f);
  EXPECT_EQ(curved->m_curve.x2, 0.75f);
  EXPECT_EQ(curved->m_curve.y2, 1);
  EXPECT_EQ(typeid(*keys.m_pFrames[3]), typeid(Anim2DKeyFrameRotation));
  EXPECT_EQ(keys.m_pFrames[2]->m_fAngle, -30);
}

TEST_F(SpineLoad, KeyFramesStayInFileOrderAndTheLastTimeIsTheDuration) {
  Skeleton2D* s = LoadAnimations(R"({"late": {
      "bones": {"b": {"translate": [{"time": 1.5, "x": 1, "y": 2}, {"time": 0.5, "x": 3, "y": 4}]}},
      "slots": {"s": {"color": [{"time": 0.25, "color": "00ff00ff"}, {"time": 0, "color": "zz"}],
                      "attachment": [{"time": 1, "name": "x"}, {"time": 0}]},
                "nobody": {}}},
    "empty": {}})");
  // An unknown slot gives a warning and not a failure: the load goes on and the animation "empty"
  // after it is still read.
  EXPECT_EQ(TakeReports(), "Warning when load Spine skeleton, animation found for slot that doesn't exist\n");
  ASSERT_EQ(s->m_iNumAnimations, 2u);
  const Animation2D& late = s->m_pAnimations[0];
  // The duration is the highest time, 1.5, although that key comes first in its list and the list
  // ends on 0.5.
  EXPECT_EQ(late.m_fDuration, 1.5f);
  EXPECT_EQ(s->m_pAnimations[1].m_fDuration, 0);
  const auto& positions = late.m_pBones[0].m_positions;
  ASSERT_EQ(positions.m_iCount, 2u);
  EXPECT_EQ(positions.m_pFrames[0]->m_fTime, 1.5f);
  EXPECT_EQ(positions.m_pFrames[0]->m_fX, 2);
  EXPECT_EQ(positions.m_pFrames[0]->m_fY, -4);
  const Anim2DSlot& slot = late.m_pSlots[0];
  EXPECT_EQ(slot.m_iSlotIndex, 0);
  EXPECT_EQ(slot.m_colors.m_pFrames[0]->m_iGreen, 255);
  EXPECT_EQ(slot.m_colors.m_pFrames[0]->m_iRed, 0);
  EXPECT_EQ(slot.m_colors.m_pFrames[1]->m_iAlpha, 0);  // no hex digits: transparent black
  // The key stores the slot and attachment names joined by a colon, the form in which skin sprites
  // are named. It is kept even though this file has no skin that defines "x".
  EXPECT_STREQ(slot.m_attachments.m_pFrames[0]->m_sSpriteName.GetStr(), "s:x");
  EXPECT_EQ(slot.m_attachments.m_pFrames[1]->m_sSpriteName.GetLength(), 0u);
  // The track for "nobody" keeps its place in the list and is marked with index -1.
  EXPECT_EQ(late.m_pSlots[1].m_iSlotIndex, -1);
}

TEST_F(SpineLoad, WithoutAnimationsTheMemberIsNeverRead) {
  Skeleton2D* s = LoadAnimations(R"({"a": 5})");
  ASSERT_NE(s, nullptr);
  TakeReports();
  DeleteSkeleton2D(1);
  // The number 3 would be reported as not being an object if the member were looked at, so an
  // empty report shows that the flag 0 skips it.
  WriteRead("rig.json", R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "animations": 3})");
  LoadSkeleton2DFromJSONFile(1, "rig.json", 1, 0, 0);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(Skeleton(1)->m_iNumAnimations, 0u);
}

// Each failure ends the load with its report; the skeleton is registered with what was read.
TEST_F(SpineLoad, EachFailureEndsTheLoadKeepingWhatWasRead) {
  // One broken file, the end of its expected report, and how many bones and slots the skeleton
  // must hold afterwards.
  struct Case {
    std::string text;
    const char* message;
    uint32_t bones, slots;
  };
  // Both fragments end in a comma so that the next member can be appended. Where a case closes the
  // object straight after one, the JSON has a trailing comma, which the parser has to accept for
  // the expected report to appear.
  const std::string one = R"("bones": [{"name": "b"}], )";
  const std::string slots = one + R"("slots": [{"name": "s", "bone": "b"}], )";
  // These two wrap a value as the track set of bone "b" or slot "s" in animation "a". The four
  // closing braces end the bones or slots object, the animation, the animations and the root.
  auto bone = [&](const std::string& set) { return "{" + slots + R"("animations": {"a": {"bones": {"b": )" + set + "}}}}"; };
  auto slot = [&](const std::string& set) { return "{" + slots + R"("animations": {"a": {"slots": {"s": )" + set + "}}}}"; };
  // The bone count is the length of the array even if a later entry is bad: a good bone followed
  // by 1 gives 2. A slot is counted before it is checked, so [1] gives 1. Where a key frame has
  // two faults, the expected message shows which check comes first: the curve before x and y, and
  // the time before y.
  const Case cases[] = {
      {"[1]", "JSON root is not an object", 0, 0},
      {"{}", "JSON bones is missing or not an array", 0, 0},
      {R"({"bones": []})", "no bones found", 0, 0},
      {R"({"bones": [{"name": "b"}, 1]})", "bone is not an object", 2, 0},
      {R"({"bones": [{}]})", "bone has no elements", 1, 0},
      {R"({"bones": [{"x": 1}]})", "bone has no name", 1, 0},
      {R"({"bones": [{"name": 1}]})", "bone name is not a string", 1, 0},
      {"{" + one + "}", "JSON slots is missing or not an array", 1, 0},
      {"{" + one + R"("slots": []})", "no slots found", 1, 0},
      {"{" + one + R"("slots": [1]})", "slot is not an object", 1, 1},
      {"{" + one + R"("slots": [{}]})", "slot has no elements", 1, 1},
      {"{" + one + R"("slots": [{"bone": "b"}]})", "slot has no name", 1, 1},
      {"{" + one + R"("slots": [{"name": 2}]})", "slot name is not a string", 1, 1},
      {"{" + one + R"("slots": [{"name": "s"}]})", "slot has no bone", 1, 1},
      {"{" + one + R"("slots": [{"name": "s", "bone": 1}]})", "slot bone is not a string", 1, 1},
      {"{" + slots + "}", "JSON animations is missing or not an object", 1, 1},
      {"{" + slots + R"("animations": {}})", "no animations found", 1, 1},
      {"{" + slots + R"("animations": {"a": 1}})", "JSON animation is missing or not an object", 1, 1},
      {"{" + slots + R"("animations": {"a": {"bones": 1}}})", "JSON bone animation is not an object", 1, 1},
      {bone("1"), "JSON animation bone is not an object", 1, 1},
      {bone(R"({"rotate": 1})"), "JSON animation bone rotation is not an array", 1, 1},
      {bone(R"({"rotate": [1]})"), "JSON rotation keyframe is not an object", 1, 1},
      {bone(R"({"rotate": [{"time": 0, "angle": 1, "curve": [1, 2]}]})"),
       "JSON rotation keyframe curve must have 4 values", 1, 1},
      {bone(R"({"rotate": [{"time": 0, "angle": 1, "curve": [1, 2, "3", 4]}]})"),
       "JSON rotation keyframe curve values must be numbers", 1, 1},
      {bone(R"({"rotate": [{"angle": 1}]})"), "JSON rotation keyframe must have a time value", 1, 1},
      {bone(R"({"rotate": [{"time": 0}]})"), "JSON rotation keyframe must have an angle value", 1, 1},
      {bone(R"({"translate": 1})"), "JSON animation bone translation is not an array", 1, 1},
      {bone(R"({"translate": [1]})"), "JSON translation keyframe is not an object", 1, 1},
      {bone(R"({"translate": [{"time": 0, "curve": []}]})"), "JSON translation keyframe curve must have 4 values", 1, 1},
      {bone(R"({"translate": [{"time": 0, "curve": [1, 2, 3, null]}]})"),
       "JSON translation keyframe curve values must be numbers", 1, 1},
      {bone(R"({"translate": [{"x": 0}]})"), "JSON translation keyframe must have a time value", 1, 1},
      {bone(R"({"translate": [{"time": 0, "y": 0}]})"), "JSON translation keyframe must have an X value", 1, 1},
      {bone(R"({"translate": [{"time": 0, "x": 0}]})"), "JSON translation keyframe must have a Y value", 1, 1},
      {bone(R"({"scale": 1})"), "JSON animation bone scale is not an array", 1, 1},
      {bone(R"({"scale": [1]})"), "JSON scale keyframe is not an object", 1, 1},
      {bone(R"({"scale": [{"time": 0, "curve": [1]}]})"), "JSON scale keyframe curve must have 4 values", 1, 1},
      {bone(R"({"scale": [{"time": 0, "curve": [1, 2, 3, {}]}]})"), "JSON scale keyframe curve values must be numbers", 1, 1},
      {bone(R"({"scale": [{"x": 0, "y": 0}]})"), "JSON scale keyframe must have a time value", 1, 1},
      {bone(R"({"scale": [{"time": 0, "y": 0}]})"), "JSON scale keyframe must have an X value", 1, 1},
      {bone(R"({"scale": [{"time": 0, "x": 0}]})"), "JSON scale keyframe must have a Y value", 1, 1},
      {"{" + slots + R"("animations": {"a": {"slots": 1}}})", "JSON slot animation is not an object", 1, 1},
      {slot("1"), "JSON animation slot is not an object", 1, 1},
      {slot(R"({"color": 1})"), "JSON animation slot color is not an array", 1, 1},
      {slot(R"({"color": [1]})"), "JSON color keyframe is not an object", 1, 1},
      {slot(R"({"color": [{"time": 0, "curve": [1, 2, 3]}]})"), "JSON color keyframe curve must have 4 values", 1, 1},
      {slot(R"({"color": [{"time": 0, "curve": [1, 2, 3, true]}]})"), "JSON color keyframe curve values must be numbers", 1, 1},
      {slot(R"({"color": [{"color": "ffffffff"}]})"), "JSON color keyframe must have a time value", 1, 1},
      {slot(R"({"color": [{"time": 0, "color": 5}]})"), "JSON color keyframe must have an color value", 1, 1},
      {slot(R"({"attachment": 1})"), "JSON animation slot attachment is not an array", 1, 1},
      {slot(R"({"attachment": [1]})"), "JSON attachment keyframe is not an object", 1, 1},
      {slot(R"({"attachment": [{"name": "x"}]})"), "JSON attachment keyframe must have a time value", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Skeleton2D* s = Load(c.text);
    ASSERT_NE(s, nullptr);
    // Comparing the whole text also proves that a failure is reported once and that nothing after
    // it adds a second message.
    EXPECT_EQ(TakeReports(), "Failed to load Spine skeleton, " + std::string(c.message) + "\n");
    EXPECT_EQ(s->m_iNumBones, c.bones);
    EXPECT_EQ(s->m_slots.GetCount(), c.slots);
    // Frees ID 1 for the next case, whose load would otherwise be refused as a duplicate.
    DeleteSkeleton2D(1);
  }
}

// A load cut short keeps each list to the key frames it read, and playing it reads no others.
TEST_F(SpineLoad, AnInterruptedAnimationPlaysWhatWasRead) {
  Skeleton2D* s = LoadAnimations(R"({"a": {"bones": {"b": {
      "rotate": [{"time": 0, "angle": 10}, {"time": 2, "angle": 30}, {"time": 3}, {"time": 4, "angle": 1}]}}}})");
  EXPECT_EQ(TakeReports(), "Failed to load Spine skeleton, JSON rotation keyframe must have an angle value\n");
  const Animation2D& a = s->m_pAnimations[0];
  // The third key lacks its angle and ends the load, so the fourth is never reached though it is
  // well formed. The count covers the two finished keys and the duration stays at the second one's
  // time.
  EXPECT_EQ(a.m_pBones[0].m_rotations.m_iCount, 2u);
  EXPECT_EQ(a.m_fDuration, 2);
  PlaySkeleton2DAnimation(1, "a", 0, 1, 0);
  // Five steps of 0.5 s make 2.5 s, which wraps to 0.5 s in the looping 2 s animation. A quarter
  // of the way from 10 to 30 is 15, and the sign change on loading makes it -15.
  for (int i = 0; i < 5; ++i) s->Update(0.5f);
  EXPECT_NEAR(s->m_pBones[0].m_fAngle, -15, 1e-3);  // 0.5 s into the second pass
}

TEST_F(SpineLoad, TheLoadCommandsCheckBeforeMakingAnything) {
  WriteRead("rig.json", kRig);
  LoadSkeleton2DFromJSONFile(0, "rig.json", 1, 0, 0);
  EXPECT_EQ(TakeReports(), "Failed to load 2D skeleton 0, ID must be greater than 0\n");
  CreateSkeleton2D(3);
  LoadSkeleton2DFromJSONFile(3, "rig.json", 1, 0, 0);
  EXPECT_EQ(TakeReports(), "Failed to load 2D skeleton 3 - ID already exists\n");
  // The file holds Spine data, but that does not matter: the atlas image is checked before the
  // file is read, so nothing is registered under ID 4.
  LoadSkeleton2DFromSpriterFile(4, "rig.json", 1, 77);
  EXPECT_EQ(TakeReports(), "Failed to load 2D skeleton 4 - Atlas image 77 does not exist\n");
  EXPECT_EQ(GetSkeleton2DExists(4), 0);
  // The issued-ID form returns its ID even when the load was refused.
  const uint32_t refused = LoadSkeleton2DFromJSONFile("rig.json", 1, 77, 0);
  EXPECT_NE(refused, 0u);
  EXPECT_EQ(GetSkeleton2DExists(refused), 0);
  TakeReports();

  // Without an atlas the sprites have no images; a file that does not parse gives an empty skeleton.
  const uint32_t plain = LoadSkeleton2DFromJSONFile("rig.json", 1, 0, 0);
  EXPECT_EQ(TakeReports(), "");
  ASSERT_EQ(GetSkeleton2DExists(plain), 1);
  EXPECT_EQ(Skeleton(plain)->FindSprite("body:arm")->GetImage(), nullptr);
  WriteRead("bad.json", "{\"bones\": [");
  LoadSkeleton2DFromJSONFile(9, "bad.json", 1, 5, 1);
  // Some report is required, whatever its wording. Unlike a refused load, a parse error comes
  // after the skeleton has been registered, so ID 9 exists but holds no bones.
  EXPECT_NE(TakeReports(), "");
  ASSERT_EQ(GetSkeleton2DExists(9), 1);
  EXPECT_EQ(Skeleton(9)->m_iNumBones, 0u);
  // The refused loads under 0, 4 and the issued ID have added nothing to the draw list.
  EXPECT_EQ(EntriesRendered(), 3);  // 3, the plain one and 9, all in the draw list
}

}  // namespace
