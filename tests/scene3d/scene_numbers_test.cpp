// Times and numbers as a game gives them: animation times in seconds, particle steps of any
// length, and NaN, endless or missing inputs refused with the command's report instead of
// spoiling later results.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "core/registries.h"
#include "object_fixture.h"
#include "scene3d/c3dparticleemitter.h"

namespace {

using scene3dtest::Objects;

// NaN compares false with everything, so a plain clamp or range check can let it through; infinity
// passes any lower bound. The tests below therefore feed in both.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The text may stand anywhere in the messages, so a check passes whatever is reported before or
// after it.
bool Has(const std::string& messages, const std::string& text) { return messages.find(text) != std::string::npos; }

TEST_F(Objects, AnimationTimesAreSeconds) {
  if (!std::filesystem::exists(scene3dtest::kSkinned)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const uint32_t id = zyr::LoadObjectWithChildren(("raw:" + scene3dtest::kSkinned).c_str());
  // 4640 and 17280 ticks at 4800 a second.
  EXPECT_NEAR(zyr::GetObjectAnimationDuration(id, "Wuson_Run"), 0.966667f, 1e-5);
  EXPECT_NEAR(zyr::GetObjectAnimationDuration(id, "Wuson_Walk"), 3.6f, 1e-5);
  zyr::PlayObjectAnimation(id, "Wuson_Run", 0, -1, 1, 0);
  zyr::Update3D(0.5f);
  EXPECT_FLOAT_EQ(zyr::GetObjectAnimationTime(id), 0.5f);
  zyr::Update3D(0.5f);  // a second is past the end of the cycle: it wraps
  // The first second of a 0.966667 s cycle leaves about 0.0333 s of the next one.
  EXPECT_NEAR(zyr::GetObjectAnimationTime(id), 1 - 0.966667f, 1e-5);

  for (float speed : {kNaN, kInfinity}) {
    zyr::SetObjectAnimationSpeed(id, speed);
    EXPECT_TRUE(Has(TakeMessages(), "Failed to set animation speed for object " + std::to_string(id) +
                                        " - the speed must be a finite number"));
  }
  // Had a NaN speed been stored, this step would have carried it into the time.
  zyr::Update3D(0.25f);
  EXPECT_TRUE(std::isfinite(zyr::GetObjectAnimationTime(id)));
}

TEST_F(Objects, AParticleStepEmitsNoMoreThanTheEmitterMayHold) {
  const uint32_t id = zyr::Create3DParticles(0, 0, 0);
  zyr::c3DParticleEmitter& emitter = *zyr::particleEmitter3DRegistry.GetItem(id);
  zyr::Set3DParticlesFrequency(id, 100);
  zyr::Set3DParticlesMax(id, 5);
  zyr::Update3DParticles(id, 1);
  // At 100 a second the step owes 100 particles, but the maximum stops it at 5.
  EXPECT_EQ(emitter.GetEmittedCount(), 5);

  // A step owing far more than 2^24 particles returns, having filled the ring once and counted
  // the rest, which the ring could not hold.
  zyr::Set3DParticlesMax(id, -1);
  zyr::Set3DParticlesFrequency(id, 500);
  // The ring gets ceil(500 x 120) + 2 = 60002 slots, far fewer than the 500 x 1e6 particles the
  // next step owes.
  zyr::Set3DParticlesLife(id, 120);
  zyr::Update3DParticles(id, 1e6f);
  // The count carries on from the 5 already emitted, because changing the maximum does not reset
  // it.
  EXPECT_EQ(emitter.GetEmittedCount(), 5 + 500000000);
  // 500 times the largest float overflows to infinity, so the count has to stop at INT32_MAX
  // instead of wrapping to a negative number.
  zyr::Update3DParticles(id, std::numeric_limits<float>::max());
  EXPECT_EQ(emitter.GetEmittedCount(), INT32_MAX);
  zyr::Set3DParticlesMax(id, 0x7FFFFFFF);
  // The count already equals the new maximum, so nothing more could be emitted without this reset.
  zyr::Reset3DParticleCount(id);
  zyr::Update3DParticles(id, 0.01f);  // still emits
  // 500 x 0.01 is exactly 5, so the huge steps before left no owed particles behind.
  EXPECT_EQ(emitter.GetEmittedCount(), 5);

  // The unary plus turns each lambda into a plain function pointer; a braced list needs one common
  // type, and two lambdas never share one.
  for (auto set : {+[](uint32_t e) { zyr::Set3DParticlesLife(e, kNaN); },
                   +[](uint32_t e) { zyr::Set3DParticlesFrequency(e, kNaN); }}) {
    set(id);
    EXPECT_TRUE(Has(TakeMessages(), "the value is not a number"));
  }
  // The refused NaNs leave the values set earlier in place.
  EXPECT_EQ(zyr::Get3DParticlesLife(id), 120);
  EXPECT_EQ(zyr::Get3DParticlesFrequency(id), 500);
  zyr::Delete3DParticles(id);
}

TEST_F(Objects, CastsWithoutANumberRadiusHitNothing) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  ASSERT_EQ(zyr::ObjectSphereCast(box, 0, 0, -5, 0, 0, 5, 0.5f), 1u);  // results to go stale
  for (float radius : {kNaN, kInfinity}) {
    EXPECT_EQ(zyr::ObjectSphereCast(box, 0, 0, -5, 0, 0, 5, radius), 0u);
    // In the first round this follows a cast that hit, so zero shows that a refused cast also
    // clears the old results.
    EXPECT_EQ(zyr::GetObjectRayCastNumHits(), 0);
    EXPECT_EQ(zyr::ObjectSphereSlide(0, 0, 0, -5, 0, 0, 5, radius), 0u);
    EXPECT_EQ(zyr::GetObjectRayCastNumHits(), 0);
  }
}

TEST_F(Objects, LoadsWithoutAFileNameOrAFiniteHeightAreReported) {
  const std::string obj = RawFile("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // The file itself holds a valid triangle, so the height alone is the cause of the empty object.
  // The id still leads to an object, here and for the missing name below.
  const uint32_t endless = zyr::LoadObject(obj.c_str(), kInfinity);
  EXPECT_EQ(zyr::GetObjectPtr(endless)->GetNumMeshes(), 0u);
  EXPECT_TRUE(Has(TakeMessages(), "Failed to load object \"" + obj + "\" - the height must be a finite number"));
  const uint32_t unnamed = zyr::LoadObject(nullptr);
  EXPECT_EQ(zyr::GetObjectPtr(unnamed)->GetNumMeshes(), 0u);
  EXPECT_TRUE(Has(TakeMessages(), "Failed to load object, no file name given"));
}

TEST_F(Objects, TerrainFromAMissingImageIsReportedAndNeedsFiniteSizes) {
  const uint32_t flat = zyr::CreateObjectFromHeightMap("raw:/nonexistent/terrain.png", 4, 1, 4, 0, 1);
  // A missing image is reported, yet the command still builds a terrain with 4 columns.
  EXPECT_EQ(zyr::GetObjectPtr(flat)->heightMapColumns, 4);
  EXPECT_TRUE(Has(TakeMessages(), "Could not find image: raw:/nonexistent/terrain.png"));
  // 1e30 is finite but far beyond any integer grid count, so a check for finiteness alone would
  // not refuse it.
  for (float size : {kNaN, kInfinity, 1e30f}) {
    const uint32_t id = zyr::CreateObjectFromHeightMap("raw:/nonexistent/terrain.png", size, 1, size, 0, 1);
    EXPECT_EQ(zyr::GetObjectPtr(id)->heightMap, nullptr);
    EXPECT_TRUE(Has(TakeMessages(), "Failed to create flat height map"));
  }
}

TEST_F(Objects, FailedMeshMemblocksAndUnnamedConstantsLeaveNothing) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  EXPECT_EQ(zyr::CreateMemblockFromObjectMesh(box, 2), 0u);  // no second mesh
  // Taking the messages empties them, so the exact comparison below sees just the two reports
  // about constants.
  EXPECT_NE(TakeMessages(), "");
  zyr::SetObjectShaderConstantByName(box, nullptr, 1, 2, 3, 4);
  zyr::SetObjectShaderConstantArrayFloatByName(box, nullptr, 0, 1);
  EXPECT_EQ(TakeMessages(), Line("Failed to set shader constant for object " + std::to_string(box) +
                                 " - no constant name given") +
                                Line("Failed to set shader constant for object " + std::to_string(box) +
                                     " - no constant name given"));
  // Neither refused call may leave an entry without a name among the object's constants.
  EXPECT_EQ(zyr::GetObjectPtr(box)->namedConstants.GetItemCount(), 0u);
}

}  // namespace
