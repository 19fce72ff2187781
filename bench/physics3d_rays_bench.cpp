// 100,000 closest-hit rays and 10,000 sphere casts through one world (a static triangle-mesh
// floor under 1,000 kinematic boxes): through a Ray item and the commands, with the segment set
// in two vectors per cast, beside Bullet's own ray and sweep tests on the same world with the
// same flags. Both sides count their hits, which must agree. Scene building is not timed.
// On a busy machine, --benchmark_enable_random_interleaving=true alternates the pairs.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "physics3d/physicsworld3d.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace {

constexpr int kRays = 100000;
constexpr int kSphereCasts = 10000;
constexpr float kScale = 40;
constexpr float kSphereRadius = 0.25f;  // physics units: 10 object units
constexpr int kSide = 10;               // 10 x 10 x 10 boxes
constexpr float kSpacing = 60;

struct Segment {
  btVector3 from, to;  // object units
};

// Segments from above the boxes to below the floor, slightly tilted, in a fixed sequence.
std::vector<Segment> MakeSegments(int count) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24) * 2 - 1;  // -1 .. 1
  };
  std::vector<Segment> segments(size_t(count), Segment{});
  for (Segment& s : segments) {
    const btVector3 at(next() * 350, 0, next() * 350);
    s.from = at + btVector3(next() * 50, 1000, next() * 50);
    s.to = at + btVector3(next() * 50, -100, next() * 50);
  }
  return segments;
}

// The engine's world with the scene; deleted with its objects at the end.
struct Scene {
  zyrtest::InstalledRecordingRenderer renderer;

  Scene() {
    zyr::Create3DPhysicsWorld(kScale);
    const uint32_t floor = zyr::CreateObjectBox(kSpacing * kSide * 2, 20, kSpacing * kSide * 2);
    zyr::SetObjectPosition(floor, 0, -10, 0);
    zyr::Create3DPhysicsStaticBody(floor);
    for (int i = 0; i < kSide * kSide * kSide; ++i) {
      const uint32_t box = zyr::CreateObjectBox(20, 20, 20);
      zyr::SetObjectPosition(box, (float(i % kSide) - kSide / 2) * kSpacing, 100 + float(i / (kSide * kSide)) * kSpacing,
                             (float(i / kSide % kSide) - kSide / 2) * kSpacing);
      zyr::Create3DPhysicsKinematicBody(box);
    }
    World()->stepSimulation(1.0f / 60, 1, 1.0f / 60);
  }
  ~Scene() {
    zyr::Delete3DPhysicsWorld();
    zyr::DeleteAllObjects();
  }
  static btDiscreteDynamicsWorld* World() { return zyr::GetCurrentDynamicsWorld3D(); }
};

// Runs cast over the segments in every iteration and reports the hits it counted.
template <class Cast>
void RunCasts(benchmark::State& state, const std::vector<Segment>& segments, Cast cast) {
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Segment& s : segments) hits += cast(s);
  }
  state.counters["hits"] = double(hits);
}

// Casts through one ray item, the segment set in two vectors each time: cast takes the three IDs.
template <class Cast>
void RunEngineCasts(benchmark::State& state, int count, Cast cast) {
  Scene scene;
  const uint32_t ray = zyr::Create3DPhysicsRay(), from = zyr::CreateVector3(), to = zyr::CreateVector3();
  RunCasts(state, MakeSegments(count), [&](const Segment& s) {
    zyr::SetVector3(from, s.from.x(), s.from.y(), s.from.z());
    zyr::SetVector3(to, s.to.x(), s.to.y(), s.to.z());
    cast(ray, from, to);
    return zyr::Get3DPhysicsRayCastNumHits(ray);
  });
}

// The same segments in physics units, cast by Bullet's own tests.
template <class Cast>
void RunBulletCasts(benchmark::State& state, int count, Cast cast) {
  Scene scene;
  std::vector<Segment> segments = MakeSegments(count);
  for (Segment& s : segments) s = {s.from / kScale, s.to / kScale};
  RunCasts(state, segments, cast);
}

void BM_EngineClosestRays(benchmark::State& state) {
  RunEngineCasts(state, kRays, [](uint32_t ray, uint32_t from, uint32_t to) { zyr::RayCast3DPhysics(ray, from, to, 0); });
}

void BM_BulletClosestRays(benchmark::State& state) {
  RunBulletCasts(state, kRays, [](const Segment& s) {
    btCollisionWorld::ClosestRayResultCallback callback(s.from, s.to);
    callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    Scene::World()->rayTest(s.from, s.to, callback);
    return callback.hasHit();
  });
}

void BM_EngineSphereCasts(benchmark::State& state) {
  RunEngineCasts(state, kSphereCasts, [](uint32_t ray, uint32_t from, uint32_t to) {
    zyr::SphereCast3DPhysics(ray, from, to, kSphereRadius);
  });
}

void BM_BulletSphereCasts(benchmark::State& state) {
  const btSphereShape sphere(kSphereRadius);
  RunBulletCasts(state, kSphereCasts, [&](const Segment& s) {
    btCollisionWorld::ClosestConvexResultCallback callback(s.from, s.to);
    Scene::World()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), s.from),
                                    btTransform(btQuaternion::getIdentity(), s.to), callback, 0);
    return callback.hasHit();
  });
}

BENCHMARK(BM_EngineClosestRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletClosestRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSphereCasts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletSphereCasts)->Unit(benchmark::kMillisecond);

}  // namespace
