// Object appearance and mode commands: colours read back unclamped, images and their stage roles,
// the shader report, and the render-state and flag modes with their edge values.
#include <gtest/gtest.h>

#include "object_fixture.h"
#include "renderstate.h"
#include "scene3d/cmesh.h"

namespace {

using scene3dtest::Objects;
using zyr::cMesh;
using zyr::cObject3D;

// Commands take colours in steps of 1/255 and the object keeps floats, so 128 is held as about
// 0.502 and must be rounded on the way back; cutting it off could give 127.
TEST_F(Objects, ColoursReadBackRoundedAndUnclamped) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectColor(id, 255, 128, 0, 255);
  EXPECT_EQ(zyr::GetObjectColorRed(id), 255);
  EXPECT_EQ(zyr::GetObjectColorGreen(id), 128);
  EXPECT_EQ(zyr::GetObjectColorBlue(id), 0);
  EXPECT_EQ(zyr::GetObjectAlpha(id), 255);
  // Values above 255 are kept as they are: 300 reads back as 300, and an emissive red of 510 is
  // stored as 510 / 255 = 2.
  zyr::SetObjectAlpha(id, 300);
  EXPECT_EQ(zyr::GetObjectAlpha(id), 300);
  zyr::SetObjectColorEmissive(id, 510, 0, 0);
  EXPECT_FLOAT_EQ(zyr::GetObjectPtr(id)->emissive[0], 2);
  EXPECT_EQ(TakeMessages(), "");
}

// Stage 1 carries the light map and stage 2 the normal map. The role is a flag on the mesh beside
// the image, so each step checks that both change together.
TEST_F(Objects, ImagesOnStagesAndTheirRoles) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t image = zyr::CreateImageColor(255, 0, 0, 255);
  cMesh* mesh = zyr::GetObjectPtr(id)->GetMesh(0);
  zyr::SetObjectLightMap(id, 0);  // accepted silently, flag set, stage empty
  EXPECT_TRUE(mesh->flags & cMesh::kLightMap);
  EXPECT_EQ(mesh->GetImage(1), nullptr);
  // An ordinary image placed on stage 1 ends its light map role, so the flag has to go although
  // the stage is now filled.
  zyr::SetObjectImage(id, image, 1);
  EXPECT_FALSE(mesh->flags & cMesh::kLightMap);
  EXPECT_NE(mesh->GetImage(1), nullptr);
  zyr::SetObjectNormalMap(id, image);
  EXPECT_TRUE(mesh->IsNormalMapped());
  zyr::SetObjectImage(id, 999, 2);  // an unknown image clears the stage
  EXPECT_EQ(mesh->GetImage(2), nullptr);
  // Clearing the stage also drops the role, as a normal map flag without an image would otherwise
  // stay behind.
  EXPECT_FALSE(mesh->flags & cMesh::kNormalMap);
  zyr::SetObjectImage(id, image, 16);  // ignored
  EXPECT_EQ(TakeMessages(), "");
  zyr::DeleteImage(image);
}

// An unknown shader number is reported, while 0 is a valid choice that leaves the mesh without a
// base shader.
TEST_F(Objects, ShaderChoiceAndConstants) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectShader(id, 77);
  EXPECT_EQ(TakeMessages(), Line("Failed to set shader for object " + std::to_string(id) + " - shader 77 does not exist"));
  zyr::SetObjectShader(id, 0);
  EXPECT_EQ(zyr::GetObjectPtr(id)->GetMesh(0)->GetBaseShader(), nullptr);
  // Resetting a constant that was never set does nothing and reports nothing.
  zyr::SetObjectShaderConstantDefault(id, "never");
  zyr::SetObjectShaderConstantByName(id, "tint", 1, 2, 3, 4);
  ASSERT_NE(zyr::GetObjectPtr(id)->GetNamedShaderConstant("tint"), nullptr);
  // Going back to the default removes the object's own entry by name; it does not store a default
  // value in its place.
  zyr::SetObjectShaderConstantDefault(id, "tint");
  EXPECT_EQ(zyr::GetObjectPtr(id)->GetNamedShaderConstant("tint"), nullptr);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, RenderStateModes) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  // A reference to the live state, so each check sees the effect of the command just before it.
  const zyr::ZYRRenderState& state = zyr::GetObjectPtr(id)->renderState;
  zyr::SetObjectDepthBias(id, 0.5f);
  EXPECT_TRUE(state.flags & zyr::kRenderDepthBias);
  // A bias of 0 clears the flag as well as the value, so the state returns to what it was without
  // a bias.
  zyr::SetObjectDepthBias(id, 0);
  EXPECT_FALSE(state.flags & zyr::kRenderDepthBias);
  EXPECT_EQ(zyr::GetObjectDepthBias(id), 0);
  zyr::SetObjectDepthRange(id, 0.25f, 0.5f);
  EXPECT_TRUE(state.flags & zyr::kRenderDepthRange);
  // Both ends are limited to 0 and 1. That is the full range, so the flag is cleared just as if no
  // range had been set.
  zyr::SetObjectDepthRange(id, -1, 2);
  EXPECT_EQ(state.depthMin, 0);
  EXPECT_EQ(state.depthMax, 1);
  EXPECT_FALSE(state.flags & zyr::kRenderDepthRange);

  // Values too wide for their field change no other field.
  const uint32_t before = state.flags;
  zyr::SetObjectCullMode(id, 7);
  EXPECT_EQ(state.flags & ~zyr::kRenderCullMask, before & ~zyr::kRenderCullMask);
  // 7 reads back as 3, its low two bits, and 12 below reads back as 4, its low three bits.
  EXPECT_EQ(zyr::GetObjectCullMode(id), 3);
  zyr::SetObjectDepthReadMode(id, 12);
  // The cull bits have changed since the flags were saved, so they are masked out here along with
  // the depth function bits.
  EXPECT_EQ(state.flags & ~(zyr::kRenderCullMask | zyr::kRenderDepthFuncMask),
            before & ~(zyr::kRenderCullMask | zyr::kRenderDepthFuncMask));
  EXPECT_EQ(zyr::GetObjectDepthReadMode(id), 4);
  zyr::SetObjectDepthWrite(id, 0);
  EXPECT_EQ(zyr::GetObjectDepthWrite(id), 0);
  // Any value other than 0 means on, and the mode reads back as 1.
  zyr::SetObjectDepthWrite(id, 9);
  EXPECT_EQ(zyr::GetObjectDepthWrite(id), 1);
  EXPECT_EQ(TakeMessages(), "");
}

// The chosen pair is remembered but has no effect while the mode is 1, which blends by source
// alpha. It comes into force with mode 3, without being set again.
TEST_F(Objects, BlendPairWaitsForCustomTransparency) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  const zyr::ZYRRenderState& state = zyr::GetObjectPtr(id)->renderState;
  zyr::SetObjectTransparency(id, 1);
  zyr::SetObjectBlendModes(id, 6, 1);
  EXPECT_EQ(state.GetBlendSource(), zyr::kBlendSrcAlpha);
  EXPECT_EQ(state.GetBlendDestination(), zyr::kBlendOneMinusSrcAlpha);
  // Modes above the last one end up as 3, the custom mode, so 7 is enough to bring in the stored
  // pair 6 and 1.
  zyr::SetObjectTransparency(id, 7);
  EXPECT_EQ(zyr::GetObjectTransparency(id), 3);
  EXPECT_EQ(state.GetBlendSource(), 6u);
  EXPECT_EQ(state.GetBlendDestination(), 1u);
}

TEST_F(Objects, FlagModes) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  cObject3D* object = zyr::GetObjectPtr(id);
  // The flag has the opposite sense of the command: culling off sets kNoScreenCulling, culling on
  // clears it.
  zyr::SetObjectScreenCulling(id, 0);
  EXPECT_TRUE(object->flags & cObject3D::kNoScreenCulling);
  zyr::SetObjectScreenCulling(id, 1);
  EXPECT_FALSE(object->flags & cObject3D::kNoScreenCulling);
  zyr::SetObjectVisible(id, 0);
  EXPECT_EQ(zyr::GetObjectVisible(id), 0);
  zyr::SetObjectVisible(id, 5);
  EXPECT_EQ(zyr::GetObjectVisible(id), 1);
  zyr::SetObjectCastShadow(id, 1);
  EXPECT_EQ(zyr::GetObjectCastShadowMode(id), 1);
  zyr::SetObjectReceiveShadow(id, 0);
  EXPECT_EQ(zyr::GetObjectReceiveShadowMode(id), 0);
  zyr::SetObjectFogMode(id, 0);
  zyr::SetObjectLightMode(id, 0);
  zyr::SetObjectAlphaMask(id, 1);
  // One comparison over the three bits shows that fog and lighting are off and the alpha mask is
  // on.
  EXPECT_EQ(object->flags & (cObject3D::kFog | cObject3D::kLighting | cObject3D::kAlphaMask),
            uint32_t(cObject3D::kAlphaMask));
  // Saved so that collision mode 2 can be shown to change no flag at all, with the tree still in
  // place.
  const uint32_t flags = object->flags;
  zyr::SetObjectCollisionMode(id, 2);
  EXPECT_EQ(object->flags, flags);
  EXPECT_NE(object->collisionTree, nullptr);
  zyr::SetObjectCollisionMode(id, 0);
  EXPECT_FALSE(object->flags & cObject3D::kCollision);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, SettingsOfAMissingObjectReport) {
  struct Case {
    // A plain function pointer is enough, since these cases name object 5 directly and capture
    // nothing.
    void (*run)();
    const char* message;
  };
  // The wording is not uniform: some getters put the command's own name in the report, others
  // describe the setting.
  const Case cases[] = {
      {[] { zyr::SetObjectColor(5, 1, 1, 1, 1); }, "Failed to set color for object 5 - object does not exist"},
      {[] { zyr::GetObjectAlpha(5); }, "Failed to GetObjectAlpha for object 5 - object does not exist"},
      {[] { zyr::SetObjectUVScale(5, 0, 1, 1); }, "Failed to set UV scale for object 5 - object does not exist"},
      {[] { zyr::SetObjectShaderConstantArrayVec2ByName(5, "a", 0, 1, 1); },
       "Failed to set shader constant for object 5 - object does not exist"},
      {[] { zyr::SetObjectDepthRange(5, 0, 1); }, "Failed to set depth range for object 5 - object does not exist"},
      {[] { zyr::SetObjectScreenCulling(5, 1); },
       "Failed to set screen culling mode for object 5 - object does not exist"},
      {[] { zyr::GetObjectCastShadowMode(5); },
       "Failed to GetObjectCastShadowMode for object 5 - object does not exist"},
      {[] { zyr::GetObjectTransparency(5); },
       "Failed to get transparency mode for object 5 - object does not exist"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
}

}  // namespace
