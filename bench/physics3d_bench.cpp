// 1,000 boxes falling onto a triangle-mesh floor for 600 steps of 1/60 s: the engine's world,
// whose motion states move the 3D objects and whose callbacks limit speeds and smooth mesh
// edges, beside a plain Bullet world of the same construction, shapes and bodies (continuous
// collision included) with default motion states. Scene building and teardown are not timed.
// On a busy machine, --benchmark_enable_random_interleaving=true alternates the two.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "physics3d/physicsworld3d.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace {

constexpr int kColumns = 10;  // 10 x 10 columns of 10 boxes
constexpr int kSteps = 600;
constexpr float kScale = 40;
constexpr float kBox = 20;  // object units
constexpr float kSpacing = 30;
constexpr float kFloor = 1200;  // side of the floor's top, object units
constexpr float kDropHeight = 100;

btVector3 BoxPosition(int i) {
  const int x = i % kColumns, z = (i / kColumns) % kColumns, layer = i / (kColumns * kColumns);
  return btVector3((float(x) - kColumns / 2) * kSpacing, kDropHeight + float(layer) * kSpacing,
                   (float(z) - kColumns / 2) * kSpacing);
}

void Step(btDiscreteDynamicsWorld* world) {
  for (int i = 0; i < kSteps; ++i) world->stepSimulation(1.0f / 60, 1, 1.0f / 60);
}

// Dynamic bodies whose centre ended below the floor's top: 0 when every box landed on it.
int CountFallen(const btDiscreteDynamicsWorld* world) {
  int fallen = 0;
  for (int i = 0; i < world->getNumCollisionObjects(); ++i) {
    const btCollisionObject* object = world->getCollisionObjectArray()[i];
    fallen += !object->isStaticObject() && object->getWorldTransform().getOrigin().y() < 0;
  }
  return fallen;
}

void BM_EngineWorld(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    zyr::Create3DPhysicsWorld(kScale);
    const uint32_t floor = zyr::CreateObjectBox(kFloor, kBox, kFloor);
    zyr::SetObjectPosition(floor, 0, -kBox / 2, 0);
    zyr::Create3DPhysicsStaticBody(floor);
    for (int i = 0; i < kColumns * kColumns * kColumns; ++i) {
      const uint32_t box = zyr::CreateObjectBox(kBox, kBox, kBox);
      const btVector3 p = BoxPosition(i);
      zyr::SetObjectPosition(box, p.x(), p.y(), p.z());
      zyr::Create3DPhysicsDynamicBody(box);
    }
    state.ResumeTiming();
    Step(zyr::GetCurrentDynamicsWorld3D());
    state.PauseTiming();
    state.counters["fallen"] = double(CountFallen(zyr::GetCurrentDynamicsWorld3D()));
    zyr::Delete3DPhysicsWorld();
    zyr::DeleteAllObjects();
    state.ResumeTiming();
  }
}

// The same Bullet world without the engine: its own objects, freed by the world's owner.
struct PlainWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  bt32BitAxisSweep3 broadphase{btVector3(-10000, -10000, -10000), btVector3(10000, 10000, 10000), 1048};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btTriangleMesh mesh;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  PlainWorld() {
    world.getSolverInfo().m_splitImpulse = 1;
    world.setGravity(btVector3(0, -10, 0));
    // The floor box's twelve triangles, as the engine builds them from the object's faces.
    const btVector3 h(kFloor / 2 / kScale, kBox / 2 / kScale, kFloor / 2 / kScale);
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    auto corner = [&](int c) {
      return btVector3(c & 4 ? h.x() : -h.x(), c & 2 ? h.y() : -h.y(), c & 1 ? h.z() : -h.z());
    };
    for (const auto& f : faces) {
      mesh.addTriangle(corner(f[0]), corner(f[1]), corner(f[2]));
      mesh.addTriangle(corner(f[0]), corner(f[2]), corner(f[3]));
    }
    Add(new btBvhTriangleMeshShape(&mesh, true, true), 0, btVector3(0, -kBox / 2 / kScale, 0));
    for (int i = 0; i < kColumns * kColumns * kColumns; ++i) {
      auto* shape = new btBoxShape(btVector3(kBox, kBox, kBox) / 2 / kScale);
      btRigidBody* body = Add(shape, 5, BoxPosition(i) / kScale);
      // The same swept-sphere continuous collision as the engine's dynamic bodies.
      const btScalar radius = shape->getImplicitShapeDimensions().x();
      body->setCcdSweptSphereRadius(radius);
      body->setCcdMotionThreshold(radius * 0.5f);
    }
  }
  ~PlainWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& position) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass != 0) shape->calculateLocalInertia(mass, inertia);
    states.emplace_back(new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), position)));
    bodies.emplace_back(
        new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
};

void BM_PlainBulletWorld(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto plain = std::make_unique<PlainWorld>();
    state.ResumeTiming();
    Step(&plain->world);
    state.PauseTiming();
    state.counters["fallen"] = double(CountFallen(&plain->world));
    plain.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_EngineWorld)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainBulletWorld)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
