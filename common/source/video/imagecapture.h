// The platform side of the image-capture screen.
#pragma once

namespace zyr {

// Turns the main window into the camera preview with its "Capture" and "Cancel" buttons; false
// when that cannot be done.
bool PlatformShowCaptureScreen();
void PlatformHideCaptureScreen();

}  // namespace zyr
