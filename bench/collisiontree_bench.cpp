// The collision tree against Bullet's BVH triangle-mesh shape on the same 256 x 256 height map
// (about 130,000 triangles): building, closest ray hits, and (the tree alone) swept spheres.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <memory>
#include <random>
#include <vector>

#include "scene3d/collisionresults.h"
#include "scene3d/collisiontree.h"
#include "triangle_sets.h"

namespace {

using scene3dtest::Triangle;
using zyr::ZYRVector;

// Made on the first call and then shared by reference, so the tree and Bullet are built from the
// very same triangles.
const std::vector<Triangle>& HeightMap() {
  static const std::vector<Triangle> triangles = scene3dtest::HeightMapTriangles(256, 3);
  return triangles;
}

// ray is the whole displacement, direction its unit vector, and inverse holds the reciprocals of
// ray, not of direction. They are worked out up front so that the timed loops measure only the
// queries.
struct Segment {
  ZYRVector start, ray, direction, inverse;
};

// Rays from above the map down at a slant, most of them reaching the ground.
const std::vector<Segment>& Segments() {
  // The fixed seed gives the tree, Bullet and sphere runs the same 4,096 segments in the same
  // order.
  static const std::vector<Segment> segments = [] {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(0, 100), height(20, 40), step(-20, 20);
    std::vector<Segment> out;
    for (int i = 0; i < 4096; ++i) {
      Segment s;
      s.start = ZYRVector(place(random), height(random), place(random));
      // Each ray drops 40 units from a height of 20 to 40, so it ends at or below zero: a start at
      // 30 ends at -10.
      s.ray = ZYRVector(step(random), -40, step(random));
      s.direction = s.ray;
      s.direction.Normalize();
      s.inverse = ZYRVector(1 / s.ray.x, 1 / s.ray.y, 1 / s.ray.z);
      out.push_back(s);
    }
    return out;
  }();
  return segments;
}

std::unique_ptr<zyr::CollisionTree> BuildTree() {
  auto tree = std::make_unique<zyr::CollisionTree>(50);  // height maps keep 50 faces per leaf
  tree->MakeCollisionObject(scene3dtest::FacesOf(HeightMap()));
  return tree;
}

std::unique_ptr<btTriangleMesh> BulletMesh() {
  // The first flag selects 32-bit indices. addTriangle stores three vertices per triangle here,
  // about 390,000 in all, far beyond what 16-bit indices can address.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (const Triangle& t : HeightMap()) {
    // The second and third corners are swapped, which reverses the winding. ClosestHit filters
    // back faces, so this order decides which side of the ground a ray can hit.
    mesh->addTriangle(btVector3(t[0].x, t[0].y, t[0].z), btVector3(t[2].x, t[2].y, t[2].z),
                      btVector3(t[1].x, t[1].y, t[1].z));
  }
  return mesh;
}

void BM_TreeBuild(benchmark::State& state) {
  HeightMap();
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration gets its own face list, made while the clock is paused, so only
    // MakeCollisionObject is timed.
    zyr::Face* faces = scene3dtest::FacesOf(HeightMap());
    auto tree = std::make_unique<zyr::CollisionTree>(50);
    state.ResumeTiming();
    tree->MakeCollisionObject(faces);
    benchmark::DoNotOptimize(tree->root);
    state.PauseTiming();  // freeing is not building
    tree.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMillisecond);

void BM_BulletBuild(benchmark::State& state) {
  const std::unique_ptr<btTriangleMesh> mesh = BulletMesh();
  for (auto _ : state) {
    // The constructor builds the BVH, so creating the shape is the work being timed. The shape
    // keeps a pointer to the mesh, which must outlive it.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    benchmark::DoNotOptimize(shape.get());
    state.PauseTiming();  // freeing is not building
    shape.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletBuild)->Unit(benchmark::kMillisecond);

void BM_TreeRay(benchmark::State& state) {
  const std::unique_ptr<zyr::CollisionTree> tree = BuildTree();
  zyr::CollisionResults results(4);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Segment& s = Segments()[i++ % Segments().size()];
    // One results object serves every query, so it is reset before each ray to start without the
    // previous ray's hit.
    results.Reset(1e9f);
    hits += tree->Intersects(s.start, s.ray, s.direction, s.inverse, results);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_TreeRay);

// Bullet stores the fraction returned by reportHit as the new limit and reports only nearer
// triangles after it. With hits at 0.6, 0.8 and 0.4 along the ray, 0.8 is passed over and index
// ends on the triangle at 0.4; -1 means nothing was hit.
struct ClosestHit : btTriangleRaycastCallback {
  ClosestHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3&, btScalar fraction, int, int triangle) override {
    index = triangle;
    return fraction;
  }
  int index = -1;
};

void BM_BulletRay(benchmark::State& state) {
  const std::unique_ptr<btTriangleMesh> mesh = BulletMesh();
  btBvhTriangleMeshShape shape(mesh.get(), true);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Segment& s = Segments()[i++ % Segments().size()];
    const btVector3 from(s.start.x, s.start.y, s.start.z);
    // Bullet takes two end points where the tree takes a start and a displacement, so the sum
    // makes both cover the same length.
    const btVector3 to(s.start.x + s.ray.x, s.start.y + s.ray.y, s.start.z + s.ray.z);
    ClosestHit hit(from, to);
    shape.performRaycast(&hit, from, to);
    hits += hit.index >= 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_BulletRay);

void BM_TreeSphere(benchmark::State& state) {
  const std::unique_ptr<zyr::CollisionTree> tree = BuildTree();
  zyr::CollisionResults results(4);
  const ZYRVector scale(1.5f, 0.5f, 2);
  // Argument 0 passes no scaling at all, and argument 1 a different factor on each axis, so the
  // two rows show what scaling costs.
  const ZYRVector* scaling = state.range(0) ? &scale : nullptr;
  size_t i = 0;
  for (auto _ : state) {
    const Segment& s = Segments()[i++ % Segments().size()];
    results.Reset(1e9f);
    benchmark::DoNotOptimize(tree->SphereIntersects(s.start, s.ray, s.direction, s.inverse, 0.5f, scaling, results));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeSphere)->Arg(0)->Arg(1)->ArgName("scaled");

}  // namespace
