// The main thread's CPU time of one scripted frame of Nebulox at level 30 on "hard" with "extra"
// asteroids and fire held, on the tests' recording renderer, against the 12.5 ms budget of 80
// frames a second (no peer game exists): the counter "budget" is the frame's share of it (target
// at most 0.5), "collision_tests" the sprite-overlap tests the play-field updates make in a
// frame, counted from the lists they walk. The game runs under the start-up shell with its generated media, a fixed
// seed and a clock moved 1/80 s a frame. Medians: --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true.
// NebuloxFrameOpenGL2 and NebuloxFrameVulkan draw the same frames with the real renderers in a
// window of the display (Xvfb), Vulkan with CPU devices allowed; their counter "fps" is frames a
// second of wall time, present included. Each renderer runs in a process of its own
// (--benchmark_filter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../platform/windows/source/windowscore_window.h"
#include "app.h"
#include "assets.h"
#include "asteroids.h"
#include "audio.h"
#include "audio/zyrmusicogg.h"
#include "enemy.h"
#include "files/filepaths.h"
#include "frame/display_internal.h"
#include "frame/enginestartup.h"
#include "game.h"
#include "gui.h"
#include "input/input.h"
#include "options.h"
#include "player.h"
#include "powerups.h"
#include "random.h"
#include "rendererselect.h"
#include "spawn.h"
#include "tally.h"
#include "templates.h"
#include "support/fixed_clock.h"
#include "support/recording_renderer.h"
#include "support/temp_folder.h"
#include "weapon.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

constexpr double kBudget = 1.0 / 80;

// CPU time of the main thread, where the whole frame runs.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The overlap tests of one frame's asteroid, bullet, enemy and power-up updates, by the rules
// they follow.
double CollisionTests() {
  double enemies = 0, rocks = 0;
  for (const Enemy& e : activeEnemies) enemies += e.state == 0;
  for (const Asteroid& a : asteroids) rocks += a.state == 0;
  const double shield = zyr::GetSpriteVisible(Player.shieldSprite);
  const double shields = shield + zyr::GetSpriteVisible(Player.reflectorSprite);
  double tests = enemies * (1 + shield) + rocks * (enemies + shield + 1);
  for (const Bullet& b : playerBullets) tests += b.state == 0 ? enemies + rocks : 0;
  for (const Bullet& b : enemyBullets) tests += b.state == 0 ? 1 + shields + rocks + (b.reflected ? enemies : 0) : 0;
  return tests + double(Powerup.powerups.size());
}

// The engine's objects and the game's records as a new process has them, for the next run.
void ForgetGame() {
  zyr::DeleteAllTweens();
  zyr::DeleteAllParticles();
  zyr::DeleteAllText();
  zyr::DeleteAllSprites();
  zyr::DeleteAllImages();
  zyr::ZYRMusicOGG::DeleteAll();
  zyr::DeleteSound(0);
  ::state = 0;
  level = 0;
  ready = false;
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

struct BenchApp : zyr::ShellApp {
  zyr::ShellStartup Startup() const override {
    zyr::ShellStartup startup;
    startup.renderMode = renderMode;
    return startup;
  }
  void Begin() override { game.Begin(); }
  int Loop() override { return loop() ? 0 : 1; }
  void End() override {}

  App game;
  std::function<bool()> loop;
  int renderMode = 0;
};

// The game's media, generated into the program's folder, seen from a fresh read folder.
void LinkMedia(const zyrtest::TempReadWriteFolders& folders) {
  const std::filesystem::path program = NEBULOX_PROGRAM_FOLDER;
  std::ifstream manifest(std::filesystem::path(NEBULOX_SOURCE_FOLDER) / "media" / "manifest.txt");
  std::set<std::string> linked;
  for (std::string line; std::getline(manifest, line);) {
    const size_t slash = line.find('/');
    if (line.empty() || line[0] == '#' || slash == std::string::npos) continue;
    const std::string folder = line.substr(0, slash);
    if (linked.insert(folder).second)
      std::filesystem::create_directory_symlink(program / folder, folders.ReadFolder() / folder);
  }
}

// The renderers a frame is drawn with: render mode 0 with the recording renderer as the only
// maker, or the real renderer of render mode 1 (Vulkan) or 2 (OpenGL 2).
constexpr int kRecording = 0;

void RunNebuloxFrame(benchmark::State& state, int renderMode) {
  if (renderMode == kRecording) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  else if (!getenv("DISPLAY")) return state.SkipWithError("the real renderers need a display");
  if (renderMode == 1) setenv("ZYR_VULKAN_ALLOW_CPU", "1", 1);
  zyrtest::TempReadWriteFolders folders("nebulox");
  LinkMedia(folders);
  winapi::test::UseOfflineAudio();
  zyrtest::FixedClock clock;
  clock.SetStepPerRead(1e-6);
  BenchApp app;
  app.renderMode = renderMode;
  zyr::Shell() = zyr::ShellState{};
  zyr::Shell().app = &app;
  zyr::PlatformClearWindowHandle();
  zyr::EditDisplayState() = zyr::DisplayState{};
  zyr::WindowCommands() = zyr::WindowCommandState{};
  zyr::CreateWritePath();
  const zyr::RendererFactories previous = zyr::SetRendererFactories({});
  zyr::SetRendererFactories(renderMode == kRecording ? zyr::RendererFactories{nullptr, []() -> zyr::Renderer* {
    return new zyrtest::RecordingRenderer;
  }} : previous);

  int warmup = 0;
  double tests = 0, seconds = 0;
  std::chrono::steady_clock::duration wall{};
  auto frame = [&] {
    clock.Advance(kBudget);
    zyr::keyState.down[32] = 1;  // fire held
    Player.health = 100;         // the script plays on whatever hits the ship
    app.game.Loop();
  };
  app.loop = [&] {
    if (::state != 3 && warmup == 0) {
      clock.Advance(kBudget);
      app.game.Loop();
      if (::state != 1) return true;
      Options.rows[kDifficulty].index = 2;
      Options.rows[kAsteroids].index = 2;
      game::seedRandom(30);
      resetGame(30);
      zyr::SetSpriteVisible(Player.ship.sprite, 1);
      Spawn.waveTimer = 20;  // a field already full of the wave's fighters
    }
    if (warmup++ < 400) {  // the smoothed frame rate settles and the field fills
      frame();
      return true;
    }
    for (auto _ : state) {
      tests += CollisionTests();
      const auto wallStart = std::chrono::steady_clock::now();
      const double start = ThreadSeconds();
      frame();
      const double took = ThreadSeconds() - start;
      wall += std::chrono::steady_clock::now() - wallStart;
      state.SetIterationTime(took);
      seconds += took;
    }
    return false;
  };
  zyr::WinMain(app);
  state.counters["collision_tests"] = tests / double(state.iterations());
  state.counters["budget"] = seconds / double(state.iterations()) / kBudget;
  state.counters["enemies"] = double(activeEnemies.size());
  state.counters["asteroids"] = double(asteroids.size());
  if (renderMode != kRecording)
    state.counters["fps"] = double(state.iterations()) / std::chrono::duration<double>(wall).count();
  ForgetGame();
  zyr::keyState.down[32] = 0;
  if (zyr::Shell().window) winapi::DestroyWindow(zyr::Shell().window);
  zyr::PlatformClearWindowHandle();
  zyr::Shell() = zyr::ShellState{};
  zyr::SetRendererFactories(previous);
}

void NebuloxFrame(benchmark::State& state) { RunNebuloxFrame(state, kRecording); }
void NebuloxFrameVulkan(benchmark::State& state) { RunNebuloxFrame(state, 1); }
void NebuloxFrameOpenGL2(benchmark::State& state) { RunNebuloxFrame(state, 2); }

BENCHMARK(NebuloxFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(NebuloxFrameOpenGL2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(NebuloxFrameVulkan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
