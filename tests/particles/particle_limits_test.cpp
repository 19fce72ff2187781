// Steps at the limits: no step emits more than the ring holds, an infinite one or one that is no
// number emits nothing, and a frequency or life that is no number is ignored.
#include <cmath>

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

}  // namespace
