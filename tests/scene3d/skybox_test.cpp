// The sky box: its sphere and render state, the constants it pushes by name to its two shaders,
// the sun shown and hidden, the per-frame scale, place and sun rotation, no draw without a camera,
// its place between the opaque and the transparent objects, and the sun texture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "images/cimage.h"
#include "mesh_fixture.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/cskybox.h"
#include "scene3d/sundirection.h"
#include "shaderconstants.h"
#include "zyrshader.h"

namespace {

using scene3dtest::Meshes;
using zyr::cObject3D;
using zyr::cSkyBox;
using zyr::ZYRShader;

using Floats = std::vector<float>;

class SkyBox : public Meshes {
 protected:
  SkyBox() {
    zyr::objectMgr.SetSkyBox(sky);
    zyr::SetCurrentCamera(&camera);
  }
  ~SkyBox() override {
    zyr::SetCurrentCamera(nullptr);
    zyr::SetSunLightDirection(-0.3714f, -0.7428f, 0.5571f);
    objects.clear();
    cSkyBox::DeleteAll();  // the sky box and the sun texture go with the renderer
  }

  // The value last pushed to the shader under the name, as many floats as the uniform has
  // (vec3 3, vec2 2, float 1); empty when nothing was pushed or the shader has no such uniform.
  static Floats Pushed(const ZYRShader* shader, const char* name, uint32_t floats) {
    const int32_t location = shader->FindUniform(name);
    for (uint32_t i = 0; location >= 0 && i < shader->m_constants.GetCount(); ++i) {
      const zyr::ZYRShaderConstantValue* value = shader->m_constants.GetItem(i);
      if (value->GetKeyIndex() == uint32_t(location)) return Floats(value->GetValues(), value->GetValues() + floats);
    }
    return {};
  }

  // A listed box with the transparency mode.
  cObject3D* Add(cObject3D* object, uint32_t mode, zyr::cObjectMgr& manager) {
    object->CreateBox(1, 1, 1);
    object->SetTransparency(mode);
    object->TakeTransparencyChanged();
    manager.AddObject(object);
    return object;
  }

  cSkyBox* sky = new cSkyBox(false);
  zyr::cCamera camera;
  std::vector<std::unique_ptr<cObject3D>> objects;
};

TEST_F(SkyBox, TheSphereIsInsideOutUnlitAndDrawnBehindEverything) {
  cObject3D* o = sky->GetObject();
  ASSERT_EQ(o->GetNumMeshes(), 1u);
  EXPECT_EQ(o->GetWorldScale().x, -4000);
  EXPECT_EQ(o->flags & (cObject3D::kLighting | cObject3D::kCollision | cObject3D::kReceivesShadows), 0u);
  EXPECT_NE(o->flags & cObject3D::kNoScreenCulling, 0u);
  const zyr::ZYRRenderState& s = o->renderState;
  EXPECT_EQ(s.GetDepthFunc(), zyr::kDepthLessEqual);
  EXPECT_EQ(s.flags & (zyr::kRenderDepthWrite | zyr::kRenderDepthRange), 0u);
  EXPECT_EQ(s.depthMin, 0);
  EXPECT_EQ(s.depthMax, 1);
  EXPECT_EQ(o->GetMesh(0)->images.GetItem(0), cSkyBox::GetSunTexture());
  EXPECT_EQ(sky->GetFlags(), cSkyBox::kSunShown);  // hidden, the sun shown
}

TEST_F(SkyBox, DefaultsArePushedToBothShaders) {
  for (const ZYRShader* shader : {sky->GetSkyShader(), sky->GetSunShader()}) {
    SCOPED_TRACE(shader->m_sVertexName.GetStr());
    EXPECT_EQ(Pushed(shader, "skyColor", 3), (Floats{0.63f, 0.72f, 0.82f}));
    EXPECT_EQ(Pushed(shader, "horizonColor", 3), (Floats{1, 1, 1}));
    EXPECT_EQ(Pushed(shader, "horizonSize", 1), (Floats{-6}));
    EXPECT_EQ(Pushed(shader, "horizonHeight", 1), (Floats{0}));
  }
  EXPECT_EQ(Pushed(sky->GetSunShader(), "sunSize", 2), (Floats{20, 2}));
  EXPECT_EQ(Pushed(sky->GetSunShader(), "sunColor", 3), (Floats{1, 0.9f, 0.7f}));
  EXPECT_EQ(sky->GetObject()->GetMesh(0)->baseShader, sky->GetSunShader());
}

TEST_F(SkyBox, SizesAreClampedAndConverted) {
  sky->SetSunSize(0, 500);
  EXPECT_EQ(sky->GetSunSize(), 1);
  EXPECT_EQ(sky->GetHaloSize(), 100);
  EXPECT_EQ(Pushed(sky->GetSunShader(), "sunSize", 2), (Floats{100, 1}));
  sky->SetHorizonSize(0, 5);
  EXPECT_FLOAT_EQ(sky->GetHorizonSize(), 0.1f);
  EXPECT_EQ(sky->GetHorizonHeight(), 5);
  for (const ZYRShader* shader : {sky->GetSkyShader(), sky->GetSunShader()}) {
    ASSERT_EQ(Pushed(shader, "horizonSize", 1).size(), 1u);
    EXPECT_FLOAT_EQ(Pushed(shader, "horizonSize", 1)[0], -240);
    EXPECT_EQ(Pushed(shader, "horizonHeight", 1), (Floats{5}));
  }
}

TEST_F(SkyBox, HidingTheSunSwitchesShadersAndColoursReachBoth) {
  sky->SetSunVisible(false);
  EXPECT_EQ(sky->GetObject()->GetMesh(0)->baseShader, sky->GetSkyShader());
  EXPECT_EQ(sky->GetFlags() & cSkyBox::kSunShown, 0u);
  sky->SetSkyColor(0.1f, 0.2f, 0.3f);
  sky->SetHorizonColor(0.4f, 0.5f, 0.6f);
  sky->SetSunColor(0.7f, 0.8f, 0.9f);
  sky->SetSunVisible(true);
  EXPECT_EQ(sky->GetObject()->GetMesh(0)->baseShader, sky->GetSunShader());
  for (const ZYRShader* shader : {sky->GetSkyShader(), sky->GetSunShader()}) {
    EXPECT_EQ(Pushed(shader, "skyColor", 3), (Floats{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(Pushed(shader, "horizonColor", 3), (Floats{0.4f, 0.5f, 0.6f}));
  }
  EXPECT_EQ(Pushed(sky->GetSunShader(), "sunColor", 3), (Floats{0.7f, 0.8f, 0.9f}));
  EXPECT_EQ(sky->GetSkyShader()->m_constants.GetCount(), 4u);  // never a sun colour or size
}

TEST_F(SkyBox, DrawsOnlyWhenVisibleWithACamera) {
  struct Case {
    bool visible;
    bool camera;
    size_t draws;
  };
  for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
    renderer->ClearRecords();
    sky->SetVisible(c.visible);
    zyr::SetCurrentCamera(c.camera ? &camera : nullptr);
    sky->Draw();
    EXPECT_EQ(renderer->Draws().size(), c.draws) << c.visible << c.camera;
  }
  EXPECT_EQ(renderer->Draws()[0].shader, sky->GetSunShader());
}

// Each frame the sphere is centred on the camera at 0.95 of its far range, and its sun, which
// sits at the local bottom pole, turns to where the sun's light comes from.
TEST_F(SkyBox, FollowsTheCameraAndTurnsTheSunAgainstTheLight) {
  camera.SetNodePosition(3, 4, 5);
  camera.SetRange(1, 500);
  sky->SetVisible(true);
  const float directions[][3] = {{-0.3714f, -0.7428f, 0.5571f}, {0, -1, 0}, {1, 0.2f, -1}, {0.5f, -0.5f, -3}};
  for (const auto& d : directions) {
    zyr::SetSunLightDirection(d[0], d[1], d[2]);
    sky->Draw();
    cObject3D* o = sky->GetObject();
    EXPECT_EQ(o->GetWorldScale().x, -950);
    EXPECT_EQ(o->GetWorldPosition().x, 3);
    EXPECT_EQ(o->GetWorldPosition().z, 5);
    ASSERT_EQ(Pushed(sky->GetSkyShader(), "objectScale", 1).size(), 1u);
    EXPECT_FLOAT_EQ(Pushed(sky->GetSunShader(), "objectScale", 1)[0], -1.0f / 950);
    zyr::ZYRVector sun(0, -0.5f * -950, 0);
    sun.Mult(o->GetWorldRotation());
    const zyr::ZYRVector& light = zyr::GetSunLightDirection();
    EXPECT_NEAR(sun.x / 475, -light.x, 1e-4f) << d[0] << " " << d[1] << " " << d[2];
    EXPECT_NEAR(sun.y / 475, -light.y, 1e-4f);
    EXPECT_NEAR(sun.z / 475, -light.z, 1e-4f);
  }
  sky->SetSunVisible(false);
  sky->Draw();
  EXPECT_EQ(sky->GetObject()->GetWorldRotation().w, 1);
}

TEST_F(SkyBox, ComesBetweenOpaqueAndTransparentObjectsWhenMadeLast) {
  zyr::cObjectMgr manager;
  for (uint32_t mode : {0u, 1u, 0u, 2u}) {
    objects.push_back(std::make_unique<cObject3D>());
    Add(objects.back().get(), mode, manager)->SetNodePosition(0, 0, 4 + float(objects.size()));
  }
  manager.SetSkyBox(sky);
  sky->SetVisible(true);
  for (int frame = 0; frame < 2; ++frame) {
    renderer->ClearRecords();
    manager.DrawFrom(&camera);
    const auto& draws = renderer->Draws();
    ASSERT_EQ(draws.size(), 5u);
    for (size_t i = 0; i < draws.size(); ++i)
      EXPECT_EQ(draws[i].shader == sky->GetSunShader(), i == 2) << "draw " << i;
    EXPECT_EQ(manager.GetDrawnCount(), 4u);  // the sky box is no listed object
  }
}

TEST_F(SkyBox, TheSunTextureMatchesTheReferenceImage) {
  std::ifstream file(std::string(ZYR_TEST_INPUTS) + "/sun_texture.pgm", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string header = "P5\n256 256\n255\n";
  ASSERT_EQ(bytes.size(), header.size() + 256 * 256);
  std::vector<uint8_t> pixels(4 * 256 * 256);
  cSkyBox::MakeSunPixels(pixels.data());
  int differences = 0;
  for (uint32_t i = 0; i < 256 * 256; ++i)
    for (uint32_t c = 0; c < 4; ++c) differences += pixels[4 * i + c] != uint8_t(bytes[header.size() + i]);
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(pixels[4 * (127 * 256 + 127)], 255);
  EXPECT_EQ(pixels[4 * (127 * 256 + 0)], 0);
  const zyr::cImage* texture = cSkyBox::GetSunTexture();
  EXPECT_EQ(texture->GetWidth(), 256u);
  cSkyBox second(false);  // shares the one texture
  EXPECT_EQ(cSkyBox::GetSunTexture(), texture);
}

// The sky box's shaders and sun texture are the renderer's: the clean-up deletes them with it, and
// the next sky box makes a new texture.
TEST_F(SkyBox, CleanUpDeletesTheSkyBoxAndItsTexture) {
  const size_t live = renderer->LiveHandles();
  cSkyBox::DeleteAll();
  EXPECT_EQ(zyr::objectMgr.GetSkyBox(), nullptr);
  EXPECT_EQ(cSkyBox::GetSunTexture(), nullptr);
  EXPECT_LT(renderer->LiveHandles(), live);
  sky = new cSkyBox(false);
  zyr::objectMgr.SetSkyBox(sky);
  EXPECT_NE(cSkyBox::GetSunTexture(), nullptr);
}

}  // namespace
