// The ray cast over every object against Bullet's collision world holding the same meshes,
// moved, turned and scaled alike: the same hit or miss, object and hit point for random rays.
#include <random>
#include <vector>

#include "bullet_scene.h"
#include "object_fixture.h"
#include "triangle_objects.h"

namespace {

using scene3dtest::Objects;
using scene3dtest::Triangle;
using zyr::ZYRVector;

// count triangles of sides up to 2 scattered in a box of half-size 3 around the origin.
std::vector<Triangle> LocalSoup(uint32_t count, std::mt19937& random) {
  std::vector<Triangle> triangles = scene3dtest::RandomTriangles(count, random(), 6, 6);
  for (Triangle& t : triangles)
    for (ZYRVector& p : t) p = ZYRVector(p.x - 3, p.y - 3, p.z - 3);
  return triangles;
}

TEST_F(Objects, RayCastsOverAllObjectsAgreeWithBullet) {
  std::mt19937 random(60);
  std::uniform_real_distribution<float> place(-15, 15), angle(0, 360), size(0.5f, 2), reach(-25, 25);
  scene3dtest::BulletScene bullet;
  for (int i = 0; i < 12; ++i) {
    const std::vector<Triangle> triangles = LocalSoup(150, random);
    const uint32_t id = scene3dtest::CreateTriangleObject(triangles);
    const ZYRVector position(place(random), place(random), place(random));
    // Every third object is scaled alike on all axes, the others each axis its own way.
    const float s = size(random);
    const ZYRVector scale = i % 3 ? ZYRVector(size(random), size(random), size(random)) : ZYRVector(s, s, s);
    zyr::SetObjectPosition(id, position.x, position.y, position.z);
    zyr::SetObjectRotation(id, angle(random), angle(random), angle(random));
    zyr::SetObjectScale(id, scale.x, scale.y, scale.z);
    const zyr::ZYRQuaternion rotation(zyr::GetObjectQuatW(id), zyr::GetObjectQuatX(id), zyr::GetObjectQuatY(id),
                                      zyr::GetObjectQuatZ(id));
    bullet.Add(triangles, id, position, rotation, scale);
  }

  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    const ZYRVector from(reach(random), reach(random), reach(random)), to(reach(random), reach(random), reach(random));
    btVector3 point;
    const uint32_t expected = bullet.RayTest(from, to, point);
    const uint32_t hit = zyr::ObjectRayCast(0, from.x, from.y, from.z, to.x, to.y, to.z);
    ASSERT_EQ(hit, expected) << "ray " << i;
    if (!hit) continue;
    ++hits;
    // Ours is pushed off the surface by 0.0001 and a 0.00001 share of each coordinate.
    EXPECT_NEAR(zyr::GetObjectRayCastX(0), point.x(), 1e-3f) << "ray " << i;
    EXPECT_NEAR(zyr::GetObjectRayCastY(0), point.y(), 1e-3f) << "ray " << i;
    EXPECT_NEAR(zyr::GetObjectRayCastZ(0), point.z(), 1e-3f) << "ray " << i;
  }
  EXPECT_GT(hits, 150);
}

}  // namespace
