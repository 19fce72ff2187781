// Playing an object's animations by name (any letter case) on its skeleton, and reading the
// playback state.
#include <cmath>

#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "scene3d/animation3d.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The skeleton, or null after the report of a missing object or skeleton.
Skeleton3D* FindSkeleton(uint32_t objID, const char* words, cObject3D** objectOut = nullptr) {
  // The object is checked before its skeleton, so a call gives at most one report. The words open
  // the message without a trailing space: "Failed to stop animation" gives "Failed to stop
  // animation for object 3 - object does not exist".
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) {
    ReportMessage("Error", __FILE__, __LINE__, "%s for object %u - object does not exist", words, objID);
    return nullptr;
  }
  if (!object->skeleton) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "%s for object %u - object is not set up for animation, use LoadObjectWithChildren for animated "
                  "objects",
                  words, objID);
    return nullptr;
  }
  // Written only on success. Callers leave their pointer uninitialised, so they must test the
  // returned skeleton before they use the object.
  if (objectOut) *objectOut = object;
  return object->skeleton;
}

// By name; an empty name that matches nothing takes the first animation.
Animation3D* FindAnimationToPlay(const cObject3D& object, const char* name) {
  // A real match wins even for an empty name. The name is dereferenced here and must not be null.
  // The result is null when a non-empty name matches nothing or when the object has no animations.
  Animation3D* animation = object.FindAnimation(name);
  if (!animation && !*name && object.animationCount) animation = object.animations[0];
  return animation;
}

}  // namespace

// The skeleton does the playing, but the names belong to the object, which is why both are
// fetched. Times, loop and tween time are passed on unchecked.
void PlayObjectAnimation(uint32_t objID, const char* name, float startTime, float endTime, int loop,
                         float tweenTime) {
  cObject3D* object;
  Skeleton3D* skeleton = FindSkeleton(objID, "Failed to play animation", &object);
  if (!skeleton) return;
  // Must come before the lookup, which reads the first character, and before the report, which
  // prints the name. A null name thus behaves like an empty one and can start the first animation.
  if (!name) name = "";
  if (Animation3D* animation = FindAnimationToPlay(*object, name))
    skeleton->PlayAnimation(animation, startTime, endTime, loop, tweenTime);
  else
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to play animation \"%s\" for object %u - an animation with that name does not exist", name,
                  objID);
}

// Picks the animation by the same rule as PlayObjectAnimation, including the fallback to the first
// one, but passes a single time instead of a range.
void SetObjectAnimationFrame(uint32_t objID, const char* name, float time, float tweenTime) {
  cObject3D* object;
  Skeleton3D* skeleton = FindSkeleton(objID, "Failed to set animation frame", &object);
  if (!skeleton) return;
  if (!name) name = "";
  if (Animation3D* animation = FindAnimationToPlay(*object, name))
    skeleton->SetAnimationFrame(animation, time, tweenTime);
  else
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to set animation \"%s\" for object %u - an animation with that name does not exist", name,
                  objID);
}

void StopObjectAnimation(uint32_t objID) {
  if (Skeleton3D* skeleton = FindSkeleton(objID, "Failed to stop animation")) skeleton->StopAnimation();
}

void ResetObjectAnimation(uint32_t objID) {
  if (Skeleton3D* skeleton = FindSkeleton(objID, "Failed to stop animation")) skeleton->ResetAnimation();
}

// A refused speed leaves the skeleton's present one in place. Zero and negative speeds are finite
// and are passed on.
void SetObjectAnimationSpeed(uint32_t objID, float speed) {
  Skeleton3D* skeleton = FindSkeleton(objID, "Failed to set animation speed");
  if (!skeleton) return;
  // An endless or undefined speed would leave the time undefined for good.
  if (!std::isfinite(speed))
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set animation speed for object %u - the speed must be a finite number", objID);
  skeleton->SetSpeed(speed);
}

// A failed lookup also gives 0, so the result alone does not tell it from a playback time of 0.
float GetObjectAnimationTime(uint32_t objID) {
  Skeleton3D* skeleton = FindSkeleton(objID, "Failed to get animation time");
  return skeleton ? skeleton->GetAnimationTime() : 0;
}

int GetObjectIsAnimating(uint32_t objID) {
  Skeleton3D* skeleton = FindSkeleton(objID, "Failed to get IsAnimating");
  return skeleton ? skeleton->IsAnimating() : 0;
}

int GetObjectIsTweening(uint32_t objID) {
  Skeleton3D* skeleton = FindSkeleton(objID, "Failed to get IsTweening");
  return skeleton ? skeleton->IsTweening() : 0;
}

// Reads the object's own list and needs no skeleton, so an object without one is not reported
// here.
int GetObjectNumAnimations(uint32_t objID) {
  cObject3D* object = FindObject(objID, "Failed to get num animations for object ");
  return object ? int(object->animationCount) : 0;
}

// Numbers start at 1: with three animations, 1 to 3 are valid and 3 reads animations[2]. The test
// for less than 1 comes first, as a negative number would turn into a huge one in the unsigned
// comparison. An index out of range gives an empty string without a report, and each path returns
// a string from NewString, so callers can treat all results alike.
char* GetObjectAnimationName(uint32_t objID, int index) {
  cObject3D* object = FindObject(objID, "Failed to get animation name for object ");
  if (!object || index < 1 || uint32_t(index) > object->animationCount) return NewString("");
  return NewString(object->animations[index - 1]->name.GetStr());
}

// Uses FindAnimation directly, so an empty name that matches nothing is reported here instead of
// standing for the first animation.
float GetObjectAnimationDuration(uint32_t objID, const char* name) {
  cObject3D* object;
  if (!FindSkeleton(objID, "Failed to get animation duration", &object)) return 0;
  Animation3D* animation = object->FindAnimation(name ? name : "");
  if (!animation) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to get duration for animation \"%s\" on object %u - an animation with that name does not "
                  "exist",
                  name ? name : "", objID);
    return 0;
  }
  return animation->duration;
}

}  // namespace zyr
