// The banner: which downloads become it, where it stands, and what a click on it opens.
#include "advert_fixture.h"
#include "images/cimage.h"
#include "support/recording_program.h"
#include "support/scoped_env.h"

using adverttest::AdvertTest;
using adverttest::Banner;
using adverttest::Reply;

namespace {

// Every file below a folder, relative to it.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Only a PNG, JPEG or GIF download decoded by the engine, at least 5.3 times as wide as high,
// replaces the banner; anything else leaves the shown one. A type that is not such an image
// names no file: only the download and the copy of an accepted type are ever written.
TEST_F(AdvertTest, OnlyWideImagesOfTheKnownTypesBecomeTheBanner) {
  struct Case {
    std::string query;
    bool shown;
    bool quiet;  // refused without a message
  };
  const Case cases[] = {
      {"w=320&amp;h=50", true, true},
      {"w=320&amp;h=64", false, true},  // ratio 5
      {"w=318&amp;h=60", true, true},   // ratio 5.3
      {"w=320&amp;h=50&amp;type=image%2FPNG%3B%20q%3D1", true, true},
      {"w=320&amp;h=50&amp;type=text%2Fhtml", false, true},
      {"w=320&amp;h=50&amp;type=image%2Fx%2F..%2F..%2Foptions", false, true},
      {"w=320&amp;h=50&amp;type=image%2Fsvg%2Bxml", false, true},
      {"w=320&amp;h=50&amp;body=truncated", false, false},
      {"w=320&amp;h=50&amp;body=corrupt", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Show(Reply("https://example.com/", Banner("w=640&amp;h=100")));
    const zyr::cImage* before = zyr::advert.image;
    const size_t warnings = Warnings().size();
    Create(Reply("https://example.com/", Banner(c.query)));
    ASSERT_TRUE(Settle());
    ASSERT_NE(zyr::advert.sprite, nullptr);
    if (c.shown) {
      EXPECT_EQ(zyr::advert.stage, zyr::kAdvertShown);
      ASSERT_NE(zyr::advert.image, before);
      EXPECT_EQ(zyr::advert.sprite->GetImage(), zyr::advert.image);
      const zyr::cImage& image = *zyr::advert.image;
      EXPECT_FLOAT_EQ(zyr::advert.sprite->GetHeight(), 640.0f * image.GetHeight() / image.GetWidth());
    } else {
      EXPECT_EQ(zyr::advert.stage, zyr::kAdvertIdle);
      EXPECT_EQ(zyr::advert.image, before);
      EXPECT_EQ(zyr::advert.sprite->GetImage(), before);
    }
    if (c.quiet) EXPECT_EQ(Warnings().size(), warnings);
    EXPECT_EQ(FilesBelow(folders.DataHome()),
              (std::vector<std::string>{"ZYRApps/zyrtest/InneractiveAdvert", "ZYRApps/zyrtest/InneractiveAdvert.png"}));
    ResetAdvert();
  }
}

// A download that fails before any response leaves no type behind from the transfer before it:
// the shown banner and its copy stay, and nothing is decoded.
TEST_F(AdvertTest, ADownloadWithoutAResponseKeepsTheShownBanner) {
  Show(Reply("https://example.com/", Banner("w=640&amp;h=100")));
  const zyr::cImage* before = zyr::advert.image;
  const std::filesystem::path copy = folders.DataHome() / "ZYRApps/zyrtest/InneractiveAdvert.png";
  const std::string shownCopy = zyrtest::TempFolder::Read(copy);
  ASSERT_FALSE(shownCopy.empty());
  const size_t warnings = Warnings().size();

  zyr::cHTTPConnection& connection = *zyr::advert.connection;
  ASSERT_TRUE(connection.Connect("127.0.0.3", 0, "", ""));  // nothing listens there
  ASSERT_TRUE(connection.GetFile("/banner", zyr::kAdvertDownloadFile, nullptr));
  zyr::advert.stage = zyr::kAdvertDownloading;
  ASSERT_TRUE(Settle());
  EXPECT_STREQ(connection.GetContentType(), "");
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertIdle);
  EXPECT_EQ(zyr::advert.image, before);
  EXPECT_EQ(zyr::advert.sprite->GetImage(), before);
  EXPECT_TRUE(zyrtest::TempFolder::Read(copy) == shownCopy) << "the shown banner's copy was replaced";
  const std::vector<std::string> after = Warnings();
  ASSERT_EQ(after.size(), warnings + 1);  // the failed send's own
  EXPECT_EQ(after.back().rfind("Failed to send request", 0), 0u) << after.back();
}

// Alignment with offsets from the aligned edges, or a fixed position; resizing keeps the height
// following the image, else width x 50 / 320.
TEST_F(AdvertTest, PlacementAndSize) {
  Create("Error=\"No\"", 1, 0, 1);  // the placeholder, 320 x 50 on a 480 x 800 screen
  struct Case {
    int horizontal, vertical;
    float x, y;
  };
  const Case cases[] = {
      {0, 0, 10, 20},  {1, 0, 80, 20},   {2, 0, 150, 20},  {0, 1, 10, 375},  {1, 1, 80, 375},
      {2, 1, 150, 375}, {0, 2, 10, 730}, {1, 2, 80, 730}, {2, 2, 150, 730},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << ", " << c.vertical);
    zyr::SetAdvertPositionEx(c.horizontal, c.vertical, 10, 20, 0);
    EXPECT_EQ(zyr::advert.sprite->GetX(), c.x);
    EXPECT_EQ(zyr::advert.sprite->GetY(), c.y);
  }
  zyr::SetAdvertLocation(5, 6, 160);
  EXPECT_EQ(zyr::advert.sprite->GetX(), 5);
  EXPECT_EQ(zyr::advert.sprite->GetY(), 6);
  EXPECT_EQ(zyr::advert.sprite->GetWidth(), 160);
  EXPECT_EQ(zyr::advert.sprite->GetHeight(), 25);
  zyr::SetAdvertPosition(2, 2, 160);  // the fixed position goes
  EXPECT_EQ(zyr::advert.sprite->GetX(), 320);
  EXPECT_EQ(zyr::advert.sprite->GetY(), 775);

  ASSERT_TRUE(Settle());
  zyr::SetAdvertLocation(0, 0, 0);  // automatic: the placeholder is 320 x 50 again
  EXPECT_EQ(zyr::advert.sprite->GetWidth(), 320);
  Show(Reply("https://example.com/", Banner("w=640&amp;h=100")));
  EXPECT_EQ(zyr::advert.sprite->GetWidth(), 320);  // the placeholder's width stays
  EXPECT_EQ(zyr::advert.sprite->GetHeight(), 50);
  EXPECT_EQ(zyr::advert.sprite->GetX(), 0);
  zyr::SetAdvertPosition(0, 2, 240);
  EXPECT_EQ(zyr::advert.sprite->GetHeight(), 37.5f);
  EXPECT_EQ(zyr::advert.sprite->GetY(), 800 - 37.5f);
  zyr::SetAdvertPosition(0, 0, 0);
  EXPECT_EQ(zyr::advert.sprite->GetWidth(), 640);
  EXPECT_EQ(zyr::advert.sprite->GetHeight(), 100);
}

// A new banner without a placeholder takes the stored width, else the image's size.
TEST_F(AdvertTest, ANewBannerTakesTheStoredWidthOrTheImageSize) {
  Show(Reply("https://example.com/", Banner("w=640&amp;h=100")), 2, 2);
  EXPECT_EQ(zyr::advert.sprite->GetWidth(), 640);
  EXPECT_EQ(zyr::advert.sprite->GetX(), 480 - 640);
  EXPECT_EQ(zyr::advert.sprite->GetY(), 700);
  ResetAdvert();
  zyr::SetAdvertPosition(0, 0, 320);
  Show(Reply("https://example.com/", Banner("w=640&amp;h=100")), 0, 0);
  EXPECT_EQ(zyr::advert.sprite->GetWidth(), 320);
  EXPECT_EQ(zyr::advert.sprite->GetHeight(), 50);
}

class AdvertClicks : public AdvertTest {
 protected:
  // A press and release of the left button at a window point, which is a virtual point here.
  static bool Click(int x, int y) {
    zyr::MouseMove(0, x, y);
    zyr::MouseLeftButton(0, 1);
    const bool captured = zyr::FindMouse(0)->Captured();
    zyr::MouseLeftButton(0, 0);
    zyr::UpdateInput();
    return captured;
  }

  zyrtest::TempFolder bin;
  zyrtest::ScopedEnv path{"PATH", (bin.Path().string() + ":/usr/bin:/bin").c_str()};
  zyrtest::RecordingProgram opener{bin.Path(), "xdg-open"};
};

// The reply's link is kept only when it is a web address: the browser opens nothing else, not
// even a bare path that it would take for a host name.
TEST_F(AdvertClicks, OnlyWebLinksFromTheReplyAreOpened) {
  struct Case {
    const char* link;
    const char* opened;
  };
  const Case cases[] = {
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"offers/today", nullptr},
      {"https://example.com/a?b=1&amp;c=2", "https://example.com/a?b=1&c=2"},
  };
  size_t runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Show(Reply(c.link, Banner()));  // 320 x 50 at the top centre
    EXPECT_TRUE(Click(240, 25));
    if (c.opened) {
      const auto recorded = opener.WaitForRuns(++runs);
      ASSERT_EQ(recorded.size(), runs);
      EXPECT_EQ(recorded.back(), (std::vector<std::string>{opener.Path().string(), c.opened}));
    }
    ResetAdvert();
  }
  EXPECT_EQ(opener.Runs().size(), 1u);
}

TEST_F(AdvertClicks, OnlyAPressOnTheVisibleBannerOpensItsLinkAndIsCaptured) {
  Show(Reply("https://example.com/ad", Banner()));
  EXPECT_FALSE(Click(240, 60));
  EXPECT_FALSE(Click(79, 25));
  zyr::SetAdvertVisible(0);
  EXPECT_FALSE(Click(240, 25));
  zyr::SetAdvertVisible(1);
  EXPECT_TRUE(Click(240, 25));
  const auto recorded = opener.WaitForRuns(1);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], (std::vector<std::string>{opener.Path().string(), "https://example.com/ad"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(opener.Runs().size(), 1u);
}

// The visible flag holds for every sprite the advert makes, the placeholder and a new banner.
TEST_F(AdvertTest, AHiddenAdvertStaysHiddenWhenItsSpriteIsMade) {
  zyr::SetAdvertVisible(0);
  Create(Reply("https://example.com/", Banner()), 1, 0, 1);
  ASSERT_NE(zyr::advert.sprite, nullptr);
  EXPECT_FALSE(zyr::advert.sprite->GetVisible());
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(zyr::advert.sprite->GetVisible());
  EXPECT_FALSE(zyr::advert.sprite->GetActive());
  ResetAdvert();
  zyr::SetAdvertVisible(0);
  Show(Reply("https://example.com/", Banner()));
  EXPECT_FALSE(zyr::advert.sprite->GetVisible());
  zyr::SetAdvertVisible(1);
  EXPECT_TRUE(zyr::advert.sprite->GetVisible());
  EXPECT_TRUE(zyr::advert.sprite->GetActive());
}
