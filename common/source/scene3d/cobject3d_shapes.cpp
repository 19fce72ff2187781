// The object's built-in shapes: one mesh from a cMesh builder, then the collision data.
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "zyrshader.h"

namespace zyr {

template <class Build>
void cObject3D::SetShape(Build build) {
  DeleteMeshes();
  cMesh* mesh = new cMesh(this);
  build(*mesh);
  meshes = new cMesh*[1]{mesh};
  meshCount = 1;
}

void cObject3D::CreateBox(float width, float height, float length) {
  SetShape([&](cMesh& m) { m.CreateBox(width, height, length); });
  CreateCollisionData();
}

void cObject3D::CreateCapsule(float diameter, float height, int axis) {
  SetShape([&](cMesh& m) { m.CreateCapsule(diameter, kCapsuleRows, kCapsuleColumns, height, axis); });
  CreateCollisionData();
}

void cObject3D::CreateCone(float height, float diameter, int segments) {
  SetShape([&](cMesh& m) { m.CreateCone(height, diameter, segments); });
  CreateCollisionData();
}

void cObject3D::CreateCylinder(float height, float diameter, int segments) {
  SetShape([&](cMesh& m) { m.CreateCylinder(height, diameter, segments); });
  CreateCollisionData();
}

void cObject3D::CreatePlane(float width, float height) {
  SetShape([&](cMesh& m) { m.CreatePlane(width, height); });
  CreateCollisionData();
}

void cObject3D::CreateSphere(float diameter, int rows, int columns) {
  SetShape([&](cMesh& m) { m.CreateSphere(diameter, rows, columns); });
  CreateCollisionData();
}

// A screen quad: unlit, no collision, fog or shadows, never culled, drawn over everything with
// the quad shader. The old collision tree stays; with collision off no cast sees it.
void cObject3D::CreateQuad() {
  SetShape([](cMesh& m) { m.CreateQuad(); });
  flags &= ~(kLighting | kCollision | kFog | kReceivesShadows);
  flags |= kQuad | kNoScreenCulling;
  renderState.flags &= ~(kRenderCullMask | kRenderDepthWrite | kRenderDepthTest);
  renderState.flags |= kRenderOwnScissor | kRenderDepthFuncMask;
  renderState.scissorX = renderState.scissorY = renderState.scissorWidth = renderState.scissorHeight = 0;
  SetShader(nullptr);  // a quad's empty choice is the quad shader
}

}  // namespace zyr
