// Object ray casts with ID 0 over 1,000 objects against Bullet's collision world holding the
// same meshes (rayTest, the peer), and sphere slides over a 512 x 512 height map.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bullet_scene.h"
#include "support/recording_renderer.h"
#include "triangle_objects.h"
#include "zyr.h"

namespace {

using scene3dtest::Triangle;
using zyr::ZYRVector;

struct Ray {
  ZYRVector from, to;
};

// 1,000 objects on a 10 x 10 x 10 grid 8 units apart, each its own soup of 64 triangles within
// 3 units of its origin, turned at random; 1,000 rays between random points of the grid.
struct ObjectScene {
  ObjectScene() {
    std::mt19937 random(60);
    std::uniform_real_distribution<float> angle(0, 360), reach(-4, 76);
    for (int i = 0; i < 1000; ++i) {
      std::vector<Triangle> triangles = scene3dtest::RandomTriangles(64, random(), 6, 6);
      for (Triangle& t : triangles)
        for (ZYRVector& p : t) p = ZYRVector(p.x - 3, p.y - 3, p.z - 3);
      const uint32_t id = scene3dtest::CreateTriangleObject(triangles);
      const ZYRVector position(float(i % 10) * 8, float(i / 10 % 10) * 8, float(i / 100) * 8);
      zyr::SetObjectPosition(id, position.x, position.y, position.z);
      zyr::SetObjectRotation(id, angle(random), angle(random), angle(random));
      const zyr::ZYRQuaternion rotation(zyr::GetObjectQuatW(id), zyr::GetObjectQuatX(id), zyr::GetObjectQuatY(id),
                                        zyr::GetObjectQuatZ(id));
      bullet.Add(triangles, id, position, rotation, ZYRVector(1, 1, 1));
    }
    for (int i = 0; i < 1000; ++i) {
      rays.push_back({ZYRVector(reach(random), reach(random), reach(random)),
                      ZYRVector(reach(random), reach(random), reach(random))});
    }
  }
  ~ObjectScene() { zyr::DeleteAllObjects(); }

  zyrtest::InstalledRecordingRenderer renderer;
  scene3dtest::BulletScene bullet;
  std::vector<Ray> rays;
};

ObjectScene& Objects() {
  static ObjectScene scene;
  return scene;
}

void BM_ObjectRayCast(benchmark::State& state) {
  ObjectScene& scene = Objects();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = scene.rays[i++ % scene.rays.size()];
    hits += zyr::ObjectRayCast(0, r.from.x, r.from.y, r.from.z, r.to.x, r.to.y, r.to.z) != 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ObjectRayCast);

void BM_BulletRayTest(benchmark::State& state) {
  ObjectScene& scene = Objects();
  size_t i = 0, hits = 0;
  btVector3 point;
  for (auto _ : state) {
    const Ray& r = scene.rays[i++ % scene.rays.size()];
    hits += scene.bullet.RayTest(r.from, r.to, point) != 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_BulletRayTest);

// A 512 x 512 height map 512 units across and 40 high; slides of a sphere of radius 1 from 2
// units above the ground down a slope of 10 units forward and 6 down.
void BM_SphereSlideHeightMap(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer;
  const std::vector<uint16_t> samples = scene3dtest::HeightSamples(511, 3);
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::GetObjectPtr(id)->BuildHeightMap(samples.data(), 512, 512, 512, 40, 512, 0, 8);
  zyr::SetObjectCollisionMode(id, 1);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> place(10, 490);
  std::vector<Ray> slides;
  for (int i = 0; i < 1000; ++i) {
    const float x = place(random), z = place(random);
    const float y = zyr::GetObjectHeightMapHeight(id, x, z) + 2;
    slides.push_back({ZYRVector(x, y, z), ZYRVector(x + 8, y - 6, z + 6)});
  }
  size_t i = 0, contacts = 0;
  for (auto _ : state) {
    const Ray& r = slides[i++ % slides.size()];
    zyr::ObjectSphereSlide(id, r.from.x, r.from.y, r.from.z, r.to.x, r.to.y, r.to.z, 1);
    contacts += size_t(zyr::GetObjectRayCastNumHits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["contacts"] = double(contacts) / double(state.iterations());
  zyr::DeleteObject(id);
}
BENCHMARK(BM_SphereSlideHeightMap);

}  // namespace
