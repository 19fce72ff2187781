// What a draw reads of an image.
#include "rendererinputs.h"

#include "images/cimage.h"

namespace zyr {

RendererImage* GetImageRendererImage(cImage* image) { return image ? image->GetRoot()->GetRendererImage() : nullptr; }

uint32_t GetImageID(cImage* image) { return image ? image->GetID() : 0; }

ZYRShaderConstantValue* GetImageTextureBounds(cImage* image) { return image ? image->GetUVBounds() : nullptr; }

}  // namespace zyr
