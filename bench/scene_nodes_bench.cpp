// World transforms of a node tree after its root moved, beside the same products of Bullet's
// transforms and quaternions; and the constant refresh of objects that did not change.
#include <LinearMath/btTransform.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "scene3d/cnode.h"
#include "scene3d/cobject3d.h"
#include "shaderconstants.h"
#include "support/recording_renderer.h"

namespace {

// 10,000 nodes in chains of 7 under one root: 8 levels. Parents come before their children.
constexpr int kChains = 1428, kChainLength = 7;

// The quaternion's w comes before x, y and z here, while btQuaternion's constructor takes w last,
// so the Bullet runs reorder the fields when they read a pose. RandomPoses fills the struct by
// position, so the field order matters.
struct Pose {
  float x, y, z, qw, qx, qy, qz;
};

// The fixed seed gives the same poses for the same count, so the three tree benchmarks work on
// equal input.
std::vector<Pose> RandomPoses(size_t count) {
  std::mt19937 random(8);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::vector<Pose> poses(count);
  for (Pose& p : poses) {
    zyr::ZYRQuaternion q(unit(random), unit(random), unit(random), unit(random));
    // quatRotate turns a vector correctly only with a unit quaternion, so the four random numbers
    // are scaled to length 1 first.
    q.Normalize();
    p = {unit(random), unit(random), unit(random), q.w, q.x, q.y, q.z};
  }
  return poses;
}

// Entry i is the index of node i's parent, with -1 for the root. The size is read before the push,
// so it is the new node's index, and size - 1 is the node just before it. Nodes 1 to 7 get parents
// 0, 1, 2, 3, 4, 5, 6; node 8 starts the next chain with parent 0. In all 1 + 1428 * 7 = 9997
// nodes.
std::vector<int> Parents() {
  std::vector<int> parents{-1};
  for (int c = 0; c < kChains; ++c)
    for (int k = 0; k < kChainLength; ++k) parents.push_back(k == 0 ? 0 : int(parents.size()) - 1);
  return parents;
}

void BM_NodeRefreshAfterRootMove(benchmark::State& state) {
  const std::vector<int> parents = Parents();
  const std::vector<Pose> poses = RandomPoses(parents.size());
  // One block of nodes, as Bullet's transforms lie in arrays.
  const size_t count = parents.size();
  // The array owns the nodes and the tree links point into it. Elements are destroyed from last to
  // first, so children go before their parents.
  std::unique_ptr<zyr::cNode[]> nodes(new zyr::cNode[count]);
  for (size_t i = 0; i < count; ++i) {
    const Pose& p = poses[i];
    nodes[i].SetNodePosition(p.x, p.y, p.z);
    nodes[i].SetNodeRotation(p.qw, p.qx, p.qy, p.qz);
    // The root's -1 must be skipped: cast to size_t it would index far outside the array.
    if (parents[i] >= 0) nodes[size_t(parents[i])].AddChild(&nodes[i]);
  }
  float x = 0;
  for (auto _ : state) {
    // The step gives the root a new position, so the world positions below it change too.
    nodes[0].SetNodePosition(x += 0.001f, 0, 0);
    float sum = 0;
    // Reading every node keeps work that is put off until a read inside the timed loop.
    for (size_t i = 0; i < count; ++i) sum += nodes[i].GetWorldPosition().x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BM_NodeRefreshAfterRootMove);

void BM_BulletTransformProducts(benchmark::State& state) {
  const std::vector<int> parents = Parents();
  const std::vector<Pose> poses = RandomPoses(parents.size());
  std::vector<btTransform> local(parents.size()), world(parents.size());
  for (size_t i = 0; i < parents.size(); ++i) {
    const Pose& p = poses[i];
    local[i] = btTransform(btQuaternion(p.qx, p.qy, p.qz, p.qw), btVector3(p.x, p.y, p.z));
  }
  float x = 0;
  for (auto _ : state) {
    local[0].setOrigin(btVector3(x += 0.001f, 0, 0));
    world[0] = local[0];
    float sum = 0;
    for (size_t i = 1; i < parents.size(); ++i) {
      // Parents have lower indexes, so world[parent] already holds this iteration's value. A
      // different order would mix in the previous iteration's transforms.
      world[i] = world[size_t(parents[i])] * local[i];
      sum += float(world[i].getOrigin().x());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(parents.size()));
}
BENCHMARK(BM_BulletTransformProducts);

// The nodes' own composition in Bullet's types: quaternion products and turned offsets.
void BM_BulletQuaternionComposition(benchmark::State& state) {
  const std::vector<int> parents = Parents();
  const std::vector<Pose> poses = RandomPoses(parents.size());
  const size_t count = parents.size();
  std::vector<btQuaternion> localRotation(count), worldRotation(count);
  std::vector<btVector3> localPosition(count), worldPosition(count);
  for (size_t i = 0; i < count; ++i) {
    const Pose& p = poses[i];
    localRotation[i] = btQuaternion(p.qx, p.qy, p.qz, p.qw);
    localPosition[i] = btVector3(p.x, p.y, p.z);
  }
  float x = 0;
  for (auto _ : state) {
    // The root keeps its random y and z here, unlike in the other two runs. They don't affect the
    // sum, which adds up x only.
    localPosition[0].setX(x += 0.001f);
    worldPosition[0] = localPosition[0];
    worldRotation[0] = localRotation[0];
    float sum = 0;
    for (size_t i = 1; i < count; ++i) {
      const size_t p = size_t(parents[i]);
      // The offset is turned by the parent's world rotation, then added to the parent's position:
      // with the parent at (1, 0, 0) turned 90 degrees about z, an offset of (1, 0, 0) lands at
      // (1, 1, 0).
      worldPosition[i] = worldPosition[p] + quatRotate(worldRotation[p], localPosition[i]);
      worldRotation[i] = worldRotation[p] * localRotation[i];
      sum += float(worldPosition[i].x());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BM_BulletQuaternionComposition);

// 5,000 objects that did not change since their last draw: the refresh recomputes nothing.
void BM_UnchangedObjectConstants(benchmark::State& state) {
  // Declared before the objects, so it is destroyed after them.
  zyrtest::InstalledRecordingRenderer renderer;
  std::vector<std::unique_ptr<zyr::cObject3D>> objects;
  for (int i = 0; i < 5000; ++i) {
    objects.push_back(std::make_unique<zyr::cObject3D>());
    objects.back()->SetNodePosition(float(i), 0, 0);
    // This first call does the initial computation, before the counters are read and the timing
    // starts.
    objects.back()->GetShaderConstants();
  }
  uint32_t before = 0;
  for (auto& o : objects) before += o->worldConstant->GetChangeCounter() + o->normalConstant->GetChangeCounter();
  for (auto _ : state) {
    uint32_t count = 0;
    for (auto& o : objects) count += o->GetShaderConstants().GetCount();
    benchmark::DoNotOptimize(count);
  }
  uint32_t after = 0;
  for (auto& o : objects) after += o->worldConstant->GetChangeCounter() + o->normalConstant->GetChangeCounter();
  // The difference covers all iterations together, so 0 means that neither constant of any object
  // changed its counter. Unsigned subtraction stays right even if a sum wraps.
  state.counters["recomputed"] = double(after - before);
  state.SetItemsProcessed(int64_t(state.iterations()) * 5000);
}
BENCHMARK(BM_UnchangedObjectConstants);

}  // namespace
