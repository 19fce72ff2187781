// The image commands that create images under IDs, delete them and answer questions about them.
#include <algorithm>

#include "core/apperrors.h"
#include "images/cimage.h"
#include "text/ctext.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {
namespace {

// The ID an issued-ID form hands out: the caller-chosen form ran under it, and it names an
// image only when that form registered one.
uint32_t IssuedResult(uint32_t id) { return imageRegistry.GetItem(id) ? id : 0; }

uint32_t FreeImageID() { return imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID); }

// A new image under the ID, filled by fill and registered; destroyed instead when fill fails.
template <class Fill>
void AddImage(uint32_t id, Fill fill) {
  // The image enters the registry only once fill has succeeded, so a lookup by ID cannot find it
  // half made and a failed load leaves the ID unused. That is what lets IssuedResult tell success
  // from failure.
  cImage* image = new cImage();
  if (!fill(*image)) {
    delete image;
    return;
  }
  image->SetID(id);
  imageRegistry.AddItem(image, id);
}

// Sub-images are excluded because they draw from their parent's texture. GetUnassignedImages and
// GetUnassignedImageFileName share this test, so the count from one is the highest index the other
// answers.
bool IsRootWithoutUsers(cImage& image) {
  return !image.GetParent() && !image.HasSpriteUsers() && !image.HasTextUsers() &&
         !cText::IsDefaultFontImage(&image);
}

}  // namespace

// Null when the ID is not registered. DeleteImage destroys the object behind the pointer, so it
// must not be kept beyond that.
cImage* GetImagePtr(uint32_t id) { return imageRegistry.GetItem(id); }

uint32_t LoadImage(const char* file, int blackToAlpha) {
  const uint32_t id = FreeImageID();
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to add image %s - no free image IDs found", file);
    return 0;
  }
  // The chosen-ID form does the checks, the loading and its own reporting and returns nothing, so
  // the result is read back from the registry. The other issued-ID forms follow the same pattern.
  LoadImage(id, file, blackToAlpha);
  return IssuedResult(id);
}

// An ID in use is refused rather than replaced, so an image has to be deleted before its ID can be
// loaded again.
void LoadImage(uint32_t id, const char* file, int blackToAlpha) {
  if (!file) file = "";
  if (!id)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to add image %s - image ID must be greater than 0", file);
  if (const cImage* held = imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to add image %s into image id %u - image already added with %s", file, id,
                         held->GetName().GetStr());
  AddImage(id, [&](cImage& image) { return image.Load(file, blackToAlpha > 0); });
}

uint32_t LoadImageResized(const char* file, float scaleX, float scaleY, int cacheMode) {
  const uint32_t id = FreeImageID();
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load resized image %s - no free ID found", file);
    return 0;
  }
  LoadImageResized(id, file, scaleX, scaleY, cacheMode);
  return IssuedResult(id);
}

void LoadImageResized(uint32_t id, const char* file, float scaleX, float scaleY, int cacheMode) {
  if (!file) file = "";
  if (!id)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to load resized image %s - image ID must be greater than 0", file);
  if (const cImage* held = imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to load resized image %s into image id %u - image already loaded with %s", file, id,
                         held->GetName().GetStr());
  AddImage(id, [&](cImage& image) { return image.LoadResized(file, scaleX, scaleY, cacheMode); });
}

uint32_t LoadSubImage(uint32_t parentID, const char* name) {
  const uint32_t id = FreeImageID();
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load sub image %s from parent image %u - no free ID found",
                  name, parentID);
    return 0;
  }
  LoadSubImage(id, parentID, name);
  return IssuedResult(id);
}

void LoadSubImage(uint32_t id, uint32_t parentID, const char* name) {
  if (!name) name = "";
  if (!parentID)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Error loading sub image %d - Parent image ID must be greater than 0", int(id));
  if (!id)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to add image %s - image ID must be greater than 0", name);
  if (const cImage* held = imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to load sub image %s into image id %u - image already added with %s", name, id,
                         held->GetName().GetStr());
  cImage* parent = imageRegistry.GetItem(parentID);
  if (!parent)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to load sub image %s from parent image %u - parent image does not exist ", name,
                         parentID);
  // The false asks for loud errors, so a missing name or a parent that is itself a sub-image is
  // reported by cImage::LoadSubImage; the new image is then destroyed and the ID stays
  // unregistered.
  AddImage(id, [&](cImage& image) { return image.LoadSubImage(parent, name, false); });
}

uint32_t CopyImage(uint32_t sourceID, int x, int y, int width, int height) {
  const uint32_t id = FreeImageID();
  if (!id) {
    Error("Failed to copy image - no free image IDs found");
    return 0;
  }
  CopyImage(id, sourceID, x, y, width, height);
  return IssuedResult(id);
}

void CopyImage(uint32_t id, uint32_t sourceID, int x, int y, int width, int height) {
  if (imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to copy to image %d - image already exists ", int(id));
  cImage* source = imageRegistry.GetItem(sourceID);
  if (!source)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to copy from image %d - image does not exist ",
                         int(sourceID));
  // Held in 64 bits so that the sums below cannot overflow: x 10 with width 2147483647 would pass
  // the range of int.
  const int64_t sourceWidth = source->GetWidth(), sourceHeight = source->GetHeight();
  // An x equal to the source width gets through here, but the next two checks stop it: at x 64 of
  // 64, a width of 1 fails the first and a width of 0 the second.
  if (x < 0 || x > sourceWidth || y < 0 || y > sourceHeight)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to copy from image %d - x,y values must be within the image bounds", int(sourceID));
  if (int64_t(x) + width > sourceWidth || int64_t(y) + height > sourceHeight)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to copy from image %d - width,height values must be within the image bounds",
                         int(sourceID));
  // Has to come before the casts to uint32_t, where a width of -1 would turn into 4294967295.
  if (width < 1 || height < 1)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to copy from image %d - width and height values must be greater than 0",
                         int(sourceID));
  AddImage(id, [&](cImage& image) {
    image.CopyFrom(source, uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height));
    return true;
  });
}

uint32_t CreateImageColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  const uint32_t id = FreeImageID();
  if (!id) {
    Error("Failed to create color image - no free image IDs found");
    return 0;
  }
  CreateImageColor(id, red, green, blue, alpha);
  return IssuedResult(id);
}

void CreateImageColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (!id) return Error("Failed to create color image - image ID must be greater than 0");
  if (imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to create color image %u - image already exists", id);
  AddImage(id, [&](cImage& image) {
    image.CreateColorImage(red, green, blue, alpha);
    return true;
  });
}

uint32_t GetImage(float x, float y, float width, float height) {
  const uint32_t id = FreeImageID();
  if (!id) {
    Error("Failed to get image - no free image IDs found");
    return 0;
  }
  GetImage(id, x, y, width, height);
  return IssuedResult(id);
}

// Captures a rectangle of the screen; a negative width or height is allowed and extends it the
// other way from x or y.
void GetImage(uint32_t id, float x, float y, float width, float height) {
  if (!id) return Error("Failed to get image - image ID must be greater than 0");
  if (const cImage* held = imageRegistry.GetItem(id))
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to get image into image id %u - image already added with %s",
                         id, held->GetName().GetStr());
  DrawAllLines();
  const Renderer* renderer = GetRenderer();
  float y1 = y, y2 = y + height;
  // y1 is the corner on the smaller pixel row, whichever way the target's rows run.
  const bool invert = renderer && renderer->invertY;
  // Without inversion the larger y goes first: y 10 and height 20 give 10 and 30, swapped to 30
  // and 10. With inversion they stay as they are. Having no renderer counts as not inverted.
  if (invert ? y1 > y2 : y1 < y2) std::swap(y1, y2);
  // With x 50 and width -20 the edges are 30 and 50. Both edges are converted and then subtracted,
  // so the pixel width agrees with the converted position.
  const int left = ScreenToRenderX(std::min(x, x + width));
  const int right = ScreenToRenderX(std::max(x, x + width));
  const int top = ScreenToRenderY(y1);
  const int bottom = ScreenToRenderY(y2);
  AddImage(id, [&](cImage& image) {
    image.SetName("GetImage");
    image.CopyFromScreen(left, top, right - left, bottom - top);
    return true;
  });
}

void DeleteImage(uint32_t id) {
  // The image's destructor takes it out of the registry.
  delete imageRegistry.GetItem(id);
}

void DeleteAllImages() {
  // A destroyed atlas destroys its sub-images, which leave the registry as they go; the
  // registry's walk survives removals.
  for (cImage* image = imageRegistry.GetFirst(); image; image = imageRegistry.GetNext()) delete image;
  imageRegistry.ClearAll();
}

int GetImageExists(uint32_t id) { return imageRegistry.GetItem(id) ? 1 : 0; }

float GetImageWidth(uint32_t id) {
  const cImage* image = imageRegistry.GetItem(id);
  return image ? float(image->GetWidth()) : 0.0f;
}

float GetImageHeight(uint32_t id) {
  const cImage* image = imageRegistry.GetItem(id);
  return image ? float(image->GetHeight()) : 0.0f;
}

// Both paths return a NewString result rather than a literal or the image's own text, so the
// caller can handle them alike.
char* GetImageFilename(uint32_t id) {
  const cImage* image = imageRegistry.GetItem(id);
  if (!image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get file name for image %d - image does not exist ", int(id));
    return NewString("");
  }
  return NewString(image->GetName().GetStr());
}

uint32_t GetImageSizeFromFile(const char* file) { return cImage::GetImageSizeFromFile(file ? file : ""); }

float GetImageMemoryUsage() {
  uint64_t bytes = 0;
  // Walks cImage's own chain instead of the registry, so the sum does not rest on images having an
  // ID. Sub-images are passed over because they share the root's texture, which would otherwise be
  // counted again.
  for (const cImage* image = cImage::GetFirstImage(); image; image = image->GetNextImage()) {
    if (image->GetParent()) continue;
    // Widened before multiplying so that large sides do not overflow 32 bits. A 1024 by 1024 image
    // counts 4194304 bytes, which is 4 in the result; in the alpha format it counts a quarter of
    // that, 1.
    const uint64_t pixels = uint64_t(image->GetTextureWidth()) * image->GetTextureHeight();
    bytes += pixels * (image->GetFormat() == kImageAlpha ? 1 : 4);
  }
  return float(double(bytes) / 1048576.0);
}

uint32_t GetLoadedImages() {
  uint32_t count = 0;
  // The position of the walk lives in the registry, as GetNext takes no argument, so the loop body
  // must not start another walk.
  for (const cImage* image = imageRegistry.GetFirst(); image; image = imageRegistry.GetNext())
    if (!image->GetParent()) ++count;
  return count;
}

uint32_t GetUnassignedImages() {
  uint32_t count = 0;
  for (cImage* image = imageRegistry.GetFirst(); image; image = imageRegistry.GetNext())
    if (IsRootWithoutUsers(*image)) ++count;
  return count;
}

char* GetUnassignedImageFileName(int index) {
  int count = 0;
  for (cImage* image = imageRegistry.GetFirst(); image; image = imageRegistry.GetNext()) {
    // The index starts at 1, and the counter moves just for images that pass the test. An index of
    // 0 or beyond the count falls through to the empty string. The same index can name another
    // image once one is deleted or gains a user.
    if (IsRootWithoutUsers(*image) && ++count == index) return NewString(image->GetName().GetStr());
  }
  return NewString("");
}

uint32_t GetOpenGLImageID(uint32_t id) {
  cImage* image = imageRegistry.GetItem(id);
  if (!image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get OpenGL image %d, image does not exist", int(id));
    return 0;
  }
  Renderer* renderer = GetRenderer();
  // A sub-image answers with its root's texture, so sub-images of one root give the same ID. The
  // result is 0 without a renderer or a texture handle.
  RendererImage* handle = image->GetRoot()->GetRendererImage();
  return renderer && handle ? renderer->GetImageInternalID(handle) : 0;
}

}  // namespace zyr
