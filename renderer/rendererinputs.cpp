// What a draw reads of an image. The engine has no camera class yet, so there is no current camera;
// the camera class brings its definition in place of the one below.
#include "rendererinputs.h"

#include "images/cimage.h"

namespace zyr {

RendererImage* GetImageRendererImage(cImage* image) { return image ? image->GetRoot()->GetRendererImage() : nullptr; }

uint32_t GetImageID(cImage* image) { return image ? image->GetID() : 0; }

ZYRShaderConstantValue* GetImageTextureBounds(cImage* image) { return image ? image->GetUVBounds() : nullptr; }

CameraShaderConstants GetCurrentCameraShaderConstants() { return {}; }

}  // namespace zyr
