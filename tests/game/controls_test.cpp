// The player's controls: keys move the ship, fire, choose a slot, pause and act on the wave;
// touches on the HUD bar move, choose and fire by their zones, two at most.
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
