#include "physics2d/joints2d.h"

#include <bit>
#include <initializer_list>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "physics2d/physicsworld2d.h"

namespace zyr {
namespace {

// The spring of a soft joint, by joint ID. The conversion to stiffness and damping also reads the
// bodies' masses (or inertias), which it keeps: while those and the spring stay the same, the joint
// already holds the result.
struct JointSoftness {
  b2Joint* joint;
  float frequency;
  float dampingRatio;
  bool applied;
  uint32_t massBitsA, massBitsB;
};
cIdRegistry<JointSoftness> g_softness(1024);

uint32_t IdOf(const b2Joint* joint) { return uint32_t(const_cast<b2Joint*>(joint)->GetUserData().pointer); }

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

void SetJointSoftness(b2Joint* joint, float frequency, float dampingRatio) {
  const uint32_t id = IdOf(joint);
  JointSoftness* softness = g_softness.GetItem(id);
  if (!softness) {
    softness = new JointSoftness{joint, 0, 0, false, 0, 0};
    g_softness.AddItem(softness, id);
  }
  softness->frequency = frequency;
  softness->dampingRatio = dampingRatio;
  softness->applied = false;
}

void ApplyJointSoftness() {
  for (JointSoftness* s = g_softness.GetFirst(); s; s = g_softness.GetNext()) {
    b2Joint* joint = s->joint;
    const b2Body* a = joint->GetBodyA();
    const b2Body* b = joint->GetBodyB();
    const b2JointType type = joint->GetType();
    const bool angular = type == e_weldJoint;
    const uint32_t massBitsA = std::bit_cast<uint32_t>(angular ? a->GetInertia() : a->GetMass());
    const uint32_t massBitsB = std::bit_cast<uint32_t>(angular ? b->GetInertia() : b->GetMass());
    if (s->applied && massBitsA == s->massBitsA && massBitsB == s->massBitsB) continue;
    s->applied = true;
    s->massBitsA = massBitsA;
    s->massBitsB = massBitsB;
    float stiffness = 0, damping = 0;
    if (angular) {
      b2AngularStiffness(stiffness, damping, s->frequency, s->dampingRatio, a, b);
    } else {
      b2LinearStiffness(stiffness, damping, s->frequency, s->dampingRatio, a, b);
    }
    switch (type) {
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
          break;
        }
      }
    }
    gear = next;
  }
}

void Reset2DJoints() {
  physicsJoint2DRegistry.ClearAll();
  for (JointSoftness* s = g_softness.GetFirst(); s; s = g_softness.GetNext()) delete s;
  g_softness.ClearAll();
}

}  // namespace zyr
