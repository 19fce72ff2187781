// Reading mesh shape files that ask for edge information: a grid whose triangles meet only their
// neighbours, and piles of triangles in one place, which load without it. The files are written
// by Bullet's serializer before timing.
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <string>

#include "physics3d/shapefiles3d.h"
#include "physics3d/shapes3d.h"

namespace {

std::string Serialize(btBvhTriangleMeshShape& shape) {
  btTriangleInfoMap edges;
  shape.setTriangleInfoMap(&edges);
  btDefaultSerializer serializer(0);
  serializer.startSerialization();
  shape.serializeSingleShape(&serializer);
  serializer.finishSerialization();
  shape.setTriangleInfoMap(nullptr);
  return std::string(reinterpret_cast<const char*>(serializer.getBufferPointer()),
                     size_t(serializer.getCurrentBufferSize()));
}

// side × side cells of two triangles each.
std::string GridFile(int side) {
  btTriangleMesh mesh;
  for (int x = 0; x < side; ++x)
    for (int z = 0; z < side; ++z) {
      const btVector3 corner(float(x), 0, float(z));
      mesh.addTriangle(corner, corner + btVector3(0, 0, 1), corner + btVector3(1, 0, 0), true);
      mesh.addTriangle(corner + btVector3(1, 0, 0), corner + btVector3(0, 0, 1), corner + btVector3(1, 0, 1), true);
    }
  btBvhTriangleMeshShape shape(&mesh, true, true);
  return Serialize(shape);
}

std::string PileFile(int count) {
  btTriangleMesh mesh;
  for (int i = 0; i < count; ++i) mesh.addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 0), true);
  btBvhTriangleMeshShape shape(&mesh, true, true);
  return Serialize(shape);
}

void Read(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    zyr::ShapeFileReading3D reading;
    btCollisionShape* shape = zyr::ReadShapeFile3D(file.data(), file.size(), reading);
    benchmark::DoNotOptimize(shape);
    zyr::DeleteCollisionShape3D(shape);
  }
  state.counters["bytes"] = double(file.size());
}

void BM_ReadGrid(benchmark::State& state) { Read(state, GridFile(int(state.range(0)))); }
BENCHMARK(BM_ReadGrid)->Arg(40)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_ReadPile(benchmark::State& state) { Read(state, PileFile(int(state.range(0)))); }
BENCHMARK(BM_ReadPile)->Arg(2000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
