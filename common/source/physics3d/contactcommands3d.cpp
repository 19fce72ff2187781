// The contact commands: walking a body's new contact points and testing two bodies.
#include "core/zyrstring.h"
#include "physics3d/contactreport3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The current report, or null after "<command>: No Contact Exists".
const ContactReport* CurrentReport(const char* command) {
  // The report belongs to the contact list and is freed by the next collection, so callers read it
  // at once and do not keep it.
  const ContactReport* report = GetCurrentContactReport3D();
  if (!report) Report3DPhysicsError(command, "No Contact Exists");
  return report;
}

// Axis is 0, 1 or 2 for x, y or z. A result of 0 can be a real coordinate as well as a failure.
float ContactCoordinate(int axis, const char* command) {
  if (!Check3DPhysicsWorld()) return 0;
  const ContactReport* report = CurrentReport(command);
  return report ? report->GetPosition()[axis] : 0;
}

// The body of the object after "<command>: Object <which> ID Is Not Valid" or "... does not have
// a Physics body" checks; null on failure.
const btRigidBody* FindPairBody(uint32_t objID, const char* which) {
  constexpr const char* kCommand = "GetObjects3DPhysicsContactPositionVector";
  ZYRString message;
  if (!GetObjectExists(objID)) {
    message.Format("Object %s ID Is Not Valid", which);
    Report3DPhysicsError(kCommand, message.GetStr());
    return nullptr;
  }
  const btRigidBody* body = Find3DPhysicsBody(objID);
  if (!body) {
    message.Format("Object %s does not have a Physics body", which);
    Report3DPhysicsError(kCommand, message.GetStr());
  }
  return body;
}

}  // namespace

// Collecting also puts the walk back at the first report. When the body lookup fails nothing is
// collected, so the reports of the previous body stay current.
int GetObject3DPhysicsFirstContact(uint32_t objID) {
  const btRigidBody* body = Find3DPhysicsBodyForCommand(objID, "GetObject3DPhysicsFirstContact");
  return body && CollectContactReports3D(body) ? 1 : 0;
}

// After 0 the last report is still readable, so a program reads a contact first and then asks for
// the next one.
int GetObject3DPhysicsNextContact() {
  if (!Check3DPhysicsWorld()) return 0;
  return NextContactReport3D() ? 1 : 0;
}

float GetObject3DPhysicsContactX() { return ContactCoordinate(0, "GetObject3DPhysicsContactX"); }
float GetObject3DPhysicsContactY() { return ContactCoordinate(1, "GetObject3DPhysicsContactY"); }
float GetObject3DPhysicsContactZ() { return ContactCoordinate(2, "GetObject3DPhysicsContactZ"); }

int GetObject3DPhysicsContactVector(uint32_t outPosVec3) {
  constexpr const char* kCommand = "GetObject3DPhysicsContactVector";
  // The world comes first because its scale is needed below. After a failed check the output
  // vector keeps its old value.
  if (!Check3DPhysicsWorld() || !Check3DPhysicsVectorID(outPosVec3, "GetObject3DPhysicsContactVector: Vector ID not valid"))
    return 0;
  const ContactReport* report = CurrentReport(kCommand);
  if (!report) return 0;
  // Reports hold physics units. With a scale of 10, a point at (1, 2, 0) is written as (10, 20,
  // 0).
  SetVector3Value(outPosVec3, report->GetPosition() * GetCurrent3DPhysicsWorld()->GetScale());
  return 1;
}

// 0 means no world. -1 means either no current report or a contact whose other side is not a 3D
// object, and neither case raises an error here.
int GetObject3DPhysicsContactObjectB() {
  if (!Check3DPhysicsWorld()) return 0;
  const ContactReport* report = GetCurrentContactReport3D();
  return report ? report->GetObjectB() : -1;
}

// Tests the pair afresh and leaves the collected reports alone, so it can be called in the middle
// of a contact walk. Object A is checked in full before B, so two bad IDs give only A's message.
int GetObjects3DPhysicsContactPositionVector(uint32_t objA, uint32_t objB, uint32_t outPosVec3) {
  if (!Check3DPhysicsWorld()) return 0;
  const btRigidBody* bodyA = FindPairBody(objA, "A");
  if (!bodyA) return 0;
  const btRigidBody* bodyB = FindPairBody(objB, "B");
  if (!bodyB ||
      !Check3DPhysicsVectorID(outPosVec3, "GetObjects3DPhysicsContactPositionVector: positionVec3 ID not valid"))
    return 0;
  btVector3 position;
  // No contact is an ordinary result: 0 without a message, and the output vector is not written.
  if (!GetBodiesContactPoint3D(bodyA, bodyB, position)) return 0;
  SetVector3Value(outPosVec3, position * GetCurrent3DPhysicsWorld()->GetScale());
  return 1;
}

}  // namespace zyr
