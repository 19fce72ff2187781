#include "physics2d/joints2d.h"

#include <bit>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "physics2d/physicsworld2d.h"

namespace zyr {
namespace {

// The spring of a soft joint. The conversion to stiffness and damping also reads the bodies'
// masses (or inertias), which it keeps: while those and the spring stay the same, the joint already
// holds the result. The springs are packed with what that test reads, since each step walks them
// all; a joint finds its own through its ID.
struct JointSoftness {
  b2Joint* joint;
  const b2Body* bodyA;
  const b2Body* bodyB;
  float frequency;
  float dampingRatio;
  uint32_t massBitsA, massBitsB;
  bool angular;  // a weld joint's spring turns: it reads inertias
  bool applied;
};
std::vector<JointSoftness> g_softness;
std::unordered_map<uint32_t, size_t> g_softnessIndex;

uint32_t IdOf(const b2Joint* joint) { return uint32_t(const_cast<b2Joint*>(joint)->GetUserData().pointer); }

void ForgetJoint(b2Joint* joint) {
  const uint32_t id = IdOf(joint);
  if (physicsJoint2DRegistry.GetItem(id) == joint) physicsJoint2DRegistry.RemoveItem(id);
  const auto found = g_softnessIndex.find(id);
  if (found == g_softnessIndex.end() || g_softness[found->second].joint != joint) return;
  // The last spring takes the place of the one that goes.
  const size_t index = found->second;
  g_softnessIndex.erase(found);
  if (index + 1 != g_softness.size()) {
    g_softness[index] = g_softness.back();
    g_softnessIndex[IdOf(g_softness[index].joint)] = index;
  }
  g_softness.pop_back();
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
  const auto [found, added] = g_softnessIndex.try_emplace(IdOf(joint), g_softness.size());
  if (added) g_softness.push_back({joint, joint->GetBodyA(), joint->GetBodyB(), 0, 0, 0, 0, joint->GetType() == e_weldJoint, false});
  JointSoftness& softness = g_softness[found->second];
  softness.frequency = frequency;
  softness.dampingRatio = dampingRatio;
  softness.applied = false;
}

void ApplyJointSoftness() {
  for (JointSoftness& s : g_softness) {
    const b2Body* a = s.bodyA;
    const b2Body* b = s.bodyB;
    const uint32_t massBitsA = std::bit_cast<uint32_t>(s.angular ? a->GetInertia() : a->GetMass());
    const uint32_t massBitsB = std::bit_cast<uint32_t>(s.angular ? b->GetInertia() : b->GetMass());
    if (s.applied && massBitsA == s.massBitsA && massBitsB == s.massBitsB) continue;
    s.applied = true;
    s.massBitsA = massBitsA;
    s.massBitsB = massBitsB;
    float stiffness = 0, damping = 0;
    if (s.angular) {
      b2AngularStiffness(stiffness, damping, s.frequency, s.dampingRatio, a, b);
    } else {
      b2LinearStiffness(stiffness, damping, s.frequency, s.dampingRatio, a, b);
    }
    b2Joint* joint = s.joint;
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
  g_softness.clear();
  g_softnessIndex.clear();
}

}  // namespace zyr
