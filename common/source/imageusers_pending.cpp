// The engine has no text or render-target class yet, so no image has such users. Each class
// brings its own definitions in place of these.
#include "cimage.h"

namespace zyr {

uint32_t TextSerial(const cText*) { return 0; }
void ImageDeletedForText(cText*, cImage*) {}

}  // namespace zyr
