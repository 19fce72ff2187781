// 100 character controllers walking on a triangle-mesh floor for 300 steps of 1/60 s: the
// engine's controllers (their own step, the object following after each world step) beside
// Bullet's plain kinematic controllers with the same capsules, filters and walking velocity in
// the same world layout. Scene building and teardown are not timed.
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

void TearDown() {
  zyr::Delete3DPhysicsWorld();
  zyr::DeleteAllObjects();
}

void BM_EngineControllers(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    BuildFloor();
    const uint32_t offset = zyr::CreateVector3(), facing = zyr::CreateVector3(0, 0, 1);
    for (int i = 0; i < kSide * kSide; ++i) {
      const uint32_t hero = zyr::CreateObjectBox(20, 60, 20);
      const btVector3 p = Start(i);
      zyr::SetObjectPosition(hero, p.x(), p.y(), p.z());
      zyr::Create3DPhysicsCharacterController(hero, 1, offset, facing, 0.5f);
      zyr::Move3DPhysicsCharacterController(hero, 1, kSpeed);
    }
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      zyr::GetCurrentDynamicsWorld3D()->stepSimulation(1.0f / 60, 1, 1.0f / 60);
      zyr::UpdateCharacterControllers3D(1000.0f / 60);
    }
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

BENCHMARK(BM_EngineControllers)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainBulletControllers)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
