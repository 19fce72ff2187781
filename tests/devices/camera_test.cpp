// The device camera over the services layer's scripted camera: with no capture device the
// commands give 0 and their warnings; streaming's image ID rules and messages; frames arrive
// bottom row first in 4-byte-aligned rows and reach the image once per update; the capture
// screen's controls, its "Capture" and "Cancel" buttons, and only the last of two captures kept.
#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <thread>
#include <tuple>

#include "../../platform/winapi/source/media/camera_device.h"
#include "../../platform/windows/source/windowscore_window.h"
#include "images/cimage.h"
#include "core/files_fixture.h"
#include "frame/enginestartup.h"
#include "core/registries.h"
#include "support/recording_renderer.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>
#include <winapi/winapi.h>

using namespace winapi;

namespace {

using Pixels = std::vector<uint8_t>;
using Colour = std::array<uint8_t, 3>;  // red, green, blue

// A frame as the grabber delivers it: row r of the result (counted from the bottom) is
// colourOfRow(r); the padding bytes at the end of each row are 0xEE.
std::vector<BYTE> Frame(int width, int height, const std::function<Colour(int row)>& colourOfRow) {
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<BYTE> frame(stride * size_t(height), 0xEE);
  for (int r = 0; r < height; ++r) {
    const Colour c = colourOfRow(r);
    for (int x = 0; x < width; ++x) {
      BYTE* pixel = &frame[size_t(r) * stride + size_t(x) * 3];
      pixel[0] = c[2];
      pixel[1] = c[1];
      pixel[2] = c[0];
    }
  }
  return frame;
}

// Blue at the bottom, then red, then green upwards.
Colour Stripes(int row) {
  static const Colour kStripes[3] = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}};
  return kStripes[row % 3];
}

// Top-down RGBA, row i (from the top) of the colour the frame gave row height - 1 - i.
Pixels Expected(int width, int height, const std::function<Colour(int row)>& colourOfRow) {
  Pixels pixels;
  for (int i = 0; i < height; ++i) {
    const Colour c = colourOfRow(height - 1 - i);
    for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
  }
  return pixels;
}

Pixels PixelsOf(uint32_t imageID) {
  zyr::cImage* image = zyr::imageRegistry.GetItem(imageID);
  if (!image) return {};
  uint8_t* data = nullptr;
  const uint32_t size = image->GetRawData(&data);
  Pixels pixels(data, data + size);
  delete[] data;
  return pixels;
}

void DeliverFromCameraThread() {
  std::thread camera([] { EXPECT_EQ(test::DeliverCameraFrame(), 1); });
  camera.join();
}

class Camera : public zyrtest::EngineFolders {
 protected:
  void SetUp() override {
    EngineFolders::SetUp();
    test::SetCameraDeviceFolder(noDevices_.Path().string());
  }

  void TearDown() override {
    zyr::SetDeviceCameraToImage(0, 0);
    if (zyr::IsCapturingImage()) zyr::CancelImageCapture();
    delete zyr::imageRegistry.GetItem(zyr::GetCapturedImage());
    test::SetFakeCamera(0, 0, {});
    test::SetCameraDeviceFolder("");
  }

  void UseCamera(int width, int height, std::function<Colour(int row)> colourOfRow = Stripes) {
    test::SetFakeCamera(width, height, [=](int) { return Frame(width, height, colourOfRow); });
  }

  zyrtest::TempFolder noDevices_;
  zyrtest::InstalledRecordingRenderer renderer;
};

TEST_F(Camera, WithoutADeviceEveryCommandGivesZero) {
  noDevices_.Write("video0", "not a device");  // opened, but answers no V4L2 query
  EXPECT_EQ(zyr::GetNumDeviceCameras(), 0);
  EXPECT_EQ(zyr::GetCameraStatus(), 0);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 5), 0);
  EXPECT_EQ(TakeReports(), "Failed to get camera stream - No video capture device was detected.\n");
  EXPECT_EQ(zyr::imageRegistry.GetItem(5), nullptr);
  zyr::DeviceCameraUpdate();
  // No main window: the capture screen cannot open.
  EXPECT_EQ(zyr::ShowImageCaptureScreen(), 0);
  EXPECT_EQ(zyr::IsCapturingImage(), 0);
  EXPECT_EQ(zyr::GetCapturedImage(), 0u);
}

TEST_F(Camera, StreamingKeepsOneImageUntilStopped) {
  UseCamera(4, 2);
  EXPECT_EQ(zyr::GetNumDeviceCameras(), 1);
  EXPECT_EQ(zyr::GetCameraStatus(), 1);
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 0), 1);  // nothing streaming: nothing changes
  EXPECT_EQ(TakeReports(), "");

  ASSERT_EQ(zyr::SetDeviceCameraToImage(3, 5), 1);
  zyr::cImage* image = zyr::imageRegistry.GetItem(5);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 4u);
  EXPECT_EQ(image->GetHeight(), 2u);
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 5), 1);
  EXPECT_EQ(TakeReports(), "Device camera is already streaming to that image\n");
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 6), 0);
  EXPECT_EQ(TakeReports(),
            "Cannot change image ID whilst the camera is streaming, use an ID of 0 first to clear the existing "
            "image, then use the new ID\n");
  EXPECT_EQ(zyr::imageRegistry.GetItem(6), nullptr);
  zyr::cImage other;
  other.SetID(7);
  zyr::imageRegistry.AddItem(&other, 7);
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 7), 0);
  EXPECT_EQ(TakeReports(), "Failed to set device camera to image, image already exists\n");
  EXPECT_EQ(zyr::imageRegistry.GetItem(5), image);  // the old stream goes on

  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 0), 1);
  EXPECT_EQ(zyr::imageRegistry.GetItem(5), nullptr);
  EXPECT_EQ(test::DeliverCameraFrame(), 0);  // the camera stopped with it
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 6), 1);  // a new ID once stopped
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Camera, DeletingTheStreamedImageStopsTheCamera) {
  UseCamera(4, 2);
  struct Case {
    const char* call;
    void (*remove)();
  } cases[] = {{"DeleteImage", [] { zyr::DeleteImage(5); }}, {"DeleteAllImages", [] { zyr::DeleteAllImages(); }}};
  for (const Case& c : cases) {
    ASSERT_EQ(zyr::SetDeviceCameraToImage(0, 5), 1) << c.call;
    c.remove();
    EXPECT_EQ(test::DeliverCameraFrame(), 0) << c.call;
    zyr::DeviceCameraUpdate();
    EXPECT_EQ(zyr::imageRegistry.GetItem(5), nullptr) << c.call;
  }
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 0), 1);
  EXPECT_EQ(zyr::SetDeviceCameraToImage(0, 6), 1);
  EXPECT_EQ(TakeReports(), "");
}

struct FrameCase {
  const char* name;
  int width, height;
};

class CameraFrames : public Camera, public testing::WithParamInterface<FrameCase> {};

// The first raw row is the image's bottom row; 5 x 3 has rows of 15 bytes padded to 16.
TEST_P(CameraFrames, ReachTheImageBottomRowFirst) {
  const FrameCase& c = GetParam();
  UseCamera(c.width, c.height);
  ASSERT_EQ(zyr::SetDeviceCameraToImage(0, 9), 1);
  const Pixels blank = PixelsOf(9);
  zyr::DeviceCameraUpdate();  // no frame yet
  EXPECT_EQ(PixelsOf(9), blank);

  DeliverFromCameraThread();
  zyr::DeviceCameraUpdate();
  EXPECT_EQ(PixelsOf(9), Expected(c.width, c.height, Stripes));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraFrames,
                         testing::Values(FrameCase{"OddWidth", 5, 3}, FrameCase{"Vga", 640, 480}),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

class CaptureScreen : public Camera {
 protected:
  void SetUp() override {
    Camera::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const WNDCLASSEXW windowClass{
        .cbSize = sizeof(WNDCLASSEXW), .lpfnWndProc = zyr::WndProc, .lpszClassName = L"ZYRCAMERA"};
    RegisterClassExW(&windowClass);
    window = CreateWindowExW(0, L"ZYRCAMERA", L"Camera", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    zyr::PlatformSetWindowHandle(window);
    UseCamera(6, 4);
  }

  void TearDown() override {
    Camera::TearDown();
    zyr::PlatformClearWindowHandle();
    DestroyWindow(window);
  }

  void Press(int control) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(WORD(control), 0), 0); }

  HWND window = nullptr;
};

TEST_F(CaptureScreen, CaptureKeepsTheFrameAsANewImageFetchedOnce) {
  ASSERT_EQ(zyr::ShowImageCaptureScreen(), 1);
  EXPECT_EQ(zyr::ShowImageCaptureScreen(), 1);  // already open
  EXPECT_EQ(zyr::IsCapturingImage(), 1);
  EXPECT_EQ(zyr::GetCameraStatus(), 1);
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & LONG(WS_POPUP));
  const std::vector<test::ChildWindow> controls = test::ChildWindows(window);
  ASSERT_EQ(controls.size(), 3u);
  const std::tuple<std::string, std::string, int, int, int, int, int> expected[] = {
      {"Static", "", 123, 0, 0, 320, 192}, {"Button", "Capture", 124, 50, 202, 100, 28},
      {"Button", "Cancel", 125, 170, 202, 100, 28}};
  for (size_t i = 0; i < 3; ++i) {
    const test::ChildWindow& w = controls[i];
    EXPECT_EQ(std::tie(w.className, w.text, w.controlId, w.x, w.y, w.width, w.height), expected[i]);
  }
  EXPECT_EQ(zyr::GetCapturedImage(), 0u);

  DeliverFromCameraThread();
  Press(124);
  EXPECT_EQ(zyr::IsCapturingImage(), 0);
  EXPECT_TRUE(test::ChildWindows(window).empty());
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & LONG(WS_POPUP));
  const uint32_t id = zyr::GetCapturedImage();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(PixelsOf(id), Expected(6, 4, Stripes));
  EXPECT_EQ(zyr::GetCapturedImage(), 0u);
  delete zyr::imageRegistry.GetItem(id);
  EXPECT_EQ(TakeReports(), "");
}

// The preview window shows the frame and takes the button clicks in the main window's layout.
TEST_F(CaptureScreen, AClickOnThePreviewsCaptureButtonCaptures) {
  ASSERT_EQ(zyr::ShowImageCaptureScreen(), 1);
  SDL_Window* preview = test::CapturePreviewWindow();
  ASSERT_NE(preview, nullptr);
  DeliverFromCameraThread();
  SDL_Event click{};
  click.button = {SDL_MOUSEBUTTONUP, 0, SDL_GetWindowID(preview), 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 60, 210};
  SDL_PushEvent(&click);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(zyr::IsCapturingImage(), 0);
  EXPECT_EQ(test::CapturePreviewWindow(), nullptr);
  const uint32_t id = zyr::GetCapturedImage();
  EXPECT_EQ(PixelsOf(id), Expected(6, 4, Stripes));
  delete zyr::imageRegistry.GetItem(id);
}

TEST_F(CaptureScreen, CancelKeepsNoImage) {
  ASSERT_EQ(zyr::ShowImageCaptureScreen(), 1);
  DeliverFromCameraThread();
  Press(125);
  EXPECT_EQ(zyr::IsCapturingImage(), 0);
  EXPECT_TRUE(test::ChildWindows(window).empty());
  EXPECT_EQ(zyr::GetCapturedImage(), 0u);
}

TEST_F(CaptureScreen, OnlyTheSecondOfTwoCapturesIsKept) {
  const uint32_t before = zyr::imageRegistry.GetItemCount();
  test::SetFakeCamera(6, 4, [](int frame) {
    return Frame(6, 4, [frame](int) { return frame == 0 ? Colour{255, 0, 0} : Colour{0, 0, 255}; });
  });
  ASSERT_EQ(zyr::ShowImageCaptureScreen(), 1);
  DeliverFromCameraThread();
  zyr::CaptureImage();
  DeliverFromCameraThread();
  zyr::CaptureImage();
  zyr::CancelImageCapture();
  EXPECT_EQ(zyr::imageRegistry.GetItemCount(), before + 1);
  const uint32_t id = zyr::GetCapturedImage();
  EXPECT_EQ(PixelsOf(id), Expected(6, 4, [](int) { return Colour{0, 0, 255}; }));
  delete zyr::imageRegistry.GetItem(id);
}

}  // namespace

namespace {

// V4L2 frames come top row first; the grabber's go bottom row first, blue first, padded to 4.
TEST(CameraConversion, DeviceFramesReachTheGrabberLayout) {
  // YUYV rows of 4 pixels (rows of 12 bytes in the grabber): white, then limited-range red.
  const BYTE yuyv[2][8] = {{235, 128, 235, 128, 235, 128, 235, 128}, {81, 90, 81, 240, 81, 90, 81, 240}};
  std::vector<BYTE> frame(24, 0xEE);
  ConvertYUYV(&yuyv[0][0], 8, 4, 2, frame.data());
  for (int x = 0; x < 4; ++x) {
    EXPECT_NEAR(frame[x * 3 + 0], 0, 2) << x;  // the red row, now first
    EXPECT_NEAR(frame[x * 3 + 1], 0, 2) << x;
    EXPECT_NEAR(frame[x * 3 + 2], 255, 2) << x;
    for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(frame[12 + x * 3 + channel], 255) << x;
  }

  const BYTE rgb[2][9] = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
  frame.assign(24, 0xEE);  // rows of 3 pixels: 9 bytes and 3 of padding
  ConvertRGB24(&rgb[0][0], 9, 3, 2, frame.data());
  const std::vector<BYTE> expected = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0xEE, 0xEE, 0xEE,
                                      3,  2,  1,  6,  5,  4,  9,  8,  7,  0xEE, 0xEE, 0xEE};
  EXPECT_EQ(frame, expected);
}

}  // namespace
