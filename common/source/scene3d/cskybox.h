// cSkyBox: a procedural sky drawn around the current camera as a large inside-out sphere, shaded
// from the sky colour overhead to the horizon colour, with an optional sun disc and halo in the
// direction the sun's light comes from. There is at most one; the object manager draws it
// between the opaque and the transparent objects. Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

class cImage;
class cObject3D;
class ZYRShader;

class cSkyBox {
 public:
  enum Flags : uint32_t { kSunShown = 0x1, kVisible = 0x2 };
  static constexpr uint32_t kSunTextureSize = 256;

  explicit cSkyBox(bool visible);
  ~cSkyBox();
  cSkyBox(const cSkyBox&) = delete;
  cSkyBox& operator=(const cSkyBox&) = delete;

  void SetDefaults();
  void SetVisible(bool on) { flags = on ? flags | kVisible : flags & ~kVisible; }
  // Colours 0..1.
  void SetSkyColor(float red, float green, float blue);
  void SetHorizonColor(float red, float green, float blue);
  void SetSunColor(float red, float green, float blue);
  // Each clamped to 1..100.
  void SetSunSize(float sun, float halo);
  // size at least 0.1; height is the world height of the horizon.
  void SetHorizonSize(float size, float height);
  void SetSunVisible(bool on);
  // The per-frame step: follows the current camera and turns the sun, then draws the sphere.
  void Draw();

  const float* GetSkyColor() const { return skyColor; }
  const float* GetHorizonColor() const { return horizonColor; }
  const float* GetSunColor() const { return sunColor; }
  float GetSunSize() const { return sunSize; }
  float GetHaloSize() const { return haloSize; }
  float GetHorizonSize() const { return horizonSize; }
  float GetHorizonHeight() const { return horizonHeight; }
  uint32_t GetFlags() const { return flags; }
  cObject3D* GetObject() const { return object; }
  ZYRShader* GetSkyShader() const { return skyShader; }
  ZYRShader* GetSunShader() const { return sunShader; }

  // The 256 x 256 sun texture all sky boxes share, made by the first one; null before.
  static cImage* GetSunTexture() { return s_pSunTexture; }
  // Its RGBA pixels: every byte of a pixel 255 at the centre (127, 127), falling linearly to 0
  // at 127 pixels from it.
  static void MakeSunPixels(uint8_t* pixels);
  // Clean-up: the sky box and the sun texture go with the renderer that holds their shaders and
  // texture.
  static void DeleteAll();

 private:
  // To both shaders, or to the sun shader only.
  void Push(const char* name, float x, float y, float z, bool sunOnly = false);

  cObject3D* object = nullptr;
  ZYRShader* skyShader = nullptr;
  ZYRShader* sunShader = nullptr;
  float skyColor[3] = {0.63f, 0.72f, 0.82f};
  float horizonColor[3] = {1, 1, 1};
  float sunColor[3] = {1, 0.9f, 0.7f};
  float sunSize = 5;
  float haloSize = 50;
  float horizonSize = 4;
  float horizonHeight = 0;
  uint32_t flags = 0;

  static cImage* s_pSunTexture;
};

}  // namespace zyr
