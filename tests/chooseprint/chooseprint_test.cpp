// Choosing an image through a stand-in zenity (first on PATH): OK gives one new image, cancel
// none, a new choice drops the one not taken; printing through a test printer: the page raster's
// margin and picture size, the size clamped, and a started job that prints nothing ended.
#include "../../platform/windows/source/windowscore_window.h"
#include "frame/enginestartup.h"
#include "images/images_fixture.h"
#include "core/registries.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>
#include <winapi/winapi.h>

namespace {

using imagetest::Pixels;

// Fixture that puts its own zenity first on PATH, points the pictures folder at a temporary place
// and opens a small window for the code under test. Tests register the images they build, and
// TearDown deletes whatever the registry still lists.
class ChooseAndPrint : public imagetest::Images {
 protected:
  void SetUp() override {
    Images::SetUp();
    // Set before the window is made, because SDL reads the driver name when its video part starts;
    // offscreen needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const winapi::WNDCLASSEXW windowClass{
        .cbSize = sizeof(winapi::WNDCLASSEXW), .lpfnWndProc = zyr::WndProc, .lpszClassName = L"ZYRCHOOSE"};
    winapi::RegisterClassExW(&windowClass);
    window = winapi::CreateWindowExW(0, L"ZYRCHOOSE", L"Choose", winapi::WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    zyr::PlatformSetWindowHandle(window);
    imagetest::Shell("convert -size 3x2 xc:red '" + ReadPath("red.png") + "'");
    imagetest::Shell("convert -size 2x2 xc:blue '" + ReadPath("blue.png") + "'");
  }

  void TearDown() override {
    zyr::ChooseImageDone(0);
    // The walk deletes the images first and ClearAll then drops the entries, which by now point at
    // freed objects. In the other order there would be nothing left to walk.
    for (zyr::cImage* image = zyr::imageRegistry.GetFirst(); image; image = zyr::imageRegistry.GetNext()) delete image;
    zyr::imageRegistry.ClearAll();
    winapi::test::SetPrinter(0, 0);
    winapi::test::TakePrintedPages();
    // Cleared before the window goes, so the platform code is not left with the handle of a
    // destroyed window.
    zyr::PlatformClearWindowHandle();
    winapi::DestroyWindow(window);
  }

  // The stand-in dialog records its arguments and answers with the file (exit 0), or cancels
  // (exit 1) when the file is empty.
  void Dialog(const std::string& file) {
    // The arguments go one to a line, and > overwrites the file, so args shows the latest call
    // only. Paths stand in single quotes in the script and must hold none themselves.
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (bin_.Path() / "args").string() + "'\n" +
                               (file.empty() ? "exit 1\n" : "echo '" + ReadPath(file) + "'\n");
    const std::filesystem::path zenity = bin_.Write("zenity", script);
    // Without the execute bit the search through PATH could not run this file.
    std::filesystem::permissions(zenity, std::filesystem::perms::owner_all);
  }
  std::string DialogArguments() const { return zyrtest::TempFolder::Read(bin_.Path() / "args"); }

  // Gives the image a free id and lists it under that same number, so that PrintImage can find it.
  // TearDown deletes the image, so the caller must not.
  static uint32_t Registered(zyr::cImage* image) {
    const uint32_t id = zyr::imageRegistry.GetFreeID(0x7FFFFFFF);
    image->SetID(id);
    zyr::imageRegistry.AddItem(image, id);
    return id;
  }

  winapi::HWND window = nullptr;
  // Declared before path_ and picturesFolder_, whose initialisers read these folders. Members are
  // built in this order and destroyed in reverse, so the variables go before the folders they
  // name.
  zyrtest::TempFolder bin_;
  zyrtest::TempFolder pictures_;
  zyrtest::ScopedEnv path_{"PATH", (bin_.Path().string() + ":" + std::getenv("PATH")).c_str()};
  zyrtest::ScopedEnv picturesFolder_{"XDG_PICTURES_DIR", (pictures_.Path() / "Pictures").c_str()};
};

TEST_F(ChooseAndPrint, AChosenFileBecomesOneNewImage) {
  Dialog("red.png");
  EXPECT_EQ(zyr::ShowChooseImageScreen(), 1);
  EXPECT_EQ(zyr::IsChoosingImage(), 0);
  EXPECT_EQ(DialogArguments(), "--file-selection\n--filename=" + (pictures_.Path() / "Pictures").string() +
                                   "/\n--file-filter=Image Files | *.jpg *.png *.bmp\n");
  EXPECT_TRUE(std::filesystem::is_directory(pictures_.Path() / "Pictures"));  // made for the dialog
  const uint32_t id = zyr::GetChosenImage();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(imagetest::PixelsOf(*zyr::imageRegistry.GetItem(id)), imagetest::Solid(3, 2, {255, 0, 0, 255}));
  // The first call handed the image over, so a second finds nothing; 0 stands for no image.
  EXPECT_EQ(zyr::GetChosenImage(), 0u);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ChooseAndPrint, CancelGivesNoImage) {
  Dialog("");
  // Cancelling still returns 1, as a made choice does, so only GetChosenImage tells the two apart.
  EXPECT_EQ(zyr::ShowChooseImageScreen(), 1);
  EXPECT_EQ(zyr::GetChosenImage(), 0u);
  EXPECT_EQ(TakeReports(), "Open File Dialog Error: 0\n");
}

TEST_F(ChooseAndPrint, ANewChoiceDropsTheImageNotTaken) {
  Dialog("red.png");
  zyr::ShowChooseImageScreen();
  Dialog("blue.png");
  zyr::ShowChooseImageScreen();
  const uint32_t id = zyr::GetChosenImage();
  EXPECT_EQ(imagetest::PixelsOf(*zyr::imageRegistry.GetItem(id)), imagetest::Solid(2, 2, {0, 0, 255, 255}));
  // Red was registered by the first choice and never fetched, so a count of 1 shows that the
  // second choice removed it.
  EXPECT_EQ(zyr::imageRegistry.GetItemCount(), 1u);
}

// A 200 x 100 picture on a 4,800 x 6,400 page: 4,560 x 2,280 pixels at (120, 120).
TEST_F(ChooseAndPrint, PrintingFillsTheLimitingSideLessTheMargin) {
  winapi::test::SetPrinter(4800, 6400);
  auto* image = new zyr::cImage;
  const Pixels green = imagetest::Solid(200, 100, {0, 200, 0, 255});
  image->LoadFromData(200, 100, green.data(), 0);
  const uint32_t id = Registered(image);
  zyr::PrintImage(id, 150);  // as 100
  const std::vector<winapi::test::PrintedPage> pages = winapi::test::TakePrintedPages();
  ASSERT_EQ(pages.size(), 1u);
  const winapi::test::PrintedPage& page = pages[0];
  EXPECT_EQ(page.document, "Image");
  // Three bytes a pixel, rows from the top without padding: (120, 120) starts at byte (120 * 4800
  // + 120) * 3 = 1,728,360.
  const auto at = [&](int x, int y) {
    const uint8_t* p = &page.rgb[(size_t(y) * 4800 + size_t(x)) * 3];
    return std::vector<uint8_t>{p[0], p[1], p[2]};
  };
  const std::vector<uint8_t> white{255, 255, 255}, picture{0, 200, 0};
  EXPECT_EQ(at(119, 119), white);
  EXPECT_EQ(at(120, 120), picture);
  // The last picture pixel: 120 + 4560 - 1 = 4679 across and 120 + 2280 - 1 = 2399 down. The next
  // two checks step one pixel past it, to the right and below.
  EXPECT_EQ(at(4679, 2399), picture);
  EXPECT_EQ(at(4680, 2399), white);
  EXPECT_EQ(at(4679, 2400), white);

  zyr::PrintImage(id, -5);  // as 0: an empty page
  const std::vector<winapi::test::PrintedPage> empty = winapi::test::TakePrintedPages();
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].rgb, std::vector<uint8_t>(size_t(4800) * 6400 * 3, 255));
  EXPECT_EQ(winapi::test::OpenPrintJobs(), 0);
}

TEST_F(ChooseAndPrint, AJobThatPrintsNothingIsEnded) {
  winapi::test::SetPrinter(100, 100);
  // The image exists, so a job is started, but it has nothing to draw; the job must be closed
  // without leaving a page.
  const uint32_t id = Registered(new zyr::cImage);  // no pixels
  zyr::PrintImage(id, 50);
  EXPECT_EQ(winapi::test::OpenPrintJobs(), 0);
  EXPECT_TRUE(winapi::test::TakePrintedPages().empty());
  zyr::PrintImage(99, 50);
  // This is the whole of the reports, so the image without pixels caused none.
  EXPECT_EQ(TakeReports(), "Failed to print image 99 - image does not exist \n");
}

TEST_F(ChooseAndPrint, WithoutAPrinterNothingIsPrinted) {
  zyrtest::ScopedEnv noSpooler("PATH", bin_.Path().c_str());  // no lpstat
  // The image has real pixels, so the absent printer is the only reason left for printing nothing.
  auto* image = new zyr::cImage;
  const Pixels red = imagetest::Solid(2, 2, {255, 0, 0, 255});
  image->LoadFromData(2, 2, red.data(), 0);
  zyr::PrintImage(Registered(image), 100);
  EXPECT_EQ(winapi::test::OpenPrintJobs(), 0);
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
