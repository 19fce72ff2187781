// The image argument of a command that shows an image on something else.
#pragma once

#include <cstdint>

namespace zyr {

class cImage;

// The registered image, or null after reporting "Image <id> does not exist" (for 0 too).
cImage* FindImageArgument(uint32_t imageID);

}  // namespace zyr
