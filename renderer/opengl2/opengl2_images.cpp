// Images: 2D textures, depth textures and textures made outside the engine.
#include "opengl2renderer.h"

#include "core/apperrors.h"

namespace zyr {

namespace {

// A filled slot is refilled in place and keeps its texture name.
OpenGL2Image* TextureInSlot(RendererImage** slot) {
  if (*slot) return static_cast<OpenGL2Image*>(*slot);
  auto* image = new OpenGL2Image;
  // This only reserves a name. The storage follows when the caller binds the image and calls
  // glTexImage2D.
  glGenTextures(1, &image->textureName);
  *slot = image;
  return image;
}

}  // namespace

// Texture calls act on whatever is bound, so the editing methods come through here first. The
// image stays on unit 0 afterwards, in place of the one that was there.
void OpenGL2Renderer::BindImageForEdit(OpenGL2Image* image) {
  // The image may already be bound to unit 0 while another unit is active; texture calls reach
  // the active unit only.
  SetActiveUnit(0);
  BindImage(image, 0);
}

// Only a code outside the known range is reported; a known format that this renderer lacks just
// returns false.
bool OpenGL2Renderer::IsImageFormatSupported(uint32_t format) {
  if (format >= kImageFormatCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format %d is not recognised", int(format));
    return false;
  }
  return format == kImageFormatR8 || format == kImageFormatRGBA8 || format == kImageFormatDepth16 ||
         format == kImageFormatDepth24;
}

// No format is refused here: anything but kImageFormatR8 is read as four bytes a pixel, so a 16 by
// 16 image needs 1024 bytes. Null pixels allocate the texture with undefined content, as a render
// target needs.
int OpenGL2Renderer::CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels,
                                   uint32_t flags, RendererImage** slot) {
  if (!slot) return kRendererNullArgument;
  OpenGL2Image* image = TextureInSlot(slot);
  image->width = width;
  image->height = height;
  // A one-channel image is stored as alpha, so shaders find its value in the alpha component and
  // zero in the colours.
  image->pixelFormat = format == kImageFormatR8 ? GL_ALPHA : GL_RGBA;
  image->pixelType = GL_UNSIGNED_BYTE;
  // Generated mipmaps imply the mipmapped flag as well. Otherwise the caller's bit is copied
  // unchanged, which relies on kImageMipmapped and OpenGL2Image::kMipmapped having the same value.
  image->flags = (flags & kImageGenerateMipmaps) ? OpenGL2Image::kMipmapped | OpenGL2Image::kGeneratedMipmaps
                                                 : flags & kImageMipmapped;
  const bool generate = image->flags & OpenGL2Image::kGeneratedMipmaps;
  BindImageForEdit(image);
  // The upload has to stand between these two calls: the driver's own generation must be switched
  // on before level 0 is written, while glGenerateMipmap needs level 0 to be complete.
  PrepareMipmaps(generate);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(image->pixelFormat), GLsizei(width), GLsizei(height), 0, image->pixelFormat,
               GL_UNSIGNED_BYTE, pixels);
  FinishMipmaps(generate);
  ApplySampling(image, flags);
  return 0;
}

int OpenGL2Renderer::UpdateSubImage2D(RendererImage* handle, uint32_t mipLevel, uint32_t x, uint32_t y,
                                      uint32_t width, uint32_t height, const uint8_t* pixels) {
  if (!handle || !pixels) return kRendererNullArgument;
  auto* image = static_cast<OpenGL2Image*>(handle);
  BindImageForEdit(image);
  // Without mipmaps only level 0 exists. For a mipmapped image the level is passed on as it is, so
  // the caller has to keep it and the rectangle within the image.
  if (!(image->flags & OpenGL2Image::kMipmapped) && mipLevel != 0) {
    ReportMessage("Error", __FILE__, __LINE__, "Image mipmap level %d does not exist, image has %d mip levels",
                  int(mipLevel), 1);
    return kRendererNoMipLevel;
  }
  const bool generate = image->flags & OpenGL2Image::kGeneratedMipmaps;
  PrepareMipmaps(generate);
  glTexSubImage2D(GL_TEXTURE_2D, GLint(mipLevel), GLint(x), GLint(y), GLsizei(width), GLsizei(height),
                  image->pixelFormat, image->pixelType, pixels);
  FinishMipmaps(generate);
  return 0;
}

// Every depth image is 24-bit, whatever the format code asks.
int OpenGL2Renderer::CreateDepthImage2D(uint32_t, uint32_t width, uint32_t height, uint32_t flags,
                                        RendererImage** slot) {
  if (!slot) return kRendererNullArgument;
  OpenGL2Image* image = TextureInSlot(slot);
  // The texture has a single, clamped level, so the mipmap and repeat bits are dropped from the
  // record. The kDepth mark is what makes GetImageData refuse the image.
  image->flags = (flags & ~uint32_t(kImageMipmapped | kImageGenerateMipmaps | kImageRepeat | 0x80)) |
                 OpenGL2Image::kDepth;
  BindImageForEdit(image);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, GLsizei(width), GLsizei(height), 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Without a compare mode a shader reads the stored depth itself and not the result of a
  // comparison.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, (flags & kImageNearestMag) ? GL_NEAREST : GL_LINEAR);
  // OpenGL's default filter expects mipmaps, and with one level the texture would be incomplete,
  // so a plain filter has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, (flags & kImageNearestMin) ? GL_NEAREST : GL_LINEAR);
  return 0;
}

// A null handle counts as success. The texture is deleted along with the object, even when the
// name came in through WrapExternalImage.
int OpenGL2Renderer::DeleteImage(RendererImage* handle, int unbind) {
  if (!handle) return 0;
  auto* image = static_cast<OpenGL2Image*>(handle);
  const uint32_t name = image->textureName;
  // The loop goes through all units because one texture may be bound to several. A zero name is
  // kept out, as it would match the units that hold nothing.
  for (uint32_t unit = 0; name && unit < kOpenGL2TextureUnits; ++unit) {
    if (boundTextures[unit] != name) continue;
    if (unbind) {
      SetActiveUnit(unit);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Deleting a texture unbinds it from every unit, and its name may be handed out again.
    boundTextures[unit] = 0;
  }
  if (name) glDeleteTextures(1, &name);
  delete image;
  return 0;
}

// Returns the number of bytes, or 0 with the pixels pointer untouched when there is nothing to
// read. The caller owns the array and frees it with delete[].
uint32_t OpenGL2Renderer::GetImageData(RendererImage** handle, uint8_t** pixels) {
  if (!pixels || !handle || !*handle) return 0;
  auto* image = static_cast<OpenGL2Image*>(*handle);
  // A depth image records no size to allocate for.
  if (!image->textureName || (image->flags & OpenGL2Image::kDepth)) return 0;
  const bool alpha = image->pixelFormat == GL_ALPHA;
  // A 64 by 32 image takes 2048 bytes as alpha and 8192 as RGBA.
  const uint32_t bytes = image->width * image->height * (alpha ? 1 : 4);
  BindImageForEdit(image);
  *pixels = new uint8_t[bytes];
  glGetTexImage(GL_TEXTURE_2D, 0, alpha ? GL_ALPHA : GL_RGBA, GL_UNSIGNED_BYTE, *pixels);
  return bytes;
}

uint32_t OpenGL2Renderer::GetImageInternalID(RendererImage* image) {
  return image ? static_cast<OpenGL2Image*>(image)->textureName : 0;
}

// These calls go straight to OpenGL without consulting the cache, so they work even when the two
// have drifted apart.
void OpenGL2Renderer::ClearImageBindings() {
  for (uint32_t unit = 0; unit < kOpenGL2TextureUnits; ++unit) {
    gl.glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTextures[unit] = 0;
  }
  gl.glActiveTexture(GL_TEXTURE0);
  // No unit has the number -1, so the next SetActiveUnit cannot take its unit for already active.
  activeUnitState = -1;
}

// Size and format are recorded only when the slot is empty; a filled slot just gets the new
// texture name and keeps the rest. No OpenGL call is made, so the texture keeps its own sampling
// settings.
int OpenGL2Renderer::WrapExternalImage(uint32_t width, uint32_t height, uint32_t format, uint32_t textureName,
                                       RendererImage** slot) {
  if (!slot) return kRendererNullArgument;
  if (!*slot) {
    auto* image = new OpenGL2Image;
    image->width = width;
    image->height = height;
    image->pixelFormat = format == 0 ? GL_ALPHA : format == 1 ? GL_LUMINANCE_ALPHA : GL_RGBA;
    image->pixelType = GL_UNSIGNED_BYTE;
    *slot = image;
  }
  static_cast<OpenGL2Image*>(*slot)->textureName = textureName;
  return 0;
}

}  // namespace zyr
