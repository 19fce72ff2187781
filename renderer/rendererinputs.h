// What the renderers read of the engine's images and cameras when they bind a draw's constants.
// The image and camera classes define these.
#pragma once

#include <cstdint>

namespace zyr {

class cImage;
class ZYRShaderConstantValue;
struct RendererImage;

// The renderer image of the image's root (atlas) image, null when the root has none.
RendererImage* GetImageRendererImage(cImage* image);
// The image's ID, for reports; 0 for null.
uint32_t GetImageID(cImage* image);
// The image's UV bounds (vec4: u scale, v scale, u offset, v offset of its rectangle in the
// texture), which a draw binds to the "textureBounds" uniform of the image's texture stage.
ZYRShaderConstantValue* GetImageTextureBounds(cImage* image);

struct CameraShaderConstants {
  ZYRShaderConstantValue* view;      // mat4
  ZYRShaderConstantValue* proj;      // mat4
  ZYRShaderConstantValue* viewProj;  // mat4
  ZYRShaderConstantValue* position;  // vec3
};
// The current camera's constants, refreshed first when the camera changed; all null when there
// is no current camera.
CameraShaderConstants GetCurrentCameraShaderConstants();

}  // namespace zyr
