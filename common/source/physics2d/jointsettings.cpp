// The 2D joint setters, dispatching on the joint's kind, and the joint queries.
#include <algorithm>
#include <cmath>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "physics2d/finitevalues.h"
#include "physics2d/joints2d.h"
#include "physics2d/physicsunits.h"
#include "zyr.h"

namespace zyr {
namespace {

// Puts the ID straight after the message, so each text has to end the way it should read before a
// number.
void ReportKind(const char* message, uint32_t jointID) {
  ReportMessage("Error", __FILE__, __LINE__, "%s%d", message, int(jointID));
}

// The reactions are over the last frame's time.
float InverseFrameTime() { return GetFrameTime() > 0 ? 1 / GetFrameTime() : 0; }

}  // namespace

// Takes the ratio before the frequency, while SetJointSoftness takes them the other way round; the
// call below swaps them.
void SetJointDamping(uint32_t jointID, float dampingRatio, float frequency) {
  b2Joint* joint = FindJoint(jointID);
  if (!joint) return;
  // With a limit of infinity, a ratio can fail only by not being finite, while the frequency is
  // bounded too. std::max keeps the worse of the two results.
  const WorldFit fit = std::max(FitWorld({dampingRatio}, INFINITY), FitWorld({frequency}, kWorldLengthLimit));
  if (!WorldValues(fit, "set joint damping for joint ", jointID)) return;
  switch (joint->GetType()) {
    case e_distanceJoint:
    case e_wheelJoint:
    case e_weldJoint:
    // Only recorded here: the joint gets its new stiffness and damping at the next
    // ApplyJointSoftness.
    case e_mouseJoint: SetJointSoftness(joint, frequency, dampingRatio); break;
    default: ReportKind("Attempted to set joint damping ratio on a joint that doesn't support it, JointIndex:", jointID); break;
  }
}

void SetJointLimitOff(uint32_t jointID) {
  b2Joint* joint = FindJoint(jointID);
  if (!joint) return;
  // The casts are static, so each case may cast only to the class its type names. A type without
  // limits is reported and left alone.
  switch (joint->GetType()) {
    case e_revoluteJoint: static_cast<b2RevoluteJoint*>(joint)->EnableLimit(false); break;
    case e_prismaticJoint: static_cast<b2PrismaticJoint*>(joint)->EnableLimit(false); break;
    default: ReportKind("Attempted to remove joint limit on a joint that doesn't support limits ID:", jointID); break;
  }
}

// Radians for a revolute joint, world units for a prismatic one.
void SetJointLimitOn(uint32_t jointID, float lower, float upper) {
  b2Joint* joint = FindJoint(jointID);
  // Tested before the order of the limits, so a NaN is reported as not finite and not as a wrong
  // order.
  if (!joint || !FiniteValues({lower, upper}, "set joint limit for joint ", jointID)) return;
  const b2JointType type = joint->GetType();
  if (type != e_revoluteJoint && type != e_prismaticJoint) {
    ReportKind("Attempted to set joint limit on a joint that doesn't support limits ID:", jointID);
    return;
  }
  // Equal limits are allowed and hold the joint at that one value.
  if (!(lower <= upper)) {  // the library asserts on it
    ReportKind("Failed to set joint limit, the lower limit must not be above the upper limit ID:", jointID);
    return;
  }
  if (type == e_revoluteJoint) {
    static_cast<b2RevoluteJoint*>(joint)->EnableLimit(true);
    static_cast<b2RevoluteJoint*>(joint)->SetLimits(lower, upper);
  } else {
    static_cast<b2PrismaticJoint*>(joint)->EnableLimit(true);
    // The limits go to the joint as given, in world units; they are not scaled by PhysicsScale as
    // a rope's length is.
    static_cast<b2PrismaticJoint*>(joint)->SetLimits(lower, upper);
  }
}

void SetJointMotorOff(uint32_t jointID) {
  b2Joint* joint = FindJoint(jointID);
  if (!joint) return;
  // Three kinds have motors but only two have limits here: a wheel joint is accepted by the motor
  // setters and refused by the limit setters.
  switch (joint->GetType()) {
    case e_revoluteJoint: static_cast<b2RevoluteJoint*>(joint)->EnableMotor(false); break;
    case e_prismaticJoint: static_cast<b2PrismaticJoint*>(joint)->EnableMotor(false); break;
    case e_wheelJoint: static_cast<b2WheelJoint*>(joint)->EnableMotor(false); break;
    default: ReportKind("Attempted to remove joint motor on a joint that doesn't support motors ID:", jointID); break;
  }
}

// The meaning of the numbers follows the joint: radians per second and a torque for revolute and
// wheel joints, world units per second and a force for prismatic ones. A negative speed runs the
// motor the other way.
void SetJointMotorOn(uint32_t jointID, float speed, float maxForce) {
  b2Joint* joint = FindJoint(jointID);
  if (!joint) return;
  // Both values are checked before the switch, so a refused call leaves the motor as it was.
  const WorldFit fit = std::max(FitWorld({speed}, kWorldLengthLimit), FitWorld({maxForce}, kWorldMassLimit));
  if (!WorldValues(fit, "set joint motor for joint ", jointID)) return;
  switch (joint->GetType()) {
    case e_revoluteJoint: {
      b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(joint);
      revolute->EnableMotor(true);
      revolute->SetMaxMotorTorque(maxForce);
      revolute->SetMotorSpeed(speed);
      break;
    }
    case e_wheelJoint: {
      b2WheelJoint* wheel = static_cast<b2WheelJoint*>(joint);
      wheel->EnableMotor(true);
      wheel->SetMaxMotorTorque(maxForce);
      wheel->SetMotorSpeed(speed);
      break;
    }
    case e_prismaticJoint: {
      b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(joint);
      prismatic->EnableMotor(true);
      prismatic->SetMaxMotorForce(maxForce);
      prismatic->SetMotorSpeed(speed);
      break;
    }
    default: ReportKind("Attempted to set joint motor on a joint that doesn't support motors, ID:", jointID); break;
  }
}

void SetJointMouseMaxForce(uint32_t jointID, float maxForce) {
  b2Joint* joint = FindJoint(jointID);
  if (!joint) return;
  // The kind is tested before the value, so a wrong joint is reported as such even when the force
  // is bad too.
  if (joint->GetType() != e_mouseJoint) return ReportKind("Attempted to set mouse max force on a non-mouse joint ID:", jointID);
  if (MouseMaxForceValid(maxForce, "Failed to set mouse max force, the maximum force must be a finite number of 0 or more"))
    static_cast<b2MouseJoint*>(joint)->SetMaxForce(maxForce);
}

void SetJointMouseTarget(uint32_t jointID, float x, float y) {
  b2Joint* joint = FindJoint(jointID);
  if (!joint) return;
  if (joint->GetType() != e_mouseJoint) return ReportKind("Attempted to set mouse target on a non-mouse joint ID:", jointID);
  constexpr const char* kNotFinite = "Failed to set mouse target, the target must be finite numbers";
  // Checked in virtual units before the conversion. A refused target leaves the old one in force.
  if (WorldValues(FitVirtual({{x, y}}, kWorldLengthLimit), "set mouse target", kNotFinite))
    static_cast<b2MouseJoint*>(joint)->SetTarget(ToPhysics(x, y));
}

// Asks the registry directly, because FindJoint would report a missing joint as an error.
int GetJointExists(uint32_t jointID) { return physicsJoint2DRegistry.GetItem(jointID) ? 1 : 0; }

float GetJointReactionForceX(uint32_t jointID) {
  const b2Joint* joint = FindJoint(jointID);
  return joint ? ToVirtualX(joint->GetReactionForce(InverseFrameTime()).x) : 0;
}

float GetJointReactionForceY(uint32_t jointID) {
  const b2Joint* joint = FindJoint(jointID);
  return joint ? ToVirtualY(joint->GetReactionForce(InverseFrameTime()).y) : 0;
}

// Unlike the two forces, the torque is returned in the world's own units.
float GetJointReactionTorque(uint32_t jointID) {
  const b2Joint* joint = FindJoint(jointID);
  return joint ? joint->GetReactionTorque(InverseFrameTime()) : 0;
}

}  // namespace zyr
