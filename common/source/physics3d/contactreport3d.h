// Contact reports: the new contact points of one body from the world's latest collision pass,
// kept in a list that the program walks until it asks for another body's contacts.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace zyr {

class alignas(16) ContactReport {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  ContactReport(const btManifoldPoint& point, int32_t objectA, int32_t objectB)
      : point(point), objectA(objectA), objectB(objectB) {}
  virtual ~ContactReport() = default;

  // World position on the manifold's second object, physics units.
  const btVector3& GetPosition() const { return point.getPositionWorldOnB(); }
  int32_t GetObjectA() const { return objectA; }
  // -1 when the other collision object is not a body of a 3D object.
  int32_t GetObjectB() const { return objectB; }

 private:
  btManifoldPoint point;
  int32_t objectA;
  int32_t objectB;
};

// Replaces the reports with the body's points of lifetime 1; true when there is one at least.
bool CollectContactReports3D(const btRigidBody* body);
// The current report, or null.
const ContactReport* GetCurrentContactReport3D();
// Makes the next report current when there is one.
bool NextContactReport3D();

// Bullet's pair test of the two bodies' shapes at their current places; the kept point's world
// position on body A, physics units, when they touch within 0.05.
bool GetBodiesContactPoint3D(const btRigidBody* bodyA, const btRigidBody* bodyB, btVector3& position);

}  // namespace zyr
