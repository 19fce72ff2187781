// Sub-images: rectangles of a root texture made from named definitions (a sub-image list or a
// text atlas beside the image file, or a glyph table), pixel or UV rectangles, and glyph grids.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/apperrors.h"
#include "files/cfile.h"
#include "images/cimage.h"
#include "zyr.h"

namespace zyr {
namespace {

// Longest name and number the definition formats hold; longer ones make the line or region skipped.
constexpr size_t kMaxNameBytes = 1023;
constexpr size_t kMaxNumberChars = 29;

// The lines of a text held in memory; a line ends at "\n", the last one also at the end.
class TextLines {
 public:
  // Keeps pointers into the caller's text and copies nothing, so the text must outlive this object
  // and the lines that Next returns. No terminator is needed.
  TextLines(const char* text, size_t size) : m_pos(text), m_end(text + size) {}
  bool Next(std::string_view& line) {
    if (m_pos >= m_end) return false;
    const char* stop = static_cast<const char*>(std::memchr(m_pos, '\n', size_t(m_end - m_pos)));
    if (!stop) stop = m_end;
    line = std::string_view(m_pos, size_t(stop - m_pos));
    m_pos = stop < m_end ? stop + 1 : m_end;
    return true;
  }
  bool AtEnd() const { return m_pos >= m_end; }
  // True when only blank lines are left.
  bool OnlyBlankLeft() const {
    for (const char* p = m_pos; p < m_end; ++p)
      if (!std::strchr(" \t\r\n", *p)) return false;
    return true;
  }

 private:
  const char* m_pos;
  const char* m_end;
};

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool ParseNumber(std::string_view text, float& value) {
  if (text.size() > kMaxNumberChars) return false;
  ZYRString number;
  number.SetStrN(text.data(), uint32_t(text.size()));
  value = number.ToFloat();
  return true;
}

// The whole file in memory, or null when it cannot be read.
std::unique_ptr<char[]> ReadWhole(const char* path, size_t& size) {
  cFile file;
  if (!file.OpenToRead(path)) return nullptr;
  size = file.GetSize();
  std::unique_ptr<char[]> text(new char[size + 1]);
  const int got = file.ReadData(text.get(), uint32_t(size));
  // A failed or empty read becomes size 0 with a non-null buffer, so the caller sees a text
  // without lines. A short read keeps just the bytes that arrived.
  size = got > 0 ? size_t(got) : 0;
  return text;
}

// "x, y" after a label: the first number between the first ":" and the first ",", the second the
// rest of the line.
bool ParsePair(std::string_view line, float& first, float& second) {
  // For "xy: 2, 4" the colon is at 2 and the comma at 5, so the two pieces are " 2" and " 4",
  // trimmed to 2 and 4. A comma ahead of the colon fails the pair.
  const size_t colon = line.find(':');
  const size_t comma = line.find(',');
  if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon) return false;
  return ParseNumber(Trim(line.substr(colon + 1, comma - colon - 1)), first) &&
         ParseNumber(Trim(line.substr(comma + 1)), second);
}

// A size below a pixel, or one that is not a number, names no rectangle: its line is skipped.
bool SizeUsable(float width, float height) { return width >= 1 && height >= 1; }

void ReportAtlasError(const char* format, const char* path) {
  ZYRString text;
  text.Format(format, path);
  Message(text.GetStr());
  Error(text.GetStr());
}

}  // namespace

void cImage::FreeSubImageDefs() {
  while (cSubImageDef* def = m_pSubImageDefs) {
    m_pSubImageDefs = def->next;
    delete def;
  }
}

// Turns a rectangle in file pixels into one in loaded pixels and keeps it inside the image. With a
// load scale of 0.5 and a total width of 256, x 400 and width 200 become 200 and 100, and the
// width is then cut to 56 because 300 passes the edge. A start past the edge ends with size 0.
void cImage::AddSubImageDef(const char* name, float x, float y, float width, float height) {
  const float s = m_fLoadScale;
  const float totalWidth = float(GetTotalWidth());
  const float totalHeight = float(GetTotalHeight());
  cSubImageDef* def = new cSubImageDef;
  def->name.SetStr(name);
  def->x = std::min(totalWidth, std::max(0.0f, s * x));
  def->y = std::min(totalHeight, std::max(0.0f, s * y));
  def->width = s * width;
  if (def->x + def->width > totalWidth) def->width = totalWidth - def->x;
  def->height = s * height;
  if (def->y + def->height > totalHeight) def->height = totalHeight - def->y;
  // Goes in at the head, so when a name occurs twice LoadSubImage finds the definition read last.
  def->next = m_pSubImageDefs;
  m_pSubImageDefs = def;
}

// True also for an atlas that ReadSubImageFile refused: a definition file was found, and regions
// added before the refusal stay in the list.
bool cImage::ReadSubImageFiles(const char* file) {
  return ReadSubImageFile(file, [this](const char* name, float x, float y, float width, float height) {
           AddSubImageDef(name, x, y, width, height);
         }) != kSubImagesNone;
}

namespace {

// Lines name:x:y:width:height; any other line is skipped.
void ReadSubImageList(const char* path, const SubImageVisitor& add) {
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadWhole(path, size);
  if (!text) return;
  TextLines lines(text.get(), size);
  for (std::string_view line; lines.Next(line);) {
    // Room for a fifth colon lets a line with too many be told from one with exactly four. In
    // "tree:10:20:64:32" the colons are at 4, 7, 10 and 13, so the name is tree and the last field
    // starts at 14.
    size_t colons[5];
    size_t count = 0;
    for (size_t i = 0; i < line.size() && count < 5; ++i)
      if (line[i] == ':') colons[count++] = i;
    if (count != 4) continue;
    const std::string_view name = line.substr(0, colons[0]);
    std::string_view last = line.substr(colons[3] + 1);
    if (const size_t cr = last.rfind('\r'); cr != std::string_view::npos) last = last.substr(0, cr);
    float x, y, width, height;
    if (name.size() > kMaxNameBytes || !ParseNumber(line.substr(colons[0] + 1, colons[1] - colons[0] - 1), x) ||
        !ParseNumber(line.substr(colons[1] + 1, colons[2] - colons[1] - 1), y) ||
        !ParseNumber(line.substr(colons[2] + 1, colons[3] - colons[2] - 1), width) || !ParseNumber(last, height) ||
        !SizeUsable(width, height))
      continue;
    add(std::string(name).c_str(), x, y, width, height);
  }
}

// A one-page text atlas: a header ending in its "repeat: " line, then seven lines a region.
// False when the header is not recognised (reported).
bool ReadAtlas(const char* path, const SubImageVisitor& add) {
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadWhole(path, size);
  if (!text) return true;
  TextLines lines(text.get(), size);
  std::string_view line;
  bool header = false;
  for (int read = 1; lines.Next(line); ++read) {
    // The label counts from the fifth line on; the same text earlier is passed over. Nothing after
    // it means no regions, and that is refused like a missing header.
    if (read >= 5 && line.substr(0, 8) == "repeat: ") {
      header = !lines.AtEnd();
      break;
    }
  }
  if (!header) {
    ReportAtlasError("Unrecognised .atlas file format: %s", path);
    return false;
  }

  while (lines.Next(line)) {
    const std::string_view name = Trim(line);
    if (name.empty()) {
      // A blank line where a name is due is fine at the end of the file, but with more text after
      // it the atlas is taken to have another page. Regions above it have already gone to add by
      // then.
      if (lines.OnlyBlankLeft()) return true;
      ReportAtlasError("ZYR does not support multiple textures inside a single .atlas file: %s", path);
      return false;
    }
    float x, y, width, height;
    std::string_view position, size;
    // After the name comes one ignored line, then position and size. The name is a view into the
    // text buffer, so reusing line does not change it.
    if (!lines.Next(line) || !lines.Next(position) || !ParsePair(position, x, y)) continue;
    if (!lines.Next(size) || !ParsePair(size, width, height)) continue;
    // The three remaining lines are consumed before the region is judged, so one skipped for its
    // name or size still leaves the reader at the next name.
    for (int skip = 0; skip < 3; ++skip) lines.Next(line);
    if (name.size() > kMaxNameBytes || !SizeUsable(width, height)) continue;
    add(std::string(name).c_str(), x, y, width, height);
  }
  return true;
}

}  // namespace

// Picks the definition file from the image path up to its last dot: tiles.png looks for "tiles
// subimages.txt", then tiles.atlas. The list wins when both exist, and it counts as read even when
// no line in it was usable.
int ReadSubImageFile(const char* file, const SubImageVisitor& add) {
  ZYRString base(file);
  if (base.Find('.') >= 0) base.TruncAtLast('.');
  ZYRString list(base);
  list.Append(" subimages.txt");
  if (cFile::Exists(list.GetStr())) {
    ReadSubImageList(list.GetStr(), add);
    return kSubImagesRead;
  }
  ZYRString atlas(base);
  atlas.Append(".atlas");
  if (!cFile::Exists(atlas.GetStr())) return kSubImagesNone;
  return ReadAtlas(atlas.GetStr(), add) ? kSubImagesRead : kSubImagesRefused;
}

bool cImage::LoadSubImage(cImage* parent, const char* name, bool quiet) {
  if (!parent) return false;
  // Only the loud form refuses a sub-image as parent; BuildGlyphs calls quietly, so a font that is
  // itself a sub-image gets past this check.
  if (parent->m_pParent && !quiet) {
    Error("Error loading sub image - Cannot load sub images from other sub images ");
    return false;
  }
  const cSubImageDef* def = parent->m_pSubImageDefs;
  while (def && def->name.CompareTo(name) != 0) def = def->next;
  if (!def) {
    if (!quiet) ReportMessage("Error", __FILE__, __LINE__, "Error loading sub image - Parent image does not contain sub image %s", name);
    return false;
  }
  const float totalWidth = float(parent->GetTotalWidth());
  const float totalHeight = float(parent->GetTotalHeight());
  // Pixels become fractions of the total size, shifted by the parent's own minimum. With a total
  // width of 256 and a minimum of 0, x 64 and width 32 give U from 0.25 to 0.375.
  SetRect(def->x / totalWidth + parent->m_fUMin, def->y / totalHeight + parent->m_fVMin,
          (def->x + def->width) / totalWidth + parent->m_fUMin, (def->y + def->height) / totalHeight + parent->m_fVMin);
  m_iFlags |= kImageFlagUVBounds;
  m_pParent = parent;
  m_iTextureWidth = m_iWidth = uint32_t(def->width);
  m_iTextureHeight = m_iHeight = uint32_t(def->height);
  m_sName.SetStr(def->name);
  if (!m_bGlyphImage) {
    m_pNextSubImage = parent->m_pSubImages;
    parent->m_pSubImages = this;
  }
  return true;
}

void cImage::SetAsSubImage(cImage* parent, float x, float y, float width, float height) {
  const float totalWidth = float(parent->GetTotalWidth());
  const float totalHeight = float(parent->GetTotalHeight());
  SetAsSubImageUV(parent, uint32_t(width), uint32_t(height), x / totalWidth + parent->m_fUMin,
                  y / totalHeight + parent->m_fVMin, (x + width) / totalWidth + parent->m_fUMin,
                  (y + height) / totalHeight + parent->m_fVMin);
}

void cImage::SetAsSubImageUV(cImage* parent, uint32_t width, uint32_t height, float uMin, float vMin, float uMax,
                             float vMax) {
  SetRect(uMin, vMin, uMax, vMax);
  m_iFlags |= kImageFlagUVBounds;
  m_pParent = parent;
  m_iTextureWidth = m_iWidth = width;
  m_iTextureHeight = m_iHeight = height;
}

// Built on the first call and then reused while m_pGlyphs is set. Codes start at 32, so character
// code 65 is entry 33, which in the grid is column 1, row 2.
cImage** cImage::GetFontImages() {
  if (!m_pGlyphs) m_pGlyphs = BuildGlyphs(kGlyphCount, 6, 32, "Fixed Width Letter");
  return m_pGlyphs;
}

cImage** cImage::GetExtendedFontImages() {
  if (!m_pExtendedGlyphs) m_pExtendedGlyphs = BuildGlyphs(kExtendedGlyphCount, 8, 128, "Fixed Width LetterExt");
  return m_pExtendedGlyphs;
}

// A grid of 16 columns, or the definitions named by character code when there are any.
cImage** cImage::BuildGlyphs(uint32_t count, uint32_t rows, uint32_t firstCode, const char* gridName) {
  // Zeroed, so a code without a definition leaves a null entry that users of the array must
  // expect.
  cImage** glyphs = new cImage*[count]();
  const uint32_t cellWidth = m_iWidth / 16;
  const uint32_t cellHeight = m_iHeight / rows;
  const float totalWidth = float(GetTotalWidth());
  const float totalHeight = float(GetTotalHeight());
  for (uint32_t i = 0; i < count; ++i) {
    cImage* glyph = new cImage;
    // Must be set before LoadSubImage, which reads it to decide whether to link the new image into
    // this one's list of sub-images.
    glyph->m_bGlyphImage = true;
    if (m_pSubImageDefs) {
      char code[8];
      std::snprintf(code, sizeof code, "%u", firstCode + i);
      if (!glyph->LoadSubImage(this, code, true)) {
        delete glyph;
        continue;
      }
    } else {
      const uint32_t column = i % 16, row = i / 16;
      glyph->SetAsSubImageUV(this, cellWidth, cellHeight, float(column * cellWidth) / totalWidth + m_fUMin,
                             float(row * cellHeight) / totalHeight + m_fVMin,
                             float((column + 1) * cellWidth) / totalWidth + m_fUMin,
                             float((row + 1) * cellHeight) / totalHeight + m_fVMin);
      glyph->m_sName.SetStr(gridName);
    }
    glyphs[i] = glyph;
  }
  return glyphs;
}

}  // namespace zyr
