// Camera commands: each looks its camera up by ID, checks its values and calls the camera or node
// operation. Value checks come before the lookup, so a bad value is reported even for a missing
// camera.
#include "core/apperrors.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The camera, or null after prefix + id + suffix.
cCamera* FindCamera(uint32_t id, const char* prefix, const char* suffix = " - camera does not exist") {
  // The message is put together only on failure, for example "Failed to set FOV for camera 7 -
  // camera does not exist". Callers still have to handle the null that follows.
  cCamera* camera = cameraRegistry.GetItem(id);
  if (!camera) {
    ZYRString message(prefix);
    message.AppendUInt(id);
    message.Append(suffix);
    Error(message.GetStr());
  }
  return camera;
}

// Runs set on the camera if it exists and otherwise only reports. The callable is used before this
// returns, which is why the commands' lambdas can capture their arguments by reference.
template <class Set>
void ChangeCamera(uint32_t id, const char* prefix, Set set) {
  if (cCamera* camera = FindCamera(id, prefix)) set(*camera);
}

// The value read from the camera, or 0 after the missing-camera report.
template <class Get>
float ReadCamera(uint32_t id, const char* prefix, Get get) {
  // A camera whose value really is 0 gives the same result, so only the report tells the two cases
  // apart.
  cCamera* camera = FindCamera(id, prefix);
  return camera ? get(*camera) : 0.0f;
}

}  // namespace

void SetCameraPosition(uint32_t cameraID, float x, float y, float z) {
  ChangeCamera(cameraID, "Failed to set position for camera ", [&](cCamera& c) { c.SetNodePosition(x, y, z); });
}

// The angles are turned into a quaternion and only that is handed to the node. GetCameraAngleX, Y
// and Z work their angles out from the stored rotation again, so they may return a different set
// of angles for the same orientation.
void SetCameraRotation(uint32_t cameraID, float angleX, float angleY, float angleZ) {
  ChangeCamera(cameraID, "Failed to set rotation for camera ", [&](cCamera& c) {
    ZYRQuaternion q;
    q.MakeFromEulerYXZ(angleX, angleY, angleZ);
    c.SetNodeRotation(q.w, q.x, q.y, q.z);
  });
}

// The four numbers go through as given, w first, with no check or normalising here. The caller
// should pass a unit quaternion; 1, 0, 0, 0 is no rotation.
void SetCameraRotationQuat(uint32_t cameraID, float w, float x, float y, float z) {
  ChangeCamera(cameraID, "Failed to set rotation quat for camera ", [&](cCamera& c) { c.SetNodeRotation(w, x, y, z); });
}

void SetCameraLookAt(uint32_t cameraID, float x, float y, float z, float roll) {
  ChangeCamera(cameraID, "Failed to set look at for camera ", [&](cCamera& c) { c.LookAt(x, y, z, roll); });
}

void MoveCameraLocalX(uint32_t cameraID, float amount) {
  ChangeCamera(cameraID, "Failed to set move local x for camera ", [&](cCamera& c) { c.MoveLocalX(amount); });
}
void MoveCameraLocalY(uint32_t cameraID, float amount) {
  ChangeCamera(cameraID, "Failed to set move local y for camera ", [&](cCamera& c) { c.MoveLocalY(amount); });
}
// Calls FindCamera itself instead of ChangeCamera because its message ends in a different suffix,
// with a capital C.
void MoveCameraLocalZ(uint32_t cameraID, float amount) {
  if (cCamera* c = FindCamera(cameraID, "Failed to set move local z for camera ", " - Camera does not exist"))
    c->MoveLocalZ(amount);
}

// The local and global rotation commands differ only in the node operation they pass the angle to.
// The angle is not checked or wrapped here, so negative values go through.
void RotateCameraLocalX(uint32_t cameraID, float angle) {
  ChangeCamera(cameraID, "Failed to set rotate local x for camera ", [&](cCamera& c) { c.RotateLocalX(angle); });
}
void RotateCameraLocalY(uint32_t cameraID, float angle) {
  ChangeCamera(cameraID, "Failed to set rotate local y for camera ", [&](cCamera& c) { c.RotateLocalY(angle); });
}
void RotateCameraLocalZ(uint32_t cameraID, float angle) {
  ChangeCamera(cameraID, "Failed to set rotate local z for camera ", [&](cCamera& c) { c.RotateLocalZ(angle); });
}
void RotateCameraGlobalX(uint32_t cameraID, float angle) {
  ChangeCamera(cameraID, "Failed to set rotate global x for camera ", [&](cCamera& c) { c.RotateGlobalX(angle); });
}
void RotateCameraGlobalY(uint32_t cameraID, float angle) {
  ChangeCamera(cameraID, "Failed to set rotate global y for camera ", [&](cCamera& c) { c.RotateGlobalY(angle); });
}
void RotateCameraGlobalZ(uint32_t cameraID, float angle) {
  ChangeCamera(cameraID, "Failed to set rotate global z for camera ", [&](cCamera& c) { c.RotateGlobalZ(angle); });
}

// 0 is allowed because it selects the orthographic projection. Only negative values are refused
// here; a value above 179 is accepted without a report and clamped by the camera.
void SetCameraFOV(uint32_t cameraID, float fov) {
  if (fov < 0) return Error("Failed to set camera field of view, value must be greater than or equal to 0");
  ChangeCamera(cameraID, "Failed to set FOV for camera ", [&](cCamera& c) { c.SetFOV(fov); });
}

// Zero and negative ratios are reported here, while the camera would quietly raise them to 0.0001.
// A tiny positive value such as 0.00005 passes this check and is still raised there.
void SetCameraAspect(uint32_t cameraID, float aspect) {
  if (aspect <= 0) return Error("Failed to set camera aspect ratio, value must be greater than 0.");
  ChangeCamera(cameraID, "Failed to set aspect for camera ", [&](cCamera& c) { c.SetAspectRatio(aspect); });
}

// Stricter than cCamera::SetRange, which accepts a near value of 0 and a far value equal to near.
// A perspective depth range needs near above 0 and a gap between the two. Near is checked first,
// so 0..0 gets the message about near.
void SetCameraRange(uint32_t cameraID, float near, float far) {
  if (near <= 0) return Error("Failed to set camera range, near value must be greater than 0.");
  if (near >= far) return Error("Failed to set camera range, near value must be less than far value.");
  ChangeCamera(cameraID, "Failed to set range for camera ", [&](cCamera& c) { c.SetRange(near, far); });
}

// The width counts from the centre to one side, so 40 shows -40..40. The camera ignores 0 or less
// without a word, so the report has to come from here.
void SetCameraOrthoWidth(uint32_t cameraID, float width) {
  if (width <= 0) return Error("Failed to set camera ortho width, value must be greater than 0.");
  ChangeCamera(cameraID, "Failed to set ortho width for camera ", [&](cCamera& c) { c.SetOrthoWidth(width); });
}

// The bounds are stored whatever the mode, but shape the projection only while off-centre is on. A
// later change of the ortho width overwrites all four. Their order is not checked, so left may be
// greater than right.
void SetCameraBounds(uint32_t cameraID, float left, float right, float top, float bottom) {
  ChangeCamera(cameraID, "Failed to set bounds for camera ",
               [&](cCamera& c) { c.SetBounds(left, right, top, bottom); });
}

// Any value other than 0 turns the mode on. Bounds set beforehand take effect at that point.
void SetCameraOffCenter(uint32_t cameraID, int mode) {
  ChangeCamera(cameraID, "Failed to set off center for camera ", [&](cCamera& c) { c.SetOffCenter(mode != 0); });
}

// Attaches the camera to an object, or detaches it when objID is 0. The camera is looked up first,
// so when both IDs are wrong only the missing camera is reported.
void FixCameraToObject(uint32_t cameraID, uint32_t objID) {
  cCamera* camera = FindCamera(cameraID, "Failed to fix camera ", " to object - camera does not exist");
  if (!camera) return;
  if (!objID) return camera->RemoveFromParent();
  cObject3D* object = object3DRegistry.GetItem(objID);
  // A wrong object ID returns before the node is touched, so the camera keeps the parent it had.
  if (!object) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to fix camera to object %d - object does not exist",
                  int(objID));
    return;
  }
  object->AddChild(camera);
}

// X, Y and Z read the local position, which for a camera fixed to an object is relative to that
// object. Use the GetCameraWorld functions for the place in the scene.
float GetCameraX(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get x for camera ", [](cCamera& c) { return c.GetLocalPosition().x; });
}
float GetCameraY(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get y for camera ", [](cCamera& c) { return c.GetLocalPosition().y; });
}
float GetCameraZ(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get z for camera ", [](cCamera& c) { return c.GetLocalPosition().z; });
}
float GetCameraWorldX(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get world x for camera ", [](cCamera& c) { return c.GetWorldPosition().x; });
}
float GetCameraWorldY(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get world y for camera ", [](cCamera& c) { return c.GetWorldPosition().y; });
}
float GetCameraWorldZ(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get world z for camera ", [](cCamera& c) { return c.GetWorldPosition().z; });
}
// The angles come from the local rotation, so a parent object's turn is not included. Each call
// derives its angle from the quaternion anew.
float GetCameraAngleX(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get angle x for camera ",
                    [](cCamera& c) { return c.GetLocalRotation().GetEulerX(); });
}
float GetCameraAngleY(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get angle y for camera ",
                    [](cCamera& c) { return c.GetLocalRotation().GetEulerY(); });
}
float GetCameraAngleZ(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get angle z for camera ",
                    [](cCamera& c) { return c.GetLocalRotation().GetEulerZ(); });
}
// The four quaternion readers return the parts of the local rotation, so together they give the
// values SetCameraRotationQuat takes. Read all four before changing the camera, or the parts will
// belong to different rotations.
float GetCameraQuatW(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get quat w for camera ", [](cCamera& c) { return c.GetLocalRotation().w; });
}
float GetCameraQuatX(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get quat x for camera ", [](cCamera& c) { return c.GetLocalRotation().x; });
}
float GetCameraQuatY(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get quat y for camera ", [](cCamera& c) { return c.GetLocalRotation().y; });
}
float GetCameraQuatZ(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get quat z for camera ", [](cCamera& c) { return c.GetLocalRotation().z; });
}
// Returns the value after clamping: setting 200 reads back as 179. A result of 0 means either an
// orthographic camera or a missing one.
float GetCameraFOV(uint32_t cameraID) {
  return ReadCamera(cameraID, "Failed to get FOV for camera ", [](cCamera& c) { return c.GetFOV(); });
}

}  // namespace zyr
