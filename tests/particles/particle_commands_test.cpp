// The particle commands: creation under issued and chosen IDs, silent deletion and existence,
// every command's report for a missing emitter, the image report, and the angle in degrees.
#include <functional>
#include <string>

#include "particles_fixture.h"

namespace {

using particletest::Particles;

// Creation comes in two forms: without an ID one is issued and returned, with an ID the caller's
// choice is registered. Both succeed silently, so the reports are checked once after the two
// calls.
TEST_F(Particles, CreatingRegistersPlacesAndDrawsAnEmitter) {
  const uint32_t id = zyr::CreateParticles(3, 4);
  // The exact number holds only while issuing starts at 100001 for this test; an ID issued earlier
  // from the same sequence would shift it.
  EXPECT_EQ(id, 100001u);
  EXPECT_EQ(zyr::GetParticlesExists(id), 1);
  EXPECT_FLOAT_EQ(zyr::GetParticlesX(id), 3);
  EXPECT_FLOAT_EQ(zyr::GetParticlesY(id), 4);
  EXPECT_TRUE(Emitter(id)->GetFlag(zyr::kParticlesManaged));
  zyr::CreateParticles(7, 1, 2);
  EXPECT_EQ(zyr::GetParticlesExists(7), 1);
  EXPECT_EQ(TakeReports(), "");

  // ID 0 is refused, and so is 7, which is still in use. Both messages come back from one
  // TakeReports, in the order of the calls and each ending in a newline.
  zyr::CreateParticles(0, 1, 2);
  zyr::CreateParticles(7, 5, 6);
  EXPECT_EQ(TakeReports(),
            "Failed to create particle emitter 0, ID must be greater than 0\n"
            "Failed to create particle emitter 7, ID already exists\n");
  // Still 1 and not 5: the refused creation neither moved nor replaced the emitter that already
  // holds the ID.
  EXPECT_FLOAT_EQ(zyr::GetParticlesX(7), 1);

  // The second call finds no emitter 7 any more. Deletion and the existence query stay silent
  // about that, unlike the commands in the next test.
  zyr::DeleteParticles(7);
  zyr::DeleteParticles(7);
  EXPECT_EQ(zyr::GetParticlesExists(7), 0);
  EXPECT_EQ(TakeReports(), "");
}

// No emitter 9 exists here, because the fixture deletes every emitter after a test and this one
// creates none. The table pairs a call with its complete message; a command without a row is not
// checked here, so a new one needs its own. Getters must also return 0 as their fallback, which is
// checked inside their lambdas before the loop looks at the report.
TEST_F(Particles, EveryCommandReportsAMissingEmitter) {
  struct Case {
    // The void signature lets commands with different parameters and results share one table:
    // arguments are fixed inside the lambda, and a result is checked there too.
    std::function<void()> call;
    // Stored without the final newline, which the loop appends. The setters in degrees and radians
    // share one text, while the getter in radians names its unit.
    const char* report;
  } cases[] = {
      {[] { zyr::AddParticlesColorKeyFrame(9, 0, 1, 2, 3, 4); },
       "Failed to add particle emitter 9 color, emitter does not exist"},
      {[] { zyr::AddParticlesForce(9, 0, 1, 2, 3); }, "Failed to add particle emitter 9 force, emitter does not exist"},
      {[] { zyr::AddParticlesScaleKeyFrame(9, 0, 1); },
       "Failed to add particle emitter 9 scale, emitter does not exist"},
      {[] { zyr::ClearParticlesColors(9); }, "Failed to clear particle emitter 9 colors, emitter does not exist"},
      {[] { zyr::ClearParticlesForces(9); }, "Failed to clear particle emitter 9 forces, emitter does not exist"},
      {[] { zyr::ClearParticlesScales(9); }, "Failed to clear particle emitter 9 scales, emitter does not exist"},
      {[] { zyr::DrawParticles(9); }, "Failed to draw particle emitter 9, emitter does not exist"},
      {[] { zyr::FixParticlesToScreen(9, 1); }, "Failed to fix particle emitter 9 to screen, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesActive(9), 0); },
       "Failed to get particle emitter 9 active, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesAngle(9), 0); },
       "Failed to get particle emitter 9 angle, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesAngleRad(9), 0); },
       "Failed to get particle emitter 9 angle (in radians), emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesDepth(9), 0); },
       "Failed to get particle emitter 9 depth, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesDirectionX(9), 0); },
       "Failed to get particle emitter 9 direction X, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesDirectionY(9), 0); },
       "Failed to get particle emitter 9 direction Y, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesFrequency(9), 0); },
       "Failed to get particle emitter 9 frequency, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesLife(9), 0); }, "Failed to get particle emitter 9 life, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesMaxReached(9), 0); },
       "Failed to get particle emitter 9 max reached, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesSize(9), 0); }, "Failed to get particle emitter 9 size, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesVisible(9), 0); },
       "Failed to get particle emitter 9 visibility, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesX(9), 0); }, "Failed to get particle emitter 9 X, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::GetParticlesY(9), 0); }, "Failed to get particle emitter 9 Y, emitter does not exist"},
      {[] { zyr::OffsetParticles(9, 1, 2); }, "Failed to offset particle emitter 9, emitter does not exist"},
      {[] { zyr::ResetParticleCount(9); }, "Failed to reset particle emitter 9 count, emitter does not exist"},
      {[] { zyr::SetParticlesActive(9, 1); }, "Failed to set particle emitter 9 active, emitter does not exist"},
      {[] { zyr::SetParticlesAngle(9, 1); }, "Failed to set particle emitter 9 angle, emitter does not exist"},
      {[] { zyr::SetParticlesAngleRad(9, 1); }, "Failed to set particle emitter 9 angle, emitter does not exist"},
      {[] { zyr::SetParticlesColorInterpolation(9, 1); },
       "Failed to set particle emitter 9 color interpolation, emitter does not exist"},
      {[] { zyr::SetParticlesDepth(9, 1); }, "Failed to set particle emitter 9 depth, emitter does not exist"},
      {[] { zyr::SetParticlesDirection(9, 1, 2); },
       "Failed to set particle emitter 9 direction, emitter does not exist"},
      {[] { zyr::SetParticlesFaceDirection(9, 1); },
       "Failed to set particle emitter 9 face direction, emitter does not exist"},
      {[] { zyr::SetParticlesFrequency(9, 1); }, "Failed to set particle emitter 9 frequency, emitter does not exist"},
      {[] { zyr::SetParticlesImage(9, 0); }, "Failed to set particle emitter 9 image, emitter does not exist"},
      {[] { zyr::SetParticlesLife(9, 1); }, "Failed to set particle emitter 9 life, emitter does not exist"},
      {[] { zyr::SetParticlesMax(9, 1); }, "Failed to set particle emitter 9 max, emitter does not exist"},
      {[] { zyr::SetParticlesPosition(9, 1, 2); }, "Failed to set particle emitter 9 position, emitter does not exist"},
      {[] { zyr::SetParticlesRotationRange(9, 1, 2); },
       "Failed to set particle emitter 9 rotation range, emitter does not exist"},
      {[] { zyr::SetParticlesRotationRangeRad(9, 1, 2); },
       "Failed to set particle emitter 9 rotation range, emitter does not exist"},
      {[] { zyr::SetParticlesSize(9, 1); }, "Failed to set particle emitter 9 size, emitter does not exist"},
      {[] { zyr::SetParticlesStartZone(9, 1, 2, 3, 4); },
       "Failed to set particle emitter 9 start zone, emitter does not exist"},
      {[] { zyr::SetParticlesTransparency(9, 1); },
       "Failed to set particle emitter 9 transparency, emitter does not exist"},
      {[] { zyr::SetParticlesVelocityRange(9, 1, 2); },
       "Failed to set particle emitter 9 velocity range, emitter does not exist"},
      {[] { zyr::SetParticlesVisible(9, 1); }, "Failed to set particle emitter 9 visibility, emitter does not exist"},
      {[] { zyr::UpdateParticles(9, 1); }, "Failed to update particle emitter 9, emitter does not exist"},
  };
  for (const Case& c : cases) {
    c.call();
    // Comparing the whole text means that a call must report exactly once. It also relies on
    // TakeReports emptying what it returns: otherwise the second case would find the first message
    // in front of its own.
    EXPECT_EQ(TakeReports(), std::string(c.report) + "\n");
  }
}

TEST_F(Particles, AnUnknownImageIsReportedWithBothIDsAndKeepsTheOldOne) {
  zyr::cImage* image = RegisterImage(5);
  const uint32_t id = zyr::CreateParticles(0, 0);
  // Image 5 has to be in place before the unknown ID 6 is tried, or there would be no old image
  // whose survival could be seen.
  zyr::SetParticlesImage(id, 5);
  zyr::SetParticlesImage(id, 6);
  EXPECT_EQ(TakeReports(), "Failed to set particle emitter " + std::to_string(id) + " image, image 6 does not exist\n");
  EXPECT_EQ(Emitter(id)->GetImage(), image);
  // Image ID 0 stands for no image and is not looked up as an unknown one: the pointer becomes
  // null and the shader is the one for plain coloured quads.
  zyr::SetParticlesImage(id, 0);
  EXPECT_EQ(Emitter(id)->GetImage(), nullptr);
  EXPECT_EQ(Emitter(id)->GetShader(), zyr::ZYRShader::g_pDefaultColor);
}

// Finite values outside a range are pulled to its nearest limit instead of being refused, and the
// getters return the limited value, not the one passed in.
TEST_F(Particles, SettingsKeepTheirRanges) {
  const uint32_t id = zyr::CreateParticles(0, 0);
  // A new emitter starts with 10 radians, about 572.96 degrees. That is above the 360 the setter
  // allows, so the limit applies only to values that are set, and this check has to come before
  // the first SetParticlesAngle.
  EXPECT_NEAR(zyr::GetParticlesAngle(id), 572.96f, 0.01f);
  zyr::SetParticlesAngle(id, 720);
  EXPECT_FLOAT_EQ(zyr::GetParticlesAngle(id), 360);
  zyr::SetParticlesAngleRad(id, -1);
  EXPECT_FLOAT_EQ(zyr::GetParticlesAngleRad(id), 0);
  zyr::SetParticlesFrequency(id, 900);
  EXPECT_FLOAT_EQ(zyr::GetParticlesFrequency(id), 500);
  // Life has a floor above zero, so 0 becomes 0.001, whereas the size may drop to exactly 0, as -3
  // does below.
  zyr::SetParticlesLife(id, 0);
  EXPECT_FLOAT_EQ(zyr::GetParticlesLife(id), 0.001f);
  zyr::SetParticlesSize(id, -3);
  EXPECT_FLOAT_EQ(zyr::GetParticlesSize(id), 0);
  zyr::SetParticlesDepth(id, 25);
  EXPECT_EQ(zyr::GetParticlesDepth(id), 25);
  // Z is the depth divided by 10000: 25 / 10000 = 0.0025. The getter still returns the whole
  // number.
  EXPECT_FLOAT_EQ(Emitter(id)->GetZ(), 0.0025f);
  struct Mode {
    int mode;
    // blend joins the blending flag with the expected factors in the low byte and is 0 where
    // blending is off; depthWrite is the flag itself or 0.
    uint32_t blend, depthWrite;
  } modes[] = {{0, 0, zyr::kRenderDepthWrite}, {2, zyr::kRenderBlend | 0x11, 0}, {1, zyr::kRenderBlend | 0x32, 0}};
  // All modes run on the same emitter, so each must replace the bits of the one before. Going from
  // 2 to 1, factors merely added to the old ones would give 0x11 | 0x32 = 0x33 instead of 0x32.
  for (const Mode& m : modes) {
    zyr::SetParticlesTransparency(id, m.mode);
    const uint32_t flags = Emitter(id)->GetRenderState().flags;
    EXPECT_EQ(flags & zyr::kRenderBlend, m.blend & zyr::kRenderBlend) << m.mode;
    if (m.blend) EXPECT_EQ(flags & 0xFF, m.blend & 0xFF) << m.mode;  // the factors count only with blending
    EXPECT_EQ(flags & zyr::kRenderDepthWrite, m.depthWrite) << m.mode;
  }
}

}  // namespace
