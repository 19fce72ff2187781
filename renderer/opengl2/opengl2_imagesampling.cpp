// How images are sampled: mipmaps, filters and wrapping.
#include "opengl2renderer.h"

#include "core/apperrors.h"

namespace zyr {

namespace {

// Clearing the lowest set bit leaves nothing of a power of two: 64 & 63 is 0, but 96 & 95 is 64.
// Zero would pass that test and is ruled out first.
bool IsPowerOfTwo(uint32_t size) { return size != 0 && (size & (size - 1)) == 0; }

void SetWrap(GLenum axis, uint32_t repeat) {
  glTexParameteri(GL_TEXTURE_2D, axis, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// The image has to be bound and its flags up to date. A mipmap filter on a texture without its
// smaller levels would make it incomplete, so the flag decides which pair of filters is used.
void SetMinFilter(const OpenGL2Image* image, bool linear) {
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  if (image->flags & OpenGL2Image::kMipmapped) filter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

constexpr char kRepeatNeedsPowerOfTwo[] =
    "Cannot set image wrap mode to repeat on an image that is not a power of two in size when using OpenGL2";

}  // namespace

// Without glGenerateMipmap the driver regenerates the mipmaps whenever level 0 changes.
void OpenGL2Renderer::PrepareMipmaps(bool generate) {
  // Where glGenerateMipmap exists this does nothing and FinishMipmaps does the work, so callers
  // make both calls and need not know which one applies.
  if (!gl.glGenerateMipmap) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, generate ? GL_TRUE : GL_FALSE);
}

void OpenGL2Renderer::FinishMipmaps(bool generate) {
  if (gl.glGenerateMipmap && generate) gl.glGenerateMipmap(GL_TEXTURE_2D);
}

// The image is bound for editing.
void OpenGL2Renderer::ApplySampling(OpenGL2Image* image, uint32_t flags) {
  SetWrap(GL_TEXTURE_WRAP_S, flags & kImageRepeat);
  SetWrap(GL_TEXTURE_WRAP_T, flags & kImageRepeat);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, (flags & kImageNearestMag) ? GL_NEAREST : GL_LINEAR);
  // The flag asks for nearest and the parameter for linear, hence the negation. The image's own
  // flags choose the mipmap variant, so callers update them first.
  SetMinFilter(image, !(flags & kImageNearestMin));
}

int OpenGL2Renderer::SetImageSampleSettings(RendererImage* handle, uint32_t flags) {
  if (!handle) return kRendererNullArgument;
  auto* image = static_cast<OpenGL2Image*>(handle);
  const bool generate = flags & kImageGenerateMipmaps;
  // Only the two mipmap bits are replaced; other marks, such as kDepth, survive. This comes before
  // ApplySampling, which reads the new bits for the minifying filter.
  image->flags &= ~uint32_t(OpenGL2Image::kMipmapped | OpenGL2Image::kGeneratedMipmaps);
  if (flags & (kImageMipmapped | kImageGenerateMipmaps)) image->flags |= OpenGL2Image::kMipmapped;
  if (generate) image->flags |= OpenGL2Image::kGeneratedMipmaps;
  BindImageForEdit(image);
  PrepareMipmaps(generate);
  FinishMipmaps(generate);
  ApplySampling(image, flags);
  return 0;
}

// Magnifying never uses the smaller levels, so the image's flags play no part here.
void OpenGL2Renderer::SetImageMagFilter(RendererImage* handle, uint32_t linear) {
  if (!handle) return;
  BindImageForEdit(static_cast<OpenGL2Image*>(handle));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

// Only the choice between linear and nearest changes; whether mipmaps are used still follows the
// image's flags.
void OpenGL2Renderer::SetImageMinFilter(RendererImage* handle, uint32_t linear) {
  if (!handle) return;
  auto* image = static_cast<OpenGL2Image*>(handle);
  BindImageForEdit(image);
  SetMinFilter(image, linear != 0);
}

void OpenGL2Renderer::SetImageWrapU(RendererImage* handle, uint32_t repeat) {
  if (!handle) return;
  auto* image = static_cast<OpenGL2Image*>(handle);
  // Only the width matters for this axis: a 256 by 100 image may repeat in U but is refused in V.
  // Clamping is accepted at any size, and a refused call leaves the wrap mode as it was.
  if (repeat && !IsPowerOfTwo(image->width)) {
    ReportMessage("Error", __FILE__, __LINE__, "%s", kRepeatNeedsPowerOfTwo);
    return;
  }
  BindImageForEdit(image);
  SetWrap(GL_TEXTURE_WRAP_S, repeat);
}

void OpenGL2Renderer::SetImageWrapV(RendererImage* handle, uint32_t repeat) {
  if (!handle) return;
  auto* image = static_cast<OpenGL2Image*>(handle);
  // The height alone decides here, so the two axes of one image can end up with different wrap
  // modes.
  if (repeat && !IsPowerOfTwo(image->height)) {
    ReportMessage("Error", __FILE__, __LINE__, "%s", kRepeatNeedsPowerOfTwo);
    return;
  }
  BindImageForEdit(image);
  SetWrap(GL_TEXTURE_WRAP_T, repeat);
}

}  // namespace zyr
