// Drawing emitters on the recording renderer: quads newest first with their corners and texture
// coordinates, culling beside the screen, 16- and 32-bit indices, a deleted image, and one draw
// per emitter counted in the drawn quads.
#include <vector>

#include "particles_fixture.h"

namespace {

using particletest::Particles;

// Frequency 4 over 0.25 seconds emits exactly one particle per update. Moving the emitter between
// the two updates leaves the first particle at (100, 200) and starts the second at (300, 400), so
// their order in the vertices can be told from the positions.
TEST_F(Particles, QuadsAreWrittenNewestFirstCornerByCorner) {
  const uint32_t id = Still(100, 200);
  zyr::SetParticlesFrequency(id, 4);
  zyr::UpdateParticles(id, 0.25f);
  zyr::SetParticlesPosition(id, 300, 400);
  zyr::UpdateParticles(id, 0.25f);
  renderer->ClearRecords();
  zyr::DrawParticles(id);
  ASSERT_EQ(renderer->Draws().size(), 1u);
  const zyrtest::RecordedDraw& draw = renderer->Draws()[0];
  // Six indices for each of the two quads.
  EXPECT_EQ(draw.count, 12u);
  EXPECT_EQ(draw.shader, zyr::ZYRShader::g_pDefaultColor);
  // Nine floats of 4 bytes: position (3), colour (4) and texture coordinates (2). Two quads of
  // four such vertices make the 72 floats required below.
  EXPECT_EQ(draw.stride, 36);
  const std::vector<float> v = renderer->VertexFloats(draw.vertices);
  ASSERT_GE(v.size(), 72u);
  const float corners[4][4] = {{-5, -5, 0, 0}, {-5, 5, 0, 1}, {5, -5, 1, 0}, {5, 5, 1, 1}};  // dx, dy, u, v
  const float centres[2][2] = {{300, 400}, {100, 200}};
  for (int q = 0; q < 2; ++q) {
    for (int k = 0; k < 4; ++k) {
      const float* vertex = &v[size_t(q * 4 + k) * 9];
      EXPECT_FLOAT_EQ(vertex[0], centres[q][0] + corners[k][0]) << q << k;
      EXPECT_FLOAT_EQ(vertex[1], centres[q][1] + corners[k][1]) << q << k;
      EXPECT_FLOAT_EQ(vertex[2], 0.001f);
      EXPECT_FLOAT_EQ(vertex[3] + vertex[4] + vertex[5] + vertex[6], 4);  // white, opaque
      EXPECT_FLOAT_EQ(vertex[7], corners[k][2]) << q << k;
      EXPECT_FLOAT_EQ(vertex[8], corners[k][3]) << q << k;
    }
  }
}

TEST_F(Particles, ParticlesBeyondTheScreenBoundsByMoreThanTheirReachAreSkipped) {
  // Half the edge of 10 times 1.42, just over the square root of 2, gives 7.1. That covers the
  // half diagonal of 7.07, so a quad turned to any angle is not dropped while a corner could still
  // show.
  const float reach = 1.42f * 5;
  struct Case {
    float x, y;
    bool drawn;
  } cases[] = {
      {-reach + 0.01f, 500, true},        {-reach - 0.01f, 500, false},       {1000 + reach - 0.01f, 500, true},
      {1000 + reach + 0.01f, 500, false}, {500, -reach + 0.01f, true},        {500, -reach - 0.01f, false},
      {500, 1000 + reach - 0.01f, true},  {500, 1000 + reach + 0.01f, false},
  };
  for (const Case& c : cases) {
    const uint32_t id = Still(c.x, c.y);
    zyr::SetParticlesFrequency(id, 4);
    zyr::UpdateParticles(id, 0.25f);
    renderer->ClearRecords();
    zyr::DrawParticles(id);
    // The only particle being culled leaves no draw call at all, not an empty one.
    EXPECT_EQ(renderer->Draws().size(), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
    zyr::DeleteParticles(id);
  }
}

// 16384 slots have 65536 vertices, whose highest index 65535 still fits 16 bits; one slot more
// needs 32.
TEST_F(Particles, IndicesTurn32BitWhenFourVerticesPerSlotReach65540) {
  for (uint32_t slots : {16384u, 16385u}) {
    const uint32_t id = Still(500, 500);
    zyr::SetParticlesFrequency(id, 256);
    // The ring holds frequency times life plus two slots, hence the 2 taken off: 16382 / 256 =
    // 63.9921875 seconds gives 16384 slots.
    zyr::SetParticlesLife(id, float(slots - 2) / 256);  // exact in binary
    ASSERT_EQ(Emitter(id)->GetSlotCount(), slots);
    zyr::UpdateParticles(id, 0.25f);
    renderer->ClearRecords();
    zyr::DrawParticles(id);
    ASSERT_EQ(renderer->Draws().size(), 1u);
    // Only 64 particles are alive (256 * 0.25), so the index size follows the slots of the ring,
    // not the quads drawn.
    EXPECT_EQ(renderer->IndexSize(renderer->Draws()[0].vertices), slots == 16384 ? 2u : 4u) << slots;
    EXPECT_EQ(renderer->Draws()[0].count, 64u * 6) << slots;
    zyr::DeleteParticles(id);
  }
}

TEST_F(Particles, ADeletedImageGivesUntexturedQuadsOnTheNextDraw) {
  zyr::cImage* image = RegisterImage(5);
  const uint32_t id = Still(500, 500);
  zyr::SetParticlesImage(id, 5);
  zyr::UpdateParticles(id, 0.25f);
  zyr::DrawParticles(id);
  ASSERT_EQ(renderer->Draws().size(), 1u);
  EXPECT_EQ(renderer->Draws()[0].shader, zyr::ZYRShader::g_pDefaultTexColor);
  ASSERT_FALSE(renderer->Draws()[0].images.empty());
  EXPECT_EQ(renderer->Draws()[0].images[0], image);

  // The emitter is not told of the removal here; by the end of its next draw it must have let go
  // of the pointer and returned to the untextured shader.
  zyr::imageRegistry.RemoveItem(5);
  renderer->ClearRecords();
  zyr::DrawParticles(id);
  ASSERT_EQ(renderer->Draws().size(), 1u);
  EXPECT_EQ(renderer->Draws()[0].shader, zyr::ZYRShader::g_pDefaultColor);
  EXPECT_EQ(Emitter(id)->GetImage(), nullptr);
}

TEST_F(Particles, EachVisibleEmitterIsOneDrawAndTheQuadsAreCounted) {
  const uint32_t five = Still(300, 300), seven = Still(600, 600), hidden = Still(500, 500);
  zyr::SetParticlesFrequency(five, 20);
  zyr::SetParticlesFrequency(seven, 28);
  zyr::SetParticlesFrequency(hidden, 28);
  zyr::SetParticlesVisible(hidden, 0);
  // Emits 20 * 0.25 = 5 and 28 * 0.25 = 7 particles, the 12 quads expected below; counting the
  // hidden emitter would add to that.
  zyr::Update2D(0.25f);
  renderer->ClearRecords();
  zyr::Render();
  EXPECT_EQ(renderer->Draws().size(), 2u);
  EXPECT_EQ(zyr::GetParticleDrawnQuadCount(), 12);
  zyr::Render();  // the render step starts the count again
  EXPECT_EQ(zyr::GetParticleDrawnQuadCount(), 12);
  const uint32_t none = Still(500, 500, 0);  // no particle alive yet: nothing drawn
  renderer->ClearRecords();
  zyr::DrawParticles(none);
  EXPECT_TRUE(renderer->Draws().empty());
}

}  // namespace
