// The sky box, 3D particles and transparent objects drawn by one renderer under X (xvfb-run) and
// read back from the screen: the sky's colours overhead and at the horizon, the sun disc where the
// light comes from, additive particles over the background and a transparent box over an opaque
// one. Each renderer's test program instantiates the suite with its render mode (1 Vulkan on
// lavapipe, 2 OpenGL 2 on llvmpipe), so both meet the same expected colours.
#pragma once

#include <gtest/gtest.h>
#include <winapi/test.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/ccamera.h"
#include "core/registries.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/cskybox.h"
#include "scene3d/sundirection.h"
#include "support/message_sink.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace scene3dtest {

inline constexpr int kSkyScreen = 200;
using Rgb = std::array<int, 3>;

class SkyAndParticles : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, kSkyScreen, kSkyScreen, "Sky", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, GetParam(), 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    zyr::SetVirtualResolution(kSkyScreen, kSkyScreen);
    camera_ = zyr::GetCurrentCamera();
    ASSERT_NE(camera_, nullptr);
  }
  void TearDown() override {
    zyr::DeleteAllObjects();
    zyr::CleanUp();
    zyr::SetSunLightDirection(-0.3714f, -0.7428f, 0.5571f);
    if (window_) winapi::DestroyWindow(window_);
  }

  // One 3D frame on a cleared screen; its pixels, rows from the top.
  void DrawFrame() {
    zyr::ClearScreen();
    zyr::ClearDepthBuffer();
    zyr::Render3D();
    uint8_t* pixels = nullptr;
    zyr::GetRenderer()->GetDataFromScreen(&pixels, 0, 0, kSkyScreen, kSkyScreen);
    screen_.assign(pixels, pixels + kSkyScreen * kSkyScreen * 4);
    delete[] pixels;
  }

  Rgb At(int x, int y) const {
    const uint8_t* p = screen_.data() + (y * kSkyScreen + x) * 4;
    return {p[0], p[1], p[2]};
  }

  static void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << where << " channel " << c;
  }

  zyrtest::ScopedEnv cpuDevice_{"ZYR_VULKAN_ALLOW_CPU", "1"};
  winapi::HWND window_ = nullptr;
  zyr::cCamera* camera_ = nullptr;
  std::vector<uint8_t> screen_;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_P(SkyAndParticles, TheSkyShadesFromTheHorizonUpAndShowsTheSunAgainstTheLight) {
  auto* sky = new zyr::cSkyBox(true);  // the clean-up deletes it
  zyr::objectMgr.SetSkyBox(sky);
  sky->SetSkyColor(0.2f, 0.4f, 0.8f);
  sky->SetHorizonColor(1, 0.5f, 0);
  sky->SetSunVisible(false);
  camera_->SetNodePosition(0, 0, 0);
  camera_->LookAt(0, 0, 10, 0);  // level: the horizon crosses the middle of the screen
  DrawFrame();
  // More than 19.5 degrees up the horizon band has faded: the sky colour alone.
  ExpectNear(At(kSkyScreen / 2, 2), {51, 102, 204}, 2, "top");
  ExpectNear(At(kSkyScreen / 2, kSkyScreen / 2 - 1), {255, 128, 0}, 6, "horizon");

  sky->SetSunVisible(true);
  const zyr::ZYRVector& light = zyr::GetSunLightDirection();
  camera_->LookAt(-light.x * 10, -light.y * 10, -light.z * 10, 0);
  DrawFrame();
  // The disc's colour at 1.5 times the sun colour, added over the sky, saturates.
  ExpectNear(At(kSkyScreen / 2, kSkyScreen / 2), {255, 255, 255}, 1, "sun");
  ExpectNear(At(2, 2), {51, 102, 204}, 2, "away from the sun");
  camera_->LookAt(light.x * 10, light.y * 10, light.z * 10, 0);  // the other way: no sun
  DrawFrame();
  EXPECT_LT(At(kSkyScreen / 2, kSkyScreen / 2)[2], 250);
  EXPECT_EQ(zyr::GetErrorOccurred(), 0);
}

TEST_P(SkyAndParticles, AdditiveParticlesBrightenTheBackground) {
  zyr::SetClearColor(40, 40, 40);
  camera_->SetNodePosition(0, 0, -10);
  camera_->LookAt(0, 0, 0, 0);
  auto* emitter = new zyr::c3DParticleEmitter;  // the clean-up deletes it
  zyr::particleEmitter3DRegistry.AddItem(emitter, 1);
  emitter->SetDirection(0, 0, 0, 0);
  emitter->SetSize(4);
  emitter->SetTransparency(2);
  emitter->AddColorKey(0, 100, 50, 25, 255);
  zyr::Update3D(0.1f);  // one particle at the origin
  DrawFrame();
  ExpectNear(At(kSkyScreen / 2, kSkyScreen / 2), {140, 90, 65}, 2, "particle");
  ExpectNear(At(4, 4), {40, 40, 40}, 0, "background");
  EXPECT_EQ(zyr::c3DParticleEmitter::quadsDrawn, 1u);
}

TEST_P(SkyAndParticles, ATransparentBoxBlendsOverAnOpaqueOne) {
  zyr::SetClearColor(0, 0, 0);
  camera_->SetNodePosition(0, 0, -10);
  camera_->LookAt(0, 0, 0, 0);
  // Made first and nearer, it is still drawn after the opaque box.
  const uint32_t glass = zyr::CreateObjectBox(2, 2, 2);
  const uint32_t wall = zyr::CreateObjectBox(6, 6, 1);
  zyr::SetObjectPosition(wall, 0, 0, 5);
  for (const uint32_t id : {glass, wall}) zyr::GetObjectPtr(id)->SetLightMode(false);
  zyr::GetObjectPtr(wall)->SetColor(255, 0, 0, 255);
  zyr::GetObjectPtr(glass)->SetColor(0, 0, 255, 128);
  zyr::GetObjectPtr(glass)->SetTransparency(1);
  DrawFrame();
  ExpectNear(At(kSkyScreen / 2, kSkyScreen / 2), {127, 0, 128}, 2, "glass over the wall");
  ExpectNear(At(kSkyScreen / 2, kSkyScreen / 2 - 22), {255, 0, 0}, 0, "the wall alone");
  ExpectNear(At(4, 4), {0, 0, 0}, 0, "background");
}

}  // namespace scene3dtest
