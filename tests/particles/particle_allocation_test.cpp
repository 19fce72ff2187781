// The per-frame path allocates nothing once warm: updates count every heap allocation of the
// program, and draws keep the vertex and index arrays they made on the first frame (the
// recording renderer itself allocates for its records, so draws are checked by its calls).
#include <cstdlib>
#include <new>

#include "particles_fixture.h"

namespace {

bool counting = false;
int allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using particletest::Particles;

TEST_F(Particles, UpdatesAndDrawsAllocateNothingAfterTheFirstFrame) {
  const uint32_t id = zyr::CreateParticles(500, 500);
  zyr::SetParticlesSize(id, 8);
  zyr::SetParticlesFrequency(id, 60);
  zyr::SetParticlesLife(id, 0.5f);
  zyr::AddParticlesColorKeyFrame(id, 0, 255, 0, 0, 255);
  zyr::AddParticlesColorKeyFrame(id, 0.5f, 0, 0, 255, 0);
  zyr::AddParticlesScaleKeyFrame(id, 0, 1);
  zyr::AddParticlesScaleKeyFrame(id, 0.5f, 2);
  zyr::AddParticlesForce(id, 0, 0.25f, 0, 50);
  zyr::cParticleEmitter* emitter = Emitter(id);
  emitter->Update(1.0f / 60);
  emitter->Draw();

  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 100; ++frame) emitter->Update(1.0f / 60);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(emitter->GetEmitted(), 100);

  for (int frame = 0; frame < 100; ++frame) {
    emitter->Update(1.0f / 60);
    emitter->Draw();
  }
  EXPECT_EQ(renderer->Count("CreateVertices"), 1);
  EXPECT_EQ(renderer->Count("SetIndices"), 1);
  EXPECT_EQ(renderer->Count("DrawVertices"), 101);
}

}  // namespace
