// Values at the limits: no step emits more than the ring holds, an infinite one or one that is no
// number emits nothing, a frequency or life that is no number is ignored, and every command
// refuses a value that is no finite number (or a step of more than a million seconds) with a
// warning, leaving the emitter and its particles as they would have been without it.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "particles_fixture.h"

namespace {

using namespace zyr;
using particletest::Particles;

TEST_F(Particles, NoStepEmitsMoreThanTheRingHolds) {
  const struct {
    const char* name;
    float step;
    int emitted;  // 0, or -1 for a ringful
  } cases[] = {{"long step", 100000, -1}, {"infinite step", INFINITY, 0}, {"step that is no number", NAN, 0}};
  for (const auto& c : cases) {
    const uint32_t id = Still(0, 0);
    SetParticlesFrequency(id, 500);
    const cParticleEmitter* e = Emitter(id);
    UpdateParticles(id, c.step);
    EXPECT_EQ(e->GetEmitted(), c.emitted < 0 ? int(e->GetSlotCount()) : c.emitted) << c.name;
    EXPECT_LT(e->GetOwed(), 1) << c.name;
    DeleteParticles(id);
  }
  // The engine's own update of every emitter, over a step of days.
  const uint32_t id = Still(0, 0);
  Update(200000);
  EXPECT_EQ(Emitter(id)->GetEmitted(), int(Emitter(id)->GetSlotCount()));
}

TEST_F(Particles, AFrequencyOrLifeThatIsNoNumberIsIgnored) {
  const uint32_t id = Still(0, 0);
  SetParticlesFrequency(id, 20);
  SetParticlesLife(id, 2);
  const uint32_t slots = Emitter(id)->GetSlotCount();
  SetParticlesFrequency(id, NAN);
  SetParticlesLife(id, NAN);
  EXPECT_EQ(GetParticlesFrequency(id), 20);
  EXPECT_EQ(GetParticlesLife(id), 2);
  EXPECT_EQ(Emitter(id)->GetSlotCount(), slots);
}

// An emitter that uses every setting a value can spoil: its particles spread, fly at ranges of
// speed and spin from a start zone, pushed by a force while they take colour and scale keys.
uint32_t Busy(uint32_t id) {
  CreateParticles(id, 500, 500);
  SetParticlesSize(id, 10);
  SetParticlesFrequency(id, 20);
  SetParticlesAngle(id, 90);
  SetParticlesVelocityRange(id, 0.5f, 2);
  SetParticlesRotationRange(id, -90, 90);
  SetParticlesStartZone(id, -10, -10, 10, 10);
  AddParticlesForce(id, 0, 5, 3, -4);
  AddParticlesColorKeyFrame(id, 0, 255, 0, 0, 255);
  AddParticlesColorKeyFrame(id, 2, 0, 0, 255, 128);
  AddParticlesScaleKeyFrame(id, 0, 1);
  AddParticlesScaleKeyFrame(id, 2, 3);
  return id;
}

// The emitter's settings and every slot of its ring, as raw floats.
std::vector<float> EmitterState(const cParticleEmitter& e) {
  std::vector<float> state = {e.GetX(),         e.GetY(),    e.GetDirectionX(), e.GetDirectionY(),
                              e.GetAngleRad(),  e.GetSize(), e.GetFrequency(),  e.GetLife(),
                              e.GetOwed(),      float(e.GetEmitted()), float(e.GetSlotCount())};
  for (uint32_t i = 0; i < e.GetSlotCount(); ++i) {
    const cParticle& p = e.GetSlot(i);
    state.insert(state.end(), {p.x, p.y, p.vx, p.vy, p.angle, p.angularVelocity, p.scale, p.age, p.red, p.green,
                               p.blue, p.alpha, float(p.alive)});
  }
  return state;
}

TEST_F(Particles, ValuesThatAreNoFiniteNumbersAreRefused) {
  const struct {
    const char* name;
    void (*value)(uint32_t id);
    const char* action;  // of the warning, before the ID
  } cases[] = {
      {"position", [](uint32_t id) { SetParticlesPosition(id, NAN, 0); }, "set position for particle emitter "},
      {"direction", [](uint32_t id) { SetParticlesDirection(id, 0, INFINITY); }, "set direction for particle emitter "},
      {"spread", [](uint32_t id) { SetParticlesAngle(id, NAN); }, "set angle for particle emitter "},
      {"spread in radians", [](uint32_t id) { SetParticlesAngleRad(id, NAN); }, "set angle for particle emitter "},
      {"velocity range", [](uint32_t id) { SetParticlesVelocityRange(id, NAN, 2); },
       "set velocity range for particle emitter "},
      {"rotation range", [](uint32_t id) { SetParticlesRotationRange(id, 0, INFINITY); },
       "set rotation range for particle emitter "},
      {"rotation range in radians", [](uint32_t id) { SetParticlesRotationRangeRad(id, NAN, 1); },
       "set rotation range for particle emitter "},
      {"start zone", [](uint32_t id) { SetParticlesStartZone(id, -10, NAN, 10, 10); },
       "set start zone for particle emitter "},
      {"force", [](uint32_t id) { AddParticlesForce(id, 0, 5, NAN, 0); }, "add force for particle emitter "},
      {"force without end", [](uint32_t id) { AddParticlesForce(id, 0, INFINITY, 1, 0); },
       "add force for particle emitter "},
      {"scale key", [](uint32_t id) { AddParticlesScaleKeyFrame(id, 1, NAN); },
       "add scale key frame for particle emitter "},
      {"scale key time", [](uint32_t id) { AddParticlesScaleKeyFrame(id, NAN, 2); },
       "add scale key frame for particle emitter "},
      {"colour key time", [](uint32_t id) { AddParticlesColorKeyFrame(id, NAN, 0, 255, 0, 255); },
       "add color key frame for particle emitter "},
      {"size", [](uint32_t id) { SetParticlesSize(id, NAN); }, "set size for particle emitter "},
      {"frequency", [](uint32_t id) { SetParticlesFrequency(id, INFINITY); }, "set frequency for particle emitter "},
      {"life", [](uint32_t id) { SetParticlesLife(id, NAN); }, "set life for particle emitter "},
      {"offset", [](uint32_t id) { OffsetParticles(id, INFINITY, 0); }, "offset particle emitter "},
      {"infinite step", [](uint32_t id) { UpdateParticles(id, INFINITY); }, "update particle emitter "},
      {"step of 1e38 seconds", [](uint32_t id) { UpdateParticles(id, 1e38f); }, "update particle emitter "},
      {"step just over a million seconds", [](uint32_t id) { UpdateParticles(id, 1.0000001e6f); },
       "update particle emitter "},
  };
  for (const auto& c : cases) {
    std::vector<float> outcome[2];
    for (const bool withValue : {false, true}) {
      SetRandomSeed(7);
      const uint32_t id = Busy(3);
      UpdateParticles(id, 0.5f);
      if (withValue) {
        c.value(id);
        EXPECT_EQ(TakeReports(), std::string("Failed to ") + c.action + "3, the values must be finite numbers\n")
            << c.name;
      }
      for (int i = 0; i < 10; ++i) UpdateParticles(id, 0.1f);
      outcome[withValue] = EmitterState(*Emitter(id));
      DeleteParticles(id);
    }
    EXPECT_TRUE(outcome[1].size() == outcome[0].size() &&
                std::memcmp(outcome[1].data(), outcome[0].data(), outcome[0].size() * sizeof(float)) == 0)
        << c.name;
  }
  // A new emitter at a place that is no number is not made.
  EXPECT_EQ(CreateParticles(NAN, 0), 0u);
  CreateParticles(4, 0, INFINITY);
  EXPECT_EQ(GetParticlesExists(4), 0);
  EXPECT_EQ(TakeReports(),
            "Failed to create particle emitter, the values must be finite numbers\n"
            "Failed to create particle emitter 4, the values must be finite numbers\n");
  // A million seconds is a step still: it emits a ringful.
  const uint32_t id = Busy(3);
  UpdateParticles(id, 1e6f);
  EXPECT_EQ(Emitter(id)->GetEmitted(), int(Emitter(id)->GetSlotCount()));
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
