// Object appearance: colours mark only their constant, transparency modes and blending, the
// constant refresh, the screen test against planes, pivot fixing and permanent scale.
#include <gtest/gtest.h>

#include "object_fixture.h"
#include "scene3d/cmesh.h"
#include "shaderconstants.h"

namespace {

using scene3dtest::Objects;
using zyr::cObject3D;

// Six neighbouring bits, 17 to 22. Masking with them lets the tests demand that exactly one is
// set, whatever the object's other flags hold.
constexpr uint32_t kStaleFlags = 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x400000;

TEST_F(Objects, ColoursMarkOnlyTheirConstant) {
  cObject3D object;
  // Fetching the constants refreshes them and clears their stale bits. Both lists are fetched so
  // that the whole mask starts at zero.
  object.GetShaderConstants();
  object.GetShadowShaderConstants();
  ASSERT_EQ(object.flags & kStaleFlags, 0u);
  const uint32_t worldCounter = object.worldConstant->GetChangeCounter();
  object.SetColorAlpha(128);
  EXPECT_EQ(object.flags & kStaleFlags, uint32_t(cObject3D::kDiffuseStale));
  EXPECT_FLOAT_EQ(object.color[3], 128.0f / 255);
  // The setter changes only the colour and its flag; the constant receives the value at this
  // fetch. The world constant's counter must stand still, showing that a colour change does not
  // rewrite the matrix.
  object.GetShaderConstants();
  EXPECT_FLOAT_EQ(object.diffuseConstant->GetValues()[3], 128.0f / 255);
  EXPECT_EQ(object.worldConstant->GetChangeCounter(), worldCounter);
  object.SetEmissive(255, 0, 510);
  EXPECT_EQ(object.flags & kStaleFlags, uint32_t(cObject3D::kEmissiveStale));
  object.GetShaderConstants();
  // 510 / 255 = 2: emissive values above 255 are not clamped to 1.
  EXPECT_EQ(object.emissiveConstant->GetValues()[2], 2);
  EXPECT_EQ(object.emissiveConstant->GetValues()[3], 0);
}

TEST_F(Objects, TransparencyModesSetTheRenderState) {
  struct Case {
    uint32_t mode;
    uint8_t stored;
    uint32_t blendByte, depthFunc;
    bool blend, depthWrite, fog;
  };
  // The rows run in order on one object, and the order matters: mode 0 keeps the blend byte that
  // mode 7 left behind. Modes 7 and 0xFFFFFFFF are both stored as 3.
  const Case cases[] = {
      {1, 1, 0x32, 3, true, false, false}, {2, 2, 0x11, 3, true, false, true},
      {7, 3, 0x01, 3, true, false, false},  // the custom pair 0x10 swapped into the byte
      {0, 0, 0x01, 1, false, true, false},  // the blend byte is kept
      {0xFFFFFFFF, 3, 0x01, 3, true, false, false},
  };
  cObject3D object;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Cleared by hand so that the notice read below can only come from this row's call. It must
    // report a change exactly when the stored mode differs from the one before.
    object.flags &= ~cObject3D::kTransparencyChanged;
    const uint8_t before = object.transparency;
    object.SetTransparency(c.mode);
    EXPECT_EQ(object.transparency, c.stored);
    EXPECT_EQ(object.TakeTransparencyChanged(), before != c.stored);
    EXPECT_EQ(object.renderState.flags & 0xFF, c.blendByte);
    EXPECT_EQ(object.renderState.GetDepthFunc(), c.depthFunc);
    EXPECT_EQ((object.renderState.flags & zyr::kRenderBlend) != 0, c.blend);
    EXPECT_EQ((object.renderState.flags & zyr::kRenderDepthWrite) != 0, c.depthWrite);
    // The fog colours exist only in mode 2 and must be gone again after leaving it.
    EXPECT_EQ(object.fogColor1 != nullptr, c.fog);
    EXPECT_EQ(object.fogColor2 != nullptr, c.fog);
  }
  object.SetBlendModes(4, 5);
  // The first factor sits in the high half of the stored pair but in the low half of the render
  // state's byte: 4 and 5 give 0x45 and 0x54. The loop left the object in mode 3, so the state
  // follows at once.
  EXPECT_EQ(object.blendPair, 0x45);
  EXPECT_EQ(object.renderState.flags & 0xFF, 0x54u);

  // Additive objects hand black fog colours with their constants, before the colours.
  object.SetTransparency(2);
  const zyr::cArray<zyr::ZYRShaderConstantValue>& list = object.GetShaderConstants();
  ASSERT_EQ(list.GetCount(), 6u);
  EXPECT_EQ(list.GetItem(2)->GetKeyIndex(), uint32_t(zyr::kUniformFogColor1));
  EXPECT_EQ(list.GetItem(3)->GetKeyIndex(), uint32_t(zyr::kUniformFogColor2));
  EXPECT_EQ(list.GetItem(4), object.diffuseConstant);
}

TEST_F(Objects, NormalMatrixRowsUndoTheScale) {
  struct Case {
    float sx, sy, sz;
    float rows[3];
  };
  // Each diagonal entry is 1 / |scale|: 4 gives 0.25 and -0.5 gives 2. The sign of a mirrored axis
  // is dropped here, while the world matrix keeps it.
  const Case cases[] = {{2, 2, 2, {0.5f, 0.5f, 0.5f}}, {-1, 1, 1, {1, 1, 1}}, {1, 4, -0.5f, {1, 0.25f, 2}}};
  for (const Case& c : cases) {
    cObject3D object;
    object.SetNodeScale(c.sx, c.sy, c.sz);
    const uint32_t counter = object.normalConstant->GetChangeCounter();
    object.GetShaderConstants();
    // The whole refresh counts as one change, even though nine floats are written.
    EXPECT_EQ(object.normalConstant->GetChangeCounter(), counter + 1);
    ASSERT_EQ(object.normalConstant->GetFloatCount(), 9);
    const float* m = object.normalConstant->GetValues();
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        EXPECT_FLOAT_EQ(m[row * 3 + column], row == column ? c.rows[row] : 0) << row << ", " << column;
    EXPECT_FLOAT_EQ(object.worldConstant->GetValues()[0], c.sx);
  }
}

TEST_F(Objects, ScreenTestAgainstPlanes) {
  // A box of half-size 1 against the planes x > 4 and x < 6 (the other four always pass).
  const zyr::ZYRVector normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // A point is inside when normal · point + distance is positive: x - 4 > 0 for the first plane
  // and 6 - x > 0 for the second.
  const float distances[6] = {-4, 6, 100, 100, 100, 100};
  struct Case {
    float x, scale;
    bool inside;
  };
  // The boxes span 4 to 6, 1 to 3, 2.5 to 4.5, -0.5 to 4.5 and 7 to 9 along x. Touching the gap
  // between the planes is enough, and the fourth gets there only through its scale.
  const Case cases[] = {{5, 1, true}, {2, 1, false}, {3.5f, 1, true}, {2, 2.5f, true}, {8, 1, false}};
  // An object without meshes fails even when it stands between the planes, as it has no extent to
  // test.
  cObject3D empty;
  empty.SetNodePosition(5, 0, 0);
  EXPECT_FALSE(empty.IsInPlanes(normals, distances));
  for (const Case& c : cases) {
    cObject3D object;
    object.CreateBox(2, 2, 2);
    object.RotateLocalY(90);
    object.SetNodePosition(c.x, 0, 0);
    object.SetNodeScale(c.scale, c.scale, c.scale);
    EXPECT_EQ(object.IsInPlanes(normals, distances), c.inside) << c.x << " scale " << c.scale;
  }
}

TEST_F(Objects, FixPivotKeepsMeshesAndChildrenInPlace) {
  cObject3D object, child;
  object.CreateBox(1, 2, 4);
  object.SetNodePosition(1, 2, 3);
  object.RotateLocalY(90);
  object.AddChild(&child);
  // The quarter turn carries local +Z to world +X, so the child stands at (6, 2, 3).
  child.SetNodePosition(0, 0, 5);
  const zyr::ZYRVector childBefore = child.GetWorldPosition();
  object.FixPivot();
  // The object's own transform becomes the identity, so vertices and child have to absorb the old
  // one. Exact comparison works because the values are reset, not computed.
  EXPECT_EQ(object.GetLocalPosition().x, 0);
  EXPECT_EQ(object.GetLocalRotation().w, 1);
  // The box's depth of 4 along Z now lies along X around x = 1.
  EXPECT_NEAR(object.GetSizeMaxX(), 3, 1e-3);
  // x spans 1 ± 2, y spans 2 ± 1 and z spans 3 ± 0.5, since the turn exchanges the box's width and
  // depth.
  EXPECT_NEAR(object.GetSizeMinX(), -1, 1e-3);
  EXPECT_NEAR(object.GetSizeMaxY(), 3, 1e-3);
  EXPECT_NEAR(object.GetSizeMaxZ(), 3.5f, 1e-3);
  const zyr::ZYRVector& childAfter = child.GetWorldPosition();
  EXPECT_NEAR(childAfter.x, childBefore.x, 1e-5);
  EXPECT_NEAR(childAfter.y, childBefore.y, 1e-5);
  EXPECT_NEAR(childAfter.z, childBefore.z, 1e-5);
  EXPECT_NE(object.collisionTree, nullptr);
}

TEST_F(Objects, PermanentScale) {
  cObject3D object;
  object.CreateBox(2, 2, 2);
  object.SetScalePermanent(3, 1, 1);
  // The half-size of 1 becomes 3 in the vertices themselves, so the node's scale stays 1 and the
  // factor is not applied twice.
  EXPECT_NEAR(object.GetSizeMaxX(), 3, 1e-3);
  EXPECT_EQ(object.GetLocalScale().x, 1);
  cObject3D instance(&object, 1);
  instance.SetScalePermanent(2, 2, 2);
  EXPECT_EQ(TakeMessages(), Line("SetObjectScalePermanent cannot be used on instance objects"));
  // The refused call must not reach the source object's vertices: the size stays 3 and does not
  // become 6.
  EXPECT_NEAR(object.GetSizeMaxX(), 3, 1e-3);
}

}  // namespace
