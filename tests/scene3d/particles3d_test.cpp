// 3D particle emitters: emission into a ring that grows at the next slot, the spread about the
// direction, maxima, forces by age, colour keys, camera-facing quads newest first with culling,
// index widths, the image fallback, offsets, transparency states and the frame's update and draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/registries.h"
#include "images/cimage.h"
#include "mesh_fixture.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobjectmgr.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

using scene3dtest::Meshes;
using zyr::c3DParticle;
using zyr::c3DParticleEmitter;

class Particles3D : public Meshes {
 protected:
  Particles3D() {
    zyr::SetRandomSeed(7);
    camera.SetNodePosition(0, 0, -20);  // looking along +z at the origin
    zyr::SetCurrentCamera(&camera);
  }
  ~Particles3D() override { zyr::SetCurrentCamera(nullptr); }

  // The floats of the last draw's vertices.
  std::vector<float> LastVertices() const {
    const std::vector<uint8_t>& bytes = renderer->Draws().back().vertexData;
    std::vector<float> floats(bytes.size() / 4);
    std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
    return floats;
  }

  std::vector<uint32_t> AliveSlots(const c3DParticleEmitter& e) const {
    std::vector<uint32_t> slots;
    for (uint32_t i = 0; i < e.GetSlotCount(); ++i)
      if (e.GetSlot(i).alive) slots.push_back(i);
    return slots;
  }

  // The particle shaders that new emitters take, made before the emitter.
  bool shaders = (zyr::ZYRShader::InitGlobals(0, 640, 480), true);
  zyr::cCamera camera;
  c3DParticleEmitter emitter;
};

TEST_F(Particles3D, ANewEmitterEmitsAndMovesButDrawsZeroAreaQuads) {
  emitter.SetPosition(1, 2, 3);
  emitter.Update(0.25f);  // 2.5 owed: two now, the half kept
  EXPECT_EQ(emitter.GetEmittedCount(), 2);
  EXPECT_EQ(AliveSlots(emitter), (std::vector<uint32_t>{0, 1}));
  const c3DParticle& p = emitter.GetSlot(0);
  EXPECT_FLOAT_EQ(p.y, 2 + 0.25f * 10);  // the default direction (0, 10, 0) for the step
  c3DParticleEmitter::quadsDrawn = 0;  // as the frame sets it before the emitters draw
  emitter.Draw();
  ASSERT_EQ(renderer->Draws().size(), 1u);
  EXPECT_EQ(renderer->Draws()[0].count, 12u);
  const std::vector<float> v = LastVertices();
  ASSERT_EQ(v.size(), 2u * 4 * 9);
  for (uint32_t corner = 0; corner < 8; ++corner) {
    const uint32_t particle = corner < 4 ? 1 : 0;  // newest first
    EXPECT_FLOAT_EQ(v[corner * 9 + 0], emitter.GetSlot(particle).x);
    EXPECT_FLOAT_EQ(v[corner * 9 + 1], emitter.GetSlot(particle).y);
    EXPECT_FLOAT_EQ(v[corner * 9 + 2], emitter.GetSlot(particle).z);
  }
  EXPECT_EQ(c3DParticleEmitter::quadsDrawn, 2u);
}

TEST_F(Particles3D, TheRingGrowsAtTheNextEmissionIndex) {
  emitter.Update(1.5f);  // fifteen into the first twelve slots: round once, the next slot is 3
  ASSERT_EQ(emitter.GetSlotCount(), 12u);
  ASSERT_EQ(emitter.GetNextSlot(), 3u);
  emitter.SetFrequency(20);  // ceil(20 x 3) + 2
  EXPECT_EQ(emitter.GetSlotCount(), 62u);
  EXPECT_EQ(emitter.GetNextSlot(), 3u);
  std::vector<uint32_t> alive{0, 1, 2};
  for (uint32_t i = 53; i < 62; ++i) alive.push_back(i);  // the older ones moved behind the new slots
  EXPECT_EQ(AliveSlots(emitter), alive);
  emitter.SetFrequency(10);  // never shrinks
  EXPECT_EQ(emitter.GetSlotCount(), 62u);
}

TEST_F(Particles3D, AMaximumStopsEmissionAndIsReachedWhenTheLastDies) {
  emitter.SetMax(5);
  emitter.SetLife(1);
  for (int i = 0; i < 10; ++i) emitter.Update(0.1f);
  EXPECT_EQ(emitter.GetEmittedCount(), 5);
  int steps = 0;
  while (!AliveSlots(emitter).empty()) {
    EXPECT_FALSE(emitter.GetMaxReached());
    emitter.Update(0.1f);
    ASSERT_LT(++steps, 20);
  }
  EXPECT_FALSE(emitter.GetMaxReached());  // the last one began this step alive
  emitter.Update(0.1f);
  EXPECT_TRUE(emitter.GetMaxReached());
  EXPECT_EQ(emitter.GetEmittedCount(), 5);
  emitter.ResetCount();
  emitter.Update(0.1f);
  EXPECT_EQ(emitter.GetEmittedCount(), 1);
  EXPECT_FALSE(emitter.GetMaxReached());
}

TEST_F(Particles3D, ForcesActByAgeWindow) {
  emitter.AddForce(2, 1, 100, 100, 100);  // ends before it starts: ignored
  emitter.AddForce(-1, 1, 0, 0, 8);       // from age 0 to 1
  emitter.SetDirection(0, 0, 0, 0);
  emitter.SetFrequency(1);
  emitter.Update(1);  // one particle, age 1 after its first step: the force no longer acts
  const c3DParticle& p = emitter.GetSlot(0);
  EXPECT_FLOAT_EQ(p.age, 1);
  EXPECT_FLOAT_EQ(p.vz, 0);
  emitter.SetFrequency(0);
  emitter.SetActive(false);
  emitter.Update(1);  // inactive: nothing moves
  EXPECT_FLOAT_EQ(p.age, 1);
  emitter.SetActive(true);
  emitter.SetFrequency(2);
  emitter.Update(0.5f);  // a new particle at age 0.5 inside the window
  EXPECT_FLOAT_EQ(emitter.GetSlot(1).vz, 0.5f * 8);
  EXPECT_FLOAT_EQ(p.vx, 0);  // at age 1.5: had the ignored force been kept the wrong way round
}

TEST_F(Particles3D, ColourKeysInterpolateOrStep) {
  struct Case {
    bool interpolate;
    float age;
    float red;
  };
  for (const Case c : {Case{true, 0.5f, 0.5f}, Case{false, 0.5f, 0}, Case{false, 1, 1}, Case{true, 1, 1}}) {
    c3DParticleEmitter e;
    e.AddColorKeyFloat(1, 1, 1, 1, 1);
    e.AddColorKey(0, 0, 0, 0, 255);  // goes before the later key
    e.SetColorInterpolation(c.interpolate);
    e.SetFrequency(2);
    e.Update(0.5f);  // emitted, then aged to 0.5
    if (c.age == 1) e.Update(0.5f);
    EXPECT_FLOAT_EQ(e.GetSlot(0).red, c.red) << c.interpolate << " at " << c.age;
    EXPECT_FLOAT_EQ(e.GetSlot(0).alpha, 1);
  }
}

TEST_F(Particles3D, SpreadStaysWithinItsAnglesAboutTheDirection) {
  emitter.SetDirection(3, 0, 4, 0);  // speed 5 along (0.6, 0, 0.8)
  emitter.SetAngle(40, 20);
  emitter.SetFrequency(100);
  emitter.Update(0.1f);
  ASSERT_EQ(emitter.GetEmittedCount(), 10);
  for (uint32_t i = 0; i < 10; ++i) {
    const c3DParticle& p = emitter.GetSlot(i);
    const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
    EXPECT_NEAR(speed, 5, 1e-4f);
    const float cosine = (p.vx * 0.6f + p.vz * 0.8f) / speed;
    // Within half of each angle: 20 degrees about the vertical, 10 across it.
    const float radians = 3.1415927f / 180;
    EXPECT_GE(cosine, std::cos(20.01f * radians) * std::cos(10.01f * radians)) << i;
    EXPECT_LE(std::fabs(p.vy / speed), std::sin(10.01f * radians)) << i;
  }
}

TEST_F(Particles3D, SettersClampTheirValues) {
  emitter.SetAngle(-5, 400);
  EXPECT_EQ(emitter.GetAngle1(), 0);
  EXPECT_EQ(emitter.GetAngle2(), 180);
  emitter.SetVelocityRange(2, -1);
  EXPECT_FLOAT_EQ(emitter.GetVelocityMin(), 0.001f);
  EXPECT_EQ(emitter.GetVelocityMax(), 2);
  emitter.SetFrequency(900);
  EXPECT_EQ(emitter.GetFrequency(), 500);
  emitter.SetLife(0);
  EXPECT_FLOAT_EQ(emitter.GetLife(), 0.001f);
  emitter.SetSize(-3);
  EXPECT_EQ(emitter.GetSize(), 0);
}

TEST_F(Particles3D, MoreThan16384SlotsTakeWideIndices) {
  struct Case {
    float life;
    uint32_t slots;
    uint32_t indexSize;
  };
  for (const Case c : {Case{32.764f, 16384, 2}, Case{32.766f, 16385, 4}}) {
    c3DParticleEmitter e;
    e.SetFrequency(500);
    e.SetLife(c.life);
    EXPECT_EQ(e.GetSlotCount(), c.slots);
    e.Update(0.01f);
    e.Draw();
    EXPECT_EQ(renderer->IndexSize(renderer->Draws().back().vertices), c.indexSize) << c.slots;
    EXPECT_EQ((e.GetFlags() & c3DParticleEmitter::kIndices32) != 0, c.indexSize == 4);
  }
}

TEST_F(Particles3D, QuadsFaceTheCameraAndOffScreenParticlesAreCulled) {
  camera.SetNodeRotation(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0);  // turned to look along +x
  camera.SetNodePosition(-20, 0, 0);
  emitter.SetSize(2);
  emitter.SetDirection(0, 0, 0, 0);
  emitter.SetStartZone(0, 0, 0, 0, 0, 0);
  emitter.Update(0.1f);  // one particle at the origin
  emitter.Draw();
  const std::vector<float> v = LastVertices();
  ASSERT_EQ(v.size(), 4u * 9);
  // right is -z seen this way, up stays +y: top-left, bottom-left, top-right, bottom-right.
  const float expected[4][3] = {{0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
  const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(v[k * 9 + a], expected[k][a], 1e-5f) << k << a;
    EXPECT_EQ(v[k * 9 + 7], uv[k][0]);
    EXPECT_EQ(v[k * 9 + 8], uv[k][1]);
  }
  const size_t draws = renderer->Draws().size();
  emitter.Offset(0, 0, -1000);  // far outside the side planes
  emitter.Draw();
  EXPECT_EQ(renderer->Draws().size(), draws);
}

TEST_F(Particles3D, OffsetMovesLiveParticlesOnly) {
  emitter.SetPosition(5, 0, 0);
  emitter.SetDirection(0, 0, 0, 0);
  emitter.Update(0.1f);
  emitter.Offset(1, 2, 3);
  EXPECT_FLOAT_EQ(emitter.GetSlot(0).x, 6);
  EXPECT_FLOAT_EQ(emitter.GetSlot(0).z, 3);
  EXPECT_EQ(emitter.GetSlot(1).x, 0);  // a dead slot is left alone
  emitter.Update(0.1f);
  EXPECT_FLOAT_EQ(emitter.GetSlot(1).x, 5);
  EXPECT_EQ(emitter.GetPosition()[0], 5);
}

TEST_F(Particles3D, ADeletedImageFallsBackToUntexturedQuads) {
  const uint32_t id = zyr::CreateImageColor(255, 0, 0, 255);
  emitter.SetImage(zyr::GetImagePtr(id));
  EXPECT_EQ(emitter.GetShader(), zyr::ZYRShader::g_pDefault3DParticlesTex);
  emitter.SetSize(1);
  emitter.Update(0.1f);
  emitter.Draw();
  EXPECT_EQ(renderer->Draws().back().shader, zyr::ZYRShader::g_pDefault3DParticlesTex);
  ASSERT_FALSE(renderer->Draws().back().images.empty());
  EXPECT_EQ(renderer->Draws().back().images[0], zyr::GetImagePtr(id));
  zyr::DeleteImage(id);
  emitter.Draw();
  EXPECT_EQ(emitter.GetImageID(), 0u);
  EXPECT_EQ(emitter.GetImage(), nullptr);
  EXPECT_EQ(renderer->Draws().back().shader, zyr::ZYRShader::g_pDefault3DParticlesColor);
}

TEST_F(Particles3D, TransparencyModesSetTheirRenderStateBits) {
  struct Case {
    int mode;
    uint32_t blend;  // blending on with the factors, or 0 for off
    uint32_t depthWrite;
    uint32_t depthFunc;
  };
  for (const Case c : {Case{0, 0, zyr::kRenderDepthWrite, zyr::kDepthLess}, Case{2, 0x111, 0, zyr::kDepthLessEqual},
                       Case{1, 0x132, 0, zyr::kDepthLessEqual}, Case{7, 0x132, 0, zyr::kDepthLessEqual}}) {
    emitter.SetTransparency(c.mode);
    const zyr::ZYRRenderState& s = emitter.GetRenderState();
    EXPECT_EQ(s.flags & (c.blend ? 0x1FFu : uint32_t(zyr::kRenderBlend)), c.blend) << c.mode;
    EXPECT_EQ(s.flags & zyr::kRenderDepthWrite, c.depthWrite) << c.mode;
    EXPECT_EQ(s.GetDepthFunc(), c.depthFunc) << c.mode;
    EXPECT_EQ(s.GetCullMode(), zyr::kCullBack);
    EXPECT_EQ(emitter.GetTransparency(), c.mode);
  }
}

// The frame updates every registered emitter after the objects and draws them after the 3D objects.
TEST_F(Particles3D, TheFrameUpdatesAndDrawsRegisteredEmitters) {
  auto* registered = new c3DParticleEmitter;
  registered->SetSize(1);
  zyr::particleEmitter3DRegistry.AddItem(registered, 4);
  zyr::Update3D(0.2f);
  EXPECT_EQ(registered->GetEmittedCount(), 2);
  renderer->ClearRecords();
  zyr::Render3D();
  EXPECT_EQ(renderer->Draws().size(), 1u);
  EXPECT_EQ(c3DParticleEmitter::quadsDrawn, 2u);
  zyr::DeleteAll3DParticleEmitters();
  EXPECT_EQ(zyr::particleEmitter3DRegistry.GetItemCount(), 0u);
}

}  // namespace
