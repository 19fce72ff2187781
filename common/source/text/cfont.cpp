// cFont: a font file read into memory, the built-in default font, and the faces made from it.
#include "text/cfont.h"

#include <zlib.h>

#include <cstdlib>

#include "core/apperrors.h"
#include "files/cfile.h"
#include "text/ctext.h"
#include "zyr.h"

namespace zyr {

extern const uint8_t kDefaultFontPacked[];
extern const uint32_t kDefaultFontPackedSize;
extern const uint32_t kDefaultFontSize;

cFont* cFont::s_pFirst = nullptr;
cFont* cFont::s_pDefault = nullptr;

// Tries the path as given first and asks the platform for an installed font of that name only when
// no such file exists. A constructor cannot return failure, so a font that did not load is
// recognised by HasData() being false.
cFont::cFont(const char* path) {
  if (!path) path = "";
  if (cFile::Exists(path)) {
    ReadFile(path);
    return;
  }
  ZYRString systemPath;
  if (!PlatformGetSystemFontPath(path, systemPath)) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load font %s, could not find it in the media folder nor in the system fonts", path);
    return;
  }
  m_sFileName.SetStr("raw:");
  m_sFileName.Append(systemPath);
  if (!cFile::Exists(m_sFileName.GetStr())) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load font %s from the system fonts", path);
    return;
  }
  ReadFile(m_sFileName.GetStr());
}

void cFont::ReadFile(const char* path) {
  cFile file;
  if (!file.OpenToRead(path)) return;
  const uint32_t size = file.GetSize();
  uint8_t* data = size ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
  if (!data || file.ReadData(reinterpret_cast<char*>(data), size) != int(size)) {
    std::free(data);
    return;
  }
  file.Close();
  // The constructor may have passed this string's own text as path, so path must not be used from
  // here on.
  m_sFileName.SetStr("");
  LinkData(data, size);
}

// Takes ownership of data, which must come from malloc because the destructor releases it with
// std::free.
void cFont::LinkData(uint8_t* data, uint32_t size) {
  m_pData = data;
  m_iDataSize = size;
  m_pNext = s_pFirst;
  if (s_pFirst) s_pFirst->m_pPrev = this;
  s_pFirst = this;
}

cFont::~cFont() {
  // Texts on one of these faces go back to the default font first, so none is left showing a
  // glyph of a deleted face; the deletion is still reported.
  for (cFontFace* face = m_faces.GetFirst(); face; face = m_faces.GetNext()) {
    if (face->GetUseCount() > 0) Error("Deleted font whilst it is still in use, this could cause a crash");
  }
  cText::FontDeleted(this);
  // Faces go before m_pData is freed: FreeType does not copy the buffer of a memory face and needs
  // it until FT_Done_Face.
  for (cFontFace* face = m_faces.GetFirst(); face; face = m_faces.GetNext()) delete face;
  m_faces.ClearAll();
  // Only LinkData sets these fields and enters the font in the list, so a font that failed to load
  // has nothing to unlink.
  if (m_iDataSize || m_pData) {
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    else if (s_pFirst == this) s_pFirst = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  }
  std::free(m_pData);
}

cFont* cFont::GetDefaultFont() {
  if (s_pDefault) return s_pDefault;
  cFont* font = new cFont;
  uint8_t* data = static_cast<uint8_t*>(std::malloc(kDefaultFontSize));
  // For uncompress this is the buffer's capacity going in and the number of bytes written coming
  // out.
  uLongf length = kDefaultFontSize;
  const int result = uncompress(data, &length, kDefaultFontPacked, kDefaultFontPackedSize);
  if (result != Z_OK) ReportMessage("Error", __FILE__, __LINE__, "Failed to uncompress font: %d", result);
  font->LinkData(data, uint32_t(length));
  s_pDefault = font;
  return font;
}

void cFont::DeleteDefaultFont() {
  cFont* font = s_pDefault;
  // Cleared before the delete, so that a GetDefaultFont call made during the destructor cannot
  // return the dying font.
  s_pDefault = nullptr;
  delete font;
}

bool cFont::GetSystemFontExists(const char* name) {
  ZYRString path;
  return PlatformGetSystemFontPath(name, path);
}

// The face comes back without a use added. The caller must call AddUse, or a later request for a
// missing size may delete it.
cFontFace* cFont::GetFace(int pixelSize) {
  const int size = pixelSize < cFontFace::kMinPixelSize   ? cFontFace::kMinPixelSize
                   : pixelSize > cFontFace::kMaxPixelSize ? cFontFace::kMaxPixelSize
                                                          : pixelSize;
  if (cFontFace* face = m_faces.GetItem(uint32_t(size))) {
    face->m_iMissCount = 0;
    return face;
  }
  // Faces out of use go after a number of misses that falls as their size grows.
  for (cFontFace* face = m_faces.GetFirst(); face; face = m_faces.GetNext()) {
    if (face->m_iUseCount > 0) continue;
    // A face of size 20 survives four misses (3 * 20 = 60) and goes on the fifth (4 * 20 = 80);
    // one of size 100 goes on the second.
    if (face->m_iMissCount * face->m_iPixelSize <= 75) {
      ++face->m_iMissCount;
    } else {
      // The face is registered under its clamped size, which SetSize also stored in m_iPixelSize,
      // so the two must stay equal.
      m_faces.RemoveItem(uint32_t(face->m_iPixelSize));
      delete face;
    }
  }
  cFontFace* face = new cFontFace(this);
  if (!face->Open()) {
    delete face;
    return nullptr;
  }
  // Must follow a successful Open, because SetSize reads the FreeType face.
  face->SetSize(size);
  m_faces.AddItem(face, uint32_t(size));
  return face;
}

}  // namespace zyr
