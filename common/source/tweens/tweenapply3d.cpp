// How object and camera tweens hand their values to their targets. Every update writes the whole
// transform: the values read at the start, with the tweened ones put in.
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "tweens/tween.h"

namespace zyr {
namespace {

// Position and Euler angles as the tween records number them (x, y, z, angle x, y, z).
struct NodeValues {
  float v[6];

  explicit NodeValues(const cNode& node) {
    const ZYRVector& p = node.GetLocalPosition();
    const ZYRQuaternion& q = node.GetLocalRotation();
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
    v[3] = q.GetEulerX(), v[4] = q.GetEulerY(), v[5] = q.GetEulerZ();
  }

  ZYRQuaternion Rotation() const {
    ZYRQuaternion q;
    q.MakeFromEulerYXZ(v[3], v[4], v[5]);
    return q;
  }
};

}  // namespace

void TweenObject::Update(float time, void* target, int32_t) {
  if (!target) return;
  cObject3D* object = static_cast<cObject3D*>(target);
  NodeValues node(*object);
  const ZYRVector& s = object->GetLocalScale();
  float scale[3] = {s.x, s.y, s.z};
  Evaluate(
      NormalisedTime(time),
      [&](int record, float value) {
        if (record <= kAngleZ) node.v[record] = value;
        else scale[record - kScaleX] = value;
      },
      [object](int record, int32_t value) {
        switch (record) {
          case kRed:
            object->SetColorRed(value);
            break;
          case kGreen:
            object->SetColorGreen(value);
            break;
          case kBlue:
            object->SetColorBlue(value);
            break;
          case kAlpha:
            object->SetColorAlpha(value);
            break;
        }
      });
  object->SetPosition(node.v[0], node.v[1], node.v[2]);
  const ZYRQuaternion q = node.Rotation();
  object->SetNodeRotation(q.w, q.x, q.y, q.z);
  object->SetNodeScale(scale[0], scale[1], scale[2]);
}

void TweenCamera::Update(float time, void* target, int32_t) {
  if (!target) return;
  cCamera* camera = static_cast<cCamera*>(target);
  NodeValues node(*camera);
  float fov = 0;
  bool fovOn = false;
  Evaluate(
      NormalisedTime(time),
      [&](int record, float value) {
        if (record == kFOV) fov = value, fovOn = true;
        else node.v[record] = value;
      },
      [](int, int32_t) {});
  if (fovOn) camera->SetFOV(fov);
  camera->SetNodePosition(node.v[0], node.v[1], node.v[2]);
  const ZYRQuaternion q = node.Rotation();
  camera->SetNodeRotation(q.w, q.x, q.y, q.z);
}

}  // namespace zyr
