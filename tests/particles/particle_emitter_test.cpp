// The emitter's ring, emission and ageing: ring growth keeping the emission order, the particles
// owed, the max, colour and scale keys, forces and facing the direction of flight.
#include <cmath>

#include "particles_fixture.h"

namespace {

using particletest::Particles;
using zyr::cParticleEmitter;

TEST_F(Particles, TheRingGrowsToFitFrequencyTimesLifeAndNeverShrinks) {
  struct Case {
    const char* name;
    float life, frequency;  // 0: not set; set in the order life, frequency (or frequency first)
    bool frequencyFirst;
    uint32_t slots;
  } cases[] = {
      {"a new emitter", 0, 0, false, 12},
      {"life 0.3 then frequency 30", 0.3f, 30, false, 12},
      {"frequency 30 then life 0.3", 0.3f, 30, true, 92},
  };
  for (const Case& c : cases) {
    cParticleEmitter emitter;
    if (c.frequencyFirst) emitter.SetFrequency(c.frequency);
    if (c.life) emitter.SetLife(c.life);
    if (c.frequency && !c.frequencyFirst) emitter.SetFrequency(c.frequency);
    EXPECT_EQ(emitter.GetSlotCount(), c.slots) << c.name;
  }
}

TEST_F(Particles, GrowingKeepsTheEmissionOrderAndEmitsIntoANewSlot) {
  cParticleEmitter emitter;
  emitter.SetDirection(0, 0);
  for (int i = 0; i < 5; ++i) emitter.Update(0.1f);  // five particles, slots 0 to 4
  ASSERT_EQ(emitter.GetNextSlot(), 5u);
  emitter.SetFrequency(30);  // 92 slots: 80 new ones at slot 5
  ASSERT_EQ(emitter.GetSlotCount(), 92u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(emitter.GetSlot(i).alive) << i;
    EXPECT_NEAR(emitter.GetSlot(i).age, 0.1f * float(5 - i), 1e-5) << i;  // oldest first
  }
  for (uint32_t i = 5; i < 92; ++i) EXPECT_FALSE(emitter.GetSlot(i).alive) << i;
  emitter.Update(0.1f);  // three more
  EXPECT_TRUE(emitter.GetSlot(5).alive);
  EXPECT_EQ(emitter.GetNextSlot(), 8u);
}

TEST_F(Particles, EmissionOwesFractionsAndTheMaxIsCheckedBeforeEmitting) {
  cParticleEmitter emitter;
  emitter.Update(0.25f);
  EXPECT_EQ(emitter.GetEmitted(), 2);
  EXPECT_FLOAT_EQ(emitter.GetOwed(), 0.5f);
  emitter.Update(0);  // no time: nothing
  emitter.Update(-1);
  EXPECT_EQ(emitter.GetEmitted(), 2);

  cParticleEmitter limited;
  limited.SetMax(5);
  limited.SetLife(0.1f);
  EXPECT_EQ(limited.GetMaxReached(), 0);
  limited.Update(0.8f);  // owes 8: all are emitted
  EXPECT_EQ(limited.GetEmitted(), 8);
  EXPECT_EQ(limited.GetMaxReached(), 0);  // particles were alive in that update
  limited.Update(0.5f);
  EXPECT_EQ(limited.GetEmitted(), 8);
  EXPECT_EQ(limited.GetMaxReached(), 1);
  limited.ResetCount();
  EXPECT_EQ(limited.GetMaxReached(), 0);
  limited.Update(0.1f);
  EXPECT_EQ(limited.GetEmitted(), 1);

  cParticleEmitter unlimited;
  unlimited.Update(1);
  unlimited.Update(1);
  EXPECT_EQ(unlimited.GetMaxReached(), 0);  // a negative max never is reached
}

TEST_F(Particles, AnInactiveEmitterKeepsItsParticlesFrozen) {
  cParticleEmitter emitter;
  emitter.Update(0.25f);
  emitter.SetFlag(zyr::kParticlesActive, false);
  emitter.Update(1);
  EXPECT_EQ(emitter.GetEmitted(), 2);
  EXPECT_FLOAT_EQ(emitter.GetSlot(0).age, 0.25f);
}

// One particle (frequency 4, a quarter second) of an emitter prepared by the case.
const zyr::cParticle& OneParticle(cParticleEmitter& emitter) {
  emitter.SetFrequency(4);
  emitter.SetMax(1);
  emitter.SetAngle(0);
  emitter.Update(0.25f);
  return emitter.GetSlot(0);
}

TEST_F(Particles, ColourKeysWithoutInterpolationSwitchInTheUpdateThatReachesThem) {
  cParticleEmitter emitter;
  emitter.SetFlag(zyr::kParticlesInterpolateColor, false);
  emitter.AddColorKey(1, 0, 0, 1, 1);
  emitter.AddColorKey(0, 1, 0, 0, 1);  // sorted in before the later key
  const zyr::cParticle& p = OneParticle(emitter);
  for (float step : {0.25f, 0.25f}) {
    EXPECT_FLOAT_EQ(p.red, 1);
    emitter.Update(step);
  }
  EXPECT_FLOAT_EQ(p.red, 1);  // age 0.75
  emitter.Update(0.25f);      // age 1
  EXPECT_FLOAT_EQ(p.red, 0);
  EXPECT_FLOAT_EQ(p.blue, 1);
}

TEST_F(Particles, ColourKeysInterpolateAndKeysOfEqualTimeGoFirst) {
  cParticleEmitter emitter;
  emitter.AddColorKey(0, 1, 1, 1, 1);
  emitter.AddColorKey(1, 1, 0, 0, 1);  // red
  emitter.AddColorKey(1, 0, 0, 1, 1);  // blue, before red
  emitter.AddScaleKey(0, 1);
  emitter.AddScaleKey(1, 3);
  const zyr::cParticle& p = OneParticle(emitter);
  emitter.Update(0.25f);  // age 0.5: half way
  EXPECT_FLOAT_EQ(p.green, 0.5f);
  EXPECT_FLOAT_EQ(p.scale, 2);
  emitter.Update(0.5f);  // age 1: the blue key is reached; with interpolation its colour is not taken
  EXPECT_FLOAT_EQ(p.red, 0.5f);
  EXPECT_FLOAT_EQ(p.scale, 3);  // the last scale key is
  emitter.Update(0.25f);        // one key further, the last: red
  EXPECT_FLOAT_EQ(p.red, 1);
  EXPECT_FLOAT_EQ(p.blue, 0);
}

TEST_F(Particles, AForceActsOnlyWhileTheAgeIsInItsWindow) {
  cParticleEmitter emitter;
  emitter.SetDirection(0, 0);
  emitter.AddForce(0.5f, 1, 0, 100);
  emitter.AddForce(2, 2, 0, 1000);  // no window: ignored
  const zyr::cParticle& p = OneParticle(emitter);
  EXPECT_FLOAT_EQ(p.vy, 0);  // age 0.25
  for (float vy : {25.0f, 50.0f, 50.0f, 50.0f}) {
    emitter.Update(0.25f);
    EXPECT_FLOAT_EQ(p.vy, vy) << p.age;
  }
}

TEST_F(Particles, FacingTheDirectionTurnsAParticleFallingDownToPi) {
  cParticleEmitter emitter;
  emitter.SetFlag(zyr::kParticlesFaceDirection, true);
  const zyr::cParticle& p = OneParticle(emitter);  // direction (0, 10)
  EXPECT_NEAR(p.angle, 3.1415927f, 1e-6);
}

}  // namespace
