// Contact reports of one body and the pair test of two bodies.
#include "physics3d/contactreport3d.h"

#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"

namespace zyr {
namespace {

// Lives across steps and worlds; freed at exit.
class ContactReportList {
 public:
  ~ContactReportList() { Clear(); }

  // The list owns its reports. Clearing deletes them, which ends the life of each pointer handed
  // out by Current, and the position must return to 0 for the next body.
  void Clear() {
    for (int i = 0; i < reports.size(); ++i) delete reports[i];
    reports.clear();
    readPosition = 0;
  }
  void Add(ContactReport* report) { reports.push_back(report); }
  bool IsEmpty() const { return reports.size() == 0; }
  const ContactReport* Current() const { return readPosition < reports.size() ? reports[readPosition] : nullptr; }
  // The last report stays current.
  bool Next() {
    // With three reports the position goes 0, 1, 2 and then stays. An empty list compares 0 with
    // -1 and also returns false.
    if (readPosition >= reports.size() - 1) return false;
    ++readPosition;
    return true;
  }

 private:
  btAlignedObjectArray<ContactReport*> reports;
  int32_t readPosition = 0;
};

ContactReportList contactReports3D;

class MyContactResultCallback : public btCollisionWorld::ContactResultCallback {
 public:
  static constexpr btScalar kDistanceThreshold = 0.05f;

  // Bullet reports points up to the threshold apart; the pair test finds no others.
  MyContactResultCallback() { m_closestDistanceThreshold = kDistanceThreshold; }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Distance is negative when the shapes overlap, so -0.01 and 0.05 pass and 0.06 does not. Each
    // passing point overwrites the one before: the last one is kept, not the deepest.
    if (distanceThreshold >= cp.getDistance()) {
      found = true;
      point = cp;
    }
    return 1;
  }

  btManifoldPoint point;
  bool found = false;
  btScalar distanceThreshold = kDistanceThreshold;
};

}  // namespace

bool CollectContactReports3D(const btRigidBody* body) {
  // Cleared before the search, so a body without new contacts leaves an empty list and not the
  // previous body's reports.
  contactReports3D.Clear();
  const int32_t objectA = GetBodyObjectID3D(body);
  btDispatcher* dispatcher = GetCurrentDynamicsWorld3D()->getDispatcher();
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* other;
    // Bullet may store the body on either side of a manifold, so both are tried. Manifolds between
    // two other bodies are skipped.
    if (manifold->getBody0() == body)
      other = manifold->getBody1();
    else if (manifold->getBody1() == body)
      other = manifold->getBody0();
    else
      continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Lifetime grows while a point persists, so a lasting touch is not reported again. The
      // report copies the point because Bullet reuses its manifolds in later steps.
      if (point.getLifeTime() == 1) contactReports3D.Add(new ContactReport(point, objectA, GetBodyObjectID3D(other)));
    }
  }
  return !contactReports3D.IsEmpty();
}

const ContactReport* GetCurrentContactReport3D() { return contactReports3D.Current(); }

bool NextContactReport3D() { return contactReports3D.Next(); }

bool GetBodiesContactPoint3D(const btRigidBody* bodyA, const btRigidBody* bodyB, btVector3& position) {
  // Stand-alone collision objects borrow each body's transform and shape, so the bodies themselves
  // are not touched by the test. They do not own the shapes, which outlive them.
  btCollisionObject a;
  a.setWorldTransform(bodyA->getWorldTransform());
  a.setCollisionShape(const_cast<btCollisionShape*>(bodyA->getCollisionShape()));
  btCollisionObject b;
  b.setWorldTransform(bodyB->getWorldTransform());
  b.setCollisionShape(const_cast<btCollisionShape*>(bodyB->getCollisionShape()));
  MyContactResultCallback callback;
  GetCurrentDynamicsWorld3D()->contactPairTest(&a, &b, callback);
  // The output position is assigned only on success.
  if (!callback.found) return false;
  position = callback.point.getPositionWorldOnA();
  return true;
}

}  // namespace zyr
