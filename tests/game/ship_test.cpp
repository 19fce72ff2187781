// Ship::update at 60 and 120 frames per second: flying the heading, sliding sideways, spinning,
// and dragging the thrusters along.
#include "game_fixture.h"

namespace {

using gametest::Game;

class ShipAtRate : public Game, public testing::WithParamInterface<int> {};

// Runs one second of updates, 60 or 120 of them, and expects the same distance and turn from both.
// Speed 3 must give 3 * 60 = 180 px down at either rate.
TEST_P(ShipAtRate, MovesAndTurnsPerSecondWhateverTheRate) {
  const int fps = GetParam();
  const struct {
    const char* name;
    float speed, sideSpeed;
    bool spinning, spinLeft;
    // The distances are per frame at 60 frames per second. A spinning ship drifts along x, right
    // or left with its spin, and does not follow its turning heading.
    float dxPerFrameAt60, dyPerFrameAt60, degreesPerSecond;
  } cases[] = {
      {"flies its heading", 3, 0, false, false, 0, 3, 0},
      {"slides toward -x, against its nose's sideways", 0, 2, false, false, -2, 0, 0},
      {"spins right", 1, 0, true, false, 1, 0, 240},
      {"spins left", 1, 0, true, true, -1, 0, -240},
  };
  RunFromMenu([&] {
    SettleFrameRate(fps);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Ship ship;
      ship.sprite = zyr::CloneSprite(Player.ship.sprite);
      ship.position = {500, 500};
      ship.direction = {0, 1};
      ship.sideSpeed = c.sideSpeed;
      ship.spinning = c.spinning;
      ship.spinLeft = c.spinLeft;
      ship.update();  // turns the sprite to its heading
      ship.speed = c.speed;
      // Position and angle are taken after the first update, so its turn to the heading and any
      // sideways slide in it stay out of the measured second.
      const Vec2 start = ship.position;
      const float angle = zyr::GetSpriteAngle(ship.sprite);
      for (int frame = 0; frame < fps; ++frame) ship.update();
      // The test clock creeps while it is read, so the measured rate is a little under the set one.
      EXPECT_NEAR(ship.position.x - start.x, c.dxPerFrameAt60 * 60, 0.6f);
      EXPECT_NEAR(ship.position.y - start.y, c.dyPerFrameAt60 * 60, 0.6f);
      EXPECT_FLOAT_EQ(zyr::GetSpriteXByOffset(ship.sprite), ship.position.x);
      if (c.spinning) {
        EXPECT_NEAR(zyr::GetSpriteAngle(ship.sprite) - angle, c.degreesPerSecond, 1);
        const float a = zyr::GetSpriteAngleRad(ship.sprite);
        // While spinning, the heading is derived from the sprite's angle, so the two must agree
        // after the last update.
        EXPECT_NEAR(ship.direction.x, std::cos(a), 1e-5);
        EXPECT_NEAR(ship.direction.y, std::sin(a), 1e-5);
      } else {
        // Without spin the sprite stays turned for a heading of (0, 1). The expected angle is a
        // little short of pi, and the tolerance is tight enough to tell them apart.
        EXPECT_NEAR(zyr::GetSpriteAngleRad(ship.sprite), 3.1408f, 1e-4);
      }
      zyr::DeleteSprite(ship.sprite);
    }
    return false;
  });
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ShipAtRate, testing::Values(60, 120));

TEST_F(Game, ThrustersTrailTheShipAndAShipWithoutThemTouchesNone) {
  RunFromMenu([&] {
    SettleFrameRate(60);
    // An emitter that belongs to no ship. Its position and direction must be unchanged after a
    // ship without thrusters has updated.
    const uint32_t bystander = zyr::CreateParticles(10, 20);
    zyr::SetParticlesDirection(bystander, 1, 0);

    Ship bare;
    bare.sprite = zyr::CloneSprite(Player.ship.sprite);
    bare.position = {300, 300};
    bare.direction = {3, 4};  // normalised by the update
    // Reads the error flag once to discard earlier errors, so the check after the update reports
    // only that update's.
    zyr::GetErrorOccurred();
    bare.update();
    EXPECT_EQ(zyr::GetErrorOccurred(), 0);
    // (3, 4) has length 5, giving 3 / 5 = 0.6 and 4 / 5 = 0.8.
    EXPECT_NEAR(bare.direction.x, 0.6f, 1e-6);
    EXPECT_NEAR(bare.direction.y, 0.8f, 1e-6);
    EXPECT_FLOAT_EQ(zyr::GetParticlesX(bystander), 10);
    EXPECT_FLOAT_EQ(zyr::GetParticlesDirectionX(bystander), 1);

    Ship ship;
    ship.sprite = zyr::CloneSprite(Player.ship.sprite);
    ship.position = {500, 500};
    ship.direction = {0, 1};
    ship.secondThruster = true;
    // Offsets are in the sprite's own frame, 20 to either side and 40 up from its offset point
    // before any turn.
    ship.thrusterOffset1 = {-20, -40};
    ship.thrusterOffset2 = {20, -40};
    ship.addThrusters();
    ship.setThrusterColours();
    ship.speed = 2;
    for (int frame = 0; frame < 10; ++frame) ship.update();
    for (const auto& [thruster, offset] : {std::pair{ship.thruster1, ship.thrusterOffset1}, {ship.thruster2, ship.thrusterOffset2}}) {
      EXPECT_EQ(zyr::GetParticlesExists(thruster), 1);
      // The emitter must sit where the turned sprite puts the offset now, after ten updates of
      // movement.
      EXPECT_FLOAT_EQ(zyr::GetParticlesX(thruster), zyr::GetWorldXFromSprite(ship.sprite, offset.x, offset.y));
      EXPECT_FLOAT_EQ(zyr::GetParticlesY(thruster), zyr::GetWorldYFromSprite(ship.sprite, offset.x, offset.y));
      // Flying down the screen, the trail points up.
      EXPECT_NEAR(zyr::GetParticlesDirectionX(thruster), 0, 2e-3);
      EXPECT_NEAR(zyr::GetParticlesDirectionY(thruster), -1, 1e-3);
    }
    // Heading down turns the sprite about half round, so a point 40 above the centre in its own
    // frame lies 40 below it on screen.
    EXPECT_NEAR(zyr::GetWorldYFromSprite(ship.sprite, 0, -40), ship.position.y + 40, 0.1f) << "the offset turns with the ship";
    return false;
  });
}

}  // namespace
