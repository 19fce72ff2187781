// TrueType fonts: faces clamped to 3..200 pixels and their page sizes, bold widening, the empty
// glyph's slot, page growth that keeps ASCII glyphs and glyphs in use, use-count warnings, the
// font lookup through the media folder and the installed fonts, the built-in default font, and
// the faces discarded after misses.
#include "images/cimage.h"
#include "text_fixture.h"

namespace {

using texttest::Texts;
using zyr::cFont;
using zyr::cFontFace;
using zyr::cFontImage;
using zyr::cImage;

using Fonts = Texts;

TEST_F(Fonts, FacesAreClampedTo3To200PixelsWithPagesWiderFrom30) {
  struct Case {
    int asked, pixels;
    uint32_t pageSize;
  } cases[] = {{0, 3, 1024}, {2, 3, 1024}, {29, 29, 1024}, {30, 30, 2048}, {500, 200, 2048}};
  cFont* font = Font();
  for (const Case& c : cases) {
    cFontFace* face = font->GetFace(c.asked);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetPixelSize(), c.pixels) << c.asked;
    EXPECT_EQ(face->GetPageSize(), c.pageSize) << c.asked;
    // The first glyph grows the 1 x 1 page to the page width, one row of pixel size + 7 high.
    face->GetGlyph('A', 0);
    EXPECT_EQ(face->GetPage(0)->GetWidth(), c.pageSize) << c.asked;
    EXPECT_GE(face->GetPage(0)->GetHeight(), uint32_t(c.pixels + 7)) << c.asked;
    face->AddUse();  // kept out of the miss count of the next look-ups
  }
  EXPECT_EQ(font->GetFace(2), font->GetFace(0));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Fonts, TheWholeBoundingBoxFitsThePixelSize) {
  cFontFace* face = Font()->GetFace(40);
  EXPECT_LT(face->GetFreeTypeSize(), 40);
  EXPECT_GT(face->GetAscent(), 20);
  EXPECT_LT(face->GetAscent(), 40);
}

TEST_F(Fonts, BoldWidensGlyphAndAdvanceByOnePixelPer30) {
  for (int pixels : {30, 31}) {
    cFontFace* face = Font()->GetFace(pixels);
    const cFontImage* regular = face->GetGlyph('H', 0);
    const cFontImage* bold = face->GetGlyph('H', cFontImage::kStyleBold);
    const uint32_t widening = pixels == 30 ? 1 : 2;
    EXPECT_NE(regular, bold);
    EXPECT_EQ(bold->GetWidth(), regular->GetWidth() + widening) << pixels;
    EXPECT_EQ(bold->GetAdvancePixels(), regular->GetAdvancePixels() + int(widening)) << pixels;
    // The smear keeps the left column and covers the widened right one.
    const uint8_t* coverage = bold->GetCoverage();
    const uint32_t row = bold->GetHeight() / 2;
    EXPECT_GT(coverage[row * bold->GetWidth()], 0);
    EXPECT_GT(coverage[row * bold->GetWidth() + bold->GetWidth() - 1], 0);
  }
}

TEST_F(Fonts, ASpaceTakesAOneByOneSlotAndTheSameGlyphIsMadeOnce) {
  cFontFace* face = Font()->GetFace(20);
  const cFontImage* space = face->GetGlyph(' ', 0);
  EXPECT_EQ(space->GetWidth(), 1u);
  EXPECT_EQ(space->GetHeight(), 1u);
  EXPECT_EQ(face->GetGlyph(' ', cFontImage::kStyleBold)->GetWidth(), 2u);
  EXPECT_EQ(space->GetPageX(), 1u);
  // The 1 x 1 slot with its border moves the next glyph on by 3 pixels, the bold one's by 4.
  EXPECT_EQ(face->GetGlyph('x', 0)->GetPageX(), 8u);
  EXPECT_EQ(face->GetGlyph(' ', 0), space);
  EXPECT_EQ(face->GetGlyphCount(), 3u);
}

TEST_F(Fonts, GlyphsTheFaceCannotMakeAreNull) {
  cFontFace* face = Font()->GetFace(20);
  EXPECT_EQ(face->GetGlyph(0x110000, 0), nullptr);
  EXPECT_EQ(face->GetGlyphCount(), 0u);
}

TEST_F(Fonts, PageGrowthDropsUnusedGlyphsBeyondAsciiAndKeepsTheRest) {
  cFontFace* face = Font()->GetFace(20);
  cFontImage* unused = face->GetGlyph(233, 0);
  cFontImage* used = face->GetGlyph(234, 0);
  used->AddUse();
  cFontImage* ascii = face->GetGlyph('A', 0);
  const uint32_t firstSerial = unused->GetSerial();
  const uint32_t heightBefore = face->GetPage(0)->GetHeight();
  // A row of 1024 pixels fills with these, and the next row needs a taller page.
  for (uint32_t style : {0u, cFontImage::kStyleBold})
    for (uint32_t code = 33; code < 127; ++code) face->GetGlyph(code, style);
  ASSERT_GT(face->GetPage(0)->GetHeight(), heightBefore);
  EXPECT_EQ(face->GetPageCount(), 1u);
  EXPECT_EQ(face->GetGlyph('A', 0), ascii);
  EXPECT_EQ(face->GetGlyph(234, 0), used);
  EXPECT_EQ(used->GetImage()->GetParent(), face->GetPage(0));
  // The dropped glyph is rendered again when asked for: a newer record.
  EXPECT_GT(face->GetGlyph(233, 0)->GetSerial(), firstSerial + 180);
  // The kept glyphs were re-packed in creation order from the page's top-left.
  EXPECT_EQ(used->GetPageX(), 1u);
  EXPECT_EQ(used->GetPageY(), 1u);
  used->Release();
}

TEST_F(Fonts, FullPagesStartNewPages) {
  cFontFace* face = Font()->GetFace(200);
  std::vector<cFontImage*> shown;
  for (uint32_t style : {0u, cFontImage::kStyleBold}) {
    for (uint32_t code = 33; code < 0x250 && face->GetPageCount() == 1; ++code) {
      if (cFontImage* glyph = face->GetGlyph(code, style)) {
        glyph->AddUse();
        shown.push_back(glyph);
      }
    }
  }
  ASSERT_EQ(face->GetPageCount(), 2u);
  EXPECT_EQ(shown.back()->GetImage()->GetParent(), face->GetPage(1));
  EXPECT_EQ(shown.front()->GetImage()->GetParent(), face->GetPage(0));
  EXPECT_LE(face->GetPage(0)->GetHeight(), 2048u);
  for (cFontImage* glyph : shown) glyph->Release();
}

// Releasing glyphs lets the re-pack pull tall glyphs into rows of short ones: the rows then need
// more height than the page was to grow by, and every glyph must still lie on its page.
TEST_F(Fonts, ARePackThatPullsTallGlyphsIntoShortRowsKeepsEveryGlyphOnItsPage) {
  struct Size {
    uint32_t code, style, width;
  };
  std::vector<cFontImage*> held;
  auto hold = [&](cFontImage* glyph) {
    glyph->AddUse();
    held.push_back(glyph);
    return glyph;
  };
  // Tall and short glyphs beyond ASCII, measured on a face of their own that holds them.
  cFontFace* measure = Font()->GetFace(200);
  std::vector<Size> talls, shorts;
  const std::pair<uint32_t, uint32_t> ranges[] = {{0xC0, 0x180}, {0x2B0, 0x370}, {0x2000, 0x2070}, {0x2500, 0x2600}};
  for (uint32_t style : {0u, cFontImage::kStyleBold}) {
    for (const auto& [from, to] : ranges) {
      for (uint32_t code = from; code < to; ++code) {
        cFontImage* glyph = measure->GetGlyph(code, style);
        if (!glyph) continue;
        const uint32_t w = glyph->GetWidth(), h = glyph->GetHeight();
        if (h >= 100 && h <= 125) talls.push_back({code, style, w});
        else if (h <= 40) shorts.push_back({code, style, w});
        else continue;
        hold(glyph);
      }
    }
  }
  // The widest short glyphs start the short rows and are released.
  std::sort(shorts.begin(), shorts.end(), [](const Size& a, const Size& b) { return a.width < b.width; });
  ASSERT_GT(shorts.size(), 4u);
  const std::vector<Size> starts(shorts.end() - 4, shorts.end());
  shorts.resize(shorts.size() - 4);

  // Four pairs of rows: a short row, then a tall row whose first glyph would fit the short row
  // but for its released start, filled with tall glyphs and topped up with short ones.
  cFontFace* face = Font()->GetFace(200);
  const uint32_t P = face->GetPageSize();
  std::vector<cFontImage*> released;
  size_t nextShort = 0;
  uint32_t x = 0;
  auto place = [&](const Size& size) {
    if (x + size.width + 2 > P) x = 0;
    x += size.width + 2;
    return hold(face->GetGlyph(size.code, size.style));
  };
  auto topUp = [&] {
    while (nextShort < shorts.size() && x + shorts[nextShort].width + 2 <= P) place(shorts[nextShort++]);
  };
  for (const Size& start : starts) {
    released.push_back(place(start));
    topUp();
    const uint32_t left = P - x;
    auto first = std::find_if(talls.begin(), talls.end(),
                              [&](const Size& t) { return t.width + 2 > left && t.width <= left + start.width; });
    ASSERT_NE(first, talls.end());
    place(*first);
    talls.erase(first);
    for (; !talls.empty() && x + talls.back().width + 2 <= P; talls.pop_back()) place(talls.back());
    topUp();
  }
  released.push_back(held.back());
  ASSERT_LT(nextShort, shorts.size());
  ASSERT_EQ(face->GetPageCount(), 1u);
  for (cFontImage* glyph : released) {
    glyph->Release();
    held.erase(std::find(held.begin(), held.end(), glyph));
  }
  // The next row needs a taller page: the re-pack drops the five and lays out the rest.
  hold(face->GetGlyph(shorts[nextShort].code, shorts[nextShort].style));
  for (cFontImage* glyph : held) {
    const cImage* page = glyph->GetImage()->GetParent();
    ASSERT_NE(page, nullptr);
    EXPECT_LE(glyph->GetPageX() + glyph->GetWidth(), page->GetWidth()) << glyph->GetCode();
    EXPECT_LE(glyph->GetPageY() + glyph->GetHeight(), page->GetHeight()) << glyph->GetCode();
  }
  for (cFontImage* glyph : held) glyph->Release();
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Fonts, ReleasingTooOftenWarnsAtTheReleaseBelowZero) {
  cFontFace* face = Font()->GetFace(12);
  face->AddUse();
  face->Release();
  EXPECT_EQ(TakeReports(), "");
  face->Release();
  EXPECT_EQ(TakeReports(), "Released font too many times\n");
  cFontImage* glyph = face->GetGlyph('a', 0);
  glyph->Release();
  EXPECT_EQ(TakeReports(), "Released font image too many times\n");
  face->AddUse();
  glyph->AddUse();
}

TEST_F(Fonts, FacesOutOfUseGoAfterMissesWeightedBySize) {
  cFont* font = Font();
  cFontFace* small = font->GetFace(8);
  font->GetFace(80);
  // One miss each: the 80-pixel face is past its limit at the next miss, the 8-pixel one after ten.
  font->GetFace(9);
  EXPECT_EQ(font->GetFaceCount(), 3u);
  font->GetFace(10);
  EXPECT_EQ(font->GetFaceCount(), 3u);  // the 80-pixel face went, the 10-pixel one came
  EXPECT_EQ(font->GetFace(8), small);
  font->GetFace(80);
  EXPECT_EQ(font->GetFaceCount(), 4u);  // made again
}

TEST_F(Fonts, FontsAreFoundInTheMediaFolderThenAmongTheInstalledFonts) {
  WriteRead("mine.ttf", Read("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
  EXPECT_TRUE(Font("mine.ttf")->HasData());
  cFont* installed = Font("DejaVu Sans Mono.ttf");
  EXPECT_TRUE(installed->HasData());
  EXPECT_EQ(installed->GetDataSize(), 343140u);
  EXPECT_TRUE(cFont::GetSystemFontExists("DejaVu Sans"));
  EXPECT_FALSE(cFont::GetSystemFontExists("DejaVu"));
  EXPECT_EQ(TakeReports(), "");

  EXPECT_FALSE(Font("Nowhere.ttf")->HasData());
  EXPECT_EQ(TakeReports(),
            "Failed to load font Nowhere.ttf, could not find it in the media folder nor in the system fonts\n");
}

TEST_F(Fonts, AFileThatIsNoFontMakesNoFace) {
  WriteRead("text.ttf", std::string(4096, 'x'));
  cFont* font = Font("text.ttf");
  ASSERT_TRUE(font->HasData());
  EXPECT_EQ(font->GetFace(20), nullptr);
  EXPECT_EQ(TakeReports(), "Failed to create new default font, error: 2\n");
}

TEST_F(Fonts, TheDefaultFontIsBuiltIn) {
  cFont* font = cFont::GetDefaultFont();
  EXPECT_EQ(cFont::GetDefaultFont(), font);
  EXPECT_EQ(font->GetDataSize(), 759720u);
  cFontFace* face = font->GetFace(16);
  ASSERT_NE(face, nullptr);
  EXPECT_NE(face->GetGlyph(0x20AC, 0), nullptr);
}

}  // namespace
