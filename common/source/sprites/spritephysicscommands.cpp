// The sprite body commands: each finds the sprite, and the body commands also its body, with the
// report of what is missing. The sprite checks the numbers where they reach its body.
#include <utility>

#include "core/apperrors.h"
#include "physics2d/physicsworld2d.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {
namespace {

// Commands that act on a body reach their sprite through this check, which returns null for an
// unknown sprite or one without a body. Setters then do nothing and getters return 0. The commands
// that turn physics on or off and those for the centre of mass use GetSpritePtr instead, so they
// accept a sprite without a body. Numbers are passed on as given, apart from flags, modes and
// shape IDs, which are converted on the way.
cSprite* GetSpriteWithBody(uint32_t spriteID) {
  cSprite* sprite = GetSpritePtr(spriteID);
  if (sprite && !sprite->GetBody()) {
    // Without a world no sprite has a body, and SetSpritePhysicsOn has said why.
    if (g_pPhysicsWorld) ReportMessage("Error", __FILE__, __LINE__, "Sprite %u is not setup for physics", spriteID);
    return nullptr;
  }
  return sprite;
}

}  // namespace

void SetSpritePhysicsOn(uint32_t spriteID, int mode) {
  cSprite* sprite = GetSpritePtr(spriteID);
  if (!sprite) return;
  // The mode is checked before the world, so a wrong mode is reported on each call even when there
  // is no world.
  if (mode < 1 || mode > 3) {
    ReportMessage("Error", __FILE__, __LINE__, "Unrecognised physics mode for sprite %u", spriteID);
    return;
  }
  // The start-up without graphics makes no world. One report says so; the body commands, which
  // programs call every frame, then stay quiet as well.
  if (!g_pPhysicsWorld) {
    static bool said = false;
    // std::exchange returns the old value while setting the new one: false on the first call,
    // which reports, and true on later calls, which stay silent. The flag is shared by all sprites
    // and lasts for the whole run.
    if (!std::exchange(said, true))
      ReportMessage("Error", __FILE__, __LINE__,
                    "Sprite physics is unavailable: render mode 3 starts without the 2D physics world");
    return;
  }
  // Modes 1 to 3 here are 0 to 2 in cSprite, so mode 2 is passed as 1.
  sprite->SetPhysicsOn(mode - 1);
}

void SetSpritePhysicsOff(uint32_t spriteID) {
  // No body is demanded, so turning physics off for a sprite that has none is not reported as an
  // error.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetPhysicsOff();
}

void SetSpritePhysicsDelete(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetPhysicsDelete();
}

void SetSpritePhysicsDensity(uint32_t spriteID, float density, int shapeID) {
  // Shape IDs count from 1 here and from 0 in cSprite: shape 1 is passed as 0, and shape ID 0 as
  // -1. The range is not checked at this point.
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsDensity(density, shapeID - 1);
}

void SetSpritePhysicsFriction(uint32_t spriteID, float friction, int shapeID) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsFriction(friction, shapeID - 1);
}

void SetSpritePhysicsRestitution(uint32_t spriteID, float restitution, int shapeID) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsRestitution(restitution, shapeID - 1);
}

void SetSpritePhysicsIsSensor(uint32_t spriteID, int flag, int shapeID) {
  // A flag must be above 0 to count as on, so a negative one turns the sensor off. The bullet and
  // rotation flags follow the same rule.
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsIsSensor(flag > 0, shapeID - 1);
}

void SetSpritePhysicsIsBullet(uint32_t spriteID, int flag) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsIsBullet(flag > 0);
}

void SetSpritePhysicsCanRotate(uint32_t spriteID, int flag) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsCanRotate(flag > 0);
}

void SetSpritePhysicsDamping(uint32_t spriteID, float damping) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsDamping(damping);
}

void SetSpritePhysicsAngularDamping(uint32_t spriteID, float damping) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsAngularDamping(damping);
}

void SetSpritePhysicsVelocity(uint32_t spriteID, float vx, float vy) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsVelocity(vx, vy);
}

void SetSpritePhysicsAngularVelocity(uint32_t spriteID, float w) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsAngularVelocity(w);
}

void SetSpritePhysicsImpulse(uint32_t spriteID, float x, float y, float ix, float iy) {
  // The first pair is the point where the impulse acts, the second the impulse itself;
  // SetSpritePhysicsForce has the same order.
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsLinearImpulse(x, y, ix, iy);
}

void SetSpritePhysicsAngularImpulse(uint32_t spriteID, float impulse) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsAngularImpulse(impulse);
}

void SetSpritePhysicsForce(uint32_t spriteID, float x, float y, float fx, float fy) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsForce(x, y, fx, fy);
}

void SetSpritePhysicsTorque(uint32_t spriteID, float torque) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsTorque(torque);
}

void SetSpritePhysicsMass(uint32_t spriteID, float mass) {
  if (cSprite* sprite = GetSpriteWithBody(spriteID)) sprite->SetPhysicsMass(mass);
}

void SetSpritePhysicsCOM(uint32_t spriteID, float x, float y) {
  // Works on a sprite without a body, so the missing body is not reported here.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetPhysicsCOM(x, y);
}

void CalculateSpritePhysicsCOM(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->CalculatePhysicsCOM();
}

float GetSpritePhysicsVelocityX(uint32_t spriteID) {
  const cSprite* sprite = GetSpriteWithBody(spriteID);
  // A result of 0 can mean a body at rest, a sprite without a body or an unknown ID; only the
  // report tells them apart.
  return sprite ? sprite->GetPhysicsVelocityX() : 0;
}

float GetSpritePhysicsVelocityY(uint32_t spriteID) {
  const cSprite* sprite = GetSpriteWithBody(spriteID);
  return sprite ? sprite->GetPhysicsVelocityY() : 0;
}

float GetSpritePhysicsAngularVelocity(uint32_t spriteID) {
  const cSprite* sprite = GetSpriteWithBody(spriteID);
  return sprite ? sprite->GetPhysicsAngularVelocity() : 0;
}

float GetSpritePhysicsMass(uint32_t spriteID) {
  const cSprite* sprite = GetSpriteWithBody(spriteID);
  return sprite ? sprite->GetPhysicsMass() : 0;
}

float GetSpritePhysicsCOMX(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  // Asks for the sprite alone, matching the setter, so the value can be read back before physics
  // is turned on.
  return sprite ? sprite->GetPhysicsCOMX() : 0;
}

float GetSpritePhysicsCOMY(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetPhysicsCOMY() : 0;
}

}  // namespace zyr
