// The 3D camera: a scene node with a lens (field of view or orthographic width, range, aspect and
// optional off-centre bounds) that it turns into view and projection matrices, six frustum planes
// and the four shader constants the renderers bind. Everything derived is rebuilt lazily, from
// dirty bits, when it is read. Every camera sits in one global list so that a change of the
// device's aspect or of the render target's y direction reaches all of them at once.
#pragma once

#include <cstdint>

#include "core/zyrmatrix.h"
#include "scene3d/cnode.h"
#include "shaderconstants.h"

namespace zyr {

class cCamera : public cNode {
 public:
  enum Flags : uint32_t {
    kViewStale = 0x1,
    kProjStale = 0x2,
    kViewConstStale = 0x4,
    kProjConstStale = 0x8,
    kViewProjConstStale = 0x10,
    kPlane0Stale = 0x20,  // plane i is 0x20 << i
    kPlanesStale = 0x7E0,
    kOffCenter = 0x800,
    kInvertY = 0x1000,
    kPosConstStale = 0x2000,
    kLensChanged = kProjStale | kPlanesStale,
    kTransformChanged = kViewStale | kPlanesStale | kPosConstStale,
  };
  // Plane order of GetFrustumPlane.
  enum Plane { kNear, kFar, kLeft, kRight, kBottom, kTop };

  cCamera();
  ~cCamera() override;

  void OnTransformChanged() override { flags |= kTransformChanged; }

  // Degrees, clamped to 0..179; 0 makes the camera orthographic.
  void SetFOV(float fov);
  void SetRange(float near, float far);
  // Clamped to 0.0001..10000; not a number changes nothing. The bounds are kept.
  void SetAspectRatio(float aspect);
  // Half the visible width of the orthographic view; 0 or less changes nothing.
  void SetOrthoWidth(float width);
  void SetBounds(float left, float right, float top, float bottom);
  void SetOffCenter(bool on);

  const ZYRMatrix4* GetViewMatrix();
  const ZYRMatrix4* GetProjMatrix();
  ZYRShaderConstantValue* GetShaderView();
  ZYRShaderConstantValue* GetShaderProj();
  ZYRShaderConstantValue* GetShaderViewProj();
  ZYRShaderConstantValue* GetShaderPos();

  // index above 5 reads plane 5. A world point p is inside when normal . p + distance >= 0.
  void GetFrustumPlane(uint32_t index, ZYRVector& normal, float& distance);
  // The cross-section at distance d in world space: left-bottom, left-top, right-bottom,
  // right-top.
  void GetFrustumCorners(float distance, ZYRVector corners[4]);

  float GetFOV() const { return fov; }
  float GetNearRange() const { return nearRange; }
  float GetFarRange() const { return farRange; }
  float GetAspect() const { return aspect; }
  float GetOrthoWidth() const { return orthoWidth; }
  float GetLeft() const { return left; }
  float GetRight() const { return right; }
  float GetTop() const { return top; }
  float GetBottom() const { return bottom; }
  uint32_t GetFlags() const { return flags; }

  static void UpdateAllAspectRatios(float aspect);
  // Called when drawing switches between the screen (0) and an image (1) on a renderer that
  // flips y for images.
  static void UpdateAllInvertY(int on);
  static cCamera* GetFirst() { return s_pFirst; }
  cCamera* GetNext() const { return next; }

 private:
  void BuildPlane(uint32_t index);

  float fov = 70;
  float tanHalfFov = 0.70020753f;
  float nearRange = 1;
  float farRange = 1000;
  float left = -40, right = 40, top = 30, bottom = -30;
  float aspect = 1.3333334f;
  float orthoWidth = 40;
  uint32_t flags = 0x27E3;
  ZYRMatrix4 view;
  ZYRMatrix4 projection;
  ZYRShaderConstantValue viewConst, projConst, viewProjConst, posConst;
  ZYRVector planeNormal[6];
  float planeDist[6] = {};
  cCamera* prev = nullptr;
  cCamera* next = nullptr;

  static cCamera* s_pFirst;
};

// The camera that 3D drawing uses; null before start-up and after clean-up.
cCamera* GetCurrentCamera();
// Start-up: camera 1 at (0, 10, -20) looking at the origin, registered and made current.
void CreateStartupCamera();
// Clean-up: deletes every registered camera and forgets the current one.
void DeleteAllCameras();

}  // namespace zyr
