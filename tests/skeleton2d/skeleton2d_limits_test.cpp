// Files and steps at the limits: wild angles turn the shorter way in one step, times and speeds
// that are no numbers stay out of playback, tween times without end count as none, the commands
// refuse a pose, speed or frame time that is no finite number (or a frame time beyond a million
// seconds) with a warning, leaving the skeleton as it would have been without it, parent chains
// of any length and parent loops update without recursion, a Spriter image named by several files
// loads once, and the loaders' name look-ups keep the first match (the loads stay linear; the load
// benchmark measures that).
#include <pthread.h>

#include <cmath>
#include <cstring>
#include <string>

#include "skeleton2d/keyframes2d.h"
#include "skeleton2d_fixture.h"
#include "skeleton2d_load_fixture.h"
#include "zyr.h"

namespace {

using namespace zyr;
using skeletontest::BoneSpec;

// One bone turning from 1e10 to the next float up but one, where adding 360 changes nothing.
const char* const kWildSpine = R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}],
  "animations": {"spin": {"bones": {"b": {"rotate": [{"time": 0, "angle": 1e10}, {"time": 1, "angle": 10000001024}]}}},
                 "rest": {"bones": {"b": {"rotate": [{"time": 0, "angle": -1e10}]}}}}})";

const char* const kWildSpriter = R"({"folder": [{"file": []}],
  "entity": [{"obj_info": [{"type": "bone", "name": "b"}], "animation": [
    {"name": "spin", "length": 1000, "mainline": {"key": [{"time": 0, "bone_ref": [{"timeline": 0}], "object_ref": []}]},
     "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {"angle": 1e10}}, {"time": 1000, "bone": {"angle": 10000001024}}]}]},
    {"name": "rest", "length": 1000, "mainline": {"key": [{"time": 0, "bone_ref": [{"timeline": 0}], "object_ref": []}]},
     "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {"angle": -1e10}}]}]}]}]})";

class SkeletonLimits : public skeletontest::LoadedSkeletons {};

TEST_F(SkeletonLimits, WildAnglesTurnTheShorterWayInOneStep) {
  const struct {
    float from, to;
  } cases[] = {{1e10f, 10000001024.0f}, {10000001024.0f, 1e10f}, {-1e10f, 1e10f}, {8.6e9f, -8.6e9f}};
  for (const auto& c : cases) {
    float from = c.from, to = c.to;
    ShorterWay2D(from, to);
    EXPECT_TRUE(std::isfinite(from) && std::isfinite(to)) << c.from << " to " << c.to;
  }
  // Through the files: the next update, and a play that blends from the wild pose.
  for (const bool spriter : {false, true}) {
    WriteRead("wild.json", spriter ? kWildSpriter : kWildSpine);
    if (spriter)
      LoadSkeleton2DFromSpriterFile(1, "wild.json", 1, 0);
    else
      LoadSkeleton2DFromJSONFile(1, "wild.json", 1, 0, 1);
    ASSERT_NE(Skeleton(1), nullptr);
    PlaySkeleton2DAnimation(1, "spin", 0.5f, 1, 0);
    Update2D(0.25f);
    PlaySkeleton2DAnimation(1, "rest", 0, 1, 0.5f);
    Update2D(0.25f);
    EXPECT_TRUE(std::isfinite(Skeleton(1)->m_pBones[0].m_fWorldAngle)) << (spriter ? "Spriter" : "Spine");
    EXPECT_EQ(TakeReports(), "");
    DeleteSkeleton2D(1);
  }
}

TEST_F(SkeletonLimits, TimesAndSpeedsThatAreNoNumbersStayOutOfPlayback) {
  Skeleton2D skeleton;
  skeletontest::Build(skeleton, {{"b"}}, {{"walk", 2, {{0, {{0, 0}, {2, 20}}, {}}}}});
  skeleton.PlayAnimation("walk", NAN, 1, NAN);
  EXPECT_EQ(skeleton.GetCurrentTime(), 0);
  EXPECT_EQ(skeleton.GetIsTweening(), 0);
  skeleton.SetSpeed(2);
  skeleton.SetSpeed(NAN);
  skeleton.SetSpeed(INFINITY);
  skeleton.Update(0.5f);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 1);  // at the speed of 2
  skeleton.SetAnimationFrame("walk", NAN, 0);
  EXPECT_EQ(skeleton.GetCurrentTime(), 0);
  // A step without end leaves a looping animation at a time it can show.
  skeleton.Update(INFINITY);
  EXPECT_EQ(skeleton.GetCurrentTime(), 0);
  skeleton.Update(0.5f);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 1);
  EXPECT_FLOAT_EQ(skeleton.m_pBones[0].m_fWorldX, 10);
}

// A tween time without end would blend by infinity / infinity and never finish: it counts as none,
// and the new animation shows at once. One that is finite, however long, blends finitely.
TEST_F(SkeletonLimits, TweenTimesWithoutEndShowTheNewAnimationAtOnce) {
  const struct {
    const char* name;
    void (*start)(Skeleton2D& skeleton, float tweenTime);
    float tweenTime;
    int tweening;
  } cases[] = {
      {"play, infinite", [](Skeleton2D& s, float t) { s.PlayAnimation("walk", 1, 1, t); }, INFINITY, 0},
      {"frame, infinite", [](Skeleton2D& s, float t) { s.SetAnimationFrame("walk", 1, t); }, INFINITY, 0},
      {"play, huge", [](Skeleton2D& s, float t) { s.PlayAnimation("walk", 1, 1, t); }, 3e38f, 1},
      {"frame, huge", [](Skeleton2D& s, float t) { s.SetAnimationFrame("walk", 1, t); }, 3e38f, 1},
  };
  for (const auto& c : cases) {
    Skeleton2D skeleton;
    skeletontest::Build(skeleton, {{"b"}}, {{"walk", 2, {{0, {{0, 0}, {2, 20}}, {}}}}});
    c.start(skeleton, c.tweenTime);
    for (int frame = 0; frame < 120; ++frame) skeleton.Update(1.0f / 60);
    const Bone2D& bone = skeleton.m_pBones[0];
    EXPECT_TRUE(std::isfinite(bone.m_fWorldX) && std::isfinite(bone.m_fWorldY) && std::isfinite(bone.m_fWorldAngle)) << c.name;
    EXPECT_EQ(skeleton.GetIsTweening(), c.tweening) << c.name;
  }
}

// A skeleton that plays a looping walk: an arm on a root bone, moving and turning.
void BuildWalker(Skeleton2D& skeleton) {
  skeletontest::Build(skeleton, {{"root"}, {"arm", 0, 10, 0, 30}}, {{"walk", 2, {{1, {{0, 0}, {2, 20}}, {{0, 0}, {2, 90}}}}}});
}

// The skeleton's place and time, and every bone's setup pose and world values, as raw floats.
std::vector<float> SkeletonState(const Skeleton2D& skeleton) {
  std::vector<float> state = {skeleton.m_fX, skeleton.m_fY, skeleton.m_fAngle, skeleton.GetCurrentTime()};
  for (uint32_t i = 0; i < skeleton.m_iNumBones; ++i) {
    const Bone2D& b = skeleton.m_pBones[i];
    state.insert(state.end(), {b.m_fSetupX, b.m_fSetupY, b.m_fSetupAngle, b.m_fSetupScaleX, b.m_fSetupScaleY,
                               b.m_fWorldX, b.m_fWorldY, b.m_fWorldAngle, b.m_fWorldScaleX, b.m_fWorldScaleY});
  }
  return state;
}

TEST_F(SkeletonLimits, PosesSpeedsAndFrameTimesThatAreNoFiniteNumbersAreRefused) {
  const struct {
    const char* name;
    void (*value)();
    const char* action;  // of the warning, before the ID
  } cases[] = {
      {"bone angle", [] { SetSkeleton2DBoneAngle(1, 1, NAN); }, "set bone angle for skeleton "},
      {"bone position", [] { SetSkeleton2DBonePosition(1, 1, INFINITY, 0); }, "set bone position for skeleton "},
      {"bone scale", [] { SetSkeleton2DBoneScale(1, 1, 1, NAN); }, "set bone scale for skeleton "},
      {"position", [] { SetSkeleton2DPosition(1, NAN, 100); }, "set position for skeleton "},
      {"rotation", [] { SetSkeleton2DRotation(1, -INFINITY); }, "set rotation for skeleton "},
      {"speed", [] { SetSkeleton2DAnimationSpeed(1, NAN); }, "set animation speed for skeleton "},
      {"frame time", [] { SetSkeleton2DAnimationFrame(1, "walk", INFINITY, 0); }, "set animation frame for skeleton "},
      {"frame time of 1e38", [] { SetSkeleton2DAnimationFrame(1, "walk", 1e38f, 0); },
       "set animation frame for skeleton "},
      {"frame time just over a million seconds", [] { SetSkeleton2DAnimationFrame(1, "walk", 1.0000001e6f, 0); },
       "set animation frame for skeleton "},
  };
  for (const auto& c : cases) {
    std::vector<float> outcome[2];
    for (const bool withValue : {false, true}) {
      CreateSkeleton2D(1);
      BuildWalker(*Skeleton(1));
      SetSkeleton2DPosition(1, 100, 100);
      PlaySkeleton2DAnimation(1, "walk", 0, 1, 0);
      Update2D(0.25f);
      if (withValue) {
        c.value();
        EXPECT_EQ(TakeReports(), std::string("Failed to ") + c.action + "1, the values must be finite numbers\n")
            << c.name;
      }
      for (int frame = 0; frame < 4; ++frame) Update2D(0.25f);
      outcome[withValue] = SkeletonState(*Skeleton(1));
      DeleteSkeleton2D(1);
    }
    EXPECT_TRUE(outcome[1].size() == outcome[0].size() &&
                std::memcmp(outcome[1].data(), outcome[0].data(), outcome[0].size() * sizeof(float)) == 0)
        << c.name;
  }
  // A million seconds is a frame time still, and a bone past the bones is no bone to warn about.
  CreateSkeleton2D(1);
  BuildWalker(*Skeleton(1));
  SetSkeleton2DAnimationFrame(1, "walk", 1e6f, 0);
  EXPECT_EQ(GetSkeleton2DCurrentTime(1), 1e6f);
  SetSkeleton2DBoneAngle(1, 2, NAN);
  EXPECT_EQ(TakeReports(), "");
}

// Runs the body on a thread with a stack of 256 KB, far less than a recursion over a long chain
// of parents needs.
template <class Body>
void OnSmallStack(Body body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes, [](void* run) -> void* { return (*static_cast<Body*>(run))(), nullptr; }, &body);
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(started, 0);
  pthread_join(thread, nullptr);
}

TEST_F(SkeletonLimits, ALongChainOfParentsInReverseOrderUpdatesWithoutRecursion) {
  // Bone i hangs from bone i + 1, each 1 to the right of its parent.
  constexpr int kBones = 20000;
  std::vector<BoneSpec> bones(kBones, BoneSpec{"b"});
  for (int i = 0; i + 1 < kBones; ++i) bones[i] = {"b", i + 1, 1};
  Skeleton2D skeleton;
  skeletontest::Build(skeleton, bones, {});
  OnSmallStack([&] { skeleton.Update(0); });
  EXPECT_FLOAT_EQ(skeleton.m_pBones[0].m_fWorldX, kBones - 1);
}

TEST_F(SkeletonLimits, ABoneThatIsItsOwnAncestorCountsAsHavingNoParent) {
  // Set by hand: two bones each other's parent, and one its own.
  Skeleton2D skeleton;
  skeletontest::Build(skeleton, {{"a", 1, 5}, {"b", 0, 7}, {"c", 2, 3}}, {});
  for (int frame = 0; frame < 3; ++frame) {
    skeleton.Update(0);
    EXPECT_FLOAT_EQ(skeleton.m_pBones[0].m_fWorldX, 12) << frame;  // b is a's parent, b's own link cut
    EXPECT_FLOAT_EQ(skeleton.m_pBones[1].m_fWorldX, 7) << frame;
    EXPECT_FLOAT_EQ(skeleton.m_pBones[2].m_fWorldX, 3) << frame;
  }
  // From a Spriter file: the loader reports the loop and hangs the bone from the root bone.
  WriteRead("loop.json", R"({"folder": [{"file": []}],
    "entity": [{"obj_info": [{"type": "bone", "name": "a"}, {"type": "bone", "name": "b"}, {"type": "bone", "name": "c"}],
      "animation": [{"name": "idle", "length": 1000, "mainline": {"key": [{"time": 0, "object_ref": [],
        "bone_ref": [{"timeline": 0, "parent": 1}, {"timeline": 1, "parent": 0}, {"timeline": 2, "parent": 2}]}]},
      "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {"x": 5}}]}, {"obj": 1, "key": [{"time": 0, "bone": {"x": 7}}]},
                   {"obj": 2, "key": [{"time": 0, "bone": {"x": 3}}]}]}]}]})");
  LoadSkeleton2DFromSpriterFile(1, "loop.json", 1, 0);
  EXPECT_EQ(TakeReports(), "Spriter skeleton has a bone that is its own ancestor, ZYR will hang it from the root bone\n");
  const Skeleton2D* loaded = Skeleton(1);
  ASSERT_NE(loaded, nullptr);
  const Bone2D* b = loaded->m_pBones;
  const Bone2D* root = &b[3];
  EXPECT_EQ(loaded->m_pAnimations[0].m_pBones[0].m_parents.m_pFrames[0]->m_pBone, &b[1]);
  EXPECT_EQ(loaded->m_pAnimations[0].m_pBones[1].m_parents.m_pFrames[0]->m_pBone, root);
  EXPECT_EQ(loaded->m_pAnimations[0].m_pBones[2].m_parents.m_pFrames[0]->m_pBone, root);
  SetSkeleton2DPosition(1, 100, 0);
  for (int frame = 0; frame < 3; ++frame) {
    Update2D(0.1f);
    EXPECT_FLOAT_EQ(b[0].m_fWorldX, 112) << frame;
    EXPECT_FLOAT_EQ(b[2].m_fWorldX, 103) << frame;
  }
}

TEST_F(SkeletonLimits, AnImageNamedByManySpriterFilesLoadsOnce) {
  WritePng("parts/a.png", 8, 8);
  WritePng("parts/b.png", 8, 8);
  WriteRead("many.json", R"({"folder": [{"file": [{"name": "parts/a.png"}, {"name": "parts/b.png"}, {"name": "parts/a.png"}]},
                                        {"file": [{"name": "parts/a.png"}]}],
    "entity": [{"obj_info": [{"type": "bone", "name": "b"}], "animation": [{"name": "idle", "length": 1000,
      "mainline": {"key": [{"time": 0, "bone_ref": [{"timeline": 0}], "object_ref": []}]},
      "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {}}]}]}]}]})");
  LoadSkeleton2DFromSpriterFile(1, "many.json", 1, 0);
  EXPECT_EQ(TakeReports(), "");
  const Skeleton2D* s = Skeleton(1);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->m_sprites.GetCount(), 4u);
  EXPECT_EQ(s->m_images.GetCount(), 2u);
  const cImage* a = s->m_sprites.GetItem(0)->GetImage();
  EXPECT_NE(a, nullptr);
  EXPECT_NE(s->m_sprites.GetItem(1)->GetImage(), a);
  EXPECT_EQ(s->m_sprites.GetItem(2)->GetImage(), a);
  EXPECT_EQ(s->m_sprites.GetItem(3)->GetImage(), a);
}

TEST_F(SkeletonLimits, SpineLookUpsByNameKeepTheFirstMatch) {
  // Two bones and two slots named alike; skin entries matched with case folded, the first first.
  WriteRead("names.json", R"({"bones": [{"name": "b"}, {"name": "b"}, {"name": "c", "parent": "b"}],
    "slots": [{"name": "s", "bone": "b", "attachment": "x"}, {"name": "s", "bone": "c"}, {"name": "STRASSE", "bone": "c"}],
    "skins": {"default": {"S": {"x": {"width": 4}}, "s": {"x": {"width": 6}}, "straße": {"y": {}}}},
    "animations": {"go": {"bones": {"b": {"rotate": [{"time": 1, "angle": 5}]}},
                          "slots": {"s": {"attachment": [{"time": 1, "name": "x"}]}}}}})");
  LoadSkeleton2DFromJSONFile(1, "names.json", 1, 0, 1);
  EXPECT_EQ(TakeReports(), "");
  const Skeleton2D* s = Skeleton(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_pBones[2].m_pParent, &s->m_pBones[0]);
  EXPECT_EQ(s->m_slots.GetItem(0)->m_pBone, &s->m_pBones[0]);
  // Sprites: "s:x" of the first skin entry for each slot named s, then "STRASSE:y".
  ASSERT_EQ(s->m_sprites.GetCount(), 3u);
  EXPECT_EQ(s->m_sprites.GetItem(0)->GetWidth(), 4);
  EXPECT_STREQ(s->m_sprites.GetItem(2)->GetName().GetStr(), "STRASSE:y");
  EXPECT_EQ(s->m_slots.GetItem(0)->m_pSprite, s->m_sprites.GetItem(0));
  const Animation2D& go = s->m_pAnimations[0];
  EXPECT_EQ(go.m_pBones[0].m_iBoneIndex, 0);
  EXPECT_EQ(go.m_pSlots[0].m_iSlotIndex, 0);
  EXPECT_EQ(go.m_pSlots[0].m_attachments.m_pFrames[0]->m_pSprite, s->m_sprites.GetItem(0));
}

}  // namespace
