// Lights and fog: point-light records and their reports, the sun and ambient constants, the fog
// settings, packed colours and the fog range constant.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/registries.h"
#include "scene3d/fogsettings.h"
#include "scene_fixture.h"
#include "shaderconstants.h"

namespace {

using scene3dtest::Scene;

// Copied by the constant's own float count, so a comparison with a list also checks how many
// components the constant has.
std::vector<float> Values(const zyr::ZYRShaderConstantValue& c) {
  return std::vector<float>(c.GetValues(), c.GetValues() + c.GetFloatCount());
}

TEST_F(Scene, PointLights) {
  // Colour channels are divided by 255, so 510 is stored as 2.0.
  zyr::CreatePointLight(3, 1, 2, 3, 50, 255, 510, 0);
  const zyr::cPointLight* light = zyr::pointLightRegistry.GetItem(3);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->green, 2.0f);  // not clamped
  EXPECT_EQ(light->mode, 0);
  // An ID in use is refused and the first light keeps its values: x read through the earlier
  // pointer is still 1.
  zyr::CreatePointLight(3, 9, 9, 9, 1, 0, 0, 0);
  EXPECT_EQ(TakeMessages(), Line("Failed to create point light 3 - ID already exists"));
  EXPECT_EQ(light->x, 1);
  zyr::CreatePointLight(0, 9, 9, 9, 1, 0, 0, 0);
  EXPECT_EQ(TakeMessages(), Line("Failed to create point light 0, ID must be greater than 0"));

  // The setters change the registered record in place, so the pointer fetched before them sees the
  // new values.
  zyr::SetPointLightMode(3, -1);
  zyr::SetPointLightRadius(3, 7);
  zyr::SetPointLightPosition(3, 4, 5, 6);
  EXPECT_EQ(light->mode, -1);
  EXPECT_EQ(light->radius, 7);
  EXPECT_EQ(light->z, 6);
  // Each setter reports a missing light in its own words, and the messages come back joined in the
  // order of the calls.
  zyr::SetPointLightColor(8, 1, 1, 1);
  zyr::SetPointLightRadius(8, 1);
  EXPECT_EQ(TakeMessages(), Line("Failed to set color for point light 8 - light does not exist") +
                                Line("Failed to set radius for point light 8 - light does not exist"));

  zyr::CreatePointLight(4, 0, 0, 0, 1, 0, 0, 0);
  zyr::DeletePointLight(4);
  zyr::DeletePointLight(4);  // silent
  EXPECT_EQ(zyr::GetPointLightExists(4), 0);
  EXPECT_EQ(zyr::GetPointLightExists(3), 1);
  // Light 3 goes with the clear. The message check after it also covers both deletes of light 4.
  zyr::ClearPointLights();
  EXPECT_EQ(zyr::GetPointLightExists(3), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Scene, SunAndAmbientConstants) {
  const zyr::ZYREngineConstants& c = zyr::engineConstants;
  EXPECT_EQ(Values(c.dLightDir), (std::vector<float>{-0.3714f, -0.7428f, 0.5571f}));
  EXPECT_EQ(Values(c.dLightColor), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(Values(c.lightAmbient), (std::vector<float>{0.3f, 0.3f, 0.3f}));

  // The direction is normalised: (0, -2, 0) has length 2 and becomes (0, -1, 0). A zero vector has
  // no length to divide by and must stay zero, not turn into NaN.
  zyr::SetSunDirection(0, -2, 0);
  EXPECT_EQ(Values(c.dLightDir), (std::vector<float>{0, -1, 0}));
  zyr::SetSunDirection(0, 0, 0);
  EXPECT_EQ(Values(c.dLightDir), (std::vector<float>{0, 0, 0}));

  // Switching the sun off makes the constant black but keeps the colour: switching it on again
  // brings back 255 / 255 = 1 and 510 / 255 = 2.
  zyr::SetSunColor(255, 0, 510);
  zyr::SetSunActive(0);
  EXPECT_EQ(Values(c.dLightColor), (std::vector<float>{0, 0, 0}));
  zyr::SetSunActive(1);
  EXPECT_EQ(Values(c.dLightColor), (std::vector<float>{1, 0, 2}));

  // Counters count only real changes.
  const uint32_t counter = c.lightAmbient.GetChangeCounter();
  // These give 0.2, 0.4 and 0.6, which differ from the 0.3 at the start, so the counter has to
  // move once and then hold on the repeat.
  zyr::SetAmbientColor(51, 102, 153);
  const uint32_t changed = c.lightAmbient.GetChangeCounter();
  EXPECT_NE(changed, counter);
  zyr::SetAmbientColor(51, 102, 153);
  EXPECT_EQ(c.lightAmbient.GetChangeCounter(), changed);
  zyr::SetSunActive(1);
  const uint32_t sunCounter = c.dLightColor.GetChangeCounter();
  zyr::SetSunActive(1);
  EXPECT_EQ(c.dLightColor.GetChangeCounter(), sunCounter);
}

TEST_F(Scene, FogSettings) {
  // Red sits at bit 21, green at bit 10 and blue at bit 0: (161 << 21) + (186 << 10) + 209 =
  // 337832145.
  EXPECT_EQ(zyr::fogSettings.color, 337832145u);
  EXPECT_EQ(zyr::PackFogColor(255, 255, 255), (255u << 21) | (255u << 10) | 255u);
  zyr::SetFogMode(1);
  EXPECT_EQ(zyr::GetFogMode(), 1);
  // A mode of 2 turns the fog off; it does not leave the earlier 1 in place.
  zyr::SetFogMode(2);
  EXPECT_EQ(zyr::GetFogMode(), 0);

  struct Step {
    bool sun;
    int r, g, b;
    int equal;
  };
  // Each row starts from the colours the rows before it left, so their order matters.
  const Step steps[] = {
      {false, 0, 0, 0, 1},        // the sun colour was never set
      {true, 161, 186, 209, 1},   // set to the fog colour
      {false, 160, 186, 209, 0},  // the fog colour moves away
      {true, 160, 186, 209, 1},
      {true, 160, 186, 210, 0},
  };
  for (const Step& s : steps) {
    // The first row has r = 0 and no sun flag, so it calls neither setter and reads the untouched
    // state.
    if (s.sun) zyr::SetFogSunColor(s.r, s.g, s.b);
    else if (s.r) zyr::SetFogColor(s.r, s.g, s.b);
    EXPECT_EQ(zyr::GetFogColorsEqual(), s.equal) << s.r << " " << s.b;
  }
  zyr::SetFogColor(510, 0, 255);
  EXPECT_EQ(Values(zyr::engineConstants.fogColor1), (std::vector<float>{2, 0, 1}));

  // The second value is -4 over the length of the range: 100 to 500 gives -4 / 400 = -0.01.
  EXPECT_EQ(Values(zyr::engineConstants.fogRange), (std::vector<float>{50, -4.0f / 650}));
  zyr::SetFogRange(100, 500);
  EXPECT_EQ(Values(zyr::engineConstants.fogRange), (std::vector<float>{100, -0.01f}));
  // Equal ends: full fog from the minimum on, and no point nearer than it gets 0 x infinity.
  zyr::SetFogRange(80, 80);
  // The maximum is stored as given; only the slope is kept finite.
  EXPECT_EQ(zyr::fogSettings.maximum, 80);
  const float slope = zyr::engineConstants.fogRange.GetValues()[1];
  EXPECT_TRUE(std::isfinite(slope));
  EXPECT_LT(slope, -1e30f);
  for (float distance : {0.0f, 79.0f, 80.0f})
    EXPECT_EQ(std::exp(std::max(0.0f, distance - 80) * slope), 1.0f);
  // Half a unit past the minimum the exponent is below -5e29, so exp underflows to exactly 0.
  EXPECT_EQ(std::exp(std::max(0.0f, 80.5f - 80) * slope), 0.0f);

  // Start-up and the master reset: fog off, sun colour unset, the start range and colour.
  zyr::SetFogMode(1);
  // The sun colour was last (160, 186, 210), which differs from the start fog colour. Equality
  // after the reset therefore shows that the sun colour is unset again, not merely that the fog
  // colour came back.
  zyr::ResetSceneSettings();
  EXPECT_EQ(zyr::GetFogMode(), 0);
  EXPECT_EQ(zyr::GetFogColorsEqual(), 1);
  EXPECT_EQ(zyr::fogSettings.color, 337832145u);
  EXPECT_EQ(Values(zyr::engineConstants.fogRange), (std::vector<float>{50, -4.0f / 650}));
}

}  // namespace
