// The 2D joint commands: each kind in four forms (sprite IDs or sprites, with an issued ID or the
// caller's), the gear joint over two joints, the two-step pulley and deletion.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "dynamics/b2ropejoint.h"
#include "physics2d/finitevalues.h"
#include "physics2d/joints2d.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicsworld2d.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {
namespace {

// The texts for a sprite without a body. The two-sprite kinds hand theirs through Issue or Place
// to BodiesReady, which reports it as given; the mouse text is reported by Mouse itself.
constexpr const char* kDistanceNoBody = "Failed to create distance joint on sprite - sprite not set up for physics";
constexpr const char* kRevoluteNoBody = "Failed to create revolute joint on sprite - sprite not set up for physics";
constexpr const char* kPrismaticNoBody = "Failed to create prismatic joint on sprite - sprite not set up for physics";
constexpr const char* kPulleyNoBody = "Failed to create pulley joint on sprite - sprite not set up for physics";
constexpr const char* kRopeNoBody = "Failed to create rope joint on sprite - sprite not set up for physics";
// Line and weld joints share this text, so a report for either does not say which kind was asked
// for.
constexpr const char* kJointNoBody = "Failed to create joint on sprite - sprite not set up for physics";
constexpr const char* kMouseNoBody = "Failed to create mouse joint on sprite - sprite not set up for physics";

// The pulley waiting for FinishPulleyJoint; all zero is none.
struct PendingPulley {
  // Kept as sprite IDs rather than pointers, so a sprite deleted between the two calls is looked
  // up again by FinishPulleyJoint and not followed through a dead pointer.
  uint32_t spriteA = 0, spriteB = 0;
  float ratio = 0;
  // The caller's number as it came: FinishPulleyJoint takes any value but 0 as a sign that a
  // pulley is waiting, and Create later turns it into on or off.
  int collideConnected = 0;
} g_pendingPulley;

// The search stops at the first missing sprite, which leaves b unset. The callers read a and b
// only after true.
bool FindSprites(uint32_t idA, uint32_t idB, cSprite*& a, cSprite*& b) {
  a = GetSpritePtr(idA);
  if (!a) return false;
  b = GetSpritePtr(idB);
  return b != nullptr;
}

// The caller's ID: not 0 and not in use.
bool JointIDFree(uint32_t jointID) {
  // 0 cannot name a joint, because the issuing forms return it for failure.
  if (jointID == 0) {
    Error("Invalid joint ID, must be greater than 0");
    return false;
  }
  // A taken ID is refused rather than replaced, so the joint already under it keeps its entry. The
  // ID is printed signed: 4294967295 shows as -1.
  if (physicsJoint2DRegistry.GetItem(jointID)) {
    ReportMessage("Error", __FILE__, __LINE__, "Joint %d already exists", int(jointID));
    return false;
  }
  return true;
}

// Both sprites have bodies, and not one body between them (the library asserts on that).
bool BodiesReady(const cSprite* a, const cSprite* b, const char* noBody) {
  // Must come before the comparison below: two sprites without bodies both give null, which would
  // compare equal and be reported as one shared body.
  if (!a->GetBody() || !b->GetBody()) {
    Error(noBody);
    return false;
  }
  // The same sprite passed twice ends here too.
  if (a->GetBody() == b->GetBody()) {
    Error("Failed to create joint, both sprites are on the same body");
    return false;
  }
  return true;
}

// Takes a joint that is already in the world and either registers it under a new ID or destroys
// it, so the caller need not clean up after a 0.
uint32_t IssueID(b2Joint* joint) {
  const uint32_t id = physicsJoint2DRegistry.GetFreeID(cIdRegistry<b2Joint>::kMaxID);
  if (!id) {
    // Without an ID no command could reach or delete the joint, so it leaves the world again. It
    // is not registered yet and no gear can use it, so the plain world call is enough and
    // DestroyJoint2D is not needed.
    g_pPhysicsWorld->DestroyJoint(joint);
    Error("Failed to create joint - no free joint IDs found");
    return 0;
  }
  RegisterJoint(joint, id);
  return id;
}

// The forms with sprites; make builds the joint on the two bodies (null when it refuses).
template <class Make>
uint32_t Issue(cSprite* a, cSprite* b, const char* noBody, Make make) {
  // Null sprites give 0 without a report, while BodiesReady reports what it refuses. make runs
  // last, on two different bodies, so the builders below do not test for that.
  if (!a || !b || !BodiesReady(a, b, noBody)) return 0;
  b2Joint* joint = make(a->GetBody(), b->GetBody());
  return joint ? IssueID(joint) : 0;
}

template <class Make>
void Place(uint32_t jointID, cSprite* a, cSprite* b, const char* noBody, Make make) {
  // The ID is tested before the joint is built, so unlike in IssueID there is no joint to take
  // back. If the ID is taken and a body is missing as well, only the ID is reported.
  if (!a || !b || !JointIDFree(jointID) || !BodiesReady(a, b, noBody)) return;
  if (b2Joint* joint = make(a->GetBody(), b->GetBody())) RegisterJoint(joint, jointID);
}

// The forms with sprite IDs.
template <class Make>
uint32_t Issue(uint32_t idA, uint32_t idB, const char* noBody, Make make) {
  cSprite *a, *b;
  // The sprite pointers select the overload above, which makes the remaining checks.
  return FindSprites(idA, idB, a, b) ? Issue(a, b, noBody, make) : 0;
}

template <class Make>
void Place(uint32_t jointID, uint32_t idA, uint32_t idB, const char* noBody, Make make) {
  cSprite *a, *b;
  if (FindSprites(idA, idB, a, b)) Place(jointID, a, b, noBody, make);
}

// Points, axes, lengths and ratios in world units; one that is not finite or beyond the length
// limit would turn the jointed bodies' positions to NaN at the next step.
bool Fits(const char* kind, WorldFit fit) {
  // A value that is not finite is an error and one that is too large only a warning, but either
  // stops the joint.
  if (fit == WorldFit::kNotFinite)
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create %s joint, its points, axes, lengths and ratios must be finite numbers", kind);
  else if (fit == WorldFit::kTooLarge)
    ReportMessage("Warning", __FILE__, __LINE__, "Failed to create %s joint, the values are too large for the 2D world", kind);
  return fit == WorldFit::kFits;
}

// The last step of every builder. The world is used without a null test because the callers
// already hold bodies or registered joints that live in it. The result can be null, since the
// library creates nothing while the world is locked in a step, and the callers handle that.
b2Joint* Create(b2JointDef& def, int collideConnected) {
  // Only numbers above 0 let the two jointed bodies collide: 1 gives true, 0 and -1 give false.
  def.collideConnected = collideConnected > 0;
  return g_pPhysicsWorld->CreateJoint(&def);
}

// The kinds, on bodies, in virtual units.
auto Distance(float x1, float y1, float x2, float y2, int cc) {
  // Like the builders after it, this returns a closure that copies its numbers. Nothing is checked
  // or built until Issue or Place has accepted both bodies and calls it.
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    if (!Fits("distance", FitVirtual({{x1, y1}, {x2, y2}}, kWorldLengthLimit))) return nullptr;
    b2DistanceJointDef def;
    // The joint's rest length is the distance between the two anchors now: converted anchors that
    // lie 3 apart in x and 4 apart in y are held 5 apart.
    def.Initialize(a, b, ToPhysics(x1, y1), ToPhysics(x2, y2));
    return Create(def, cc);
  };
}

auto Revolute(float x, float y, int cc) {
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    if (!Fits("revolute", FitVirtual({{x, y}}, kWorldLengthLimit))) return nullptr;
    b2RevoluteJointDef def;
    // The point becomes a local anchor on each body, and the bodies' present angle difference
    // becomes the joint's zero angle. Limits set later count from the pose at creation.
    def.Initialize(a, b, ToPhysics(x, y));
    return Create(def, cc);
  };
}

auto Prismatic(float x, float y, float axisX, float axisY, int cc) {
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    if (!Fits("prismatic", FitVirtual({{x, y}, {axisX, axisY}}, kWorldLengthLimit))) return nullptr;
    b2PrismaticJointDef def;
    // The axis passes through the same check and conversion as the point. Its length does not
    // matter to the joint, because the library normalises a prismatic axis.
    def.Initialize(a, b, ToPhysics(x, y), ToPhysics(axisX, axisY));
    return Create(def, cc);
  };
}

auto Line(float x, float y, float axisX, float axisY, int cc) {
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    if (!Fits("line", FitVirtual({{x, y}, {axisX, axisY}}, kWorldLengthLimit))) return nullptr;
    // A line joint is the library's wheel joint. RegisterJoint therefore gives it the wheel's
    // starting spring, and the setters accept damping and a motor for it but no limits.
    b2WheelJointDef def;
    def.Initialize(a, b, ToPhysics(x, y), ToPhysics(axisX, axisY));  // the axis is not normalised
    return Create(def, cc);
  };
}

auto Pulley(float gx1, float gy1, float gx2, float gy2, float x1, float y1, float x2, float y2, float ratio, int cc) {
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    // The negated test also refuses NaN, for which any comparison is false, along with 0 and
    // negative ratios. Infinity passes here and is stopped by the check below. The library asserts
    // on the same bound.
    if (!(ratio > b2_epsilon)) {
      Error("Failed to create pulley joint, the ratio must be greater than 0");
      return nullptr;
    }
    const WorldFit points = FitVirtual({{gx1, gy1}, {gx2, gy2}, {x1, y1}, {x2, y2}}, kWorldLengthLimit);
    // std::max keeps the worse of the two results, which relies on kFits being the lowest WorldFit
    // value. The ratio has no unit, so it is checked as it stands while the points are checked as
    // virtual units.
    if (!Fits("pulley", std::max(points, FitWorld({ratio}, kWorldLengthLimit)))) return nullptr;
    b2PulleyJointDef def;
    // The library keeps lengthA + ratio * lengthB constant, each length running from a ground
    // anchor to its sprite anchor. With lengths 3 and 4 and ratio 2 the sum is 11, so when side A
    // grows by 2, side B shrinks by 1.
    def.Initialize(a, b, ToPhysics(gx1, gy1), ToPhysics(gx2, gy2), ToPhysics(x1, y1), ToPhysics(x2, y2), ratio);
    return Create(def, cc);
  };
}

auto Weld(float x, float y, int cc) {
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    if (!Fits("weld", FitVirtual({{x, y}}, kWorldLengthLimit))) return nullptr;
    b2WeldJointDef def;
    // The bodies are welded in their present relative position and angle; they are not moved to
    // line up with each other.
    def.Initialize(a, b, ToPhysics(x, y));
    return Create(def, cc);
  };
}

auto Rope(float x1, float y1, float x2, float y2, float maxLength, int cc) {
  return [=](b2Body* a, b2Body* b) -> b2Joint* {
    // The length travels as the first half of a pair with 0, so it gets the same virtual-unit
    // check as the points before it is scaled below.
    if (!Fits("rope", FitVirtual({{x1, y1}, {x2, y2}, {maxLength, 0}}, kWorldLengthLimit))) return nullptr;
    b2RopeJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // The definition's anchors are local to each body, so the world points are taken through the
    // bodies' present transforms here. The other two-body kinds leave that to Initialize.
    def.localAnchorA = a->GetLocalPoint(ToPhysics(x1, y1));
    def.localAnchorB = b->GetLocalPoint(ToPhysics(x2, y2));
    // A length has no origin, so it is only scaled, not converted as a point: at a scale of 0.2, a
    // length of 100 becomes 20.
    def.maxLength = maxLength * PhysicsScale();
    return Create(def, cc);
  };
}

// Shared by both sprite forms of CreateMouseJoint, which have already turned away a null sprite.
// Body, force and target are tested in that order and the first failure alone is reported.
b2Joint* Mouse(cSprite* sprite, float x, float y, float maxForce) {
  if (!sprite->GetBody()) {
    Error(kMouseNoBody);
    return nullptr;
  }
  if (!MouseMaxForceValid(maxForce, "Failed to create mouse joint, the maximum force must be a finite number of 0 or more"))
    return nullptr;
  if (!Fits("mouse", FitVirtual({{x, y}}, kWorldLengthLimit))) return nullptr;
  b2MouseJointDef def;
  // A mouse joint pulls only its second body, but the library wants two, so the ground body fills
  // the first place.
  def.bodyA = g_pGroundBody;
  def.bodyB = sprite->GetBody();
  // The joint grips the sprite's body at the point that lies under the target now; moving the
  // target later drags that point along.
  def.target = ToPhysics(x, y);
  def.maxForce = maxForce;
  return Create(def, 0);
}

// The gear over two registered revolute or prismatic joints, between their second bodies.
b2Joint* Gear(uint32_t jointID1, uint32_t jointID2, float ratio) {
  b2Joint* joints[2] = {};
  const uint32_t ids[2] = {jointID1, jointID2};
  // Both joints are tested before either is used, and the first one that fails is reported under
  // its own ID. FindJoint has already reported a missing one.
  for (int i = 0; i < 2; ++i) {
    joints[i] = FindJoint(ids[i]);
    if (!joints[i]) return nullptr;
    if (!joints[i]->GetBodyB()) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create gear joint, could not get body for joint %d", int(ids[i]));
      return nullptr;
    }
    const b2JointType type = joints[i]->GetType();
    if (type != e_revoluteJoint && type != e_prismaticJoint) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create gear joint, joint %d is not a revolute or prismatic joint", int(ids[i]));
      return nullptr;
    }
  }
  // Giving the same joint twice ends here too, since it has the same second body as itself.
  if (joints[0]->GetBodyB() == joints[1]->GetBodyB()) {
    Error("Failed to create joint, both sprites are on the same body");
    return nullptr;
  }
  if (!Fits("gear", FitWorld({ratio}, kWorldLengthLimit))) return nullptr;
  b2GearJointDef def;
  // The gear keeps pointers to both joints. That is why DestroyJoint2D and DestroyGearJointsOnBody
  // destroy gears before the joints under them.
  def.joint1 = joints[0];
  def.joint2 = joints[1];
  // The library couples the two joints through their second bodies, so the definition has to name
  // those same two.
  def.bodyA = joints[0]->GetBodyB();
  def.bodyB = joints[1]->GetBodyB();
  def.ratio = ratio;
  return Create(def, 0);
}

}  // namespace

// Outside the unnamed namespace because SetJointMouseMaxForce applies the same rule. isfinite
// turns away NaN and both infinities; a force of 0 is accepted.
bool MouseMaxForceValid(float maxForce, const char* message) {
  if (std::isfinite(maxForce) && maxForce >= 0) return true;
  Error(message);
  return false;
}

void ClearPendingPulley() { g_pendingPulley = {}; }

// Like the other issuing forms, returns the new joint's ID, or 0 when a sprite, a body or a value
// is refused or no ID is free.
uint32_t CreateDistanceJoint(uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2, int cc) {
  return Issue(spriteA, spriteB, kDistanceNoBody, Distance(x1, y1, x2, y2, cc));
}
uint32_t CreateDistanceJoint(cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, int cc) {
  return Issue(a, b, kDistanceNoBody, Distance(x1, y1, x2, y2, cc));
}
// The forms with the caller's ID return nothing. A caller can learn whether the joint was made
// from GetJointExists.
void CreateDistanceJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2, int cc) {
  Place(jointID, spriteA, spriteB, kDistanceNoBody, Distance(x1, y1, x2, y2, cc));
}
void CreateDistanceJoint(uint32_t jointID, cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, int cc) {
  Place(jointID, a, b, kDistanceNoBody, Distance(x1, y1, x2, y2, cc));
}

uint32_t CreateRevoluteJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, int cc) {
  return Issue(spriteA, spriteB, kRevoluteNoBody, Revolute(x, y, cc));
}
uint32_t CreateRevoluteJoint(cSprite* a, cSprite* b, float x, float y, int cc) {
  return Issue(a, b, kRevoluteNoBody, Revolute(x, y, cc));
}
void CreateRevoluteJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, int cc) {
  Place(jointID, spriteA, spriteB, kRevoluteNoBody, Revolute(x, y, cc));
}
void CreateRevoluteJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, int cc) {
  Place(jointID, a, b, kRevoluteNoBody, Revolute(x, y, cc));
}

uint32_t CreatePrismaticJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc) {
  return Issue(spriteA, spriteB, kPrismaticNoBody, Prismatic(x, y, axisX, axisY, cc));
}
uint32_t CreatePrismaticJoint(cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc) {
  return Issue(a, b, kPrismaticNoBody, Prismatic(x, y, axisX, axisY, cc));
}
void CreatePrismaticJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc) {
  Place(jointID, spriteA, spriteB, kPrismaticNoBody, Prismatic(x, y, axisX, axisY, cc));
}
void CreatePrismaticJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc) {
  Place(jointID, a, b, kPrismaticNoBody, Prismatic(x, y, axisX, axisY, cc));
}

uint32_t CreateLineJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc) {
  return Issue(spriteA, spriteB, kJointNoBody, Line(x, y, axisX, axisY, cc));
}
uint32_t CreateLineJoint(cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc) {
  return Issue(a, b, kJointNoBody, Line(x, y, axisX, axisY, cc));
}
void CreateLineJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, float axisX, float axisY, int cc) {
  Place(jointID, spriteA, spriteB, kJointNoBody, Line(x, y, axisX, axisY, cc));
}
void CreateLineJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, float axisX, float axisY, int cc) {
  Place(jointID, a, b, kJointNoBody, Line(x, y, axisX, axisY, cc));
}

// The g points are the fixed ground anchors and the x and y points the anchors on the sprites,
// each pair in the order sprite A, sprite B.
uint32_t CreatePulleyJoint(uint32_t spriteA, uint32_t spriteB, float gx1, float gy1, float gx2, float gy2, float x1,
                           float y1, float x2, float y2, float ratio, int cc) {
  return Issue(spriteA, spriteB, kPulleyNoBody, Pulley(gx1, gy1, gx2, gy2, x1, y1, x2, y2, ratio, cc));
}
uint32_t CreatePulleyJoint(cSprite* a, cSprite* b, float gx1, float gy1, float gx2, float gy2, float x1, float y1,
                           float x2, float y2, float ratio, int cc) {
  return Issue(a, b, kPulleyNoBody, Pulley(gx1, gy1, gx2, gy2, x1, y1, x2, y2, ratio, cc));
}
void CreatePulleyJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float gx1, float gy1, float gx2, float gy2,
                       float x1, float y1, float x2, float y2, float ratio, int cc) {
  Place(jointID, spriteA, spriteB, kPulleyNoBody, Pulley(gx1, gy1, gx2, gy2, x1, y1, x2, y2, ratio, cc));
}
void CreatePulleyJoint(uint32_t jointID, cSprite* a, cSprite* b, float gx1, float gy1, float gx2, float gy2, float x1,
                       float y1, float x2, float y2, float ratio, int cc) {
  Place(jointID, a, b, kPulleyNoBody, Pulley(gx1, gy1, gx2, gy2, x1, y1, x2, y2, ratio, cc));
}

uint32_t CreateWeldJoint(uint32_t spriteA, uint32_t spriteB, float x, float y, int cc) {
  return Issue(spriteA, spriteB, kJointNoBody, Weld(x, y, cc));
}
uint32_t CreateWeldJoint(cSprite* a, cSprite* b, float x, float y, int cc) { return Issue(a, b, kJointNoBody, Weld(x, y, cc)); }
void CreateWeldJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x, float y, int cc) {
  Place(jointID, spriteA, spriteB, kJointNoBody, Weld(x, y, cc));
}
void CreateWeldJoint(uint32_t jointID, cSprite* a, cSprite* b, float x, float y, int cc) {
  Place(jointID, a, b, kJointNoBody, Weld(x, y, cc));
}

uint32_t CreateRopeJoint(uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2, float maxLength, int cc) {
  return Issue(spriteA, spriteB, kRopeNoBody, Rope(x1, y1, x2, y2, maxLength, cc));
}
uint32_t CreateRopeJoint(cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, float maxLength, int cc) {
  return Issue(a, b, kRopeNoBody, Rope(x1, y1, x2, y2, maxLength, cc));
}
void CreateRopeJoint(uint32_t jointID, uint32_t spriteA, uint32_t spriteB, float x1, float y1, float x2, float y2,
                     float maxLength, int cc) {
  Place(jointID, spriteA, spriteB, kRopeNoBody, Rope(x1, y1, x2, y2, maxLength, cc));
}
void CreateRopeJoint(uint32_t jointID, cSprite* a, cSprite* b, float x1, float y1, float x2, float y2, float maxLength, int cc) {
  Place(jointID, a, b, kRopeNoBody, Rope(x1, y1, x2, y2, maxLength, cc));
}

uint32_t CreateMouseJoint(uint32_t spriteID, float x, float y, float maxForce) {
  cSprite* sprite = GetSpritePtr(spriteID);
  // Goes on to the sprite form below, so both issuing forms share its checks.
  return sprite ? CreateMouseJoint(sprite, x, y, maxForce) : 0;
}
uint32_t CreateMouseJoint(cSprite* sprite, float x, float y, float maxForce) {
  if (!sprite) return 0;
  b2Joint* joint = Mouse(sprite, x, y, maxForce);
  return joint ? IssueID(joint) : 0;
}
void CreateMouseJoint(uint32_t jointID, uint32_t spriteID, float x, float y, float maxForce) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) CreateMouseJoint(jointID, sprite, x, y, maxForce);
}
void CreateMouseJoint(uint32_t jointID, cSprite* sprite, float x, float y, float maxForce) {
  // The ID is tested before Mouse builds anything, so a taken ID leaves no joint without a name in
  // the world.
  if (!sprite || !JointIDFree(jointID)) return;
  if (b2Joint* joint = Mouse(sprite, x, y, maxForce)) RegisterJoint(joint, jointID);
}

// Takes joint IDs, not sprites, so it goes past Issue and its body checks; Gear makes its own on
// the joints' second bodies.
uint32_t CreateGearJoint(uint32_t jointID1, uint32_t jointID2, float ratio) {
  b2Joint* joint = Gear(jointID1, jointID2, ratio);
  return joint ? IssueID(joint) : 0;
}
void CreateGearJoint(uint32_t jointID, uint32_t jointID1, uint32_t jointID2, float ratio) {
  if (!JointIDFree(jointID)) return;
  if (b2Joint* joint = Gear(jointID1, jointID2, ratio)) RegisterJoint(joint, jointID);
}

// Only stores the values; sprites, bodies and ratio are checked by FinishPulleyJoint. A second
// call before that replaces the first.
void CreatePulleyJoint2(uint32_t spriteA, uint32_t spriteB, float ratio, int cc) { g_pendingPulley = {spriteA, spriteB, ratio, cc}; }

uint32_t FinishPulleyJoint(float gx1, float gy1, float gx2, float gy2, float x1, float y1, float x2, float y2) {
  // Copied because the waiting pulley is cleared below, before its ratio and collision setting are
  // used.
  const PendingPulley pending = g_pendingPulley;
  if (!pending.spriteA && !pending.spriteB && pending.ratio == 0 && !pending.collideConnected) {
    Error("You must call CreatePulleyJoint2 before calling FinishPulleyJoint");
    return 0;
  }
  cSprite *a, *b;
  // A missing sprite returns before the clearing, so the pulley stays waiting.
  if (!FindSprites(pending.spriteA, pending.spriteB, a, b)) return 0;
  // From here the waiting pulley is used up, even if the joint is then refused for a body, a point
  // or the ratio. Another finish needs a new CreatePulleyJoint2 first.
  g_pendingPulley = {};
  return CreatePulleyJoint(a, b, gx1, gy1, gx2, gy2, x1, y1, x2, y2, pending.ratio, pending.collideConnected);
}

void DeleteJoint(uint32_t jointID) {
  // An unknown ID is passed over without a report, unlike in FindJoint. Gears that use the joint
  // go with it.
  if (b2Joint* joint = physicsJoint2DRegistry.GetItem(jointID)) DestroyJoint2D(joint);
}

}  // namespace zyr
