/*
 * Runs the statistics screen as a small state machine. openWaveTally fades the field out, blocks
 * until the box is in and the title is shown, and then sets state 4. From there each tallyStep
 * call counts one step of the first unfinished line, and once the last line is done it waits for
 * the continue input. Continuing adds the wave to the totals, clears the progress flags, fades the
 * screen out and starts the next wave or ends the game. All of it shares WaveTally, whose tweens,
 * sprites and texts setupWaveTally must have made first.
 */
#include "tally.h"

#include <cmath>
#include <string>

#include "assets.h"
#include "asteroids.h"
#include "audio.h"
#include "controls.h"
#include "enemy.h"
#include "game.h"
#include "gui.h"
#include "powerups.h"
#include "spawn.h"
#include "weapon.h"
#include "zyr.h"

WaveTallyRecord WaveTally;
void (*tallySleep)(uint32_t milliseconds) = zyr::Sleep;

// A counter added to the struct must be added here too, or the totals will miss it. Accuracy is no
// counter: it is worked out anew from the sums.
TallyCounters& TallyCounters::operator+=(const TallyCounters& other) {
  enemiesKilled += other.enemiesKilled;
  enemiesLeaked += other.enemiesLeaked;
  bulletsFired += other.bulletsFired;
  bulletsConnected += other.bulletsConnected;
  asteroidsDestroyed += other.asteroidsDestroyed;
  powerupsCollected += other.powerupsCollected;
  return *this;
}

namespace {

// One row per text line. Rows are counted from top to bottom, and the last one being done is what
// lets the player continue.
struct Line {
  const char* label;
  float y;
  int32_t TallyCounters::*target;  // null: the accuracy
  int32_t fastStep;                // in game-over mode, while more than this remain
  int32_t score;                   // added per counting step
  bool sleep;
};

const Line kLines[kTallyLines] = {
    {"Enemies Killed: ", 600, &TallyCounters::enemiesKilled, 5, 100, true},
    {"Enemies Leaked: ", 700, &TallyCounters::enemiesLeaked, 5, -100, true},
    {"Bullets Fired: ", 800, &TallyCounters::bulletsFired, 10, 10, false},
    {"Bullets Connected: ", 900, &TallyCounters::bulletsConnected, 10, 25, false},
    {"Bullet Accuracy: ", 1000, nullptr, 2, 0, false},
    {"Asteroids Destroyed: ", 1100, &TallyCounters::asteroidsDestroyed, 5, 50, true},
    {"Powerups Collected: ", 1200, &TallyCounters::powerupsCollected, 3, 100, true},
};

// The creating and alpha functions are passed in so that sprite and text tweens can share this
// code.
uint32_t fade(uint32_t (*create)(float), void (*alpha)(uint32_t, int, int, int), float duration, int begin, int end,
              int interpolation) {
  const uint32_t tween = create(duration);
  alpha(tween, begin, end, interpolation);
  return tween;
}

uint32_t tallyText(float size, float y) {
  const uint32_t text = zyr::CreateText("");
  zyr::SetTextSize(text, size);
  zyr::SetTextSpacing(text, -20);
  zyr::SetTextAlignment(text, 1);
  zyr::SetTextPosition(text, 540, y);
  zyr::SetTextColorAlpha(text, 0);
  return text;
}

uint32_t tallySprite(const char* image, float scale, float y) {
  const uint32_t sprite = zyr::CreateSprite(zyr::LoadImage(image));
  zyr::SetSpriteScale(sprite, scale, scale);
  zyr::SetSpritePositionByOffset(sprite, 540, y);
  zyr::SetSpriteColorAlpha(sprite, 0);
  return sprite;
}

// The blocking waits run outside the main loop, so they must advance the tweens themselves or they
// would never end.
void frame() {
  zyr::UpdateAllTweens(zyr::GetFrameTime());
  zyr::Sync();
}

// Frames of the scrolling star field while the tween fades the box.
void waitForBox(uint32_t tween) {
  while (zyr::GetTweenSpritePlaying(tween, WaveTally.box)) {
    scrollStarfield(0.01f);
    frame();
  }
}

// connected x 100 / fired to the nearest whole number, halves away from zero; with no bullet
// fired there is nothing to divide and the accuracy is 0.
float accuracyOf(const TallyCounters& c) {
  if (c.bulletsFired == 0) return 0;
  // 2 hits from 3 bullets give 200 / 3 = 66.67, so 67.
  return std::round(c.bulletsConnected * 100.0f / c.bulletsFired);
}

void openingStep() {
  WaveTallyRecord& t = WaveTally;
  // The temporary string lives until the call ends, so its c_str() stays valid for the whole call.
  zyr::SetTextString(t.title, t.gameOverMode ? "Game Over!" : ("Wave " + std::to_string(level) + " Completed!").c_str());
  zyr::PlayTweenText(t.textFadeIn, t.title, 0);
  playSoundIfEnabled(Audio.waveTally, 40);
  while (zyr::GetTweenTextPlaying(t.textFadeIn, t.title)) frame();
  t.accuracy = accuracyOf(t.gameOverMode ? t.totals : t.wave);
  // hideWaveTally left the lines faded out, so they are made opaque again before counting writes
  // to them.
  for (uint32_t line : t.lines) {
    zyr::SetTextColorAlpha(line, 255);
    zyr::SetTextString(line, "");
  }
  // countingStep reads only the wave counters, so the totals are copied there to be counted by the
  // same code.
  if (t.gameOverMode) t.wave = t.totals;
  t.started = true;
}

void countingStep() {
  WaveTallyRecord& t = WaveTally;
  int i = 0;
  while (t.done[i]) ++i;
  const Line& line = kLines[i];
  const int32_t target = line.target ? t.wave.*line.target : static_cast<int32_t>(t.accuracy);
  // A jump is taken only with more than 3 remaining, so it cannot pass the target; otherwise skip
  // stays set for a later step or line.
  if (t.skip && target - t.count > 3) {
    t.count += 3;
    playSoundIfEnabled(Audio.tallyClick, 100);
    playSoundIfEnabled(Audio.tallyClick, 100);
    t.skip = false;
  }
  // With 12 enemies killed the line shows 5, 11 and 12: 0 jumps to 5 and steps to 6, 6 jumps to 11
  // and steps to 12. The strict comparison keeps the count from passing the target, which the
  // equality test below relies on.
  if (t.gameOverMode && target - t.count > line.fastStep) t.count += line.fastStep;
  zyr::SetTextString(t.lines[i], (line.label + std::to_string(t.count) + (line.target ? "" : "%")).c_str());
  if (zyr::GetSoundsPlaying(Audio.tallyClick) == 0) playSoundIfEnabled(Audio.tallyClick, 100);
  // Score follows steps, not values: numbers that a jump passes over add nothing.
  if (line.score) addScore(line.score);
  if (t.count == target) {
    t.done[i] = true;
    playSoundIfEnabled(Audio.waveTally, 40);
    t.count = 0;
    if (line.sleep) {
      // Puts the finished figure on screen before the pause blocks the loop.
      zyr::Sync();
      tallySleep(500);
    }
  } else {
    ++t.count;
  }
  // The button begins to appear with the last line; tallyInput accepts nothing until it is fully
  // opaque.
  if (i == kTallyLines - 1) zyr::PlayTweenSprite(t.spriteFadeIn, t.continueButton, 0);
}

}  // namespace

void setupWaveTally() {
  WaveTallyRecord& t = WaveTally;
  t.spriteFadeIn = fade(zyr::CreateTweenSprite, zyr::SetTweenSpriteAlpha, 2.0f, 0, 255, 0);
  t.spriteFadeOut = fade(zyr::CreateTweenSprite, zyr::SetTweenSpriteAlpha, 1.5f, 255, 0, 5);
  t.textFadeIn = fade(zyr::CreateTweenText, zyr::SetTweenTextAlpha, 0.4f, 0, 255, 0);
  t.textFadeOut = fade(zyr::CreateTweenText, zyr::SetTweenTextAlpha, 1.5f, 255, 0, 5);
  t.box = tallySprite("gui/wave_tally_box.png", 2.5f, 960);
  t.continueButton = tallySprite("gui/continue_button.png", 0.7f, 1460);
  zyr::SetSpriteDepth(t.continueButton, 1);
  t.title = tallyText(80, 400);
  for (int i = 0; i < kTallyLines; ++i) t.lines[i] = tallyText(70, kLines[i].y);
}

void openWaveTally() {
  playSoundIfEnabled(Audio.waveEnd, 60);
  stopLevelMusic();
  playMusicIfEnabled(Audio.tallyMusic, 40);
  showWaveTally();
  // Set last, so the blocking opening still runs under the old state.
  state = 4;
}

// Fades the objects out but leaves them in their lists. Bullets lose their damage, so one still on
// the screen has none to deal, and a deleted tracer is zeroed so that its handle is not used
// again.
void showWaveTally() {
  for (const Enemy& e : activeEnemies) {
    zyr::PlayTweenSprite(Tweens.spriteFadeOut, e.ship.sprite, 0);
    zyr::DeleteParticles(e.ship.thruster1);
    if (zyr::GetParticlesExists(e.ship.thruster2)) zyr::DeleteParticles(e.ship.thruster2);
  }
  Powerup.deleteMessages();
  for (const Asteroid& a : asteroids) zyr::PlayTweenSprite(Tweens.spriteFadeOut, a.sprite, 0);
  for (const powerup_object& p : Powerup.powerups) zyr::PlayTweenSprite(Tweens.spriteFadeOut, p.sprite, 0);
  for (Bullet& b : playerBullets) {
    zyr::PlayTweenSprite(Tweens.spriteFadeOut, b.sprite, 0);
    b.damage = 0;
    if (b.tracer) zyr::DeleteParticles(b.tracer);
    b.tracer = 0;
  }
  for (Bullet& b : enemyBullets) {
    zyr::PlayTweenSprite(Tweens.spriteFadeOut, b.sprite, 0);
    b.damage = 0;
  }
  zyr::PlayTweenSprite(WaveTally.spriteFadeIn, WaveTally.box, 0);
  waitForBox(WaveTally.spriteFadeIn);
  updateWaveTally();
}

void updateWaveTally() {
  if (WaveTally.started)
    countingStep();
  else
    openingStep();
}

void tallyInput() {
  WaveTallyRecord& t = WaveTally;
  const bool keys = fireKeysHeld();
  if (!keys && !zyr::GetPointerPressed()) return;
  if (zyr::GetSpriteColorAlpha(t.continueButton) < 255) return;
  // Keys continue from anywhere, but a pointer press must be on the button.
  if (!keys && !zyr::GetSpriteHitTest(t.continueButton, zyr::GetPointerX(), zyr::GetPointerY())) return;
  addWaveStats();
  hideWaveTally();
  // The button and texts fade for the same 1.5 as the box, so waiting for the box covers them too.
  waitForBox(t.spriteFadeOut);
  if (t.gameOverMode) {
    zyr::StopMusicOGG(Audio.tallyMusic);
    gameOver();
    return;
  }
  ++level;
  zyr::StopMusicOGG(Audio.tallyMusic);
  playLevelMusic();
  // Must come before startWave, which makes the wave title only in state 3.
  state = 3;
  Spawn.waveTimer = 0;
  Spawn.startWave(level);
}

void hideWaveTally() {
  WaveTallyRecord& t = WaveTally;
  zyr::PlayTweenSprite(t.spriteFadeOut, t.box, 0);
  // Two tweens would otherwise drive the button's alpha at once.
  if (zyr::GetTweenSpritePlaying(t.spriteFadeIn, t.continueButton)) zyr::StopTweenSprite(t.spriteFadeIn, t.continueButton);
  zyr::PlayTweenSprite(t.spriteFadeOut, t.continueButton, 0);
  zyr::PlayTweenText(t.textFadeOut, t.title, 0);
  for (uint32_t line : t.lines) zyr::PlayTweenText(t.textFadeOut, line, 0);
}

// count needs no reset here, because countingStep zeroes it as each line finishes.
void addWaveStats() {
  WaveTallyRecord& t = WaveTally;
  t.totals += t.wave;
  t.wave = {};
  t.accuracy = 0;
  t.started = false;
  for (bool& d : t.done) d = false;
  t.skip = false;
}

// Lines finish in order, so the last flag stands for all seven. Holding fire sets skip again on
// every call, so a long count advances by 4 a step: 3 for the jump and 1 for the step itself.
void tallyStep() {
  if (!WaveTally.done[kTallyLines - 1])
    updateWaveTally();
  else
    tallyInput();
  // The press that continued belongs to the closed tally, not to the next one.
  if (state == 4 && (zyr::GetPointerState() || fireKeysHeld())) WaveTally.skip = true;
  scrollStarfield(0.01f);
}
