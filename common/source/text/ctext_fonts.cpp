// cText: font images, the defaults texts follow, TrueType fonts, and what happens when an image
// or a font a text uses is deleted.
#include <algorithm>

#include "text/cfont.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "sprites/spritevertex.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {
namespace {

// Keeps the built-in and default font images and switches texts between bitmap images and TrueType
// fonts. SetFontImage and SetFont each drop what the other had set, so a text does not hold a font
// image and a font together. Changing a default only replaces a pointer here; a text compares it
// with its own m_pFollowedDefault or m_pFollowedExtendedDefault in Draw or SetString and rebuilds
// then. The deletion handlers move texts and defaults off an image or font that is about to go.
cImage* builtInImage = nullptr;
cImage* builtInExtendedImage = nullptr;
cImage* defaultImage = nullptr;
cImage* defaultExtendedImage = nullptr;

}  // namespace

void cText::LoadBuiltInImages() {
  if (builtInImage) return;
  builtInImage = new cImage("ascii.png");
  builtInImage->SetWrapU(0);
  builtInImage->SetWrapV(0);
  builtInImage->GetFontImages();
  builtInExtendedImage = new cImage("asciiExt.png");
  builtInExtendedImage->SetWrapU(0);
  builtInExtendedImage->SetWrapV(0);
  builtInExtendedImage->GetExtendedFontImages();
  // A default that is already chosen is kept; the built-in image only fills an empty place.
  if (!defaultImage) defaultImage = builtInImage;
  if (!defaultExtendedImage) defaultExtendedImage = builtInExtendedImage;
}

void cText::ReleaseBuiltInImages() {
  cImage* basic = builtInImage;
  cImage* extended = builtInExtendedImage;
  // The pointers are cleared before the deletes, so a call to DefaultImageDeleted during them
  // returns at its first test and cannot restore a dying image.
  builtInImage = builtInExtendedImage = defaultImage = defaultExtendedImage = nullptr;
  delete basic;
  delete extended;
}

cImage* cText::GetDefaultFontImage() {
  LoadBuiltInImages();
  return defaultImage;
}

cImage* cText::GetDefaultExtendedFontImage() {
  LoadBuiltInImages();
  return defaultExtendedImage;
}

bool cText::IsDefaultFontImage(const cImage* image) {
  return image && (image == defaultImage || image == defaultExtendedImage);
}

// The default image is used without a null test, which relies on the constructor having called
// LoadBuiltInImages.
cImage** cText::BasicGlyphs() const { return m_pFontImage ? m_pFontGlyphs : defaultImage->GetFontImages(); }

cImage** cText::ExtendedGlyphs() const {
  return m_pExtendedImage ? m_pExtendedGlyphs : defaultExtendedImage->GetExtendedFontImages();
}

// A text with both images of its own follows nothing. With one of its own, a change of either
// default counts, which may cost a rebuild that alters nothing.
bool cText::FollowsChangedDefaults() const {
  return (!m_pFontImage || !m_pExtendedImage) &&
         (m_pFollowedDefault != defaultImage || m_pFollowedExtendedDefault != defaultExtendedImage);
}

// Has to run before the string is applied again, or SetString would see the same change and clear
// the characters a second time.
void cText::FollowDefaults() {
  m_pFollowedDefault = defaultImage;
  m_pFollowedExtendedDefault = defaultExtendedImage;
}

void cText::ClearGlyphs() {
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetFontImage(nullptr, 1);
}

void cText::SetShaderForKind(ZYRShader* shader) {
  m_pShader = shader;
  BuildSpriteVertexLayout(&m_layout, m_pShader);
}

void cText::SetFontImage(cImage* image) {
  if (m_pFont) {
    // The sprites let go of their glyphs before the face that owns them is released.
    ClearGlyphs();
    if (m_pFace) m_pFace->Release();
    m_pFace = nullptr;
    m_pFont = nullptr;
    SetSnapToPixels(false);
    SetShaderForKind(ZYRShader::g_pDefaultTexColor);
  }
  m_pFontGlyphs = nullptr;
  // Setting the same image again skips the registration, so the text is not added twice, but still
  // fetches the glyph table and rebuilds.
  if (image != m_pFontImage) {
    if (m_pFontImage) m_pFontImage->RemoveText(this);
    if (image) image->AddText(this);
  }
  m_pFontImage = image;
  if (image) m_pFontGlyphs = image->GetFontImages();
  Rebuild();
}

void cText::SetExtendedFontImage(cImage* image) {
  m_pExtendedGlyphs = nullptr;
  if (image != m_pExtendedImage) {
    if (m_pExtendedImage) m_pExtendedImage->RemoveText(this);
    if (image) image->AddText(this);
  }
  m_pExtendedImage = image;
  if (image) m_pExtendedGlyphs = image->GetExtendedFontImages();
  Rebuild();
}

void cText::SetFont(cFont* font) {
  if (!font) font = cFont::GetDefaultFont();
  if (m_pFontImage) {
    m_pFontImage->RemoveText(this);
    m_pFontImage = nullptr;
    m_pFontGlyphs = nullptr;
  }
  // The face and its use count stay as they are when the font does not change.
  if (font == m_pFont) return;
  if (m_pFont) {
    ClearGlyphs();
    if (m_pFace) m_pFace->Release();
    m_pFace = nullptr;
  } else {
    // Only needed when coming from bitmap images; between two fonts the snapping and the shader
    // are already right.
    SetSnapToPixels(true);
    SetShaderForKind(ZYRShader::g_pDefaultFont);
  }
  m_pFont = font;
  SetSize(m_fRequestedSize);
}

void cText::SetDefaultFontImage(cImage* image) {
  LoadBuiltInImages();
  if (!image) image = builtInImage;
  // Nothing is pushed to the texts here; those that follow the default notice the new pointer when
  // next drawn or given a string.
  if (image == defaultImage) return;
  defaultImage = image;
  image->GetFontImages();
}

void cText::SetDefaultExtendedFontImage(cImage* image) {
  LoadBuiltInImages();
  if (!image) image = builtInExtendedImage;
  if (image == defaultExtendedImage) return;
  defaultExtendedImage = image;
  image->GetExtendedFontImages();
}

void cText::SetDefaultMagFilter(uint32_t mode) {
  LoadBuiltInImages();
  defaultImage->SetMagFilter(mode);
  defaultExtendedImage->SetMagFilter(mode);
}

void cText::SetDefaultMinFilter(uint32_t mode) {
  LoadBuiltInImages();
  defaultImage->SetMinFilter(mode);
  defaultExtendedImage->SetMinFilter(mode);
}

void cText::ImageDeleted(cImage* image) {
  if (image == m_pFontImage) {
    // The image is going: no unregistering from it.
    m_pFontImage = nullptr;
    // With m_pFontImage already null, SetFontImage sees no change of image and so does not call
    // RemoveText on the dying one.
    SetFontImage(nullptr);
  }
  if (image == m_pExtendedImage) {
    // Both pointers are cleared before the string is applied again, so ExtendedGlyphs takes the
    // default table instead of the dying image's.
    m_pExtendedGlyphs = nullptr;
    m_pExtendedImage = nullptr;
    m_iFlags |= kTextReapplying;
    RebuildCharacters();
    ZYRString text(m_sText);
    SetString(text.GetStr());
    m_iFlags &= ~kTextReapplying;
  }
}

void cText::DefaultImageDeleted(cImage* image) {
  // Without built-in images there is nothing to fall back to, as after ReleaseBuiltInImages.
  if (!builtInImage) return;
  if (image == defaultImage) {
    defaultImage = builtInImage;
    builtInImage->GetFontImages();
  }
  if (image == defaultExtendedImage) {
    defaultExtendedImage = builtInExtendedImage;
    builtInExtendedImage->GetExtendedFontImages();
  }
}

void DefaultImageDeletedForText(cImage* image) { cText::DefaultImageDeleted(image); }

// SetFont does not relink texts, so the list can be walked while it changes them.
void cText::FontDeleted(cFont* font) {
  for (cText* text = s_pFirst; text; text = text->m_pNext)
    if (text->m_pFont == font) text->SetFont(nullptr);
}

}  // namespace zyr
