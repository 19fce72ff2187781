// 3D scenes drawn by one renderer and read back from the screen: a red box in front of the
// default camera, and the skinned sample model as a game loads it.
#pragma once

#include <gtest/gtest.h>
#include <winapi/test.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "scene3d/cobject3d.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace scene3dtest {

constexpr int kScreen = 200;

// The skinned sample model of the assimp-testmodels package (40 nodes, 3 animations).
inline const std::string kSkinnedModel = "/usr/share/assimp/models/X/Testwuson.X";

// The screen's RGBA pixels after build has made the scene (on a black background, with the
// virtual resolution set) and one more frame is drawn; empty when the renderer of renderMode
// cannot start. messages, when given, receives what the engine reported.
inline std::vector<uint8_t> DrawScene(int renderMode, const std::function<void()>& build,
                                      std::string* messages = nullptr) {
  zyrtest::TempReadWriteFolders folders;
  zyrtest::MessageSink sink;
  setenv("SDL_VIDEODRIVER", "x11", 1);
  winapi::HWND window = zyr::createWindow(nullptr, kScreen, kScreen, "Objects", -1, -1, false);
  std::vector<uint8_t> screen;
  if (window) {
    zyr::InitGraphics(window, renderMode, 0);
    if (zyr::Renderer* renderer = zyr::GetRenderer()) {
      zyr::SetVirtualResolution(kScreen, kScreen);
      zyr::SetClearColor(0, 0, 0);
      build();
      zyr::ClearScreen();
      zyr::Render();
      uint8_t* pixels = nullptr;
      renderer->GetDataFromScreen(&pixels, 0, 0, kScreen, kScreen);
      screen.assign(pixels, pixels + kScreen * kScreen * 4);
      delete[] pixels;
    }
    zyr::DeleteAllObjects();
    zyr::DeleteAllImages();
    zyr::CleanUp();
    winapi::DestroyWindow(window);
  }
  if (messages) *messages = sink.DebugOutput();
  return screen;
}

// A red 4 x 4 x 4 box at the origin, which camera 1 (at (0, 10, -20), looking at the origin)
// sees in the middle of the screen.
inline uint32_t AddRedBox() {
  const uint32_t box = zyr::CreateObjectBox(4, 4, 4);
  zyr::GetObjectPtr(box)->SetLightMode(false);
  zyr::GetObjectPtr(box)->SetColor(255, 0, 0, 255);
  return box;
}

inline std::vector<uint8_t> DrawRedBox(int renderMode) {
  return DrawScene(renderMode, [] { AddRedBox(); });
}

inline const uint8_t* Pixel(const std::vector<uint8_t>& screen, int x, int y) {
  return screen.data() + (y * kScreen + x) * 4;
}

// Pixels that are not the black background.
inline int Covered(const std::vector<uint8_t>& screen) {
  int covered = 0;
  for (size_t i = 0; i < screen.size(); i += 4) covered += (screen[i] | screen[i + 1] | screen[i + 2]) != 0;
  return covered;
}

// Pixels whose coverage differs between two screens of the same size.
inline int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i += 4)
    differing += ((a[i] | a[i + 1] | a[i + 2]) != 0) != ((b[i] | b[i + 1] | b[i + 2]) != 0);
  return differing;
}

// The skinned model as a game loads it (with its children: skinned meshes on a skeleton), unlit
// and white, framed by camera 1 and, with an animation, played for step seconds; the frame's
// update then runs, as before every frame. Without bones: its meshes as plain objects, which in
// the bind pose the skinned model must cover alike.
struct SkinnedModelView {
  bool bones = true;
  const char* animation = "";
  float step = 0;
};

inline void AddSkinnedModel(const SkinnedModelView& view) {
  const uint32_t id = zyr::LoadObjectWithChildren(("raw:" + kSkinnedModel).c_str());
  std::vector<uint32_t> plain;
  for (uint32_t mesh = 1; mesh <= zyr::GetObjectNumMeshes(id); ++mesh)
    plain.push_back(zyr::CreateObjectFromObjectMesh(id, mesh));
  const zyr::cObject3D& b = *zyr::GetObjectPtr(plain.at(0));
  const float x = (b.GetSizeMinX() + b.GetSizeMaxX()) / 2, y = (b.GetSizeMinY() + b.GetSizeMaxY()) / 2,
              z = (b.GetSizeMinZ() + b.GetSizeMaxZ()) / 2;
  const float extent = std::max({b.GetSizeMaxX() - b.GetSizeMinX(), b.GetSizeMaxY() - b.GetSizeMinY(),
                                 b.GetSizeMaxZ() - b.GetSizeMinZ()});
  zyr::SetCameraPosition(1, x + 1.2f * extent, y, z);  // from the side
  zyr::SetCameraLookAt(1, x, y, z, 0);
  if (view.bones) {
    for (uint32_t object : plain) zyr::DeleteObject(object);
    plain = {id};
  } else {
    zyr::DeleteObjectWithChildren(id);
  }
  for (uint32_t object : plain) zyr::SetObjectLightMode(object, 0);
  if (*view.animation) zyr::PlayObjectAnimation(id, view.animation, 0, -1, 1, 0);
  zyr::Update3D(view.step);
}

}  // namespace scene3dtest
