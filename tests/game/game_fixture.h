// Nebulox run by the start-up shell as the game asks for it, with the recording renderer, its media in the program
// folder, offline audio, and a clock that moves 1/80 s per frame. A test gives a script that
// runs after each of the game's frames and says whether to go on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app.h"
#include "assets.h"
#include "asteroids.h"
#include "audio/csoundmgr.h"
#include "audio/zyrmusicogg.h"
#include "audio.h"
#include "bullets.h"
#include "controls.h"
#include "core/startup_shell_fixture.h"
#include "game.h"
#include "gui.h"
#include "input/input.h"
#include "media_manifest.h"
#include "options.h"
#include "player.h"
#include "powerups.h"
#include "random.h"
#include "spawn.h"
#include "support/fixed_clock.h"
#include "support/take_text.h"
#include "tally.h"
#include "templates.h"
#include "weapon.h"

namespace gametest {

class Game : public zyrtest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    app.startup = game.Startup();
    winapi::test::UseOfflineAudio();
    std::set<std::string> folders;
    for (const MediaFile& file : ReadManifest()) folders.insert(file.path.substr(0, file.path.find('/')));
    for (const std::string& folder : folders)
      std::filesystem::create_directory_symlink(ProgramFolder() / folder, this->folders.ReadFolder() / folder);
    ForgetGame();
    sleeps = 0;
    tallySleep = [](uint32_t milliseconds) { sleeps += milliseconds == 500; };
    // The frame pacing spins until its time comes: let the clock creep on while it reads.
    clock.SetStepPerRead(1e-6);
    app.onBegin = [this] {
      if (beforeBegin) beforeBegin();
      game.Begin();
    };
    app.onLoop = [this] {
      clock.Advance(frameStep);
      game.Loop();
      ++frames;
      return script() ? 0 : 1;
    };
  }

  void TearDown() override {
    std::memset(zyr::keyState.down, 0, sizeof zyr::keyState.down);
    // The engine keeps its objects past the shell's end; the next game starts without them.
    zyr::DeleteAllTweens();
    zyr::DeleteAllParticles();
    zyr::DeleteAllText();
    zyr::DeleteAllSprites();
    zyr::DeleteAllImages();
    zyr::ZYRMusicOGG::DeleteAll();
    zyr::DeleteSound(0);
    ForgetGame();
    tallySleep = zyr::Sleep;
    winapi::test::UseOfflineAudio(false);
    ShellTest::TearDown();
  }

  // The game's records as a new process has them.
  static void ForgetGame() {
    state = 0;
    level = 0;
    ready = false;
    deviceName.clear();
    Tweens = {};
    Player = {};
    Spawn = {};
    Gui = GuiRecord{};
    Options = OptionsRecord{};
    Audio = {};
    Assets = {};
    Starfield = {};
    WaveTally = {};
    playerBullets.clear();
    enemyBullets.clear();
    activeEnemies.clear();
    enemyTemplates.clear();
    asteroids.clear();
    Powerup = {};
  }

  void Run(std::function<bool()> step) {
    script = std::move(step);
    zyr::WinMain(app);
  }

  // Runs frames until the main menu shows, then the script.
  void RunFromMenu(std::function<bool()> step) {
    Run([&, step] { return state == 0 || step(); });
  }

  // A press and release of the left button at a point of the virtual screen, one frame each.
  void Press(float x, float y, bool down) {
    // The screen may be letterboxed into the window.
    const float left = zyr::GetScreenBoundsLeft(), top = zyr::GetScreenBoundsTop();
    const float width = zyr::GetScreenBoundsRight() - left, height = zyr::GetScreenBoundsBottom() - top;
    const int cx = static_cast<int>(std::lround((x - left) * zyr::GetDeviceWidth() / width));
    const int cy = static_cast<int>(std::lround((y - top) * zyr::GetDeviceHeight() / height));
    winapi::test::InjectMouseMove(zyr::Shell().window, cx, cy);
    winapi::test::InjectMouseButton(zyr::Shell().window, 1, down, cx, cy);
  }

  // A player's script: steps that each run once a frame, in turn, until they say they are done.
  void Then(std::function<bool()> step) { steps.push_back(std::move(step)); }

  // A press and release on a sprite's centre, then frames until the state is reached.
  void PressOn(std::function<uint32_t()> sprite, int32_t until) {
    auto phase = std::make_shared<int>(0);
    auto point = std::make_shared<std::pair<float, float>>();
    Then([=, this] {
      switch ((*phase)++) {
        case 0: *point = At(sprite()); Press(point->first, point->second, true); return false;
        case 1: Press(point->first, point->second, false); return false;
        default: return state == until;
      }
    });
  }

  // Escape for one frame, which pauses the game.
  void Pause() {
    Then([] { zyr::keyState.down[27] = 1; return true; });
    Then([] { zyr::keyState.down[27] = 0; return state == 6; });
  }

  // Runs the script from boot; false when it did not finish within the frames.
  bool RunSteps(int maxFrames) {
    size_t current = 0;
    Run([&] {
      visited.insert(state);
      if (current < steps.size() && steps[current]()) ++current;
      return current < steps.size() && frames < maxFrames;
    });
    return current == steps.size();
  }

  struct PressStep {
    std::function<std::pair<float, float>()> at;  // where, asked when the press is made
    std::function<void()> after;                  // checks, two frames after the release
  };

  // From the main menu, each step presses and releases at its point and then checks.
  void RunPresses(std::vector<PressStep> steps) {
    size_t step = 0;
    int phase = 0;
    std::pair<float, float> point;
    RunFromMenu([&] {
      if (step == steps.size()) return false;
      switch (phase++) {
        case 0: point = steps[step].at(); Press(point.first, point.second, true); break;
        case 1: Press(point.first, point.second, false); break;
        case 3:
          steps[step].after();
          ++step;
          phase = 0;
          break;
      }
      return true;
    });
  }

  // Frames of 1/fps s, outside the game's loop, until the smoothed frame rate is fps; the game's
  // own frames then keep that rate.
  void SettleFrameRate(int fps) {
    zyr::SetSyncRate(static_cast<float>(fps), 0);
    frameStep = 1.0 / fps;
    for (int i = 0; i < 400; ++i) {
      clock.Advance(frameStep);
      zyr::Sync();
    }
  }

  // The volume of the newest playing instance of a sound, or -1 when none plays.
  static int NewestVolume(uint32_t sound) {
    for (const zyr::cSoundInst* i = zyr::cSoundMgr::m_pPlaying; i; i = i->m_pNext)
      if (static_cast<uint32_t>(i->m_iParent) == sound) return i->m_iVolume;
    return -1;
  }

  static int PlayingSounds() {
    int count = 0;
    for (const zyr::cSoundInst* i = zyr::cSoundMgr::m_pPlaying; i; i = i->m_pNext) ++count;
    return count;
  }

  // The centre of a sprite.
 public:
  static std::pair<float, float> At(uint32_t sprite) {
    return {zyr::GetSpriteXByOffset(sprite), zyr::GetSpriteYByOffset(sprite)};
  }

 protected:
  static void WriteIntegers(const char* name, const std::vector<int>& values) {
    const uint32_t file = zyr::OpenToWrite(name);
    for (int value : values) zyr::WriteInteger(file, value);
    zyr::CloseFile(file);
  }

  // Every whole integer of a file, or nothing when there is no file.
  static std::vector<int> ReadIntegers(const char* name) {
    std::vector<int> values;
    if (!zyr::GetFileExists(name)) return values;
    const uint32_t file = zyr::OpenToRead(name);
    for (int n = zyr::GetOpenFileSize(file) / 4; n > 0; --n) values.push_back(zyr::ReadInteger(file));
    zyr::CloseFile(file);
    return values;
  }

  // From the main menu, a new game at level 1 as the start button gives it, played from the
  // next frame on.
  static void StartGame() {
    hideMainMenu();
    zyr::SetTextVisible(Gui.title, 0);
    resetGame(1);
    zyr::SetSpriteVisible(Player.ship.sprite, 1);
  }

  // Play-field helpers, also for the tests' free functions.
 public:
  // An empty field whose wave never ends: no enemy, bullet, asteroid or power-up, and one entry
  // due far ahead.
  static void QuietField() {
    clearEnemies();
    clearBullets();
    clearAsteroids();
    Spawn.asteroidCap = 0;
    Powerup.deletePowerups();
    Spawn.queue.clear();
    Spawn.add(1e9f, 1, 0, 0, {-5000, -5000}, {0, 1});
  }

  // Seeds the generator so that its next rand() % 100 is the roll.
  static void NextRoll(int roll) {
    for (uint32_t seed = 0;; ++seed) {
      game::seedRandom(seed);
      if (game::random() % 100 == roll) return game::seedRandom(seed);
    }
  }

  // The power-up of a roll of the drop table, dropped onto the ship and already faded in.
  static void DropOnShip(int roll) {
    NextRoll(roll);
    Powerup.drop({zyr::GetSpriteX(Player.ship.sprite), zyr::GetSpriteY(Player.ship.sprite)});
    zyr::SetSpriteColorAlpha(Powerup.powerups.back().sprite, 255);
  }

  // An enemy of a kind released into the field at once, as the wave releases it.
  static Enemy& Enter(int32_t kind, int32_t pattern, Vec2 position, Vec2 direction = {0, 1}, float speed = 0) {
    Spawn.queue.push_front({0, enemyTemplates[kind], speed, pattern, position, direction});
    Spawn.waveTimer = std::max(Spawn.waveTimer, 0.001f);
    Spawn.update();
    return activeEnemies.back();
  }


 protected:
  static inline int sleeps = 0;  // the tally's half-second pauses, which take no time here
  zyrtest::FixedClock clock;
  App game;
  std::function<void()> beforeBegin;
  std::function<bool()> script;
  int frames = 0;
  std::vector<std::function<bool()>> steps;  // the player's script
  std::set<int32_t> visited;                 // the states the script went through
  double frameStep = 1.0 / 80;  // seconds the clock moves before each frame
};

// The string a text object shows.
inline std::string TextOf(uint32_t text) { return zyrtest::Take(zyr::GetTextString(text)); }

}  // namespace gametest
