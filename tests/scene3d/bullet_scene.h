// Bullet's collision world holding the same triangle meshes as a set of 3D objects, moved,
// turned and scaled alike: the peer of the object ray casts in their tests and benchmark.
#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <memory>
#include <vector>

#include "core/zyrquaternion.h"
#include "triangle_sets.h"

namespace scene3dtest {

// Bullet's scene: each object a scaled BVH mesh shape with the object's transform.
class BulletScene {
 public:
  BulletScene() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {}
  ~BulletScene() {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  void Add(const std::vector<Triangle>& triangles, uint32_t id, const zyr::ZYRVector& position,
           const zyr::ZYRQuaternion& rotation, const zyr::ZYRVector& scale) {
    // Bullet's triangles turn the other way: its front is (P1 - P0) x (P2 - P0).
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (const Triangle& t : triangles) {
      mesh->addTriangle(btVector3(t[0].x, t[0].y, t[0].z), btVector3(t[2].x, t[2].y, t[2].z),
                        btVector3(t[1].x, t[1].y, t[1].z));
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(shape.get(), btVector3(scale.x, scale.y, scale.z));
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(scaled.get());
    object->setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                          btVector3(position.x, position.y, position.z)));
    object->setUserIndex(int(id));
    world_.addCollisionObject(object.get());
    meshes_.push_back(std::move(mesh));
    shapes_.push_back(std::move(shape));
    scaledShapes_.push_back(std::move(scaled));
    objects_.push_back(std::move(object));
  }

  // The closest front-side hit: the object's ID (0 for none) and the point.
  uint32_t RayTest(const zyr::ZYRVector& from, const zyr::ZYRVector& to, btVector3& point) {
    const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    btCollisionWorld::ClosestRayResultCallback closest(a, b);
    closest.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world_.rayTest(a, b, closest);
    if (!closest.hasHit()) return 0;
    point = closest.m_hitPointWorld;
    return uint32_t(closest.m_collisionObject->getUserIndex());
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
  std::vector<std::unique_ptr<btBvhTriangleMeshShape>> shapes_;
  std::vector<std::unique_ptr<btScaledBvhTriangleMeshShape>> scaledShapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace scene3dtest
