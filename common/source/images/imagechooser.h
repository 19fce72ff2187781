// The platform side of choosing an image.
#pragma once

#include "core/zyrstring.h"

namespace zyr {

// Shows the open-file dialog for image files; true with the chosen path, false (warned when the
// dialog failed) when none was chosen.
bool PlatformChooseImage(ZYRString& path);

}  // namespace zyr
