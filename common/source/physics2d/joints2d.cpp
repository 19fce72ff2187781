#include "physics2d/joints2d.h"

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "physics2d/physicsworld2d.h"

namespace zyr {
namespace {

// The spring of a soft joint. Its stiffness and damping follow from it and the bodies' masses (or
// inertias): they are computed again only after a spring changed or a body of the world changed its
// mass. The springs are packed, since such a change walks them all; a joint finds its own through
// its ID.
struct JointSoftness {
  b2Joint* joint;
  float frequency;
  float dampingRatio;
};
std::vector<JointSoftness> g_softness;
std::unordered_map<uint32_t, size_t> g_softnessIndex;
bool g_springsChanged = false;
uint32_t g_massChangesApplied = 0;  // the world's count of mass changes when the springs were applied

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
  if (added) g_softness.push_back({joint, 0, 0});
  g_softness[found->second].frequency = frequency;
  g_softness[found->second].dampingRatio = dampingRatio;
  g_springsChanged = true;
}

void ApplyJointSoftness() {
  const uint32_t massChanges = g_pPhysicsWorld->GetMassChanges();
  if (!g_springsChanged && massChanges == g_massChangesApplied) return;
  g_springsChanged = false;
  g_massChangesApplied = massChanges;
  for (const JointSoftness& s : g_softness) {
    b2Joint* joint = s.joint;
    const b2Body* a = joint->GetBodyA();
    const b2Body* b = joint->GetBodyB();
    float stiffness = 0, damping = 0;
    if (joint->GetType() == e_weldJoint) {  // a weld joint's spring turns
      b2AngularStiffness(stiffness, damping, s.frequency, s.dampingRatio, a, b);
    } else {
      b2LinearStiffness(stiffness, damping, s.frequency, s.dampingRatio, a, b);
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
