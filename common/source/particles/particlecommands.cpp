// 2D particle commands: creating and deleting emitters by ID, and one command per setting or
// query, each reporting its own message when no emitter has the ID. A value that is no finite
// number would spoil every particle it reaches: it is refused with a warning.
#include <cmath>

#include "core/apperrors.h"
#include "core/degrees.h"
#include "core/registries.h"
#include "images/cimage.h"
#include "particles/cparticleemitter.h"
#include "physics2d/finitevalues.h"
#include "sprites/cspritemgr.h"
#include "zyr.h"

namespace zyr {
namespace {

// A longer step of UpdateParticles is refused as a value that is not finite is.
constexpr float kLongestParticleStep = 1e6f;

// The emitter under the ID, or null after the command's report.
cParticleEmitter* FindEmitter(uint32_t id, const char* missing) {
  // __FILE__ and __LINE__ name this helper, not the command that called it, so the text in missing
  // is what tells the commands apart in the report.
  cParticleEmitter* emitter = particleEmitterRegistry.GetItem(id);
  if (!emitter) ReportMessage("Error", __FILE__, __LINE__, missing, int(id));
  return emitter;
}

// The emitter under the ID when the values are all finite; null after the report of a missing
// emitter or the warning naming the action.
cParticleEmitter* FindEmitter(uint32_t id, const char* missing, const char* action,
                              std::initializer_list<float> values) {
  // The emitter is looked up before the values are tested, so a call with both a wrong ID and a
  // bad value gives just the report of the missing emitter.
  cParticleEmitter* emitter = FindEmitter(id, missing);
  return emitter && FiniteValues(values, action, id) ? emitter : nullptr;
}

// The caller must already have made sure that the ID is above 0 and free and that the position is
// finite. From here on the registry's entry is how the commands reach the emitter to delete it.
void RegisterEmitter(uint32_t id, float x, float y) {
  cParticleEmitter* emitter = new cParticleEmitter;
  particleEmitterRegistry.AddItem(emitter, id);
  emitter->SetID(id);
  emitter->SetPosition(x, y);
  // Comes last, so that the manager receives an emitter that already has its ID and position.
  emitter->SetSpriteManager(&spriteMgr);
}

}  // namespace

// Picks the ID itself. 0 means failure and can't be mistaken for an emitter, since the overload
// that takes an ID refuses 0.
uint32_t CreateParticles(float x, float y) {
  if (!FiniteValues({x, y}, "create particle emitter")) return 0;
  // The ID is found before anything is allocated, so there is nothing to undo when none is free.
  const uint32_t id = particleEmitterRegistry.GetFreeID(cIdRegistry<cParticleEmitter>::kMaxID);
  if (!id) {
    Error("Failed to create particle emitter, no free ID found");
    return 0;
  }
  RegisterEmitter(id, x, y);
  return id;
}

// The checks run in order and the first that fails ends the call, so a refused call gives one
// message and creates nothing.
void CreateParticles(uint32_t id, float x, float y) {
  if (!id)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to create particle emitter %d, ID must be greater than 0",
                         0);
  // An ID in use is refused, not replaced: the emitter already there stays as it was.
  if (particleEmitterRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to create particle emitter %d, ID already exists",
                         int(id));
  if (FiniteValues({x, y}, "create particle emitter ", id)) RegisterEmitter(id, x, y);
}

// The emitter leaves the registry before its destructor runs, and the destructor takes it off the
// sprite manager. There is no report here for an unknown ID; deleting a null pointer does nothing.
void DeleteParticles(uint32_t id) { delete particleEmitterRegistry.RemoveItem(id); }

// Asks the registry directly instead of through FindEmitter, so testing for an emitter that is not
// there gives no error report.
int GetParticlesExists(uint32_t id) { return particleEmitterRegistry.GetItem(id) ? 1 : 0; }

// A total over the emitters, raised by each Draw that writes quads; particles culled off screen
// are not in it.
int GetParticleDrawnQuadCount() { return int(cParticleEmitter::quadsDrawn); }

void DeleteAllParticles() {
  // Entries stay in place during the walk, since GetNext carries on from where the registry
  // stands. ClearAll must follow, because by then the entries point to deleted emitters.
  for (cParticleEmitter* e = particleEmitterRegistry.GetFirst(); e; e = particleEmitterRegistry.GetNext()) delete e;
  particleEmitterRegistry.ClearAll();
}

// The step is not tested here, because Update returns at once for one that is zero, negative or
// not finite, and for an inactive emitter. The registry keeps the position of the walk, so nothing
// called from Update may start another walk over it.
void UpdateAllParticles(float seconds) {
  for (cParticleEmitter* e = particleEmitterRegistry.GetFirst(); e; e = particleEmitterRegistry.GetNext())
    e->Update(seconds);
}

// An image ID of 0 is valid and takes the image away, which puts the emitter back on plain colour.
void SetParticlesImage(uint32_t id, uint32_t imageID) {
  cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d image, emitter does not exist");
  if (!e) return;
  cImage* image = nullptr;
  // The assignment inside the condition is meant: the lookup runs for IDs other than 0. An unknown
  // image is reported and the emitter keeps the image it had.
  if (imageID && !(image = imageRegistry.GetItem(imageID)))
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set particle emitter %d image, image %d does not exist", int(id), int(imageID));
  e->SetImage(image);
}

// Time is the one float here, so it is the one value tested. Colours are scaled from 0..255 to
// 0..1: 51 becomes 0.2.
void AddParticlesColorKeyFrame(uint32_t id, float time, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to add particle emitter %d color, emitter does not exist",
                                        "add color key frame for particle emitter ", {time}))
    e->AddColorKey(time, float(red) / 255, float(green) / 255, float(blue) / 255, float(alpha) / 255);
}
// A force whose end is not after its start is dropped by AddForce without a message. A negative
// start becomes 0 first, so -1 to 2 acts from age 0 to 2.
void AddParticlesForce(uint32_t id, float start, float end, float x, float y) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to add particle emitter %d force, emitter does not exist",
                                        "add force for particle emitter ", {start, end, x, y}))
    e->AddForce(start, end, x, y);
}
// A negative time or scale is not refused but taken as 0.
void AddParticlesScaleKeyFrame(uint32_t id, float time, float scale) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to add particle emitter %d scale, emitter does not exist",
                                        "add scale key frame for particle emitter ", {time, scale}))
    e->AddScaleKey(time, scale);
}
void ClearParticlesColors(uint32_t id) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to clear particle emitter %d colors, emitter does not exist"))
    e->ClearColorKeys();
}
// Particles keep the speed that earlier forces gave them, since a force works by changing the
// velocity; they just gain no more.
void ClearParticlesForces(uint32_t id) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to clear particle emitter %d forces, emitter does not exist"))
    e->ClearForces();
}
void ClearParticlesScales(uint32_t id) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to clear particle emitter %d scales, emitter does not exist"))
    e->ClearScaleKeys();
}
// Draws at once instead of waiting for the draw list. The emitter must still be visible and have
// had a live particle in its last update, so nothing shows before the first Update.
void DrawParticles(uint32_t id) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to draw particle emitter %d, emitter does not exist")) e->Draw();
}
// Positions are not converted, just read differently, so particles already flying jump when the
// view's screen and world units differ.
void FixParticlesToScreen(uint32_t id, int mode) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to fix particle emitter %d to screen, emitter does not exist"))
    e->SetFlag(kParticlesFixed, mode != 0);
}
// 0 stands for an inactive emitter as well as a missing one; the report is what tells them apart.
int GetParticlesActive(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d active, emitter does not exist");
  return e ? e->GetFlag(kParticlesActive) ? 1 : 0 : 0;
}
// Gives the stored angle, not the one passed in: after setting 400 it returns 360. It is converted
// back from radians, so the last digits may differ.
float GetParticlesAngle(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d angle, emitter does not exist");
  return e ? e->GetAngle() : 0;
}
float GetParticlesAngleRad(uint32_t id) {
  const cParticleEmitter* e =
      FindEmitter(id, "Failed to get particle emitter %d angle (in radians), emitter does not exist");
  return e ? e->GetAngleRad() : 0;
}
// The whole number as it was set, not the z derived from it.
int GetParticlesDepth(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d depth, emitter does not exist");
  return e ? e->GetDepth() : 0;
}
float GetParticlesDirectionX(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d direction X, emitter does not exist");
  return e ? e->GetDirectionX() : 0;
}
// 10 until a direction is set, so new particles move along y by default.
float GetParticlesDirectionY(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d direction Y, emitter does not exist");
  return e ? e->GetDirectionY() : 0;
}
// Returns the clamped value: 800 reads back as 500.
float GetParticlesFrequency(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d frequency, emitter does not exist");
  return e ? e->GetFrequency() : 0;
}
// Life is never below 0.001, so 0 can only mean that the emitter is missing.
float GetParticlesLife(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d life, emitter does not exist");
  return e ? e->GetLife() : 0;
}
int GetParticlesMaxReached(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d max reached, emitter does not exist");
  return e ? e->GetMaxReached() : 0;
}
float GetParticlesSize(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d size, emitter does not exist");
  return e ? e->GetSize() : 0;
}
// Tells whether the emitter is switched on for drawing, not whether anything of it is on screen.
int GetParticlesVisible(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d visibility, emitter does not exist");
  return e ? e->GetFlag(kParticlesVisible) ? 1 : 0 : 0;
}
// This is where the emitter stands; OffsetParticles does not change it.
float GetParticlesX(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d X, emitter does not exist");
  return e ? e->GetX() : 0;
}
float GetParticlesY(uint32_t id) {
  const cParticleEmitter* e = FindEmitter(id, "Failed to get particle emitter %d Y, emitter does not exist");
  return e ? e->GetY() : 0;
}
// Shifts the live particles and leaves the emitter where it is, so new ones still start from the
// old place. Moving the whole effect takes SetParticlesPosition as well.
void OffsetParticles(uint32_t id, float dx, float dy) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to offset particle emitter %d, emitter does not exist",
                                        "offset particle emitter ", {dx, dy}))
    e->Offset(dx, dy);
}
// Lets an emitter that has reached its limit emit again, because Update owes new particles while
// the count is below the limit. Live particles are not touched.
void ResetParticleCount(uint32_t id) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to reset particle emitter %d count, emitter does not exist"))
    e->ResetCount();
}
// Switching off freezes the emitter instead of emptying it: Update returns before ageing, so live
// particles stop where they are and are still drawn.
void SetParticlesActive(uint32_t id, int active) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d active, emitter does not exist"))
    e->SetFlag(kParticlesActive, active != 0);
}
// This is the full width of the spread, centred on the direction: 90 lets particles leave up to 45
// degrees to either side.
void SetParticlesAngle(uint32_t id, float degrees) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d angle, emitter does not exist",
                                        "set angle for particle emitter ", {degrees}))
    e->SetAngle(degrees);
}
void SetParticlesAngleRad(uint32_t id, float radians) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d angle, emitter does not exist",
                                        "set angle for particle emitter ", {radians}))
    e->SetAngleRad(radians);
}
// The flag is read at each update, so it also changes particles already in flight.
void SetParticlesColorInterpolation(uint32_t id, int on) {
  if (cParticleEmitter* e =
          FindEmitter(id, "Failed to set particle emitter %d color interpolation, emitter does not exist"))
    e->SetFlag(kParticlesInterpolateColor, on != 0);
}
void SetParticlesDepth(uint32_t id, int depth) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d depth, emitter does not exist"))
    e->SetDepth(depth);
}
// The vector's length is the speed: (3, 4) moves a particle 5 units per second before the velocity
// range is applied. Live particles keep the velocity they have.
void SetParticlesDirection(uint32_t id, float vx, float vy) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d direction, emitter does not exist",
                                        "set direction for particle emitter ", {vx, vy}))
    e->SetDirection(vx, vy);
}
// While this is on, the angle follows the velocity and the rotation range has no effect. Once it
// is off, a particle turns on from its last angle at the rate it was given when emitted.
void SetParticlesFaceDirection(uint32_t id, int on) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d face direction, emitter does not exist"))
    e->SetFlag(kParticlesFaceDirection, on != 0);
}
// 0 stops new particles while the live ones fly on and die, unlike SetParticlesActive, which halts
// them too.
void SetParticlesFrequency(uint32_t id, float perSecond) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d frequency, emitter does not exist",
                                        "set frequency for particle emitter ", {perSecond}))
    e->SetFrequency(perSecond);
}
// Age compares with the emitter's current life, so the change reaches live particles: going from 3
// seconds to 1 ends those older than 1 at the next update.
void SetParticlesLife(uint32_t id, float seconds) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d life, emitter does not exist",
                                        "set life for particle emitter ", {seconds}))
    e->SetLife(seconds);
}
// The limit is on particles emitted since the last reset, not on those alive at one time. A
// negative count means no limit.
void SetParticlesMax(uint32_t id, int count) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d max, emitter does not exist"))
    e->SetMax(count);
}
// Affects particles emitted from now on; those in flight hold their own positions and stay on
// course.
void SetParticlesPosition(uint32_t id, float x, float y) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d position, emitter does not exist",
                                        "set position for particle emitter ", {x, y}))
    e->SetPosition(x, y);
}
// The emitter keeps radians per second, so -90 and 90 are stored as about -1.571 and 1.571.
void SetParticlesRotationRange(uint32_t id, float a, float b) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d rotation range, emitter does not exist",
                                        "set rotation range for particle emitter ", {a, b}))
    e->SetRotationRangeRad(a * kPi / 180, b * kPi / 180);
}
// The two ends may come in either order, and negative rates are kept, so a range such as -1 to 1
// turns particles both ways.
void SetParticlesRotationRangeRad(uint32_t id, float a, float b) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d rotation range, emitter does not exist",
                                        "set rotation range for particle emitter ", {a, b}))
    e->SetRotationRangeRad(a, b);
}
// The size is read when drawing, so live particles change with it at once. It is the edge length
// at scale 1, and a negative size becomes 0.
void SetParticlesSize(uint32_t id, float size) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d size, emitter does not exist",
                                        "set size for particle emitter ", {size}))
    e->SetSize(size);
}
// Any two opposite corners will do, given relative to the emitter: at x = 100, a zone from -10 to
// 10 starts particles between 90 and 110.
void SetParticlesStartZone(uint32_t id, float x1, float y1, float x2, float y2) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d start zone, emitter does not exist",
                                        "set start zone for particle emitter ", {x1, y1, x2, y2}))
    e->SetStartZone(x1, y1, x2, y2);
}
void SetParticlesTransparency(uint32_t id, int mode) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d transparency, emitter does not exist"))
    e->SetTransparency(mode);
}
void SetParticlesVelocityRange(uint32_t id, float a, float b) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d velocity range, emitter does not exist",
                                        "set velocity range for particle emitter ", {a, b}))
    e->SetVelocityRange(a, b);
}
// A hidden emitter still emits and ages its particles, so when shown again it is as far on as if
// it had been visible.
void SetParticlesVisible(uint32_t id, int visible) {
  if (cParticleEmitter* e = FindEmitter(id, "Failed to set particle emitter %d visibility, emitter does not exist"))
    e->SetFlag(kParticlesVisible, visible != 0);
}
void UpdateParticles(uint32_t id, float seconds) {
  // A step that is too long becomes infinite so that the finite test refuses it with the usual
  // warning. A step that is not a number fails the comparison, passes through unchanged and is
  // refused by the same test.
  const float step = seconds > kLongestParticleStep ? INFINITY : seconds;
  if (cParticleEmitter* e = FindEmitter(id, "Failed to update particle emitter %d, emitter does not exist",
                                        "update particle emitter ", {step}))
    e->Update(seconds);
}

}  // namespace zyr
