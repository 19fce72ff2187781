// Sky box and 3D particle commands: the sky box made on demand, its values as the shaders get
// them, the master reset's sky step; 3D emitters by ID with the ranges they enforce, the maximum,
// the image lookup and the messages of missing emitters.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/registries.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/cskybox.h"
#include "scene_fixture.h"
#include "zyrshader.h"

namespace {

// Tests the sky box and 3D particle commands through their public functions, then looks at the
// objects behind them: the sky box held by objectMgr and the emitters in
// particleEmitter3DRegistry. Both outlive a single test, so the fixture resets the scene and
// empties the registry on the way in, and clears both on the way out. Sky values are also read
// back from the constants pushed to the two sky shaders. Emitters advance only through explicit
// updates, which makes their timing exact enough to count particles.
class SkyAndParticles : public scene3dtest::Scene {
 protected:
  SkyAndParticles() {
    zyr::ZYRShader::InitGlobals(0, 640, 480);  // the particle shaders
    zyr::ResetSceneSettings();
    ClearEmitters();  // an emitter deleted by an earlier test still counts toward the next issued ID
  }
  // Runs before the Scene base is torn down, so the emitters and the sky box go while its renderer
  // still exists.
  ~SkyAndParticles() override {
    ClearEmitters();
    zyr::cSkyBox::DeleteAll();
  }

  static void ClearEmitters() {
    for (auto* e = zyr::particleEmitter3DRegistry.GetFirst(); e; e = zyr::particleEmitter3DRegistry.GetNext())
      delete e;
    // The loop has just deleted the emitters, so their entries must go too, or a later lookup by
    // ID could reach freed memory.
    zyr::particleEmitter3DRegistry.ClearAll();
  }

  // Turns the name into a uniform location and searches the shader's pushed constants for that
  // key. The result is empty when the shader has no such uniform or nothing was pushed to it. The
  // caller must give the uniform's own width, as it isn't checked here.
  static std::vector<float> Pushed(const zyr::ZYRShader* shader, const char* name, uint32_t floats) {
    const int32_t location = shader->FindUniform(name);
    for (uint32_t i = 0; location >= 0 && i < shader->m_constants.GetCount(); ++i) {
      const zyr::ZYRShaderConstantValue* value = shader->m_constants.GetItem(i);
      if (value->GetKeyIndex() == uint32_t(location))
        return std::vector<float>(value->GetValues(), value->GetValues() + floats);
    }
    return {};
  }
};

TEST_F(SkyAndParticles, TheFirstSkyCommandMakesTheSkyBox) {
  EXPECT_EQ(zyr::objectMgr.GetSkyBox(), nullptr);
  // Colours are divided by 255 without a clamp, so 510 arrives as 2.
  zyr::SetSkyBoxSkyColor(255, 0, 510);
  zyr::cSkyBox* sky = zyr::objectMgr.GetSkyBox();
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetFlags() & zyr::cSkyBox::kVisible, 0u);
  EXPECT_EQ(std::vector<float>(sky->GetSkyColor(), sky->GetSkyColor() + 3), (std::vector<float>{1, 0, 2}));
  // A size of 0 is raised to 0.1, and the shaders receive -24 / 0.1 = -240.
  zyr::SetSkyBoxHorizonSize(0, 7);
  // The sun's size is raised from 0.5 to 1 and the halo's cut from 400 to 100.
  zyr::SetSkyBoxSunSize(0.5f, 400);
  EXPECT_EQ(sky->GetHorizonSize(), 0.1f);
  EXPECT_EQ(sky->GetSunSize(), 1);
  EXPECT_EQ(sky->GetHaloSize(), 100);
  for (const zyr::ZYRShader* shader : {sky->GetSkyShader(), sky->GetSunShader()}) {
    EXPECT_EQ(Pushed(shader, "horizonSize", 1), (std::vector<float>{-240}));
    EXPECT_EQ(Pushed(shader, "horizonHeight", 1), (std::vector<float>{7}));
  }
  // The plain sky shader has no sun to size.
  EXPECT_EQ(Pushed(sky->GetSunShader(), "sunSize", 2), (std::vector<float>{100, 1}));
  zyr::SetSkyBoxVisible(1);
  // Later commands work on the box already there instead of making another.
  EXPECT_EQ(zyr::objectMgr.GetSkyBox(), sky);
  EXPECT_NE(sky->GetFlags() & zyr::cSkyBox::kVisible, 0u);
  zyr::SetSkyBoxSunVisible(0);
  EXPECT_EQ(sky->GetFlags() & zyr::cSkyBox::kSunShown, 0u);

  // The master reset's step: the defaults again, hidden.
  zyr::ResetSkyBox();
  EXPECT_EQ(sky->GetFlags(), zyr::cSkyBox::kSunShown);
  EXPECT_EQ(sky->GetHorizonSize(), 4);
  EXPECT_EQ(sky->GetSkyColor()[0], 0.63f);
}

TEST_F(SkyAndParticles, VisibilityFirstMakesTheBoxVisibleBeforeItsOwnArgument) {
  zyr::SetSkyBoxVisible(0);
  ASSERT_NE(zyr::objectMgr.GetSkyBox(), nullptr);
  EXPECT_EQ(zyr::objectMgr.GetSkyBox()->GetFlags() & zyr::cSkyBox::kVisible, 0u);
}

TEST_F(SkyAndParticles, ParticleRangesAndSlots) {
  const uint32_t id = zyr::Create3DParticles(1, 2, 3);
  // The first issued ID; it depends on the fixture having emptied the registry.
  EXPECT_EQ(id, 100001u);
  EXPECT_EQ(zyr::Get3DParticlesZ(id), 3);
  zyr::Set3DParticlesDirectionRange(id, 400, -5);
  EXPECT_EQ(zyr::Get3DParticlesDirectionRange1(id), 360);
  EXPECT_EQ(zyr::Get3DParticlesDirectionRange2(id), 0);
  // The two speeds are put in order and the lower one is raised from 0 to 0.001.
  zyr::Set3DParticlesVelocityRange(id, 3, 0);
  const zyr::c3DParticleEmitter* e = zyr::particleEmitter3DRegistry.GetItem(id);
  EXPECT_EQ(e->GetVelocityMin(), 0.001f);
  EXPECT_EQ(e->GetVelocityMax(), 3);
  zyr::Set3DParticlesFrequency(id, 1000);
  EXPECT_EQ(zyr::Get3DParticlesFrequency(id), 500);
  zyr::Set3DParticlesLife(id, 500);
  EXPECT_EQ(zyr::Get3DParticlesLife(id), 120);
  // Room for every particle that can be alive at once, 500 a second for 120 seconds = 60000, plus
  // 2.
  EXPECT_EQ(e->GetSlotCount(), 60002u);
  zyr::Set3DParticlesSize(id, -1);
  EXPECT_EQ(zyr::Get3DParticlesSize(id), 0);

  zyr::Create3DParticles(id, 0, 0, 0);
  zyr::Create3DParticles(0, 0, 0, 0);
  // Both refusals are taken in one go, in the order of the calls.
  EXPECT_EQ(TakeMessages(), Line("Failed to create 3D particle emitter 100001, ID already exists") +
                                Line("Failed to create 3D particle emitter 0, ID must be greater than 0"));
  zyr::Delete3DParticles(id);
  zyr::Delete3DParticles(id);  // silent
  EXPECT_EQ(zyr::Get3DParticlesExists(id), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(SkyAndParticles, MaxReachedAfterTheLastParticleDies) {
  zyr::Create3DParticles(5, 0, 0, 0);
  zyr::Set3DParticlesMax(5, 5);
  zyr::Set3DParticlesLife(5, 1);
  zyr::Update3DParticles(5, 0.5f);  // 10 a second: 5 emitted, all alive
  EXPECT_EQ(zyr::particleEmitter3DRegistry.GetItem(5)->GetEmittedCount(), 5);
  // Emitting the fifth particle isn't enough: the maximum counts as reached only when none is
  // alive.
  EXPECT_EQ(zyr::Get3DParticlesMaxReached(5), 0);
  // Two seconds carry all five particles past their life of 1; the flag is read after one more
  // short step.
  zyr::Update3DParticles(5, 2);
  zyr::Update3DParticles(5, 0.1f);
  EXPECT_EQ(zyr::Get3DParticlesMaxReached(5), 1);
  zyr::Reset3DParticleCount(5);
  EXPECT_EQ(zyr::Get3DParticlesMaxReached(5), 0);
  // Emission runs again after the reset. At 10 a second this yields about 3, and the check asks
  // just for more than none, as rounding may shift the count.
  zyr::Update3DParticles(5, 0.3f);
  EXPECT_GT(zyr::particleEmitter3DRegistry.GetItem(5)->GetEmittedCount(), 0);
}

TEST_F(SkyAndParticles, ABackwardForceIsIgnoredAndAMissingImageKeepsTheOld) {
  zyr::Create3DParticles(6, 0, 0, 0);
  zyr::Set3DParticlesDirection(6, 0, 10, 0, 0);
  // Starts at 2 and ends at 1, so there is no moment at which it acts. Were it applied, -1000
  // would swamp the upward speed of 10.
  zyr::Add3DParticlesForce(6, 2, 1, 0, -1000, 0);
  // Long enough at 10 a second to put a particle into slot 0; the next step then takes it past
  // both of the force's times.
  zyr::Update3DParticles(6, 0.15f);
  zyr::Update3DParticles(6, 2);
  const zyr::c3DParticleEmitter* e = zyr::particleEmitter3DRegistry.GetItem(6);
  EXPECT_EQ(e->GetSlot(0).vy, 10);  // no force pulled it

  const uint32_t image = zyr::CreateImageColor(10, 20, 30, 255);
  zyr::Set3DParticlesImage(6, image);
  EXPECT_EQ(e->GetImageID(), image);
  zyr::Set3DParticlesImage(6, 999);
  EXPECT_EQ(TakeMessages(), Line("Failed to set 3D particle emitter 6 image, image 999 does not exist"));
  EXPECT_EQ(e->GetImageID(), image);
  // An image ID of 0 clears the image without a message, unlike an unknown ID. It also frees the
  // emitter from the image before that is deleted.
  zyr::Set3DParticlesImage(6, 0);
  EXPECT_EQ(e->GetImage(), nullptr);
  zyr::DeleteImage(image);
}

TEST_F(SkyAndParticles, MissingEmittersReportTheirMessages) {
  struct Case {
    std::function<void()> run;
    const char* message;
  };
  // Emitter 9 is never created. The getters must also return 0, which their own callbacks check.
  // Messages are compared whole, so wording such as "range1", or "angle" for the direction range,
  // has to stay exactly as it is.
  const Case cases[] = {
      {[] { EXPECT_EQ(zyr::Get3DParticlesDirectionRange1(9), 0); },
       "Failed to get particle emitter 9 direction range1, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::Get3DParticlesDirectionRange2(9), 0); },
       "Failed to get particle emitter 9 direction range2, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::Get3DParticlesDirectionY(9), 0); },
       "Failed to get 3D particle emitter 9 direction Y, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::Get3DParticlesVisible(9), 0); },
       "Failed to get 3D particle emitter 9 visibility, emitter does not exist"},
      {[] { EXPECT_EQ(zyr::Get3DParticlesMaxReached(9), 0); },
       "Failed to get 3D particle emitter 9 max reached, emitter does not exist"},
      {[] { zyr::Update3DParticles(9, 1); }, "Failed to update 3D particle emitter 9, emitter does not exist"},
      {[] { zyr::Draw3DParticles(9); }, "Failed to draw 3D particle emitter 9, emitter does not exist"},
      {[] { zyr::Reset3DParticleCount(9); }, "Failed to reset 3D particle emitter 9 count, emitter does not exist"},
      {[] { zyr::Set3DParticlesDirectionRange(9, 1, 1); },
       "Failed to set 3D particle emitter 9 angle, emitter does not exist"},
      {[] { zyr::Set3DParticlesVisible(9, 1); }, "Failed to set 3D particle emitter 9 visibility, emitter does not exist"},
      {[] { zyr::Set3DParticlesImage(9, 0); }, "Failed to set 3D particle emitter 9 image, emitter does not exist"},
      {[] { zyr::Add3DParticlesColorKeyFrame(9, 0, 1, 1, 1, 1); },
       "Failed to add 3D particle emitter 9 color, emitter does not exist"},
      {[] { zyr::Clear3DParticlesForces(9); }, "Failed to clear 3D particle emitter 9 forces, emitter does not exist"},
  };
  for (const Case& c : cases) {
    c.run();
    // Taking the messages also empties them, so each case sees only its own.
    EXPECT_EQ(TakeMessages(), Line(c.message)) << c.message;
  }
}

}  // namespace
