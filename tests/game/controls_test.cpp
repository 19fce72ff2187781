// The player's controls: keys move the ship, fire, choose a slot, pause and act on the wave;
// touches on the HUD bar move, choose and fire by their zones, two at most; each move zone's
// arrow on the bar points the way it moves the ship.
#include <cstring>

#include "game_fixture.h"
#include "input/ctouch.h"
#include "input/input.h"

namespace {

using gametest::Game;

class Controls : public Game {
 protected:
  static void Hold(std::initializer_list<uint32_t> keys) {
    std::memset(zyr::keyState.down, 0, sizeof zyr::keyState.down);
    std::memset(zyr::keyState.previous, 0, sizeof zyr::keyState.previous);
    for (uint32_t key : keys) zyr::keyState.down[key] = 1;
  }

  static void Touch(std::initializer_list<std::pair<float, float>> points) {
    zyr::cTouch::ClearAll();
    int32_t id = 1;
    for (const auto& [x, y] : points) zyr::cTouch::NewEvent(id++)->Pressed(x, y);
  }

  // From a fresh ship at x 540 with the slot given and a weapon ready to fire.
  static void Ready(int32_t slot) {
    Player.ship.position.x = 540;
    Player.currentWeapon = slot;
    for (Weapon& w : Player.weapons) {
      w.ammo = 100;
      w.cooldown = 0;
    }
  }

  void TearDown() override {
    Hold({});
    zyr::cTouch::ClearAll();
    Game::TearDown();
  }
};

struct Effect {
  float dx;       // ship movement
  int32_t slot;   // the slot afterwards
  bool fires;
};

// The smoothed frame rate settles within a few hundredths of 80.
void ExpectEffect(const Effect& e, size_t bulletsBefore) {
  EXPECT_NEAR(Player.ship.position.x - 540, e.dx, 0.02f);
  EXPECT_EQ(Player.currentWeapon, e.slot);
  EXPECT_EQ(playerBullets.size() > bulletsBefore, e.fires);
}

TEST_F(Controls, KeysMoveFireAndChooseTheHighestHeldSlot) {
  const struct {
    std::initializer_list<uint32_t> keys;
    int32_t slot;
    Effect effect;
  } cases[] = {
      {{65}, 0, {-6, 0, false}},          {{37}, 0, {-6, 0, false}},
      {{68}, 0, {6, 0, false}},           {{39}, 0, {6, 0, false}},
      {{65, 68}, 0, {0, 0, false}},       {{32}, 0, {0, 0, true}},
      {{259}, 0, {0, 0, true}},           {{260}, 0, {0, 0, true}},
      {{51}, 0, {0, 2, false}},           {{50, 52}, 0, {0, 3, false}},
      {{49, 53}, 2, {0, 4, false}},       {{51, 65}, 5, {-6, 5, false}},
      {{53, 32}, 5, {0, 5, true}},
  };
  RunFromMenu([&] {
    SettleFrameRate(80);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "first key " << *c.keys.begin() << ", slot " << c.slot);
      Ready(c.slot);
      const size_t before = playerBullets.size();
      Hold(c.keys);
      handleKeyboard();
      ExpectEffect(c.effect, before);
    }
    Hold({});
    return false;
  });
}

TEST_F(Controls, KeysPauseAdvanceTheWaveTimerAndRaiseTheLevel) {
  RunFromMenu([&] {
    StartGame();
    Spawn.waveTimer = 3;
    Hold({66, 69});
    handleKeyboard();
    EXPECT_FLOAT_EQ(Spawn.waveTimer, 4);
    EXPECT_EQ(level, 2);
    zyr::keyState.previous[69] = 1;  // E held on: pressed only once
    handleKeyboard();
    EXPECT_FLOAT_EQ(Spawn.waveTimer, 5);
    EXPECT_EQ(level, 2);
    Hold({27});
    handleKeyboard();
    EXPECT_EQ(state, 6);
    Hold({});
    return false;
  });
}

TEST_F(Controls, TouchZonesOnTheHudBarHaveExclusiveBounds) {
  const struct {
    float x, y;
    int32_t slot;
    Effect effect;
  } cases[] = {
      {100, 1850, 2, {-6, 2, false}}, {200, 1850, 2, {6, 2, false}},  {400, 1850, 2, {0, 0, false}},
      {500, 1850, 2, {0, 1, false}},  {600, 1850, 0, {0, 2, false}},  {700, 1850, 2, {0, 3, false}},
      {800, 1850, 2, {0, 4, false}},  {900, 1850, 2, {0, 2, true}},   {170, 1850, 2, {0, 2, false}},
      {340, 1850, 2, {0, 2, false}},  {345, 1850, 2, {0, 2, false}},  {350, 1850, 2, {0, 2, false}},
      {450, 1850, 2, {0, 2, false}},  {550, 1850, 0, {0, 0, false}},  {650, 1850, 2, {0, 2, false}},
      {750, 1850, 2, {0, 2, false}},  {850, 1850, 2, {0, 2, false}},  {100, 1770, 2, {0, 2, false}},
      {900, 1000, 2, {0, 2, false}},  {400, 1850, 5, {0, 5, false}},  {800, 1850, 5, {0, 5, false}},
      {100, 1850, 5, {-6, 5, false}}, {900, 1850, 5, {0, 5, true}},
  };
  RunFromMenu([&] {
    SettleFrameRate(80);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "touch at " << c.x << ", " << c.y << ", slot " << c.slot);
      Ready(c.slot);
      const size_t before = playerBullets.size();
      Touch({{c.x, c.y}});
      handleTouchControls();
      ExpectEffect(c.effect, before);
    }
    zyr::cTouch::ClearAll();
    return false;
  });
}

// The arrows as the generated HUD bar image draws them, read from the image the game loaded: the
// arrow colour's pixels in each move zone, whose mass lies toward the arrow's base.
TEST_F(Controls, EachMoveZonesArrowPointsTheWayATouchThereMovesTheShip) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    const uint32_t image = zyr::GetSpriteImageID(Gui.hudBar);
    const uint32_t pixels = zyr::CreateMemblockFromImage(image);
    const int width = zyr::GetMemblockInt(pixels, 0), height = zyr::GetMemblockInt(pixels, 4);
    EXPECT_EQ(width, 1080) << "drawn at one unit a pixel";
    for (const auto& [left, right] : {std::pair{0, 170}, {170, 340}}) {
      SCOPED_TRACE(testing::Message() << "zone from " << left << " to " << right);
      int count = 0, first = right, last = left;
      double sumX = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = left; x < right; ++x) {
          const uint32_t at = 12 + 4 * (y * width + x);
          if (zyr::GetMemblockByte(pixels, at) == 120 && zyr::GetMemblockByte(pixels, at + 1) == 170 &&
              zyr::GetMemblockByte(pixels, at + 2) == 255) {
            ++count;
            sumX += x;
            first = std::min(first, x);
            last = std::max(last, x);
          }
        }
      }
      EXPECT_GT(count, 500) << "an arrow";
      if (!count) continue;
      const float middle = (first + last) / 2.0f;
      const int points = sumX / count < middle ? 1 : -1;  // the base is the heavy end
      Ready(0);
      Touch({{middle, 1770 + height / 2.0f}});
      handleTouchControls();
      EXPECT_EQ(points, Player.ship.position.x > 540 ? 1 : -1);
    }
    zyr::DeleteMemblock(pixels);
    zyr::cTouch::ClearAll();
    return false;
  });
}

TEST_F(Controls, AThirdTouchIsIgnored) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    Ready(0);
    Touch({{100, 1850}, {100, 1850}, {100, 1850}});
    handleTouchControls();
    EXPECT_NEAR(Player.ship.position.x, 540 - 12, 0.04f);
    zyr::cTouch::ClearAll();
    return false;
  });
}

}  // namespace
