// 100 character controllers walking on a triangle-mesh floor for 300 steps of 1/60 s: the
// engine's controllers (their own step, the object following after each world step) beside
// Bullet's plain kinematic controllers with the same capsules, filters and walking velocity in
// the same world layout. Then 21 controllers walking into a wall for 1,000 steps, at 100 units a
// second and at 1,000,000: a step costs about the same at any speed. Scene building and teardown
// are not timed.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "physics3d/charactercontroller3d.h"
#include "physics3d/physicsworld3d.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 controllers
constexpr int kSteps = 300;
constexpr float kScale = 40;
constexpr float kSpacing = 60;
constexpr float kSpeed = 60;  // object units per second

btVector3 Start(int i) { return btVector3((float(i % kSide) - kSide / 2) * kSpacing, 40, (float(i / kSide) - kSide / 2) * kSpacing); }

void BuildFloor() {
  zyr::Create3DPhysicsWorld(kScale);
  const uint32_t floor = zyr::CreateObjectBox(kSpacing * kSide * 3, 20, kSpacing * kSide * 3);
  zyr::SetObjectPosition(floor, 0, -10, 0);
  zyr::Create3DPhysicsStaticBody(floor);
}

uint32_t CreateController(const btVector3& at, float speed) {
  static const uint32_t offset = zyr::CreateVector3(), facing = zyr::CreateVector3(0, 0, 1);
  const uint32_t hero = zyr::CreateObjectBox(20, 60, 20);
  zyr::SetObjectPosition(hero, at.x(), at.y(), at.z());
  zyr::Create3DPhysicsCharacterController(hero, 1, offset, facing, 0.5f);
  zyr::Move3DPhysicsCharacterController(hero, 1, speed);
  return hero;
}

// The world step as Step3DPhysicsWorld takes it, for a frame of 1/60 s.
void StepEngine(int steps) {
  for (int i = 0; i < steps; ++i) {
    zyr::AddCharacterControllersStepTime3D(1000.0f / 60);
    zyr::GetCurrentDynamicsWorld3D()->stepSimulation(1.0f / 60, 1, 1.0f / 60);
    zyr::UpdateCharacterControllers3D(1000.0f / 60);
  }
}

void TearDown() {
  zyr::Delete3DPhysicsWorld();
  zyr::DeleteAllObjects();
}

void BM_EngineControllers(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    BuildFloor();
    for (int i = 0; i < kSide * kSide; ++i) CreateController(Start(i), kSpeed);
    state.ResumeTiming();
    StepEngine(kSteps);
    state.PauseTiming();
    TearDown();
    state.ResumeTiming();
  }
}

void BM_PlainBulletControllers(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    BuildFloor();
    btDiscreteDynamicsWorld* world = zyr::GetCurrentDynamicsWorld3D();
    btCapsuleShape shape(0.25f, 1.0f);
    std::vector<btPairCachingGhostObject*> ghosts;
    std::vector<btKinematicCharacterController*> controllers;
    for (int i = 0; i < kSide * kSide; ++i) {
      auto* ghost = new btPairCachingGhostObject;
      btTransform t;
      t.setIdentity();
      t.setOrigin(Start(i) / kScale);
      ghost->setCollisionShape(&shape);
      ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
      auto* controller = new btKinematicCharacterController(ghost, &shape, 2.0f / kScale, btVector3(0, 1, 0));
      ghost->setWorldTransform(t);
      world->addCollisionObject(ghost, 38, -1);
      world->addAction(controller);
      ghosts.push_back(ghost);
      controllers.push_back(controller);
    }
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      world->stepSimulation(1.0f / 60, 1, 1.0f / 60);
      for (auto* c : controllers) c->setVelocityForTimeInterval(btVector3(0, 0, kSpeed / kScale), 1.0f / 60);
    }
    state.PauseTiming();
    for (size_t i = 0; i < controllers.size(); ++i) {
      world->removeAction(controllers[i]);
      world->removeCollisionObject(ghosts[i]);
      delete controllers[i];
      delete ghosts[i];
    }
    TearDown();
    state.ResumeTiming();
  }
}

// Speed 100 reaches the wall after 3 s, speed 1,000,000 in the first step; both push on.
void BM_ControllersIntoAWall(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer;
  const float speed = float(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    BuildFloor();
    const uint32_t wall = zyr::CreateObjectBox(2000, 200, 2000);
    zyr::SetObjectPosition(wall, 0, 100, 1300);
    zyr::Create3DPhysicsStaticBody(wall);
    for (int i = 0; i < 21; ++i) CreateController(btVector3(float(i - 10) * kSpacing, 40, 0), speed);
    state.ResumeTiming();
    StepEngine(1000);
    state.PauseTiming();
    TearDown();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_EngineControllers)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainBulletControllers)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ControllersIntoAWall)
    ->Arg(100)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
