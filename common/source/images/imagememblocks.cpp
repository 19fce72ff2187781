// Images exchanged with memblocks: width, height and 32 as little-endian words, then the RGBA
// pixels row after row from the top.
#include <cstring>

#include "core/apperrors.h"
#include "images/cimage.h"
#include "files/cmemblock.h"
#include "files/memblockcommon.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// Copies images into memblocks and back, with a fixed header in front of the pixels. Each
// direction has two overloads: one picks a free ID and hands over to the other, which takes the ID
// from the caller and does the work. That one checks everything it needs before it creates or
// changes an object, and reports the first failure. On the way back only width and height are read
// from the header, and the pixels are taken as four bytes each.
constexpr uint32_t kHeaderBytes = 12;

// Copying with memcpy works at any address, where a cast to int32_t* would need an aligned one.
// The bytes are taken in the machine's own order.
int32_t ReadInt(const uint8_t* bytes) {
  int32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

void WriteInt(uint8_t* bytes, int32_t value) { std::memcpy(bytes, &value, 4); }

}  // namespace

uint32_t CreateMemblockFromImage(uint32_t imageID) {
  const uint32_t id = memblockRegistry.GetFreeID(cIdRegistry<cMemblock>::kMaxID);
  if (!id) {
    Error("Failed to create memblock from image - No free IDs found");
    return 0;
  }
  CreateMemblockFromImage(id, imageID);
  return id;
}

void CreateMemblockFromImage(uint32_t memblockID, uint32_t imageID) {
  if (memblockRegistry.GetItem(memblockID))
    return ReportMemblockError("Failed to create memblock %d from image %d, memblock already exists", int(memblockID),
                               int(imageID));
  cImage* image = imageRegistry.GetItem(imageID);
  if (!image)
    return ReportMemblockError("Failed to create memblock %d from image %d, image does not exist", int(memblockID),
                               int(imageID));
  // A non-null parent marks an image that is part of an atlas.
  if (image->GetParent())
    return ReportMemblockError("Failed to create memblock from image %d, atlas sub images are not supported",
                               int(imageID));
  uint8_t* pixels = nullptr;
  const uint32_t size = image->GetRawData(&pixels);
  if (!size)
    return ReportMemblockError("Failed to create memblock %d from image %d, failed to get image data", int(memblockID),
                               int(imageID));
  // The block holds exactly header plus pixels: a 2x3 image has 24 pixel bytes, so its block is 12
  // + 24 = 36 bytes.
  if (cMemblock* memblock = AddMemblock(memblockID, kHeaderBytes + size)) {
    uint8_t* data = memblock->GetData();
    WriteInt(data, int32_t(image->GetWidth()));
    WriteInt(data + 4, int32_t(image->GetHeight()));
    WriteInt(data + 8, 32);
    std::memcpy(data + kHeaderBytes, pixels, size);
  }
  // The array filled in by GetRawData is owned here, so it is released whether or not the memblock
  // could be added.
  delete[] pixels;
}

uint32_t CreateImageFromMemblock(uint32_t memblockID) {
  const uint32_t id = imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID);
  if (!id) {
    Error("Failed to create image from memblock - No free IDs found");
    return 0;
  }
  CreateImageFromMemblock(id, memblockID);
  // The other overload returns nothing, but the ID was free beforehand, so an image found under it
  // now proves success.
  return imageRegistry.GetItem(id) ? id : 0;
}

void CreateImageFromMemblock(uint32_t imageID, uint32_t memblockID) {
  const cMemblock* memblock = memblockRegistry.GetItem(memblockID);
  if (!memblock)
    return ReportMessage("Error", __FILE__, __LINE__, "Failed to create image %d from memblock %d, memblock does not exist",
                         int(imageID), int(memblockID));
  // The header and every pixel it promises must lie inside the block.
  const uint8_t* header = memblock->GetBytes(0, kHeaderBytes);
  if (!header)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to create image %d from memblock %d, memblock is too small to hold an image",
                         int(imageID), int(memblockID));
  const int32_t width = ReadInt(header), height = ReadInt(header + 4);
  // Both words are read as signed, so a stored value of 2^31 or more turns negative and is refused
  // here too. The unsigned casts below rely on this.
  if (width <= 0 || height <= 0)
    return Error("Failed to create image from memblock, width and height must be greater than 0");
  // The product needs 64 bits: 65536 x 65536 x 4 is 2^34, which would wrap to 0 in 32 bits and
  // pass as an empty request. Even two sides of 2^31 - 1 still fit.
  const uint8_t* pixels = memblock->GetBytes(kHeaderBytes, uint64_t(width) * uint64_t(height) * 4);
  if (!pixels)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to create image %d from memblock %d, memblock is too small for a %dx%d image",
                         int(imageID), int(memblockID), width, height);
  cImage* image = imageRegistry.GetItem(imageID);
  if (image && image->GetParent())
    return Error("Failed to create image from memblock, image ID is being used as a sub image");
  // An ID already in use keeps its image object and only gets new contents; a new object is
  // registered before it is filled.
  if (!image) {
    image = new cImage();
    image->SetID(imageID);
    imageRegistry.AddItem(image, imageID);
  }
  image->DiscardOutline();
  image->LoadFromData(uint32_t(width), uint32_t(height), pixels, 0);
}

}  // namespace zyr
