// Mesh drawing on the recording renderer: the point lights a mesh takes, the shader it is drawn
// with, the vertex layout warnings, the UV transform constants, the shadow pass's small-mesh rule,
// the drawing contract's calls, and the image and light-array setters.
#include <algorithm>
#include <string>
#include <vector>

#include "core/registries.h"
#include "images/cimage.h"
#include "mesh_fixture.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cpointlight.h"
#include "scene3d/shadowsettings.h"
#include "shaderconstants.h"
#include "zyrshader.h"

namespace {

using zyr::cMesh;
using zyr::cPointLight;
using zyr::ZYRShader;

// Fixture with a camera as the current one, an object with ID 7 and helpers that fill the global
// light registry. The camera, the lights and the shadow settings are global state, so the
// destructor puts them back and a test never meets the lights of the one before.
class MeshDraw : public scene3dtest::Meshes {
 protected:
  MeshDraw() {
    // Ten units back, the camera has a box at the origin in view, while an object moved to z -30
    // lies behind it.
    camera.SetNodePosition(0, 0, -10);
    zyr::SetCurrentCamera(&camera);
    // The layout warnings name the object by this ID, as in "object 7".
    object.objID = 7;
  }
  ~MeshDraw() override {
    // The current camera is a member of this fixture, so the global pointer has to be cleared
    // before that member is destroyed.
    zyr::SetCurrentCamera(nullptr);
    zyr::DeleteAllPointLights();
    zyr::shadowSettings = {};
  }

  // A box of the given size at the object's origin.
  cMesh* AddBox(float size = 2) {
    // The mesh goes to the object, and tests use the returned pointer without deleting it.
    auto* mesh = new cMesh(&object);
    mesh->CreateBox(size, size, size);
    object.AddMesh(mesh, false);
    return mesh;
  }

  // Mode 0 asks for a vertex light, mode 1 for a pixel light, and a negative mode keeps the light
  // from being chosen. The registry holds the light until the fixture's destructor deletes all
  // lights.
  cPointLight* AddLight(uint32_t id, float x, float y, float z, float radius, int mode) {
    auto* light = new cPointLight;
    light->x = x, light->y = y, light->z = z;
    light->radius = radius;
    light->mode = mode;
    zyr::pointLightRegistry.AddItem(light, id);
    return light;
  }

  // The lights in the registry's own order.
  static std::vector<cPointLight*> RegistryOrder() {
    std::vector<cPointLight*> lights;
    // GetNext takes no argument, so the position of the walk is not kept here: finish one walk
    // before starting another.
    for (cPointLight* light = zyr::pointLightRegistry.GetFirst(); light; light = zyr::pointLightRegistry.GetNext())
      lights.push_back(light);
    return lights;
  }

  // A user shader from texts, with the given attributes (name, components).
  ZYRShader* UserShader(const char* vertex, std::vector<std::pair<const char*, uint8_t>> inputs) {
    ZYRShader* shader = renderer->LoadShader(vertex, "void main() {}\n", "user.vs", "user.ps");
    shader->SetAttributeCount(uint32_t(inputs.size()));
    // The attributes come from the list and not from the shader text, so a test can ask for a
    // tangent that its text never declares.
    for (uint32_t i = 0; i < inputs.size(); ++i) shader->SetAttribute(i, inputs[i].first, uint8_t(i), inputs[i].second);
    return shader;
  }

  // The names of the draw-contract calls since the records were cleared, in order.
  std::vector<std::string> ContractCalls() const {
    std::vector<std::string> calls;
    // A call counts when it begins with one of the three names. The opening bracket is part of the
    // match, so a longer name with the same beginning is left out; "DrawVertices(x, -1)" is then
    // cut to "DrawVertices".
    for (const std::string& call : renderer->Calls())
      for (const char* operation : {"BindPipeline(", "BindShaderConstants(", "DrawVertices("})
        if (call.rfind(operation, 0) == 0) calls.push_back(call.substr(0, call.find('(')));
    return calls;
  }

  zyr::cCamera camera;
  zyr::cObject3D object;
};

// Copies just the first count entries, so whatever the fixed array holds beyond them plays no part
// in a comparison.
std::vector<cPointLight*> Chosen(cPointLight* const* lights, uint32_t count) {
  return std::vector<cPointLight*>(lights, lights + count);
}

// A radius of 50 lets all ten lights reach the box, which leaves the limit of eight as the only
// reason to drop one.
TEST_F(MeshDraw, TenVertexLightsGiveTheEightNearest) {
  cMesh* mesh = AddBox();
  std::vector<cPointLight*> byDistance(10);
  // Entry i is the distance rank of the light with ID i + 1. ID 1 has rank 3 and stands at y = 5,
  // ID 3 has rank 0 and stands at y = 2. Ranks 8 and 9, which are IDs 7 and 4, must be the two
  // left out.
  const int order[10] = {3, 7, 0, 9, 5, 1, 8, 2, 6, 4};  // IDs apart from distance
  for (int i = 0; i < 10; ++i) byDistance[size_t(order[i])] = AddLight(uint32_t(i + 1), 0, 2.0f + float(order[i]), 0, 50, 0);
  mesh->SelectLights();
  EXPECT_EQ(Chosen(mesh->vertexLights, mesh->vertexLightCount),
            std::vector<cPointLight*>(byDistance.begin(), byDistance.begin() + 8));
  EXPECT_EQ(mesh->pixelLightCount, 0u);
}

// Three lights are below the limit, so no sorting by distance is expected: heights 9, 3 and 6
// would otherwise come out as 3, 6, 9. The expected order is read from the registry, which spares
// the test from assuming how it orders IDs.
TEST_F(MeshDraw, LightsThatAllFitKeepRegistryOrder) {
  cMesh* mesh = AddBox();
  AddLight(40, 0, 9, 0, 50, 0);
  AddLight(2, 0, 3, 0, 50, 0);
  AddLight(17, 0, 6, 0, 50, 0);
  mesh->SelectLights();
  EXPECT_EQ(Chosen(mesh->vertexLights, mesh->vertexLightCount), RegistryOrder());
}

// Six pixel lights compete for four places. Those at x = 2 to 5 get them, and those at x = 6 and 7
// move to the vertex lights. They come after the two vertex-mode lights even though these are
// farther off, at 30 and 20, so the vertex list is not sorted as a whole while it fits.
TEST_F(MeshDraw, SparePixelLightsBecomeVertexLightsNearerFirst) {
  cMesh* mesh = AddBox();
  AddLight(1, 0, 0, 30, 50, 0);
  AddLight(2, 0, 0, 20, 50, 0);
  std::vector<cPointLight*> pixelByDistance(6);
  const int order[6] = {4, 1, 5, 0, 3, 2};
  for (int i = 0; i < 6; ++i) pixelByDistance[size_t(order[i])] = AddLight(uint32_t(10 + i), 2.0f + float(order[i]), 0, 0, 50, 1);
  std::vector<cPointLight*> vertexMode;
  for (cPointLight* light : RegistryOrder())
    if (light->mode == 0) vertexMode.push_back(light);

  mesh->SelectLights();
  EXPECT_EQ(Chosen(mesh->pixelLights, mesh->pixelLightCount),
            std::vector<cPointLight*>(pixelByDistance.begin(), pixelByDistance.begin() + 4));
  EXPECT_EQ(Chosen(mesh->vertexLights, mesh->vertexLightCount),
            (std::vector<cPointLight*>{vertexMode[0], vertexMode[1], pixelByDistance[4], pixelByDistance[5]}));
}

TEST_F(MeshDraw, ALightMustReachTheBoxNotJustTheSphere) {
  cMesh* mesh = AddBox();  // box -1..1, bounding radius 1.73
  AddLight(1, 2.5f, 0, 0, 1, 0);  // within 1.73 + 1 of the centre, 1.5 from the box
  mesh->SelectLights();
  EXPECT_EQ(mesh->vertexLightCount, 0u);
  // Light 2 is 0.9 from the face at x = 1, inside its radius of 1. Light 3 is only 0.5 from the
  // top, so nothing but its mode can exclude it.
  AddLight(2, 1.9f, 0, 0, 1, 0);
  AddLight(3, 0, 1.5f, 0, 1, -1);  // a negative mode is never chosen
  mesh->SelectLights();
  ASSERT_EQ(mesh->vertexLightCount, 1u);
  EXPECT_EQ(mesh->vertexLights[0], zyr::pointLightRegistry.GetItem(2));
  // Selecting again with lighting off must bring the count back to 0, not keep the light found
  // before.
  object.SetLightMode(false);
  mesh->SelectLights();
  EXPECT_EQ(mesh->vertexLightCount, 0u);
}

TEST_F(MeshDraw, LightsReachAScaledAndTurnedObject) {
  cMesh* mesh = AddBox();
  object.SetNodeScale(1, 1, 4);  // z from -4 to 4
  object.SetNodeRotation(0.7071068f, 0, 0.7071068f, 0);  // z turned onto x
  AddLight(1, 4.5f, 0, 0, 1, 0);
  AddLight(2, 0, 0, 4.5f, 1, 0);
  mesh->SelectLights();
  EXPECT_EQ(Chosen(mesh->vertexLights, mesh->vertexLightCount),
            std::vector<cPointLight*>{zyr::pointLightRegistry.GetItem(1)});
}

TEST_F(MeshDraw, EachDrawBindsThenDrawsEveryVertexObject) {
  cMesh* mesh = AddBox();
  renderer->ClearRecords();
  mesh->Draw();
  EXPECT_EQ(ContractCalls(), (std::vector<std::string>{"BindPipeline", "BindShaderConstants", "DrawVertices"}));
  const std::string vertices = renderer->NameOf(mesh->vertexBuffers[0]);
  EXPECT_EQ(renderer->Last("DrawVertices"), "DrawVertices(" + vertices + ", -1)");

  // The instance draws from the vertex buffer of the source object, which is why the same buffer
  // name is expected below. It is local to the test and so is destroyed before the object it was
  // made from.
  zyr::cObject3D instance(&object, 1);
  instance.objID = 8;
  renderer->ClearRecords();
  instance.GetMesh(0)->Draw();
  EXPECT_EQ(ContractCalls(), (std::vector<std::string>{"BindPipeline", "BindShaderConstants", "DrawVertices"}));
  EXPECT_EQ(renderer->Last("DrawVertices"), "DrawVertices(" + vertices + ", -1)");
  EXPECT_EQ(TakeMessages(), "");
}

// Each reason to skip a draw is tried alone: the object hidden, the mesh's flag cleared, then the
// position out of view. Each one is undone before the next, or it would hide the effect of the one
// that follows.
TEST_F(MeshDraw, NothingIsDrawnHiddenOrOutOfView) {
  cMesh* mesh = AddBox();
  renderer->ClearRecords();
  object.SetVisible(false);
  mesh->Draw();
  object.SetVisible(true);
  mesh->flags &= ~cMesh::kVisible;
  mesh->Draw();
  mesh->flags |= cMesh::kVisible;
  object.SetNodePosition(0, 0, -30);  // behind the camera
  mesh->Draw();
  EXPECT_TRUE(renderer->Draws().empty());
  // With culling off, the same mesh at the same place is drawn, which shows that the position
  // alone stopped the draw before.
  object.SetScreenCulling(false);
  mesh->Draw();
  EXPECT_EQ(renderer->Draws().size(), 1u);
}

TEST_F(MeshDraw, AUserShaderThatFailedIsReplacedOnce) {
  cMesh* mesh = AddBox();
  ZYRShader* broken = UserShader("void main() {}\n", {{"position", 3}});
  // Clearing the valid flag gives the mesh what a failed compile would, without needing one.
  broken->m_iFlags &= ~uint32_t(ZYRShader::kValid);
  mesh->SetShader(broken);
  EXPECT_EQ(broken->GetRefCount(), 1);
  mesh->Draw();
  // The second draw already uses the replacement, so the message must appear once for two draws.
  mesh->Draw();
  EXPECT_EQ(TakeMessages(), Line("Invalid shader was removed and replaced with a system generated one"));
  ASSERT_EQ(renderer->Draws().size(), 2u);
  // The mesh has let go of the broken shader, but a count of 0 does not delete it, and the test
  // can still read it.
  EXPECT_EQ(broken->GetRefCount(), 0);
  ASSERT_NE(mesh->GetBaseShader(), nullptr);
  EXPECT_FALSE(mesh->GetBaseShader()->m_iFlags & ZYRShader::kUserShader);
  EXPECT_EQ(renderer->Draws()[0].shader, mesh->GetFinalShader());
}

TEST_F(MeshDraw, ALightingUserShaderDrawsThroughAVariantKeyedByTheLights) {
  cMesh* mesh = AddBox();
  // Naming GetVSLighting without giving it a body is what makes this a lighting shader: the mesh
  // draws it through a variant and keeps the user's shader as the base.
  ZYRShader* user = UserShader("vec3 GetVSLighting( vec3 normal, vec3 pos );\nvoid main() {}\n",
                               {{"position", 3}, {"normal", 3}});
  mesh->SetShader(user);
  AddLight(1, 0, 3, 0, 10, 0);
  AddLight(2, 0, -3, 0, 10, 0);
  const zyr::ZYRLightingSettings settings = zyr::GetLightingSettings();
  for (uint32_t lights : {2u, 3u}) {
    SCOPED_TRACE(lights);
    // The third light changes the key, so the same mesh must move to a second variant and its
    // light array must grow from two elements to three.
    if (lights == 3) AddLight(3, 3, 0, 0, 10, 0);
    mesh->Draw();
    ZYRShader* variant = mesh->GetFinalShader();
    ASSERT_NE(variant, nullptr);
    EXPECT_NE(variant, user);
    EXPECT_EQ(variant->GetBaseShader(), user);
    EXPECT_EQ(variant->GetKey(), ZYRShader::MakeLightingKey(settings, true, lights, 0, true));
    EXPECT_EQ(renderer->Draws().back().shader, variant);
    // The light arrays hold one vec4 per light: position and radius squared.
    ASSERT_NE(mesh->vsLightPosConstant, nullptr);
    EXPECT_EQ(mesh->vsLightPosConstant->GetElementCount(), lights);
    // Index 3 is the last component of the first vec4: radius 10 squared is 100.
    EXPECT_EQ(mesh->vsLightPosConstant->GetValues()[3], 100);
  }
  // The variant for two lights is kept when the one for three is made.
  EXPECT_EQ(user->GetVariantCount(), 2u);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(MeshDraw, LayoutOffsetsFollowTheShaderAttributesWithWarnings) {
  cMesh* mesh = AddBox();  // position 3, normal 3, uv 2
  mesh->SetShader(UserShader("void main() {}\n", {{"position", 3}, {"tangent", 3}, {"normal", 3}, {"uv", 3}}));
  mesh->Draw();
  ASSERT_EQ(renderer->Draws().size(), 1u);
  // The offsets follow the shader's order and count bytes in the mesh's vertex: position at 0,
  // normal after 3 floats at 12, uv after 6 floats at 24. The missing tangent gets 0, the same
  // value as position. The uv keeps its offset although the shader wants three components and the
  // mesh has two.
  EXPECT_EQ(renderer->Draws()[0].offsets, (std::vector<uint16_t>{0, 0, 12, 24}));
  EXPECT_EQ(TakeMessages(),
            Line("Shader \"user.vs\" requires vertex attributes that object 7 does not provide, this shader may fail to "
                 "display the object") +
                Line("Shader \"user.vs\" attribute \"uv\" has a different number of components than the vertices in "
                     "object 7 provide, this shader may fail to display the object"));
  mesh->Draw();  // the layout stands: no warning again
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(MeshDraw, UVScaleReachesTheUVBoundsUniformAtTheNextDraw) {
  cMesh* mesh = AddBox();
  mesh->SetUVScale(0, 2, 2);
  mesh->SetUVOffset(16, 5, 5);  // beyond the stages: ignored
  // The setters only store the transform; the constant is made by the draw.
  EXPECT_EQ(mesh->uvBoundsConstants.GetItem(0), nullptr);
  mesh->Draw();
  const zyr::ZYRShaderConstantValue* bounds = mesh->uvBoundsConstants.GetItem(0);
  ASSERT_NE(bounds, nullptr);
  EXPECT_STREQ(zyr::GetBuiltinUniformName(bounds->GetKeyIndex()), "uvBounds0");
  // The scale fills the first two components and the offset the last two.
  EXPECT_EQ(std::vector<float>(bounds->GetValues(), bounds->GetValues() + 4), (std::vector<float>{2, 2, 0, 0}));
  EXPECT_EQ(mesh->drawConstants.GetItem(mesh->drawConstants.GetCount() - 1), bounds);
  // Stage 0 is the highest used, so the call for stage 16 stored nothing.
  EXPECT_EQ(mesh->uvTransforms.GetHighestUsed(), 0);

  const uint32_t counter = bounds->GetChangeCounter();
  mesh->SetUVScale(0, 2, 2);  // the same values count no change
  mesh->Draw();
  EXPECT_EQ(bounds->GetChangeCounter(), counter);
}

// The 24-vertex box is tested against the shadow view, and the 19-vertex mesh, just under the
// limit, is drawn without that test. Moving both out of view tells the two rules apart.
TEST_F(MeshDraw, TheShadowPassSkipsOnlyMeshesOfTwentyVerticesOrMore) {
  object.flags |= zyr::cObject3D::kCastsShadows;
  cMesh* box = AddBox();  // 24 vertices
  auto* small = new cMesh(&object);
  // The count comes first: SetFloatAttribute is told only the components per vertex, yet has to
  // return room for 19 * 3 = 57 floats. ProcessVertexData follows once they are filled in.
  small->vertexCount = 19;
  small->MakeAttributes(1);
  float* p = small->SetFloatAttribute(0, "position", 3);
  for (uint32_t i = 0; i < 19 * 3; ++i) p[i] = float(i % 5);
  small->ProcessVertexData();
  object.AddMesh(small, false);
  const float away[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 500, 0, 0, 1};  // everything far off to the side
  zyr::engineConstants.shadowProj.SetMatrix4(away);

  renderer->ClearRecords();
  box->DrawShadow();
  small->DrawShadow();
  ASSERT_EQ(renderer->Draws().size(), 1u);
  EXPECT_EQ(renderer->Draws()[0].vertices, renderer->NameOf(small->vertexBuffers[0]));
  EXPECT_EQ(renderer->Draws()[0].renderState.flags, zyr::ZYRRenderState().flags);

  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The identity brings the box back into the shadow view. The records were not cleared, so its
  // draw is the second.
  zyr::engineConstants.shadowProj.SetMatrix4(identity);
  box->DrawShadow();
  EXPECT_EQ(renderer->Draws().size(), 2u);
}

TEST_F(MeshDraw, ImageSettersKeepTheirStagesAndRoles) {
  cMesh* mesh = AddBox();
  zyr::cImage picture;
  zyr::cImage* image = &picture;
  mesh->SetImage(image, 16);
  // -1 means that no stage is in use: stage 16 is beyond the last one and is ignored.
  EXPECT_EQ(mesh->images.GetHighestUsed(), -1);
  mesh->SetNormalMap(image);
  EXPECT_TRUE(mesh->IsNormalMapped());
  // The normal map sits at stage 2. Setting that stage directly ends the role even though the
  // image is the same one, so the flag follows the setter and not the picture.
  mesh->SetImage(image, 2);
  EXPECT_FALSE(mesh->flags & cMesh::kNormalMap);
  EXPECT_EQ(mesh->GetImage(2), image);
  mesh->SetLightMap(image);
  // The light map sits at stage 1, and clearing the stage ends that role too.
  mesh->SetImage(nullptr, 1);
  EXPECT_FALSE(mesh->flags & cMesh::kLightMap);
  EXPECT_EQ(mesh->GetImage(1), nullptr);
}

TEST_F(MeshDraw, ADeletedMeshGivesBackItsShaders) {
  cMesh* mesh = AddBox();
  ZYRShader* user = UserShader("void main() {}\n", {{"position", 3}});
  mesh->SetShader(user);
  mesh->Draw();
  // This shader needs no lighting variant, so one shader fills both roles and is counted twice.
  // Deleting the mesh must release both references.
  EXPECT_EQ(user->GetRefCount(), 2);  // base and final
  object.DeleteMeshes();
  EXPECT_EQ(user->GetRefCount(), 0);
}

TEST(ShaderConstantArray, SetValuesGrowsOnlyZeroFillsAndAlwaysCounts) {
  zyr::ZYRShaderConstantArray array;
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // A count of 0 still sets the type and makes room for one element, while the element count stays
  // 0.
  array.SetValues(values, 0, zyr::ZYRShaderConstantValue::kTypeVec4);
  EXPECT_EQ(array.GetType(), zyr::ZYRShaderConstantValue::kTypeVec4);
  EXPECT_TRUE(array.IsArray());
  EXPECT_EQ(array.GetCapacity(), 1);
  EXPECT_EQ(array.GetElementCount(), 0);
  uint32_t counter = array.GetChangeCounter();
  array.SetValues(values, 2, zyr::ZYRShaderConstantValue::kTypeVec4);
  EXPECT_EQ(array.GetCapacity(), 2);
  EXPECT_EQ(array.GetElementCount(), 2);
  EXPECT_EQ(array.GetValues()[7], 8);
  EXPECT_EQ(array.GetChangeCounter(), ++counter);
  // Each call raises the counter, even with equal values, unlike the UV constant above. The
  // shorter write lowers the element count to 1 but keeps the capacity of 2.
  array.SetValues(values + 4, 1, zyr::ZYRShaderConstantValue::kTypeVec4);  // the same values count too
  array.SetValues(values + 4, 1, zyr::ZYRShaderConstantValue::kTypeVec4);
  EXPECT_EQ(array.GetChangeCounter(), counter + 2);
  EXPECT_EQ(array.GetCapacity(), 2);
  EXPECT_EQ(array.GetElementCount(), 1);
  EXPECT_EQ(array.GetValues()[0], 5);
}

}  // namespace
