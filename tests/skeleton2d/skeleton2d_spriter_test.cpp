// Skeletons from Spriter JSON: images beside the file, pivots, bones with the added root, closing
// keys by the 25 ms rule, alpha rounding, pooled sprites per animation, parent and draw-order
// records from the mainline, the final pose; every failure report ends the load and keeps a
// registered skeleton with what was read.
#include "skeleton2d_load_fixture.h"

namespace {

using namespace zyr;

// A reference's "timeline" picks an entry of the animation's timeline array: a number in bone_ref,
// a quoted string in object_ref. Its "parent" is a position in the same key's bone_ref list, not a
// bone number. A bone timeline's "obj" then picks the obj_info entry, where entry 0 is a plain
// sprite so that bone numbers start at 1. Changing the order of any of these lists shifts the
// indices checked below.
const char* const kHero = R"({
  "folder": [{"file": [{"name": "parts/a.png", "width": 64, "height": 32, "pivot_x": 0.5},
                       {"name": "parts/b.png", "pivot_y": 0.25}]}],
  "entity": [{"obj_info": [{"type": "sprite", "name": "thing"}, {"type": "Bone", "name": "hip"},
                           {"type": "bone", "name": "arm"}],
    "animation": [
      {"name": "walk", "length": 1000, "mainline": {"key": [
          {"time": 0, "curve_type": "linear", "bone_ref": [{"timeline": 0}, {"timeline": 1, "parent": 0}],
           "object_ref": [{"timeline": "2", "parent": 1}, {"timeline": "3", "parent": 9}]},
          {"time": 500, "bone_ref": [{"timeline": 0}], "object_ref": [{"timeline": "3", "parent": 0}]}]},
       "timeline": [
          {"obj": 1, "key": [{"time": 0, "bone": {"x": 10, "y": 5, "angle": 30}}, {"time": 900, "bone": {"x": 20}}]},
          {"obj": 2, "key": [{"time": 0, "curve_type": "instant", "bone": {}}, {"time": 1000, "bone": {}}]},
          {"name": "left", "key": [{"time": 0, "object": {"folder": 0, "file": 0, "a": 0.5}}]},
          {"name": "right", "key": [{"time": 0, "object": {"folder": 0, "file": 0, "a": 2}},
              {"time": 980, "curve_type": "Bezier", "c1": 0.1, "c2": 0, "c3": 0.9, "c4": 1,
               "object": {"folder": 0, "file": 1, "a": -1, "pivot_y": 0}}]}]},
      {"name": "idle", "length": 500, "mainline": {"key": [
          {"bone_ref": [], "object_ref": [{"timeline": "0"}, {"timeline": "1"}]}]},
       "timeline": [{"key": [{"object": {"folder": 0, "file": 0}}]}, {"key": [{"object": {"folder": 0, "file": 0}}]}]},
      {"name": "still", "length": 100, "mainline": {"key": []}}
    ]},
    {"name": "second entity"}]
})";

// Holds the images that the tests refer to and a helper that writes a JSON text and loads it as
// skeleton 1.
class SpriterLoad : public skeletontest::LoadedSkeletons {
 protected:
  // The images are written twice over because they are looked up relative to the JSON file: parts/
  // for anims/hero.json, and a.png for a rig.json in the base folder. Their pixel sizes differ
  // from the sizes in the JSON, so a width of 64 can't have come from the 8 pixel image.
  void SetUp() override {
    LoadedSkeletons::SetUp();
    WritePng("anims/parts/a.png", 8, 8);
    WritePng("anims/parts/b.png", 16, 16);
    WritePng("a.png", 4, 4);
  }
  // Returns the skeleton even when the load failed, since it stays registered. Reports are left
  // for the caller to collect with TakeReports. The ID is fixed at 1, so a test that loads
  // repeatedly deletes the skeleton in between.
  Skeleton2D* Load(const std::string& text, const char* name = "rig.json") {
    WriteRead(name, text);
    LoadSkeleton2DFromSpriterFile(1, name, 1, 0);
    return Skeleton(1);
  }
};

TEST_F(SpriterLoad, AnExportLoadsBonesSpritesAndAnimations) {
  WriteRead("anims/hero.json", kHero);
  // The backslash is deliberate: the folder part must still be split off the path for parts/a.png
  // to be found under anims/.
  LoadSkeleton2DFromSpriterFile(1, "anims\\hero.json", 1, 0);
  Skeleton2D* s = Skeleton(1);
  ASSERT_NE(s, nullptr);
  // Taking the reports also empties them, which the final check for an empty string relies on.
  EXPECT_EQ(TakeReports(), "Spriter skeleton contains more than one entity, ZYR will only load the first entity\n");
  EXPECT_EQ(s->m_iSourceFormat, Skeleton2D::kSpriter);

  // Images from anims/; offsets from the pivots (no pivot_y: 0).
  cSprite* a = s->m_sprites.GetItem(0);
  cSprite* b = s->m_sprites.GetItem(1);
  ASSERT_NE(a->GetImage(), nullptr);
  EXPECT_EQ(a->GetWidth(), 64);
  // Sprite offsets are in pixels: pivot_x 0.5 of width 64 gives 32.
  EXPECT_EQ(a->GetOffsetX(), 32);
  EXPECT_EQ(a->GetOffsetY(), 0);
  EXPECT_EQ(b->GetWidth(), 10);  // no size given: the sprite's own, which its image does not change
  // Spriter measures pivot_y from the bottom, the sprite's offset from the top: (1 - 0.25) * 10 =
  // 7.5.
  EXPECT_EQ(b->GetOffsetY(), 7.5f);

  // obj_info's three entries and the root.
  ASSERT_EQ(s->m_iNumBones, 4u);
  // The sprite entry of obj_info still takes up a bone, with an empty name, so that a timeline's
  // "obj" can index the bones directly.
  EXPECT_EQ(s->m_pBones[0].m_sName.GetLength(), 0u);
  EXPECT_STREQ(s->m_pBones[1].m_sName.GetStr(), "hip");
  // The JSON gives this bone no size, so it gets the default length.
  EXPECT_EQ(s->m_pBones[2].m_fLength, 200);
  // The added root comes after the obj_info entries, at index 3 here, which leaves their numbers
  // unshifted.
  const Bone2D& root = s->m_pBones[3];
  EXPECT_STREQ(root.m_sName.GetStr(), "ZYRRoot");
  EXPECT_TRUE(root.m_iFlags & Bone2D::kFollowsSkeleton);
  EXPECT_TRUE(root.m_iFlags & Bone2D::kScaleAlongSprite);

  ASSERT_EQ(s->m_iNumAnimations, 3u);
  const Animation2D& walk = s->m_pAnimations[0];
  // Times are milliseconds in the JSON and seconds once loaded.
  EXPECT_EQ(walk.m_fDuration, 1);
  // Closing keys: a last key at 900 of 1000 ms gets one repeating the first; 1000 and 980 do not.
  const auto& hip = walk.m_pBones[0];
  // An animation's bones have their own order: its bone 0 is timeline 0, whose "obj" 1 makes it
  // skeleton bone 1.
  EXPECT_EQ(hip.m_iBoneIndex, 1);
  EXPECT_STREQ(hip.m_sName.GetStr(), "hip");
  // The key at 900 is 100 ms short of the end, so a third key is added at 1 s with the first key's
  // x of 10, not the 20 of the last key.
  ASSERT_EQ(hip.m_positions.m_iCount, 3u);
  EXPECT_EQ(hip.m_positions.m_pFrames[2]->m_fTime, 1);
  EXPECT_EQ(hip.m_positions.m_pFrames[2]->m_fX, 10);
  // Spriter's y axis points up and its angles turn the other way, so y 5 becomes -5 and angle 30
  // becomes -30.
  EXPECT_EQ(hip.m_positions.m_pFrames[0]->m_fY, -5);
  EXPECT_EQ(hip.m_rotations.m_pFrames[0]->m_fAngle, -30);
  EXPECT_EQ(walk.m_pBones[1].m_positions.m_iCount, 2u);
  // The curve type decides the class of the key frame, so the cast is what shows that "instant"
  // was understood.
  EXPECT_NE(dynamic_cast<Anim2DKeyFramePositionStepped*>(walk.m_pBones[1].m_positions.m_pFrames[0]), nullptr);
  const Anim2DSlot& left = walk.m_pSlots[0];
  const Anim2DSlot& right = walk.m_pSlots[1];
  EXPECT_STREQ(right.m_sName.GetStr(), "right");
  // The last key at 980 is 20 ms from the end, within the 25 ms, so the two keys stay two.
  ASSERT_EQ(right.m_colors.m_iCount, 2u);
  // The JSON says "Bezier" with a capital, so this also shows that curve words are matched without
  // regard to case.
  auto* curved = dynamic_cast<Anim2DKeyFrameColorCurved*>(right.m_colors.m_pFrames[1]);
  ASSERT_NE(curved, nullptr);
  // c1 and c3 are the x values of the two control points.
  EXPECT_EQ(curved->m_curve.x1, 0.1f);
  EXPECT_EQ(curved->m_curve.x2, 0.9f);
  // Alpha 0.5, 2 and -1.
  EXPECT_EQ(left.m_colors.m_pFrames[0]->m_iAlpha, 128);
  // Half alpha above is 127.5 and rounds up to 128; values outside 0 to 1 are clamped, so 2 gives
  // 255 and -1 gives 0.
  EXPECT_EQ(right.m_colors.m_pFrames[0]->m_iAlpha, 255);
  EXPECT_EQ(right.m_colors.m_pFrames[1]->m_iAlpha, 0);
  // Key frame offsets stay fractions of the size, unlike the sprite's pixel offsets; a pivot_y of
  // 0 is stored as 1 after the vertical flip.
  EXPECT_EQ(right.m_offsets.m_pFrames[0]->m_fX, 0.5f);  // the file's pivots by default
  EXPECT_EQ(right.m_offsets.m_pFrames[1]->m_fY, 1);

  // Two timelines on one file: the file's sprite and a clone, claimed afresh and reused by idle.
  ASSERT_EQ(s->m_sprites.GetCount(), 3u);
  // Clones are appended behind the sprites of the files, so file indices into the list stay valid.
  // Walk needs one because left and right show file 0 at the same time; a count of 4 would mean
  // that idle had made its own instead of reusing it.
  cSprite* clone = s->m_sprites.GetItem(2);
  EXPECT_EQ(left.m_attachments.m_pFrames[0]->m_pSprite, a);
  EXPECT_EQ(right.m_attachments.m_pFrames[0]->m_pSprite, clone);
  EXPECT_EQ(right.m_attachments.m_pFrames[1]->m_pSprite, b);
  const Animation2D& idle = s->m_pAnimations[1];
  EXPECT_EQ(idle.m_pSlots[0].m_attachments.m_pFrames[0]->m_pSprite, a);
  EXPECT_EQ(idle.m_pSlots[1].m_attachments.m_pFrames[0]->m_pSprite, clone);
  // An empty mainline keeps name and duration and nothing else.
  EXPECT_STREQ(s->m_pAnimations[2].m_sName.GetStr(), "still");
  // An empty key array is accepted here because this is a later animation; in the first one it
  // ends the load, as the failure table shows.
  EXPECT_EQ(s->m_pAnimations[2].m_iNumSlots, 0u);

  // Parents and draw order from the mainline (closing key at 1.0 s), only where each appears;
  // a parent index naming no bone_ref is the root.
  ASSERT_EQ(left.m_bones.m_iCount, 2u);
  // Parent 1 is the key's second bone_ref, which names timeline 1, whose "obj" is 2: bone 2, the
  // arm.
  EXPECT_EQ(left.m_bones.m_pFrames[0]->m_pBone, &s->m_pBones[2]);
  // Left is missing from the key at 500, so it has just the record at 0 and the closing one.
  EXPECT_EQ(left.m_bones.m_pFrames[1]->m_fTime, 1);
  ASSERT_EQ(right.m_bones.m_iCount, 3u);
  EXPECT_EQ(right.m_bones.m_pFrames[0]->m_pBone, &root);
  // At 500 the parent is 0: bone_ref 0, timeline 0, "obj" 1, so the hip.
  EXPECT_EQ(right.m_bones.m_pFrames[1]->m_pBone, &s->m_pBones[1]);
  EXPECT_EQ(right.m_bones.m_pFrames[1]->m_fTime, 0.5f);
  // The draw order is the position in the key's object_ref list: right is second at 0, first at
  // 500, and the closing key repeats the 1 of the first.
  EXPECT_EQ(right.m_drawOrders.m_pFrames[0]->m_iZOrder, 1);
  EXPECT_EQ(right.m_drawOrders.m_pFrames[1]->m_iZOrder, 0);
  EXPECT_EQ(right.m_drawOrders.m_pFrames[2]->m_iZOrder, 1);
  // The arm is referenced at 0 but not at 500, so the closing record makes two.
  ASSERT_EQ(walk.m_pBones[1].m_parents.m_iCount, 2u);
  EXPECT_EQ(walk.m_pBones[1].m_parents.m_pFrames[0]->m_pBone, &s->m_pBones[1]);
  EXPECT_EQ(hip.m_parents.m_pFrames[0]->m_pBone, &root);

  // Posed at the start of the first animation.
  EXPECT_EQ(s->m_iCurrentAnimation, 0);
  PlaySkeleton2DAnimation(1, "walk", 0, 1, 0);
  // Three seconds in steps of 0.1 carry the one second animation well past its closing keys.
  for (int i = 0; i < 30; ++i) s->Update(0.1f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriterLoad, CurveWordsOtherThanTheThreeEndTheLoad) {
  std::string text = kHero;
  // 9 is the length of the word with its quotes. If kHero lost its "instant" key, find would
  // return npos and replace would throw.
  text.replace(text.find("\"instant\""), 9, "\"smooth\"");
  // The text goes into anims/ so that its images load; otherwise an image failure would end the
  // load before the curve is read.
  Skeleton2D* s = Load(text, "anims/hero.json");
  EXPECT_EQ(TakeReports(),
            "Spriter skeleton contains more than one entity, ZYR will only load the first entity\n"
            "Failed to load Spriter skeleton, unsupported curve type, only instant, linear, and bezier curves are "
            "supported\n");
  EXPECT_EQ(s->m_iCurrentAnimation, -1);  // left unposed
}

TEST_F(SpriterLoad, RawImageNamesAreRefused) {
  // SetUp has written this very file, so the failure comes from the raw: prefix and not from a
  // missing image.
  const std::string outside = (ReadFolder() / "a.png").string();
  Skeleton2D* s = Load(R"({"folder": [{"file": [{"name": "raw:)" + outside + R"("}]}]})");
  EXPECT_EQ(TakeReports(), "Failed to load Spriter skeleton, image raw:" + outside + " failed to load\n");
  // The sprite is added before its image is loaded, so it remains, without an image.
  ASSERT_EQ(s->m_sprites.GetCount(), 1u);
  EXPECT_EQ(s->m_sprites.GetItem(0)->GetImage(), nullptr);
}

// A mainline key naming one object twice keeps one record for that key, the later one.
TEST_F(SpriterLoad, AnObjectNamedTwiceInOneKeyKeepsTheLaterRecord) {
  // Timeline 0 is referenced twice as a bone and timeline 1 twice as an object. The three
  // bone_refs just fit the three bones, two from obj_info and the root. The key lies at the full
  // length of 100, so no closing record is added and a count of 1 means that the duplicate was
  // replaced.
  Skeleton2D* s = Load(R"({"folder": [{"file": [{"name": "a.png"}]}], "entity": [{
    "obj_info": [{"type": "bone", "name": "b"}, {"type": "bone", "name": "c"}],
    "animation": [{"name": "a", "length": 100, "mainline": {"key": [
      {"time": 100, "bone_ref": [{"timeline": 0}, {"timeline": 0, "parent": 2}, {"timeline": 2}],
       "object_ref": [{"timeline": "1"}, {"timeline": "1", "parent": 0}]}]},
      "timeline": [{"obj": 0, "key": [{"time": 100, "bone": {}}]}, {"key": [{"time": 100, "object": {}}]},
                   {"obj": 1, "key": [{"time": 100, "bone": {}}]}]}]}]})");
  EXPECT_EQ(TakeReports(), "");
  const Anim2DSlot& slot = s->m_pAnimations[0].m_pSlots[0];
  ASSERT_EQ(slot.m_drawOrders.m_iCount, 1u);
  EXPECT_EQ(slot.m_drawOrders.m_pFrames[0]->m_iZOrder, 1);
  // The earlier record had no parent and would have given the root; parent 0 of the later one
  // leads to bone 0.
  EXPECT_EQ(slot.m_bones.m_pFrames[0]->m_pBone, &s->m_pBones[0]);
  const Anim2DBone& bone = s->m_pAnimations[0].m_pBones[0];
  ASSERT_EQ(bone.m_parents.m_iCount, 1u);
  // Parent 2 is the third bone_ref, timeline 2 with "obj" 1, so bone 1.
  EXPECT_EQ(bone.m_parents.m_pFrames[0]->m_pBone, &s->m_pBones[1]);
}

// Each failure ends the load with its report; the skeleton keeps what was read and stays unposed.
TEST_F(SpriterLoad, EachFailureEndsTheLoadKeepingWhatWasRead) {
  // The helpers below wrap one another, each supplying valid surroundings so that a row can fail
  // at a chosen depth. This folder loads its image, which gets a row past the folder checks.
  const std::string folder = R"("folder": [{"file": [{"name": "a.png"}]}])";
  // The body is placed between the array brackets as it is, so an empty string gives an empty
  // entity list.
  auto entity = [&](const std::string& body) { return "{" + folder + R"(, "entity": [)" + body + "]}"; };
  // Here the list brings its own brackets, and the single bone plus the root gives the count of 2
  // in the table.
  auto animations = [&](const std::string& list) {
    return entity(R"({"obj_info": [{"type": "bone", "name": "b"}], "animation": )" + list + "}");
  };
  // Animation 0 with this mainline key 0 and these timelines.
  auto first = [&](const std::string& key0, const std::string& timelines) {
    return animations(R"([{"name": "a", "length": 100, "mainline": {"key": [)" + key0 + R"(]}, "timeline": )" +
                      timelines + "}]");
  };
  const std::string bone0 = R"({"obj": 0, "key": [{"bone": {}}]})";
  const std::string key0 = R"({"bone_ref": [{"timeline": 0}], "object_ref": [{"timeline": "1"}]})";
  // key0 refers to timeline "1", so the slot timeline under test has to come second, after the
  // valid bone timeline.
  auto withSlot = [&](const std::string& timeline1) { return first(key0, "[" + bone0 + ", " + timeline1 + "]"); };
  // A valid first animation followed by this second one.
  const std::string valid = R"({"name": "a", "length": 100, "mainline": {"key": [)" + key0 +
                            R"(]}, "timeline": [)" + bone0 + R"(, {"key": [{"object": {}}]}]})";
  // Animation 0 is first checked on its own for the bone hierarchy, then every animation is read
  // as an entry with reports worded differently. A valid first animation is needed to reach those
  // entry checks.
  auto second = [&](const std::string& animation) { return animations("[" + valid + ", " + animation + "]"); };

  struct Case {
    std::string text;
    const char* message;
    // Expected bone count after the failure: 0 before obj_info is read, then its entries plus the
    // root. The count is set before the entries are parsed, so a bad entry still leaves 2.
    uint32_t bones;
  };
  // Many rows hold further faults behind the one they test, such as the timelines "[1]", so they
  // also pin down the order of the checks: the earliest one must report. Three bone_refs against
  // two bones, for example, are refused by their count before it matters that they are not
  // objects. Moving a check in the loader can therefore change the message of several rows.
  const Case cases[] = {
      {"[]", "JSON root is not an object", 0},
      {"{}", "folder element is missing or is not an array", 0},
      {R"({"folder": []})", "no sprite folders found", 0},
      {R"({"folder": [{"file": [1]}]})", "files is not a JSON object", 0},
      {R"({"folder": [1]})", "folder is not an object or has no file array", 0},
      {"{" + folder + "}", "JSON entity is missing or not an array", 0},
      {entity(""), "no entities found", 0},
      {entity("1"), "entity 0 is not an object", 0},
      {entity("{}"), "JSON entity obj_info is missing or not an array", 0},
      {entity(R"({"obj_info": []})"), "no bones found", 0},
      {entity(R"({"obj_info": [1]})"), "bone is not an object", 2},
      {entity(R"({"obj_info": [{}]})"), "bone has no elements", 2},
      {entity(R"({"obj_info": [{"type": "BONE"}]})"), "bone has no name", 2},
      {entity(R"({"obj_info": [{"type": "bone", "name": 3}]})"), "bone name is not a string", 2},
      {entity(R"({"obj_info": [{"type": "x"}]})"),
       "JSON entity has no animation data. Spriter stores its bone heirarchy in the animation data", 2},
      {animations("[]"), "no animations found", 2},
      {animations("[1]"), "animation is not a JSON object", 2},
      {animations("[{}]"), "animation has no elements", 2},
      {animations(R"([{"length": 1}])"), "animation 0 has no name", 2},
      {animations(R"([{"name": "a"}])"), "animation 0 has no mainline object", 2},
      {animations(R"([{"name": "a", "mainline": {}}])"), "animation mainline has no elements", 2},
      {animations(R"([{"name": "a", "mainline": {"k": 1}}])"), "animation 0 has no timeline array", 2},
      {animations(R"([{"name": "a", "mainline": {"k": 1}, "timeline": []}])"), "animation timeline has no elements", 2},
      {animations(R"([{"name": "a", "mainline": {"k": 1}, "timeline": [1]}])"), "animation mainline has no key array", 2},
      {first("", "[1]"), "animation mainline key array has no elements", 2},
      {first("1", "[1]"), "mainline key is not an object", 2},
      {first("{}", "[1]"), "mainline key bone_ref is not an array", 2},
      {first(R"({"bone_ref": []})", "[1]"), "bone_ref keys has no elements", 2},
      {first(R"({"bone_ref": [1, 2, 3]})", "[1]"), "animation contains more bone references than there are bones", 2},
      {animations(R"([{"name": "a", "mainline": {"key": [{"bone_ref": [1]}]}, "timeline": [1]}])"),
       "animation entry does not have a length", 2},
      {first(R"({"bone_ref": [{}]})", "[1]"), "bone_ref does not have a timeline ID", 2},
      {first(R"({"bone_ref": [{"timeline": 5}]})", "[1]"), "bone_ref timeline does not have a bone object", 2},
      {first(R"({"bone_ref": [{"timeline": 0}]})", R"([{"obj": 1}])"), "bone_ref timeline bone object is out of range", 2},
      {first(R"({"bone_ref": [{"timeline": 0}]})", "[" + bone0 + "]"), "mainline key object_ref is not an array", 2},
      {first(R"({"bone_ref": [{"timeline": 0}], "object_ref": [{}]})", "[" + bone0 + "]"),
       "object_ref does not have a timeline ID", 2},
      {first(R"({"bone_ref": [{"timeline": 0}], "object_ref": [{"timeline": 1}]})", "[" + bone0 + "]"),
       "object_ref timeline is not a string", 2},
      {withSlot("1"), "timeline index is out of range or the timeline is not an object", 2},
      {first(R"({"bone_ref": [{"timeline": 0}], "object_ref": []})", R"([{"obj": 0, "key": []}])"),
       "timeline has no key array or the array is empty", 2},
      {first(R"({"bone_ref": [{"timeline": 0}], "object_ref": []})", R"([{"obj": 0, "key": [1]}])"),
       "timeline key is not an object", 2},
      {first(R"({"bone_ref": [{"timeline": 0}], "object_ref": []})", R"([{"obj": 0, "key": [{}]}])"),
       "bone timeline does not have a bone key", 2},
      {first(R"({"bone_ref": [{"timeline": 0}], "object_ref": []})",
             R"([{"obj": 0, "key": [{"bone": {}, "curve_type": "bezier", "c1": 0, "c2": 0, "c3": 1}]}])"),
       "bezier curve is missing some values", 2},
      {withSlot(R"({"key": [{}]})"), "slot timeline does not have an object key", 2},
      {withSlot(R"({"key": [{"object": {"folder": 0, "file": 1}}]})"), "slot timeline folder or file index is out of range", 2},
      {withSlot(R"({"key": [{"object": {"folder": 1, "file": 0}}]})"), "slot timeline folder or file index is out of range", 2},
      {second("1"), "animation entry is not an object", 2},
      {second(R"({"length": 1, "mainline": 1})"), "animation entry does not have a mainline or the mainline is not an object", 2},
      {second(R"({"length": 1, "mainline": {}})"),
       "animation mainline does not contain any keys or the keys are not an array", 2},
      {second(R"({"length": 1, "mainline": {"key": [{}]}})"),
       "animation entry does not have a timeline or the timeline is not an array", 2},
      {second(R"({"length": 1, "mainline": {"key": [{"bone_ref": [1, 2, 3]}]}, "timeline": []})"),
       "animation mainline contains more bone references than there are bones. Make sure your heirarchy contains the "
       "same structure across all animations, use the alpha setting to hide items rather than removing them from the "
       "heirarchy", 2},
      {animations("[" + valid + R"(, {"length": 1, "mainline": {"key": [{"curve_type": "x"}]}, "timeline": []}])"),
       "unsupported curve type, only instant, linear, and bezier curves are supported", 2},
      // Later mainline keys: references without a timeline.
      {animations(R"([{"name": "a", "length": 100, "mainline": {"key": [)" + key0 +
                  R"(, {"bone_ref": [{}], "object_ref": []}]}, "timeline": [)" + bone0 +
                  R"(, {"key": [{"object": {}}]}]}])"),
       "bone_ref does not have a timeline ID", 2},
      {animations(R"([{"name": "a", "length": 100, "mainline": {"key": [)" + key0 +
                  R"(, {"bone_ref": [], "object_ref": [{"parent": 0}]}]}, "timeline": [)" + bone0 +
                  R"(, {"key": [{"object": {}}]}]}])"),
       "object_ref does not have a timeline ID", 2},
  };
  // Each row rewrites the same file and loads it under the same ID, so nothing may be left over
  // from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Skeleton2D* s = Load(c.text);
    // Stops the whole test, since the lines below use the pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TakeReports(), "Failed to load Spriter skeleton, " + std::string(c.message) + "\n");
    EXPECT_EQ(s->m_iNumBones, c.bones);
    EXPECT_EQ(s->m_iCurrentAnimation, -1);
    // What was read plays without reading past it.
    s->PlayAnimation("a", 0, 1, 0);
    // The first step stays inside the 0.1 s animation, the second reaches 0.12 s and so passes its
    // end.
    s->Update(0.05f);
    s->Update(0.07f);
    DeleteSkeleton2D(1);
    // Drops whatever playing a partly read skeleton reported, for instance when "a" was never
    // read; the next row compares its reports exactly.
    TakeReports();
  }
}

}  // namespace
