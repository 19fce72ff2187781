// The image cache: the cached file and sub-image list names and lines, the size cap with its
// warning, files already cached are not written again, the idle state while jobs wait and run,
// and the worker that stops when it is destroyed.
#include <chrono>
#include <thread>

#include "images_fixture.h"
#include "support/wait_until.h"

namespace {

using imagetest::ImageCommands;
using imagetest::Pixels;
using imagetest::Solid;

class ImageCache : public ImageCommands {
 protected:
  void TearDown() override {
    zyr::cImage::StopImageCache();
    ImageCommands::TearDown();
  }

  // True once the worker has finished every job.
  static bool WaitIdle() { return zyrtest::WaitUntil([] { return zyr::GetCacheIdle() == 1; }); }

  void WritePicture(const std::string& name, uint32_t width, uint32_t height) {
    WriteRead(name, imagetest::Shell("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                     " xc:'rgb(10,20,30)' png:-"));
  }
};

TEST_F(ImageCache, APreCachedImageIsWrittenScaledWithItsSubImageList) {
  WritePicture("sprites/ship.png", 100, 100);
  WriteRead("sprites/ship subimages.txt", "ship:10:20:30:40\nedge:90:0:20:10\r\nfar:120:0:10:10\nhuge:1e30:0:1:1\n");
  zyr::PreCacheImage("sprites/ship.png", 0.5f, 0.5f);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(MagickRGBA((WriteFolder() / "sprites/ship_0.500000_0.500000.png").string()),
            Solid(50, 50, {10, 20, 30, 255}));
  EXPECT_EQ(Read(WriteFolder() / "sprites/ship_0.500000_0.500000 subimages.txt"),
            "huge:50.000000:0.000000:0.000000:0.500000\r\n"
            "far:50.000000:0.000000:0.000000:5.000000\r\n"
            "edge:45.000000:0.000000:5.000000:5.000000\r\n"
            "ship:5.000000:10.000000:15.000000:20.000000\r\n");

  // The cached files are ordinary images with sub-images.
  zyr::LoadImage(1, "sprites/ship_0.500000_0.500000.png");
  zyr::LoadSubImage(2, 1, "ship");
  EXPECT_EQ(zyr::GetImageWidth(2), 15.0f);
}

TEST_F(ImageCache, ScalesMustBeAboveZero) {
  zyr::PreCacheImage("ship.png", 1, 0);
  EXPECT_EQ(TakeReports(), "Failed to pre-cache image, scale values must be greater than 0\n");
  EXPECT_EQ(zyr::GetCacheIdle(), 1);
}

TEST_F(ImageCache, AnImageLargerThanTheDeviceAllowsIsReducedKeepingItsAspect) {
  WritePicture("wide.png", 200, 100);
  zyr::cImage::CacheImageNow("wide.png", 3, 3, 409);
  // 600 x 300 becomes 409 wide and 204.5, rounded to even, high.
  EXPECT_EQ(TakeReports(),
            "Pre-cache final image size is larger than the device can support, it will be reduced to 409x204\n");
  EXPECT_EQ(zyr::GetImageSizeFromFile("wide_3.000000_3.000000.png"), 409u * 65536 + 204);
}

TEST_F(ImageCache, AScaleThatLeavesNoPixelsWritesNothing) {
  WritePicture("thin.png", 4, 4);
  zyr::cImage::CacheImageNow("thin.png", 0.1f, 1, 4096);
  EXPECT_FALSE(std::filesystem::exists(WriteFolder() / "thin_0.100000_1.000000.png"));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCache, AFileAlreadyCachedIsNotWrittenAgain) {
  WritePicture("ship.png", 4, 4);
  WriteWrite("ship_2.000000_2.000000.png", "kept");
  zyr::PreCacheImage("ship.png", 2, 2);
  zyr::cImage::CacheImageNow("ship.png", 2, 2, 4096);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Read(WriteFolder() / "ship_2.000000_2.000000.png"), "kept");
}

TEST_F(ImageCache, TheCacheIsBusyFromQueueingUntilTheLastJobIsWritten) {
  EXPECT_EQ(zyr::GetCacheIdle(), 1);
  for (const char* file : {"a.png", "b.png"}) {
    const Pixels pixels = Solid(1024, 1024, {1, 2, 3, 255});
    auto* copy = new uint8_t[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), copy);
    zyr::cImage::CachePixels(copy, 1024, 1024, file, true);
  }
  EXPECT_EQ(zyr::GetCacheIdle(), 0);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(MagickRGBA((WriteFolder() / "b.png").string()), Solid(1024, 1024, {1, 2, 3, 255}));
}

TEST_F(ImageCache, DestroyingTheWorkerStopsItWhetherItWaitsOrWorks) {
  WritePicture("ship.png", 4, 4);
  zyr::PreCacheImage("ship.png", 2, 2);
  ASSERT_TRUE(WaitIdle());
  zyr::cImage::StopImageCache();  // waiting for work: the stop wakes it

  const auto written = [this] {
    int count = 0;
    for (int i = 0; i < 8; ++i) count += std::filesystem::exists(WriteFolder() / ("big" + std::to_string(i) + ".png"));
    return count;
  };
  for (int i = 0; i < 8; ++i) {
    const size_t size = size_t(1024) * 1024 * 4;
    zyr::cImage::CachePixels(new uint8_t[size](), 1024, 1024, ("big" + std::to_string(i) + ".png").c_str(), false);
  }
  zyr::cImage::StopImageCache();  // working: it stops after the job in hand, the rest is dropped
  EXPECT_EQ(zyr::GetCacheIdle(), 1);
  const int stopped = written();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(written(), stopped);
}

}  // namespace
