#include "app.h"

#include <cstdlib>

#include "zyr.h"

// A portrait screen of 1080 x 1920 at 80 frames per second; the window is made as large as the
// desktop lets it be and centred at the top by the size it was given.
void App::Begin() {
  zyr::SetVirtualResolution(1080, 1920);
  zyr::SetWindowSize(1080, 1920, 0);
  zyr::SetWindowPosition((zyr::GetMaxDeviceWidth() - zyr::GetDeviceWidth()) / 2, 0);
  zyr::MaximizeWindow();
  zyr::SetOrientationAllowed(1, 1, 0, 0);
  zyr::SetSyncRate(80, 0);
  zyr::SetClearColor(8, 10, 36);
  zyr::SetPlatformOption(1);
}

int App::Loop() {
  zyr::Sync();
  return 0;
}

void App::End() { std::exit(0); }
