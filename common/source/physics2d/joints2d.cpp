/*
 * Keeps joints findable by ID and keeps their springs matched to the bodies' masses. Registration
 * writes the ID into the joint's user data, and the later steps find the registry entry and the
 * spring record from there. Setting a spring only records it; ApplyJointSoftness turns the records
 * into stiffness and damping when a spring or a mass has changed. Destruction runs in a fixed
 * order: gears over a joint first, then its ID and spring, then the joint itself.
 */
#include "physics2d/joints2d.h"

#include <initializer_list>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "physics2d/physicsworld2d.h"

namespace zyr {
namespace {

// The spring of a soft joint, by joint ID. Its stiffness and damping follow from it and the bodies'
// masses (or inertias): they are computed again only after a spring changed or a body of the world
// changed its mass.
struct JointSoftness {
  // Not owned; the world frees the joint, so this record has to go first or at the same time.
  b2Joint* joint;
  float frequency;
  float dampingRatio;
};
// Owns its records: ForgetJoint and Reset2DJoints delete them.
cIdRegistry<JointSoftness> g_softness(1024);
bool g_springsChanged = false;
uint32_t g_massChangesApplied = 0;  // the world's count of mass changes when the springs were applied

uint32_t IdOf(const b2Joint* joint) { return uint32_t(const_cast<b2Joint*>(joint)->GetUserData().pointer); }

// An entry is dropped only if it still points to this joint, so a joint that was never registered,
// or whose ID now names another, takes nothing away from others.
void ForgetJoint(b2Joint* joint) {
  const uint32_t id = IdOf(joint);
  if (physicsJoint2DRegistry.GetItem(id) == joint) physicsJoint2DRegistry.RemoveItem(id);
  if (JointSoftness* softness = g_softness.GetItem(id); softness && softness->joint == joint) delete g_softness.RemoveItem(id);
}

bool UsesJoint(b2Joint* gear, const b2Joint* joint) {
  if (gear->GetType() != e_gearJoint) return false;
  b2GearJoint* g = static_cast<b2GearJoint*>(gear);
  return g->GetJoint1() == joint || g->GetJoint2() == joint;
}

void DestroyGearsUsing(const b2Joint* joint) {
  for (b2Joint* gear = g_pPhysicsWorld->GetJointList(); gear;) {
    // Read before the gear can be freed, since its link goes with it.
    b2Joint* next = gear->GetNext();
    if (UsesJoint(gear, joint)) {
      ForgetJoint(gear);
      g_pPhysicsWorld->DestroyJoint(gear);
    }
    gear = next;
  }
}

}  // namespace

b2Joint* FindJoint(uint32_t jointID) {
  b2Joint* joint = physicsJoint2DRegistry.GetItem(jointID);
  if (!joint) ReportMessage("Error", __FILE__, __LINE__, "Joint %d does not exist", int(jointID));
  return joint;
}

void RegisterJoint(b2Joint* joint, uint32_t jointID) {
  // Has to come before the switch: SetJointSoftness finds the spring record through this ID.
  joint->GetUserData().pointer = jointID;
  physicsJoint2DRegistry.AddItem(joint, jointID);
  switch (joint->GetType()) {
    case e_distanceJoint:
    case e_weldJoint: SetJointSoftness(joint, 0, 0); break;
    case e_wheelJoint: SetJointSoftness(joint, 2.0f, 0.7f); break;
    case e_mouseJoint: SetJointSoftness(joint, 5.0f, 0.7f); break;
    default: break;
  }
}

// Creates the record on first use and changes it afterwards. The joint itself is untouched until
// ApplyJointSoftness runs.
void SetJointSoftness(b2Joint* joint, float frequency, float dampingRatio) {
  const uint32_t id = IdOf(joint);
  JointSoftness* softness = g_softness.GetItem(id);
  if (!softness) {
    softness = new JointSoftness{joint, 0, 0};
    g_softness.AddItem(softness, id);
  }
  softness->frequency = frequency;
  softness->dampingRatio = dampingRatio;
  g_springsChanged = true;
}

void ApplyJointSoftness() {
  const uint32_t massChanges = g_pPhysicsWorld->GetMassChanges();
  // Nothing to do while springs and masses are as last applied, which spares the walk over all
  // soft joints.
  if (!g_springsChanged && massChanges == g_massChangesApplied) return;
  g_springsChanged = false;
  g_massChangesApplied = massChanges;
  for (JointSoftness* s = g_softness.GetFirst(); s; s = g_softness.GetNext()) {
    b2Joint* joint = s->joint;
    const b2Body* a = joint->GetBodyA();
    const b2Body* b = joint->GetBodyB();
    float stiffness = 0, damping = 0;
    if (joint->GetType() == e_weldJoint) {  // a weld joint's spring turns
      b2AngularStiffness(stiffness, damping, s->frequency, s->dampingRatio, a, b);
    } else {
      // With masses 2 and 2 the effective mass is 1. At 2 Hz and 0.7 that gives a stiffness of
      // about 158 and a damping of about 17.6; a frequency of 0 gives 0 for both.
      b2LinearStiffness(stiffness, damping, s->frequency, s->dampingRatio, a, b);
    }
    switch (joint->GetType()) {
      case e_distanceJoint:
        static_cast<b2DistanceJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2DistanceJoint*>(joint)->SetDamping(damping);
        break;
      case e_wheelJoint:
        static_cast<b2WheelJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(joint)->SetDamping(damping);
        break;
      case e_weldJoint:
        static_cast<b2WeldJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(joint)->SetDamping(damping);
        break;
      case e_mouseJoint:
        static_cast<b2MouseJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2MouseJoint*>(joint)->SetDamping(damping);
        break;
      default: break;
    }
  }
}

void RemoveJointID(b2Joint* joint) { ForgetJoint(joint); }

void DestroyJoint2D(b2Joint* joint) {
  // Gears go while the joint they point to is still alive, and ForgetJoint reads the user data
  // before the world frees it.
  DestroyGearsUsing(joint);
  ForgetJoint(joint);
  g_pPhysicsWorld->DestroyJoint(joint);
}

void DestroyGearJointsOnBody(b2Body* body) {
  for (b2Joint* gear = g_pPhysicsWorld->GetJointList(); gear;) {
    b2Joint* next = gear->GetNext();
    if (gear->GetType() == e_gearJoint) {
      b2GearJoint* g = static_cast<b2GearJoint*>(gear);
      for (b2Joint* joint : {g->GetJoint1(), g->GetJoint2()}) {
        if (joint->GetBodyA() == body || joint->GetBodyB() == body) {
          ForgetJoint(gear);
          g_pPhysicsWorld->DestroyJoint(gear);
          // The gear is gone, so its second joint must not be looked at through it.
          break;
        }
      }
    }
    gear = next;
  }
}

void Reset2DJoints() {
  physicsJoint2DRegistry.ClearAll();
  // Only the spring records are freed here; the joints belonged to the world.
  for (JointSoftness* s = g_softness.GetFirst(); s; s = g_softness.GetNext()) delete s;
  g_softness.ClearAll();
}

}  // namespace zyr
