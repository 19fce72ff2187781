// The image commands that save and resize images, change their sampling, masks and transparent
// colour, and set the defaults of images made later.
#include "core/apperrors.h"
#include "images/cimage.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// Every mode other than 0, negative ones included, counts as 1.
int OnOff(int mode) { return mode != 0 ? 1 : 0; }

}  // namespace

// A null file name is reported before the ID is looked up, so a call with both wrong gives only
// the first error.
void SaveImage(uint32_t id, const char* file) {
  if (!file) return Error("Failed to save image, the string has not been assigned a value");
  cImage* image = imageRegistry.GetItem(id);
  if (!image)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to save image %d - image does not exist ", int(id));
  image->Save(file);
}

void ResizeImage(uint32_t id, int width, int height) {
  cImage* image = imageRegistry.GetItem(id);
  if (!image)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to resize image %d - image does not exist ", int(id));
  // The check must come before the casts: a width of -1 would otherwise become 4294967295.
  if (width < 1 || height < 1)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to resize image %d - width and height values must be greater than 0", int(id));
  image->Resize(uint32_t(width), uint32_t(height));
}

// Unlike saving or resizing, an unknown ID is passed over without an error here, as in the three
// setters that follow. The mode is not reduced to 0 or 1 either: it reaches the image as given,
// with -1 arriving as 4294967295.
void SetImageMagFilter(uint32_t id, int mode) {
  if (cImage* image = imageRegistry.GetItem(id)) image->SetMagFilter(uint32_t(mode));
}

void SetImageMinFilter(uint32_t id, int mode) {
  if (cImage* image = imageRegistry.GetItem(id)) image->SetMinFilter(uint32_t(mode));
}

void SetImageWrapU(uint32_t id, int mode) {
  if (cImage* image = imageRegistry.GetItem(id)) image->SetWrapU(uint32_t(mode));
}

void SetImageWrapV(uint32_t id, int mode) {
  if (cImage* image = imageRegistry.GetItem(id)) image->SetWrapV(uint32_t(mode));
}

// Channels count from 1 to 4, and both are checked before either image is looked up, so SetMask
// only gets channels in that range. The offsets x and y go through unchecked and may be negative.
// Nothing here stops both IDs from naming the same image.
void SetImageMask(uint32_t id, uint32_t sourceID, int destinationChannel, int sourceChannel, int x, int y) {
  if (destinationChannel < 1 || destinationChannel > 4)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set mask for image %d - destination channel must be between 1 and 4", int(id));
  if (sourceChannel < 1 || sourceChannel > 4)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set mask for image %d - source channel must be between 1 and 4", int(id));
  cImage* image = imageRegistry.GetItem(id);
  if (!image)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to set mask for image %d - image does not exist ",
                         int(id));
  cImage* source = imageRegistry.GetItem(sourceID);
  if (!source)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set mask for image %d - source image does not exist ", int(id));
  image->SetMask(source, destinationChannel, sourceChannel, x, y);
}

// The three colour components are handed on as given, without a range check at this level.
void SetImageTransparentColor(uint32_t id, int red, int green, int blue) {
  cImage* image = imageRegistry.GetItem(id);
  if (!image)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to set image transparent color%d - image does not exist ",
                         int(id));
  image->SetTransparentColor(red, green, blue);
}

// The defaults are static members shared by the whole program, and setting one touches no existing
// image. These four go through OnOff, so a mode of 2 or -1 is stored as 1.
void SetDefaultMagFilter(int mode) { cImage::defaults.magFilter = OnOff(mode); }
void SetDefaultMinFilter(int mode) { cImage::defaults.minFilter = OnOff(mode); }
void SetDefaultWrapU(int mode) { cImage::defaults.wrapU = OnOff(mode); }
void SetDefaultWrapV(int mode) { cImage::defaults.wrapV = OnOff(mode); }
// The test differs from the four above: only positive values switch mipmaps on, so -1 stores 0
// here where OnOff would give 1.
void SetGenerateMipmaps(int generate) { cImage::defaults.mipmap = generate > 0 ? 1 : 0; }

}  // namespace zyr
