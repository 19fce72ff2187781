/*
 * Looks up an image ID in the registry and reports an error when nothing is there.
 */
#include "images/imagearguments.h"

#include "core/apperrors.h"
#include "core/registries.h"

namespace zyr {

cImage* FindImageArgument(uint32_t imageID) {
  cImage* image = imageRegistry.GetItem(imageID);
  if (!image) ReportMessage("Error", __FILE__, __LINE__, "Image %u does not exist", imageID);
  return image;
}

}  // namespace zyr
