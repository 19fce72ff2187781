// Motors and limits of hinge, slider and cone-twist joints. Lengths, forces, impulses and
// velocities are divided by the world's scale; limit angles are in degrees.
#include "core/degrees.h"
#include "physics3d/joint3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The joint's constraint when the world and joint exist and the joint is of the kind; otherwise
// null after the failing check's message (kindMessage for a wrong kind).
template <class T>
T* FindJoint(uint32_t jointID, const char* command, JointKind3D kind, const char* kindMessage) {
  // The checks run from general to specific: world, joint, kind. Only the first that fails
  // reports, and the commands simply do nothing on null.
  if (!Check3DPhysicsWorld()) return nullptr;
  const Joint* joint = Find3DPhysicsJointForCommand(jointID, command);
  if (!joint) return nullptr;
  // This comparison is what makes the cast below valid. The kind recorded at registration is
  // compared, not Bullet's own constraint type.
  if (joint->GetKind() != kind) {
    Error(kindMessage);
    return nullptr;
  }
  // The joint still owns the constraint, so callers only configure it.
  return static_cast<T*>(joint->GetConstraint());
}

// This wrapper and the two below tie a Bullet class to its kind in one place, so that a command
// cannot ask for one and cast to the other.
btHingeConstraint* FindHinge(uint32_t jointID, const char* command, const char* kindMessage) {
  return FindJoint<btHingeConstraint>(jointID, command, JointKind3D::Hinge, kindMessage);
}

btSliderConstraint* FindSlider(uint32_t jointID, const char* command, const char* kindMessage) {
  return FindJoint<btSliderConstraint>(jointID, command, JointKind3D::Slider, kindMessage);
}

btConeTwistConstraint* FindConeTwist(uint32_t jointID, const char* command, const char* kindMessage) {
  return FindJoint<btConeTwistConstraint>(jointID, command, JointKind3D::ConeTwist, kindMessage);
}

}  // namespace

// Any value other than 0 turns the motor on, negative ones included, unlike the enabling of a
// joint, which needs a value above 0.
void Set3DPhysicsHingeJointMotorIsEnabled(uint32_t jointID, int enabled) {
  if (auto* hinge = FindHinge(jointID, "Set3DPhysicsHingeJointMotorIsEnabled",
                              "Set3DPhysicsHingeJointMotorIsEnabled: Joint is not a hinge joint"))
    hinge->enableMotor(enabled != 0);
}

// With a scale of 10, an impulse of 50 reaches Bullet as 5.
void Set3DPhysicsHingeJointMaxMotorImpulse(uint32_t jointID, float impulse) {
  if (auto* hinge = FindHinge(jointID, "Set3DPhysicsHingeJointMaxMotorImpulse",
                              "Set3DPhysicsHingeJointMaxMotorImpulse: Joint is not a hinge joint"))
    hinge->setMaxMotorImpulse(impulse / Current3DPhysicsScale());
}

void Set3DPhysicsHingeJointMotorVelocity(uint32_t jointID, float value) {
  // The joint is looked up before the clock is read, so a wrong ID or kind is reported even when
  // no time has passed since the step.
  auto* hinge = FindHinge(jointID, "Set3DPhysicsHingeJointMotorVelocity",
                          "Set3DPhysicsHingeJointMotorVelocity: Joint is not a hinge joint");
  if (!hinge) return;
  // The time step is the world's step clock in whole milliseconds, read without taking the time
  // from the next world step. Within the step's millisecond the motor keeps its previous target
  // velocity rather than divide by zero.
  const float ms = GetCurrent3DPhysicsWorld()->PeekStepMilliseconds();
  if (ms > 0) hinge->setMotorTarget(value / Current3DPhysicsScale(), ms);
}

// Bullet takes radians, so 90 degrees becomes about 1.57. Equal limits lock the hinge, and a low
// limit above the high one leaves it free. The last three arguments are Bullet's softness, bias
// and relaxation factors.
void Set3DPhysicsJointHingeLimits(uint32_t jointID, float low, float high) {
  if (auto* hinge = FindHinge(jointID, "Set3DPhysicsJointHingeLimits",
                              " Set3DPhysicsJointHingeLimits: JointID is not a hinge joint"))
    hinge->setLimit(low * kDegreesToRadians, high * kDegreesToRadians, 0.9f, 0.3f, 1.0f);
}

void Set3DPhysicsSliderJointPoweredLinearMotorIsEnabled(uint32_t jointID, int enabled) {
  if (auto* slider = FindSlider(jointID, "Set3DPhysicsSliderJointPoweredLinearMotorIsEnabled",
                                "Set3DPhysicsSliderJointPoweredLinearMotorIsEnabled: Joint is not a slider joint"))
    slider->setPoweredLinMotor(enabled != 0);
}

void Set3DPhysicsSliderJointMaxLinearMotorForce(uint32_t jointID, float force) {
  if (auto* slider = FindSlider(jointID, "Set3DPhysicsSliderJointMaxLinearMotorForce",
                                "Set3DPhysicsSliderJointMaxLinearMotorForce: Joint is not a slider joint"))
    slider->setMaxLinMotorForce(force / Current3DPhysicsScale());
}

// Sets the speed only. The motor also has to be enabled and given a maximum force before it can
// move the slider.
void Set3DPhysicsSliderJointTargetLinearMotorVelocity(uint32_t jointID, float velocity) {
  if (auto* slider = FindSlider(jointID, "Set3DPhysicsSliderJointTargetLinearMotorVelocity",
                                "Set3DPhysicsSliderJointTargetLinearMotorVelocity: Joint is not a slider joint"))
    slider->setTargetLinMotorVelocity(velocity / Current3DPhysicsScale());
}

// With a scale of 10, limits of -20 and 30 become -2 and 3. Bullet locks the slide when both are
// equal and leaves it free when the lower is above the upper.
void Set3DPhysicsSliderJointLinearLimits(uint32_t jointID, float lower, float upper) {
  auto* slider = FindSlider(jointID, "Set3DPhysicsSliderJointLinearLimits",
                            " Set3DPhysicsSliderJointLinearLimits: JointID is not a slider joint");
  if (!slider) return;
  slider->setLowerLinLimit(lower / Current3DPhysicsScale());
  slider->setUpperLinLimit(upper / Current3DPhysicsScale());
}

void Set3DPhysicsSliderJointAngularLimits(uint32_t jointID, float lower, float upper) {
  auto* slider = FindSlider(jointID, "Set3DPhysicsSliderJointAngularLimits",
                            " Set3DPhysicsSliderJointAngularLimits: JointID is not a slider joint");
  if (!slider) return;
  // Both angles within -pi..pi.
  slider->setLowerAngLimit(btNormalizeAngle(lower * kDegreesToRadians));
  // Normalizing wraps by full turns: 90 degrees stays as it is, while 270 degrees arrives as -90.
  slider->setUpperAngLimit(btNormalizeAngle(upper * kDegreesToRadians));
}

// Each span is measured from the rest direction to one side, so a twist span of 30 allows 30
// degrees either way. The last three arguments are softness, bias and relaxation, as for the
// hinge.
void Set3DPhysicsJointConeTwistLimits(uint32_t jointID, float swingSpan1, float swingSpan2, float twistSpan) {
  if (auto* cone = FindConeTwist(jointID, "Set3DPhysicsJointConeTwistLimits",
                                 " Set3DPhysicsJointConeTwistLimits: JointID is not a cone twist joint"))
    cone->setLimit(swingSpan1 * kDegreesToRadians, swingSpan2 * kDegreesToRadians, twistSpan * kDegreesToRadians,
                   1.0f, 0.3f, 1.0f);
}

void Set3DPhysicsTwistJointMotorIsEnabled(uint32_t jointID, int enabled) {
  if (auto* cone = FindConeTwist(jointID, "Set3DPhysicsTwistJointMotorIsEnabled",
                                 "Set3DPhysicsTwistJointMotorIsEnabled: Joint is not a Twist joint"))
    cone->enableMotor(enabled != 0);
}

// Bullet takes this as an absolute impulse, not one scaled by the bodies' mass.
void Set3DPhysicsTwistJointMaxMotorImpulse(uint32_t jointID, float impulse) {
  if (auto* cone = FindConeTwist(jointID, "Set3DPhysicsTwistJointMaxMotorImpulse",
                                 "Set3DPhysicsTwistJointMaxMotorImpulse: Joint is not a twist joint"))
    cone->setMaxMotorImpulse(impulse / Current3DPhysicsScale());
}

void Set3DPhysicsTwistJointMotorRotationTarget(uint32_t jointID, uint32_t rotationVec3) {
  constexpr const char* kCommand = "Set3DPhysicsTwistJointMotorRotationTarget";
  // World and joint are checked here so that their errors come before the vector's. The lookup
  // below repeats both checks and adds the kind.
  if (!Check3DPhysicsWorld() || !Find3DPhysicsJointForCommand(jointID, kCommand)) return;
  // The vector is checked before the kind.
  if (!Check3DPhysicsVectorID(rotationVec3, "Set3DPhysicsTwistJointMotorRotationTarget: Vector ID not valid") ||
      !Check3DPhysicsVectorFinite(rotationVec3, kCommand))
    return;
  auto* cone = FindConeTwist(jointID, kCommand, "Set3DPhysicsTwistJointMotorRotationTarget: Joint is not a twist joint");
  if (!cone) return;
  // Angles in radians: x roll, y pitch, z yaw.
  const btVector3 v = GetVector3Value(rotationVec3);
  btQuaternion target;
  // Bullet expects the z angle first, so the components go in reverse order. A vector of (0, 0,
  // 1.57) asks for about a quarter turn about z.
  target.setEulerZYX(v.z(), v.y(), v.x());
  // Bullet clamps the target to the limits in force at this moment, so limits should be set before
  // the target. The motor itself is switched on separately.
  cone->setMotorTarget(target);
}

}  // namespace zyr
