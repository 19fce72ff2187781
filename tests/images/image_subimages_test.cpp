// Sub-image definitions from a sub-image list or a one-page atlas beside the file: the list wins,
// rectangles are cut to the texture and scaled by the load scale, malformed and oversized lines
// and sizes below a pixel are skipped, the newest of equal names is found; glyph grids and their definitions.
#include "images_fixture.h"
#include "support/temp_folder.h"
#include "support/test_inputs.h"

namespace {

using imagetest::Images;
using imagetest::Shell;
using zyr::cImage;
using zyrtest::TempFolder;

struct Rect {
  float x, y, width, height;
  // Compares the floats exactly, which works because the expected values here are whole numbers or
  // halves.
  bool operator==(const Rect&) const = default;
};

// GoogleTest finds this overload through the type's namespace and uses it to print a Rect when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

// The definitions of an image by name, newest first.
std::string Names(const cImage& image) {
  // A space follows each name, the last one too, so expected lists end in a space and an empty
  // string means no definitions.
  std::string names;
  for (const zyr::cSubImageDef* def = image.GetSubImageDefs(); def; def = def->next)
    names += std::string(def->name.GetStr()) + " ";
  return names;
}

Rect Find(const cImage& image, const char* name) {
  // The list starts with the newest definition, so the first match is the newest of equal names.
  for (const zyr::cSubImageDef* def = image.GetSubImageDefs(); def; def = def->next)
    if (def->name.CompareTo(name) == 0) return {def->x, def->y, def->width, def->height};
  // Stands for not found; it cannot be mistaken for a definition, as sizes below one pixel are
  // skipped.
  return {-1, -1, -1, -1};
}

// The rock region ends its lines in \r\n and the ship region in \n, so both line endings are read
// from one file.
const char* const kAtlas =
    "\nsheet.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "ship\n  rotate: false\n  xy: 2, 4\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: -1\n"
    "rock\r\n  rotate: false\r\n  xy: 20, 30\r\n  size: 10, 12\r\n  orig: 10, 12\r\n  offset: 0, 0\r\n  index: -1\r\n";

class SubImages : public Images {
 protected:
  void SetUp() override {
    Images::SetUp();
    Shell("convert -size 64x64 xc:red '" + ReadPath("sheet.png") + "'");
  }
};

TEST_F(SubImages, TheListWinsOverTheAtlasAndTheNewestNameIsFound) {
  WriteRead("sheet subimages.txt", "ship:0:0:32:32\nship:32:0:32:32\r\n");
  WriteRead("sheet.atlas", kAtlas);
  cImage sheet("sheet.png");
  // No rock in the names shows that the atlas was not read at all, rather than merged with the
  // list.
  EXPECT_EQ(Names(sheet), "ship ship ");

  cImage ship;
  ASSERT_TRUE(ship.LoadSubImage(&sheet, "ship", false));
  // The newest ship starts at column 32 of 64, which gives 0.5, and ends at 64, which gives 1. The
  // first ship would give 0 and 0.5.
  EXPECT_FLOAT_EQ(ship.GetU1(), 0.5f);
  EXPECT_FLOAT_EQ(ship.GetU2(), 1.0f);
  EXPECT_EQ(ship.GetWidth(), 32u);
  EXPECT_STREQ(ship.GetName().GetStr(), "ship");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SubImages, ListLinesAreCutToTheTextureAndMalformedOnesSkipped) {
  const std::string longName(1024, 'n');
  WriteRead("sheet subimages.txt", "a:10:10:1000:20\nb:-5:0:10:10\nc:1:2:3:4:5\nd:1:2:3\n" + longName +
                                       ":1:1:1:1\ne:1:2:3:" + std::string(30, '4') + "\nf:1.5:2:3:4\n");
  cImage sheet("sheet.png");
  // Dropped are c with five numbers, d with three, the name of 1024 characters and e with its
  // 30-digit height.
  EXPECT_EQ(Names(sheet), "f b a ");
  // 10 + 1000 passes the right edge at 64, so 54 columns remain.
  EXPECT_EQ(Find(sheet, "a"), (Rect{10, 10, 54, 20}));
  // A negative position moves to 0 but the width stays 10; it is not shortened by the 5 columns
  // that lay outside.
  EXPECT_EQ(Find(sheet, "b"), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(Find(sheet, "f"), (Rect{1.5f, 2, 3, 4}));
}

// Sizes below a pixel or not numbers would become unsigned sizes out of range.
TEST_F(SubImages, SizesBelowOnePixelOrNotNumbersSkipTheirLineInBothFormats) {
  const std::string kept = "ok:1:1:1:1\n";
  WriteRead("sheet subimages.txt", kept + "w:0:0:-2:4\nh:0:0:4:0.5\nn:0:0:nan:4\ni:0:0:4:-inf\n");
  cImage list("sheet.png");
  EXPECT_EQ(Names(list), "ok ");
  // The list would win over the atlas written below, and the second half would then test the list
  // again.
  std::filesystem::remove(ReadFolder() / "sheet subimages.txt");

  // Only the repeat line matters here: the four lines before it may hold anything, and the regions
  // start right after it.
  std::string atlas = "1\n2\n3\n4\nrepeat: none\n";
  for (const char* size : {"-2, 4", "4, 0", "nan, 4", "1, 1"})
    atlas += std::string(size[0] == '1' ? "ok" : "bad") + "\n  rotate: false\n  xy: 0, 0\n  size: " + size +
             "\n  orig: 1, 1\n  offset: 0, 0\n  index: -1\n";
  WriteRead("sheet.atlas", atlas);
  cImage regions("sheet.png");
  EXPECT_EQ(Names(regions), "ok ");
  EXPECT_EQ(TakeReports(), "");
}

// A fuzzed list whose one line has an empty name and a negative width.
TEST_F(SubImages, TheNegativeWidthInputIsSkippedAndItsSubImageReportedMissing) {
  WriteRead("negative-size subimages.txt", TempFolder::Read(zyrtest::TestInput("negative-size subimages.txt")));
  // The list is found by the image's own name, so the sheet is copied to a name that matches it.
  std::filesystem::copy_file(ReadFolder() / "sheet.png", ReadFolder() / "negative-size.png");
  cImage sheet("negative-size.png");
  EXPECT_EQ(sheet.GetSubImageDefs(), nullptr);
  cImage part;
  EXPECT_FALSE(part.LoadSubImage(&sheet, "", false));
  EXPECT_EQ(TakeReports(), "Error loading sub image - Parent image does not contain sub image \n");
}

TEST_F(SubImages, AnOnePageAtlasGivesItsRegions) {
  // The names are newest first, so rock, the second region of the atlas, leads. In the case
  // without a comma the bad region stops at its xy line, and the next line is already read as a
  // new name.
  struct Case {
    const char* name;
    std::string text;
    std::string names;
    std::string reports;
  } cases[] = {
      {"two regions", kAtlas, "rock ship ", ""},
      {"ending in a blank line", std::string(kAtlas) + "\n", "rock ship ", ""},
      {"a second page", std::string(kAtlas) + "\nother.png\nsize: 8,8\n", "rock ship ",
       "ZYR does not support multiple textures inside a single .atlas file: sheet.atlas\n"},
      {"no repeat line", "\nsheet.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nship\n", "",
       "Unrecognised .atlas file format: sheet.atlas\n"},
      {"repeat as the last line", "a\nb\nc\nd\nrepeat: none", "", "Unrecognised .atlas file format: sheet.atlas\n"},
      {"a position without a comma",
       "1\n2\n3\n4\nrepeat: none\nbad\n  rotate: false\n  xy: 2 4\n"
       "good\n  rotate: false\n  xy: 1, 1\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n",
       "good ", ""},
      {"an overlong name", "1\n2\n3\n4\nrepeat: none\n" + std::string(1024, 'n') +
                               "\n  rotate: false\n  xy: 2, 4\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: -1\n",
       "", ""},
  };
  for (const Case& c : cases) {
    WriteRead("sheet.atlas", c.text);
    // Empties the sink so that the number of boxes below belongs to this case alone.
    sink_.Clear();
    cImage sheet("sheet.png");
    EXPECT_EQ(Names(sheet), c.names) << c.name;
    EXPECT_EQ(sink_.Boxes().size(), c.reports.empty() ? 0u : 1u) << c.name;
    EXPECT_EQ(TakeReports(), c.reports) << c.name;
  }
  WriteRead("sheet.atlas", kAtlas);
  cImage sheet("sheet.png");
  EXPECT_EQ(Find(sheet, "ship"), (Rect{2, 4, 16, 8}));
  EXPECT_EQ(Find(sheet, "rock"), (Rect{20, 30, 10, 12}));
}

TEST_F(SubImages, AShrunkUploadScalesEveryDefinition) {
  renderer->maxImageSize = 32;
  WriteRead("sheet subimages.txt", "a:10:20:30:40\n");
  cImage sheet("sheet.png");
  TakeReports();
  EXPECT_FLOAT_EQ(sheet.GetLoadScale(), 0.5f);
  // The texture shrinks from 64 to 32, so the values halve. The cut has to use the full size: 10 +
  // 30 = 40 fits in 64, but cut to 32 first the width would end as 11 instead of 15.
  EXPECT_EQ(Find(sheet, "a"), (Rect{5, 10, 15, 20}));
}

TEST_F(SubImages, LoadingFromASubImageOrAnAbsentNameFails) {
  WriteRead("sheet subimages.txt", "a:0:0:8:8\n");
  cImage sheet("sheet.png");
  cImage part;
  ASSERT_TRUE(part.LoadSubImage(&sheet, "a", false));
  cImage nested;
  EXPECT_FALSE(nested.LoadSubImage(&part, "a", false));
  EXPECT_FALSE(nested.LoadSubImage(&sheet, "b", false));
  // The same failure as the line before, but with true it stays silent, so only one report names
  // b.
  EXPECT_FALSE(nested.LoadSubImage(&sheet, "b", true));
  EXPECT_EQ(TakeReports(),
            "Error loading sub image - Cannot load sub images from other sub images \n"
            "Error loading sub image - Parent image does not contain sub image b\n");
}

TEST_F(SubImages, GlyphGridsAndGlyphDefinitions) {
  cImage font("ascii.png");
  cImage** glyphs = font.GetFontImages();
  EXPECT_EQ(font.GetFontImages(), glyphs);  // built once
  for (uint32_t i = 0; i < 96; ++i) {
    ASSERT_NE(glyphs[i], nullptr);
    EXPECT_EQ(glyphs[i]->GetWidth(), 10u);
    EXPECT_EQ(glyphs[i]->GetHeight(), 16u);
  }
  // The grid has 16 glyphs of 10x16 pixels in a row, so glyph 17 is column 1 of row 1 in a 160x96
  // texture.
  EXPECT_FLOAT_EQ(glyphs[17]->GetU1(), 10.0f / 160);
  EXPECT_FLOAT_EQ(glyphs[17]->GetV1(), 16.0f / 96);
  EXPECT_STREQ(glyphs[0]->GetName().GetStr(), "Fixed Width Letter");

  std::string list;
  for (int code = 32; code < 128; ++code)
    if (code != 65) list += std::to_string(code) + ":0:0:4:4\n";
  WriteRead("sheet subimages.txt", list);
  cImage sheet("sheet.png");
  cImage** named = sheet.GetFontImages();
  // Glyph i belongs to character code 32 + i, so the code 65 left out of the list leaves slot 33
  // null, without a report.
  EXPECT_EQ(named[33], nullptr);
  EXPECT_NE(named[32], nullptr);
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
