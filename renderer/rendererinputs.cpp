// The engine has no image or camera class yet, so no draw can name an image and there is no
// current camera. The image and camera classes bring the real definitions in place of these.
#include "rendererinputs.h"

namespace zyr {

RendererImage* GetImageRendererImage(cImage*) { return nullptr; }

ZYRShaderConstantValue* GetImageTextureBounds(cImage*) { return nullptr; }

CameraShaderConstants GetCurrentCameraShaderConstants() { return {}; }

}  // namespace zyr
