/*
 * Flies a ship's sprite and keeps its exhaust behind it. Ship::update moves the position, then
 * places and turns the sprite, and only then moves the emitters, because they are placed through
 * the sprite's new position and angle. addThrusters needs the sprite and position set beforehand,
 * and setThrusterColours needs the emitters that addThrusters makes. Speeds are pixels per frame
 * at 60 frames a second, scaled to the real rate.
 */
#include "ship.h"

#include <cmath>

#include "assets.h"
#include "game.h"
#include "random.h"
#include "zyr.h"

namespace {

// Does nothing for an emitter that is gone: update calls this for both thrusters, even when
// addThrusters made only one.
void followSprite(uint32_t thruster, uint32_t sprite, Vec2 offset, float backX, float backY) {
  if (!zyr::GetParticlesExists(thruster)) return;
  zyr::SetParticlesDirection(thruster, backX, backY);
  zyr::SetParticlesPosition(thruster, zyr::GetWorldXFromSprite(sprite, offset.x, offset.y),
                            zyr::GetWorldYFromSprite(sprite, offset.x, offset.y));
}

uint32_t thruster(Vec2 at, float size, bool sizeFirst) {
  const uint32_t emitter = zyr::CreateParticles(at.x, at.y);
  zyr::SetParticlesImage(emitter, Assets.thrustParticleImage);
  zyr::SetParticlesLife(emitter, 3.5f);
  zyr::SetParticlesFrequency(emitter, static_cast<float>(level + 10));
  if (sizeFirst) zyr::SetParticlesSize(emitter, size);
  zyr::SetParticlesVelocityRange(emitter, 15, 45);
  zyr::SetParticlesAngle(emitter, 90);
  if (!sizeFirst) zyr::SetParticlesSize(emitter, size);
  zyr::AddParticlesScaleKeyFrame(emitter, 0, 1);
  zyr::AddParticlesScaleKeyFrame(emitter, 0.8f, 1);
  zyr::AddParticlesScaleKeyFrame(emitter, 1.5f, 2);
  zyr::AddParticlesScaleKeyFrame(emitter, 3.5f, 3);
  zyr::SetParticlesColorInterpolation(emitter, 1);
  return emitter;
}

struct Key {
  float time;
  int red, green, blue, alpha;
};

// The first three keys of each scheme; every scheme then fades to the same grey and white.
const Key kSchemes[3][3] = {
    {{0, 235, 210, 50, 255}, {0.4f, 235, 160, 50, 255}, {0.8f, 255, 40, 40, 200}},
    {{0, 0, 220, 0, 255}, {0.4f, 65, 175, 245, 255}, {0.8f, 20, 20, 170, 200}},
    {{0, 250, 250, 200, 255}, {0.4f, 65, 175, 245, 255}, {0.8f, 0, 230, 255, 200}},
};
// The last key falls at 3.5, the particle life set in thruster(), so a particle has faded out
// completely by the time it dies.
const Key kTail[3] = {{1.2f, 200, 200, 200, 80}, {1.5f, 255, 255, 255, 50}, {3.5f, 255, 255, 255, 0}};

void colour(uint32_t emitter, int scheme) {
  for (const Key& k : kSchemes[scheme]) zyr::AddParticlesColorKeyFrame(emitter, k.time, k.red, k.green, k.blue, k.alpha);
  for (const Key& k : kTail) zyr::AddParticlesColorKeyFrame(emitter, k.time, k.red, k.green, k.blue, k.alpha);
}

}  // namespace

void Ship::update() {
  if (!spinning) {
    // At 30 frames a second a speed of 2 moves 2 * 60 / 30 = 4 pixels a frame.
    position.x += speed * direction.x * 60 / zyr::ScreenFPS();
    position.y += speed * direction.y * 60 / zyr::ScreenFPS();
    const float a = zyr::GetSpriteAngleRad(sprite);
    position.x += sideSpeed * std::cos(a) * 60 / zyr::ScreenFPS();
    position.y += sideSpeed * std::sin(a) * 60 / zyr::ScreenFPS();
    zyr::SetSpritePositionByOffset(sprite, position.x, position.y);
    direction.normalise();
    // The nose points up at angle 0 but atan2 measures from the x axis, hence the quarter turn:
    // heading {0, 1} gives 1.57 + 1.57 = 3.14, nose down.
    zyr::SetSpriteAngleRad(sprite, std::atan2(direction.y, direction.x) + 1.57f);
  } else {
    const float turn = 240 / zyr::ScreenFPS();
    if (spinLeft) {
      position.x -= speed * 60 / zyr::ScreenFPS();
      zyr::SetSpriteAngle(sprite, zyr::GetSpriteAngle(sprite) - turn);
    } else {
      position.x += speed * 60 / zyr::ScreenFPS();
      zyr::SetSpriteAngle(sprite, zyr::GetSpriteAngle(sprite) + turn);
    }
    // Read after the turn, so the heading is the sprite's x axis at its new angle.
    const float a = zyr::GetSpriteAngleRad(sprite);
    direction = {std::cos(a), std::sin(a)};
    zyr::SetSpritePositionByOffset(sprite, position.x, position.y);
  }
  // In heading flight the nose lies a quarter turn before the sprite's angle, so a quarter turn
  // after it points backwards.
  const float back = zyr::GetSpriteAngleRad(sprite) + 1.57f;
  const float backX = std::cos(back), backY = std::sin(back);
  followSprite(thruster1, sprite, thrusterOffset1, backX, backY);
  followSprite(thruster2, sprite, thrusterOffset2, backX, backY);
}

void Ship::addThrusters() {
  const float size = zyr::GetSpriteHeight(sprite) / 6;
  // The offset is added unrotated here; the next update moves the emitter to the sprite's rotated
  // point.
  thruster1 = thruster(position.add(thrusterOffset1), size, true);
  if (secondThruster) thruster2 = thruster(position.add(thrusterOffset2), size, false);
}

void Ship::setThrusterColours() {
  const int scheme = game::random() % 3;
  colour(thruster1, scheme);
  if (secondThruster) colour(thruster2, scheme);
}
