// Loading images from files and from the built-in pictures, with the missing-image fallback and
// the sub-image definitions that lie beside the file.
#include <cstring>

#include "core/apperrors.h"
#include "images/builtinimages.h"
#include "files/cfile.h"
#include "images/cimage.h"
#include "files/filepaths.h"
#include "images/imagecodecs.h"
#include "zyr.h"

namespace zyr {
namespace {

// The text from the last "." lower-cased, "" when there is none.
void LowerExtension(const char* file, ZYRString& extension) {
  // The search runs over the whole path, so "a.b/c" gives ".b/c", which matches none of the
  // formats compared below.
  const char* dot = std::strrchr(file, '.');
  extension.SetStr(dot ? dot : "");
  extension.Lower();
}

}  // namespace

// The path is resolved first, then decoded whole. The three outputs are written only on success,
// so a caller that starts with a null pointer may delete[] it either way. On success the caller
// owns the pixels.
bool PlatformLoadImage(const char* file, uint8_t** pixels, uint32_t* width, uint32_t* height) {
  ZYRString path(file);
  if (!GetRealPath(path)) {
    ReportMessage("Error", __FILE__, __LINE__, "Could not find image: %s", file);
    return false;
  }
  ZYRString extension;
  LowerExtension(file, extension);
  uint8_t* decoded = nullptr;
  uint32_t w = 0, h = 0;
  bool hasAlpha = false;
  // The extension alone picks the decoder: whatever is not ".png", a missing extension included,
  // goes to the JPEG one.
  const bool ok = extension.CompareTo(".png") == 0 ? LoadPNGFromFile(path.GetStr(), &w, &h, &hasAlpha, &decoded)
                                                   : LoadJPEGFromFile(path.GetStr(), &w, &h, &hasAlpha, &decoded);
  if (!ok) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load image: %s", file);
    return false;
  }
  *width = w;
  *height = h;
  *pixels = decoded;
  return true;
}

bool cImage::Load(const ZYRString& file, bool blackToTransparent) { return Load(file.GetStr(), blackToTransparent); }

// Three sources are tried in turn: a built-in picture of that name, which wins over a file, then
// the file, then "Missing.png". A true result therefore means that there is a picture, not that
// the file was found.
bool cImage::Load(const char* file, bool blackToTransparent) {
  if (!file) file = "";
  FreeFrames();  // a reload is no longer the animation it was
  if (const BuiltInImage* builtIn = FindBuiltInImage(file))
    return LoadBuiltIn(builtIn->png, builtIn->size, builtIn->glyphs);
  if (LoadFile(file, blackToTransparent)) return true;
  const BuiltInImage& missing = GetBuiltInImage("Missing.png");
  return LoadBuiltIn(missing.png, missing.size, nullptr);
}

bool cImage::LoadFile(const char* file, bool blackToTransparent) {
  FreeFrames();
  m_sName.SetStr(file);
  m_sName.Replace('\\', '/');
  m_pParent = nullptr;
  ZYRString extension;
  LowerExtension(m_sName.GetStr(), extension);

  uint8_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  const bool gif = extension.CompareTo(".gif") == 0;
  const bool ok = gif ? LoadGIF(m_sName.GetStr(), &pixels, &width, &height)
                      : PlatformLoadImage(m_sName.GetStr(), &pixels, &width, &height);
  if (!ok) {
    // Still null when PlatformLoadImage failed, which delete[] accepts.
    delete[] pixels;
    return false;
  }
  // Only exact black is cleared: (0,0,0) gets alpha 0, while (1,0,0) keeps the alpha it had.
  if (blackToTransparent) {
    for (size_t i = 0, count = size_t(width) * height; i < count; ++i) {
      uint8_t* p = pixels + i * 4;
      if (!p[0] && !p[1] && !p[2]) p[3] = 0;
    }
  }
  LoadFromData(width, height, pixels, 0);
  delete[] pixels;

  // The old definitions go only once the new pixels are in, so a failed load leaves them. The
  // glyph tables serve when no definitions could be read, and the names must match exactly:
  // "fonts/Arial.png" gets none.
  FreeSubImageDefs();
  if (!ReadSubImageFiles(m_sName.GetStr())) {
    const char* name = m_sName.GetStr();
    if (!std::strcmp(name, "Arial.png") || !std::strcmp(name, "/Arial.png")) AddGlyphDefs(GetProportionalGlyphs());
    else if (!std::strcmp(name, "Avenir.png") || !std::strcmp(name, "/Avenir.png")) AddGlyphDefs(GetRoundGlyphs());
  }
  return true;
}

// A picture that fails to decode is replaced by "Missing.png" through one further call. The name
// is not set here, so after a failed LoadFile the image still carries the name asked for.
bool cImage::LoadBuiltIn(const uint8_t* png, uint32_t size, const GlyphTable* glyphs) {
  m_pParent = nullptr;
  uint8_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  bool hasAlpha = false;
  if (!LoadPNGFromMemory(png, size, &width, &height, &hasAlpha, &pixels)) {
    const BuiltInImage& missing = GetBuiltInImage("Missing.png");
    // Without this test a "Missing.png" that cannot be decoded would make the method call itself
    // without end.
    if (png == missing.png) return false;
    return LoadBuiltIn(missing.png, missing.size, nullptr);
  }
  LoadFromData(width, height, pixels, 0);
  delete[] pixels;
  FreeSubImageDefs();
  if (glyphs) AddGlyphDefs(*glyphs);
  return true;
}

// Each row is a character code followed by x, y, width and height. The definition is named by the
// code in decimal, so 65 becomes "65"; twelve bytes hold the ten digits of the largest code and
// the terminator.
void cImage::AddGlyphDefs(const GlyphTable& glyphs) {
  for (const uint32_t* row : glyphs) {
    char code[12];
    std::snprintf(code, sizeof code, "%u", row[0]);
    AddSubImageDef(code, float(row[1]), float(row[2]), float(row[3]), float(row[4]));
  }
}

// Reads the size without loading an image and packs it as width in the high 16 bits and height in
// the low 16: 640x480 gives 640 * 65536 + 480 = 41943520. Zero means failure. Unlike
// PlatformLoadImage, an unknown extension is refused here and not tried as JPEG.
uint32_t cImage::GetImageSizeFromFile(const char* file) {
  ZYRString path(file);
  if (!GetRealPath(path)) {
    ReportMessage("Error", __FILE__, __LINE__, "Could not find image: %s", file);
    return 0;
  }
  ZYRString extension;
  LowerExtension(file, extension);
  uint32_t width = 0, height = 0;
  bool ok;
  if (extension.CompareTo(".png") == 0) ok = GetPNGSize(path.GetStr(), &width, &height);
  else if (extension.CompareTo(".jpg") == 0 || extension.CompareTo(".jpeg") == 0)
    ok = GetJPEGSize(path.GetStr(), &width, &height);
  else if (extension.CompareTo(".gif") == 0) ok = GetGIFSize(file, &width, &height);
  else {
    Error("Unsupported image format, only PNG, JPG, and GIF are allowed");
    return 0;
  }
  if (!ok) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load image file: %s", path.GetStr());
    return 0;
  }
  // The mask keeps a height above 65535 from spilling into the width.
  return width * 65536 + (height & 0xFFFF);
}

}  // namespace zyr
