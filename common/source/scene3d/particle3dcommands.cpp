// 3D particle emitter commands: creating and deleting emitters by ID, and one command per setting
// or query, each reporting its own message when no emitter has the ID.
#include <cmath>

#include "core/apperrors.h"
#include "core/registries.h"
#include "images/cimage.h"
#include "scene3d/c3dparticleemitter.h"
#include "zyr.h"

namespace zyr {
namespace {

// The emitter under the ID, or null after the command's report.
c3DParticleEmitter* FindEmitter(uint32_t id, const char* missing) {
  // The registry is the one place these commands look an emitter up, and the pointer is fetched
  // again on each call, so none of them keeps a pointer that a later delete could leave dangling.
  c3DParticleEmitter* emitter = particleEmitter3DRegistry.GetItem(id);
  // The text needs exactly one %d, filled by the ID. __LINE__ gives this helper's line for every
  // command that comes through here, so the text itself has to say which action failed.
  if (!emitter) ReportMessage("Error", __FILE__, __LINE__, missing, int(id));
  return emitter;
}

// Shared path of the setters and actions: runs set on the emitter under the ID, or reports the
// missing text and does nothing else. set runs before this returns and is not stored, which is why
// the callers' lambdas may capture their parameters by reference.
template <class Set>
void ChangeEmitter(uint32_t id, const char* missing, Set set) {
  if (c3DParticleEmitter* emitter = FindEmitter(id, missing)) set(*emitter);
}

// The value read from the emitter, or 0 after the missing-emitter report.
template <class Get>
auto ReadEmitter(uint32_t id, const char* missing, Get get) {
  c3DParticleEmitter* emitter = FindEmitter(id, missing);
  // The fallback zero is built in the type get returns, so the position reads give a float 0 and
  // the flag reads an int 0. The operand of decltype is never evaluated, so naming *emitter there
  // does not touch a null pointer.
  return emitter ? get(*emitter) : decltype(get(*emitter))(0);
}

// False, after the report, for a NaN: the setters clamp every other value into their range.
bool IsNumber(float value, const char* notANumber, uint32_t id) {
  // Only NaN is stopped here; an infinity passes and is left to the setter's clamping. NaN needs
  // its own test because it compares false with every bound, so a clamp made of comparisons may
  // let it through.
  if (!std::isnan(value)) return true;
  ReportMessage("Error", __FILE__, __LINE__, notANumber, int(id));
  return false;
}

// Shared end of both create commands. The ID must be nonzero and free: each caller checks that
// first, as nothing is checked here. The registry then holds the only pointer kept to the new
// emitter, and Delete3DParticles frees it.
void RegisterEmitter(uint32_t id, float x, float y, float z) {
  auto* emitter = new c3DParticleEmitter;
  particleEmitter3DRegistry.AddItem(emitter, id);
  emitter->SetID(id);
  emitter->SetPosition(x, y, z);
}

}  // namespace

// Picks the ID itself and returns it. A result of 0 means failure and cannot be mistaken for an
// emitter, since 0 is not accepted as an ID by the other overload either.
uint32_t Create3DParticles(float x, float y, float z) {
  // The search is bounded by kMaxID, and 0 stands for no free ID. Nothing has been allocated at
  // that point, so the failure path has nothing to undo.
  const uint32_t id = particleEmitter3DRegistry.GetFreeID(cIdRegistry<c3DParticleEmitter>::kMaxID);
  if (!id) {
    Error("Failed to create 3D particle emitter, no free ID found");
    return 0;
  }
  RegisterEmitter(id, x, y, z);
  return id;
}

// Creates the emitter under an ID the caller chose. Both checks come before the allocation, so a
// refused call leaves the registry as it was. No result is returned; Get3DParticlesExists tells
// whether an emitter is there.
void Create3DParticles(uint32_t id, float x, float y, float z) {
  if (!id)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to create 3D particle emitter %d, ID must be greater than 0", 0);
  // A taken ID is refused, not replaced: the emitter already under it stays with its settings, and
  // its pointer is not lost from the registry.
  if (particleEmitter3DRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to create 3D particle emitter %d, ID already exists",
                         int(id));
  RegisterEmitter(id, x, y, z);
}

// The emitter leaves the registry before it is destroyed, so no lookup by ID can reach a freed
// one. There is no report here, unlike in the setters, and deleting a null pointer does nothing.
void Delete3DParticles(uint32_t id) { delete particleEmitter3DRegistry.RemoveItem(id); }

// Looks in the registry directly instead of through FindEmitter, so a missing ID gives 0 without a
// message. That makes it the way to test an ID before using the commands that report.
int Get3DParticlesExists(uint32_t id) { return particleEmitter3DRegistry.GetItem(id) ? 1 : 0; }

// The time step comes from the caller and is passed on unchanged; nothing in this command measures
// time or limits the step.
void Update3DParticles(uint32_t id, float seconds) {
  ChangeEmitter(id, "Failed to update 3D particle emitter %d, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.Update(seconds); });
}

// Draws on request: the visible flag is not tested here before e.Draw() is called.
void Draw3DParticles(uint32_t id) {
  ChangeEmitter(id, "Failed to draw 3D particle emitter %d, emitter does not exist",
                [](c3DParticleEmitter& e) { e.Draw(); });
}

void Offset3DParticles(uint32_t id, float x, float y, float z) {
  ChangeEmitter(id, "Failed to offset 3D particle emitter %d, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.Offset(x, y, z); });
}

void Reset3DParticleCount(uint32_t id) {
  ChangeEmitter(id, "Failed to reset 3D particle emitter %d count, emitter does not exist",
         [](c3DParticleEmitter& e) { e.ResetCount(); });
}

void Set3DParticlesPosition(uint32_t id, float x, float y, float z) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d position, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetPosition(x, y, z); });
}

// The vector goes to the emitter as given, with no normalising here.
void Set3DParticlesDirection(uint32_t id, float x, float y, float z, float roll) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d direction, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetDirection(x, y, z, roll); });
}

// The two angles are read back one at a time by Get3DParticlesDirectionRange1 and
// Get3DParticlesDirectionRange2.
void Set3DParticlesDirectionRange(uint32_t id, float angle1, float angle2) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d angle, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetAngle(angle1, angle2); });
}

void Set3DParticlesVelocityRange(uint32_t id, float first, float second) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d velocity range, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetVelocityRange(first, second); });
}

void Set3DParticlesSize(uint32_t id, float size) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d size, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetSize(size); });
}

void Set3DParticlesLife(uint32_t id, float seconds) {
  constexpr const char* kNotANumber = "Failed to set 3D particle emitter %d life, the value is not a number";
  // The NaN test sits inside the lambda, so it runs only once the emitter is found. A call with
  // both a bad ID and a NaN therefore gives one message, the missing-emitter one, and a NaN leaves
  // the life as it was.
  ChangeEmitter(id, "Failed to set 3D particle emitter %d life, emitter does not exist", [&](c3DParticleEmitter& e) {
    if (IsNumber(seconds, kNotANumber, id)) e.SetLife(seconds);
  });
}

void Set3DParticlesFrequency(uint32_t id, float perSecond) {
  constexpr const char* kNotANumber = "Failed to set 3D particle emitter %d frequency, the value is not a number";
  ChangeEmitter(id, "Failed to set 3D particle emitter %d frequency, emitter does not exist",
                [&](c3DParticleEmitter& e) {
                  // Same order as for the life: emitter first, then the value, and a NaN keeps the
                  // old frequency.
                  if (IsNumber(perSecond, kNotANumber, id)) e.SetFrequency(perSecond);
                });
}

void Set3DParticlesMax(uint32_t id, int count) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d max, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetMax(count); });
}

void Set3DParticlesStartZone(uint32_t id, float x1, float y1, float z1, float x2, float y2, float z2) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d start zone, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetStartZone(x1, y1, z1, x2, y2, z2); });
}

// Any nonzero value switches it on, so 1, 5 and -1 are the same here.
void Set3DParticlesActive(uint32_t id, int active) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d active, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetActive(active != 0); });
}

void Set3DParticlesVisible(uint32_t id, int visible) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d visibility, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetVisible(visible != 0); });
}

// Despite the int, this is an on/off setting: mode 2 has the same effect as mode 1. The
// transparency command below differs in passing its mode number through.
void Set3DParticlesColorInterpolation(uint32_t id, int mode) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d color interpolation, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetColorInterpolation(mode != 0); });
}

void Set3DParticlesTransparency(uint32_t id, int mode) {
  ChangeEmitter(id, "Failed to set 3D particle emitter %d transparency, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.SetTransparency(mode); });
}

// Two lookups can fail here, each with its own message. Both come before SetImage, so a failed
// call leaves the emitter's present image in place.
void Set3DParticlesImage(uint32_t id, uint32_t imageID) {
  c3DParticleEmitter* emitter = FindEmitter(id, "Failed to set 3D particle emitter %d image, emitter does not exist");
  if (!emitter) return;
  cImage* image = nullptr;
  // Image ID 0 is a valid request: it skips the lookup and hands a null image to SetImage. Only a
  // nonzero ID that is not in the registry is an error, and its message needs two %d, for the
  // emitter and the image.
  if (imageID) {
    image = imageRegistry.GetItem(imageID);
    if (!image)
      return ReportMessage("Error", __FILE__, __LINE__,
                           "Failed to set 3D particle emitter %d image, image %d does not exist", int(id),
                           int(imageID));
  }
  emitter->SetImage(image);
}

void Add3DParticlesColorKeyFrame(uint32_t id, float time, int red, int green, int blue, int alpha) {
  ChangeEmitter(id, "Failed to add 3D particle emitter %d color, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.AddColorKey(time, red, green, blue, alpha); });
}

void Add3DParticlesScaleKeyFrame(uint32_t id, float time, float scale) {
  ChangeEmitter(id, "Failed to add 3D particle emitter %d scale, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.AddScaleKey(time, scale); });
}

void Add3DParticlesForce(uint32_t id, float start, float end, float x, float y, float z) {
  ChangeEmitter(id, "Failed to add 3D particle emitter %d force, emitter does not exist",
         [&](c3DParticleEmitter& e) { e.AddForce(start, end, x, y, z); });
}

void Clear3DParticlesColors(uint32_t id) {
  ChangeEmitter(id, "Failed to clear 3D particle emitter %d colors, emitter does not exist",
         [](c3DParticleEmitter& e) { e.ClearColorKeys(); });
}

void Clear3DParticlesScales(uint32_t id) {
  ChangeEmitter(id, "Failed to clear 3D particle emitter %d scales, emitter does not exist",
         [](c3DParticleEmitter& e) { e.ClearScaleKeys(); });
}

void Clear3DParticlesForces(uint32_t id) {
  ChangeEmitter(id, "Failed to clear 3D particle emitter %d forces, emitter does not exist",
         [](c3DParticleEmitter& e) { e.ClearForces(); });
}

// A 0 from this and the other reads can be a real value or a missing emitter; only the report, or
// Get3DParticlesExists, tells them apart.
float Get3DParticlesX(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d X, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetPosition()[0]; });
}
float Get3DParticlesY(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d Y, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetPosition()[1]; });
}
float Get3DParticlesZ(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d Z, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetPosition()[2]; });
}
float Get3DParticlesDirectionX(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d direction X, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetDirection()[0]; });
}
float Get3DParticlesDirectionY(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d direction Y, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetDirection()[1]; });
}
float Get3DParticlesDirectionZ(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d direction Z, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetDirection()[2]; });
}
float Get3DParticlesDirectionRange1(uint32_t id) {
  return ReadEmitter(id, "Failed to get particle emitter %d direction range1, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetAngle1(); });
}
float Get3DParticlesDirectionRange2(uint32_t id) {
  return ReadEmitter(id, "Failed to get particle emitter %d direction range2, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetAngle2(); });
}
// Gives the emitter's own value, which can differ from the one last passed in because the setter
// clamps it.
float Get3DParticlesFrequency(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d frequency, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetFrequency(); });
}
float Get3DParticlesLife(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d life, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetLife(); });
}
float Get3DParticlesSize(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d size, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetSize(); });
}
// The mask leaves the flag's own bit value, so it is turned into 1 or 0 to give callers a plain
// yes or no.
int Get3DParticlesActive(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d active, emitter does not exist",
              [](c3DParticleEmitter& e) { return (e.GetFlags() & c3DParticleEmitter::kActive) ? 1 : 0; });
}
int Get3DParticlesVisible(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d visibility, emitter does not exist",
              [](c3DParticleEmitter& e) { return (e.GetFlags() & c3DParticleEmitter::kVisible) ? 1 : 0; });
}
// The bool becomes an int inside the lambda, which also makes the missing-emitter result an int 0.
int Get3DParticlesMaxReached(uint32_t id) {
  return ReadEmitter(id, "Failed to get 3D particle emitter %d max reached, emitter does not exist",
              [](c3DParticleEmitter& e) { return e.GetMaxReached() ? 1 : 0; });
}

}  // namespace zyr
