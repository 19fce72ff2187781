// Loading an image at a scale: the file is loaded whole, then drawn on the GPU into a render
// image of the new size, so the processor does not resample.
#include <algorithm>
#include <cmath>

#include "core/apperrors.h"
#include "images/cframebuffer.h"
#include "images/cimage.h"
#include "core/csparsearray.h"
#include "frame/display.h"
#include "frame/display_internal.h"
#include "renderer.h"
#include "renderstate.h"
#include "vertexlayout.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {
namespace {

// Draws the image over the whole bound target with the quad shader, without blending or depth.
void DrawFullTargetQuad(Renderer& renderer, cImage* image) {
  ZYRShader* shader = ZYRShader::g_pDefaultQuad;
  if (!shader) return;
  // In strip order the four corners make two triangles that share the edge between the second and
  // third, together spanning -1 to 1 on both axes.
  static constexpr float kCorners[4][3] = {{-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}};
  ZYRVertexLayout layout;
  layout.attributeCount = uint8_t(shader->m_iNumAttributes);
  // The trailing parentheses zero the offsets, so each attribute of the shader reads from the
  // start of the vertex. At least one element is allocated even for a shader without attributes.
  layout.offsets = new uint16_t[std::max<uint32_t>(layout.attributeCount, 1)]();
  layout.stride = sizeof kCorners[0];
  layout.primitive = kPrimitiveTriangleStrip;
  ZYRRenderState state;
  state.flags = 0;
  cSparseArray<cImage> images(1);
  images.SetItem(0, image);

  RendererVertices* vertices = nullptr;
  RendererPipeline* pipeline = nullptr;
  RendererBinding* binding = nullptr;
  renderer.CreateVertices(sizeof kCorners[0], &vertices);
  renderer.SetVertices(vertices, kCorners, 4);
  renderer.BindPipeline(nullptr, shader, &state, &layout, &pipeline);
  renderer.BindShaderConstants(nullptr, shader, nullptr, nullptr, &images, &binding);
  renderer.DrawVertices(nullptr, vertices, 4);
  // The binding, pipeline and vertices serve this one draw and are deleted in the reverse order of
  // their creation.
  renderer.DeleteShaderConstants(binding);
  renderer.DeletePipeline(pipeline);
  renderer.DeleteVertices(vertices);
}

// The bound target's viewport and scissor, as the display keeps them.
void RestoreViewportAndScissor(Renderer& renderer) {
  const DisplayState& d = GetDisplayState();
  // A scissor set by the user goes back through the display's own SetScissor; otherwise the kept
  // one goes straight to the renderer. LoadResized has overwritten both scissor and viewport, so
  // later drawing would be clipped and scaled to the small target without this.
  if (d.userScissorSet) SetScissor(d.userScissor[0], d.userScissor[1], d.userScissor[2], d.userScissor[3]);
  else renderer.SetScissor(ToPixel16(d.scissor[0]), ToPixel16(d.scissor[1]), ToPixel16(d.scissor[2]), ToPixel16(d.scissor[3]));
  const uint32_t width = d.renderingToImage ? d.targetWidth : d.deviceWidth;
  const uint32_t height = d.renderingToImage ? d.targetHeight : d.deviceHeight;
  renderer.SetViewport(0, 0, ToPixel16(width), ToPixel16(height));
}

}  // namespace

// The file is loaded into a temporary image, this image becomes a blank of the new size, and the
// temporary is drawn into it. The name and parent are replaced before anything can fail in
// loading. The last parameter is unused.
bool cImage::LoadResized(const char* file, float scaleX, float scaleY, int) {
  // Written as a negated comparison so that NaN is refused too; "scaleX <= 0" would let it
  // through.
  if (!(scaleX > 0) || !(scaleY > 0)) {
    Error("Failed to load resized image, scale values must be greater than 0");
    return false;
  }
  Renderer* renderer = GetRenderer();
  if (!file) file = "";
  m_sName.SetStr(file);
  m_sName.Replace('\\', '/');
  m_pParent = nullptr;
  cImage* original = new cImage();
  // Load falls back to the missing-image picture, so a file that is not there normally ends as
  // that picture scaled, not as a false result.
  if (!renderer || !original->Load(file, false) || !original->GetRendererImage()) {
    delete original;
    return false;
  }

  const uint32_t maxSize = renderer->maxImageSize;
  // Sizes are cut to whole pixels but never to zero: 3 pixels at 0.5 give 1, and at 0.1 also give
  // 1.
  double width = std::max(1.0, std::trunc(double(original->m_iWidth) * scaleX));
  double height = std::max(1.0, std::trunc(double(original->m_iHeight) * scaleY));
  // The longer side is set to the limit and the other follows in proportion: 8000x2000 with a
  // limit of 4096 becomes 4096x1024. The shorter side is worked out first because it needs the
  // longer one's old value.
  if (width > maxSize || height > maxSize) {
    if (width >= height) {
      height = Round(float(double(maxSize) * height / width));
      width = maxSize;
    } else {
      width = Round(float(double(maxSize) * width / height));
      height = maxSize;
    }
    // A very long, thin image can have its short side rounded to 0 by the reduction.
    height = std::max(height, 1.0);
    width = std::max(width, 1.0);
    ReportMessage("Warning", __FILE__, __LINE__,
                  "LoadImageResized final image size is larger than the device can support, it will be reduced to %dx%d",
                  int(width), int(height));
  }
  const uint32_t newWidth = uint32_t(width), newHeight = uint32_t(height);
  CreateBlankImage(newWidth, newHeight, 0, false);
  if (!m_pRendererImage) {
    delete original;
    return false;
  }
  // The blank image was made without the file's pixels, so these properties are taken over from
  // the image that was loaded from them.
  m_bHasTransparency = original->m_bHasTransparency;
  m_fLoadScale = original->m_fLoadScale;
  m_iFlags = original->m_iFlags;
  // Repeating is dropped on such devices whatever the new size is, even a power of two.
  if (!renderer->supportsNonPow2Images || ((m_iFlags & kImageFlagMipmap) && !renderer->supportsNonPow2Mipmaps))
    m_iFlags &= ~(kImageFlagRepeatU | kImageFlagRepeatV);

  // Loading may happen while another target is bound, so that one is remembered and bound again
  // after the draw.
  cFrameBuffer* previous = cFrameBuffer::GetBound();
  {
    // This frame buffer lives only to the end of the block, so the previous one must be bound
    // again before then.
    cFrameBuffer target(this, true, nullptr, false, false);
    cFrameBuffer::Bind(&target);
    renderer->SetViewport(0, 0, uint16_t(newWidth), uint16_t(newHeight));
    renderer->SetScissor(0, 0, 0, 0);
    DrawFullTargetQuad(*renderer, original);
    // Copied out because the definitions below need the old size after the original is deleted.
    const uint32_t originalWidth = original->m_iWidth, originalHeight = original->m_iHeight;
    delete original;
    cFrameBuffer::Bind(previous);
    RestoreViewportAndScissor(*renderer);

    // The definitions beside the file, as whole pixels of the original, scaled to the new size.
    FreeSubImageDefs();
    // The factors come from the real sizes, not from scaleX and scaleY: 3 pixels at 0.5 became 1,
    // so the factor is 1/3.
    const float fx = float(newWidth) / float(originalWidth), fy = float(newHeight) / float(originalHeight);
    ReadSubImageFile(m_sName.GetStr(), [&](const char* name, float x, float y, float w, float h) {
      AddSubImageDef(name, std::trunc(x) * fx, std::trunc(y) * fy, std::trunc(w) * fx, std::trunc(h) * fy);
    });
  }
  return true;
}

}  // namespace zyr
