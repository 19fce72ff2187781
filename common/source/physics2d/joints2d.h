// The 2D joint registry's side: joints registered under IDs (the joint's user data holds its ID),
// the spring frequencies and damping ratios that soft joints are stepped with, and the rule that a
// gear joint never outlives the joints it couples.
#pragma once

#include <cstdint>

class b2Body;
class b2Joint;

namespace zyr {

// The joint under the ID, or null with "Joint " + ID + " does not exist".
b2Joint* FindJoint(uint32_t jointID);
// Registers the joint under the ID and writes the ID into its user data; a soft joint starts with
// its kind's spring (wheel 2 Hz and 0.7, mouse 5 Hz and 0.7, distance and weld rigid).
void RegisterJoint(b2Joint* joint, uint32_t jointID);
// A soft joint (distance, wheel, weld, mouse) keeps a frequency and damping ratio; each step
// gives the joint the stiffness and damping they mean for its bodies' current masses.
void SetJointSoftness(b2Joint* joint, float frequency, float dampingRatio);
void ApplyJointSoftness();
// The world destroys the joint by itself: its ID and softness go (the destruction listener).
void RemoveJointID(b2Joint* joint);
// Destroys a registered joint with its ID, after the gear joints that use it.
void DestroyJoint2D(b2Joint* joint);
// Before a body goes: the gear joints over its joints go first (the library would leave them
// holding destroyed joints).
void DestroyGearJointsOnBody(b2Body* body);
// A mouse joint's maximum force is a finite number of 0 or more; otherwise the message is reported.
bool MouseMaxForceValid(float maxForce, const char* message);
// Forgets a pulley waiting for FinishPulleyJoint (its sprite IDs may be issued again).
void ClearPendingPulley();
// The world went: no joint is registered, and issued IDs start again above 100000.
void Reset2DJoints();

}  // namespace zyr
